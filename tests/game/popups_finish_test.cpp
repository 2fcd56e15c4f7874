// The finish popup: what a won level stores (and the store keeps), the rate question and the
// ad events it replaces, the free coins for a video, the score count-up, a loss's counters,
// and the next button's way through the level map.

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "game/app/kvMainControl.h"
#include "game/bridge/qzGameAdControl.h"
#include "game/bridge/qzGameAdTypes.h"
#include "game/bridge/qzGameRecordingHost.h"
#include "game/data/GameConfig.h"
#include "game/data/LevelData.h"
#include "game/data/Resource.h"
#include "game/data/StoreKeys.h"
#include "game/screens/kvFinishLayer.h"
#include "tests/game/play_fixture.h"

namespace {

using playtest::Fixture;
using playtest::plainLevel;

// Drives the finish popup over a level opened by the shared play fixture and checks what a result
// changes in the config, the store, the stamina, the gold and the messages the host records. Each
// fixture test goes through finish(), which adds the popup by the main control and hands it the
// result; stored values are read straight after that, while ads, questions and buttons need frames
// stepped first. The config and the main control are reached through getInst(), so tests that
// depend on maxLevel set it before finish().
class FinishPopup : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture opens levels by a number from 1, while finish() takes an index from 0.
        layer = f.open(h, 1);
        ASSERT_NE(layer, nullptr);
    }
    static GameConfig* config() { return GameConfig::getInst(); }
    static kvMainControl* main() { return kvMainControl::getInst(); }
    // A finish popup over the play screen with this result, its buttons slid in.
    kvFinishLayer* finish(bool won, int level, int score, int stars, bool revived = false) {
        // Anything but a finish popup casts to null; then no result is set and the caller gets
        // null.
        auto* popup = dynamic_cast<kvFinishLayer*>(main()->addFinishLayer());
        if (popup) popup->setData(won, level, score, stars, revived);
        return popup;
    }
    int adEvents(int code) const {
        int n = 0;
        // Adds 1 for each matching message since the host was last cleared.
        for (const auto& m : h.host().messagesTo("onAdEvent"))
            n += m.code == code;
        return n;
    }
    pw::Node* rateLayer() const { return h.find("ratelayer"); }

    // Must stay above h: members are built in the order they are declared, and h takes its options
    // from f. Three levels give the indexes 0 to 2.
    Fixture f{{plainLevel(), plainLevel(), plainLevel()}};
    pwtest::Harness h{f.options()};
    GameLayer* layer = nullptr;
};

TEST(FinishPopupRules, TheScoreCountsUpInAHundredStepsFromAnUpperScore) {
    // Whole division by 100 drops the rest: 3736 and 3737 both give 37, and 10000 gives 100. A
    // score of 0 gives 37 too, not 0, so the count-up still has a step.
    EXPECT_EQ(kvFinishLayer::scoreStepFor(3736), 37);
    EXPECT_EQ(kvFinishLayer::scoreStepFor(3737), 37);
    EXPECT_EQ(kvFinishLayer::scoreStepFor(10000), 100);
    EXPECT_EQ(kvFinishLayer::scoreStepFor(0), 37);
}

TEST_F(FinishPopup, AWinIsStoredAtOnceAndUnlocksTheNextLevel) {
    // Index 0 becomes the furthest level, so winning it moves maxLevel to 1.
    config()->maxLevel = 0;
    kvFinishLayer* popup = finish(true, 0, 2480, 2);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isNewLevelUnlocked());
    EXPECT_EQ(config()->maxLevel, 1);
    EXPECT_EQ(config()->getLevelData(0)->passedStars, 2);
    EXPECT_EQ(config()->getLevelData(0)->passedScore, 2480);
    // In the store before any frame runs: a process killed now loses nothing.
    EXPECT_EQ(h.storedInt(StoreKey::kMaxLevel), 1);
    // The keys of a level's stars and score end in its index.
    EXPECT_EQ(h.storedInt("star0"), 2);
    EXPECT_EQ(h.storedInt("score0"), 2480);
    EXPECT_EQ(popup->getBestScore(), 2480);

    // A weaker replay keeps the best and unlocks nothing more.
    kvFinishLayer* again = finish(true, 0, 900, 1);
    EXPECT_FALSE(again->isNewLevelUnlocked());
    EXPECT_EQ(again->getBestScore(), 2480);
    EXPECT_EQ(h.storedInt("star0"), 2);
}

TEST_F(FinishPopup, AWinHandsBackTheStartsStamina) {
    ASSERT_TRUE(main()->useTili(300));
    // Read after the 300 are spent, so the sum expected below is the balance from before the
    // spend.
    const int after = main()->getCurTiliNum();
    finish(true, 0, 500, 1);
    EXPECT_EQ(main()->getCurTiliNum(), after + 300);
}

TEST_F(FinishPopup, TheFifthWinAsksToRateInPlaceOfTheWinAds) {
    // Wins 1 to 4 send the win ads (a player beyond the fourth level); the fifth asks.
    config()->maxLevel = 5;
    for (int win = 1; win <= 5; ++win) {
        SCOPED_TRACE(win);
        // Drops the messages of the wins before, so the counts below belong to this win alone.
        h.host().clear();
        kvFinishLayer* popup = finish(true, 1, 500, 1);
        ASSERT_NE(popup, nullptr);
        h.stepSeconds(3);
        const bool asks = win == 5;
        EXPECT_EQ(adEvents(AD_WIN_PREPARE), asks ? 0 : 1);
        EXPECT_EQ(adEvents(AD_WIN_SHOW), asks ? 0 : 1);
        // Fatal on purpose: the visibility check below would otherwise go through a null layer.
        ASSERT_EQ(rateLayer() != nullptr, asks);
        if (asks) {
            EXPECT_TRUE(rateLayer()->isVisible());
        }
        popup->removeFromParent();
    }
}

TEST_F(FinishPopup, RatingOnceEndsTheQuestionForGood) {
    for (int win = 1; win <= 5; ++win) {
        kvFinishLayer* popup = finish(true, 1, 500, 1);
        h.stepSeconds(2);
        // The fifth popup stays up so that its question can be tapped below.
        if (win < 5) popup->removeFromParent();
    }
    ASSERT_NE(rateLayer(), nullptr);
    h.host().clear();
    ASSERT_TRUE(h.tap("rateBtn"));
    EXPECT_EQ(adEvents(RATE_GAME), 1);
    EXPECT_TRUE(config()->getRateFlag());
    EXPECT_TRUE(h.storedBool(StoreKey::kRateFlag));
    h.stepSeconds(0.5f);
    EXPECT_EQ(rateLayer(), nullptr);
    // Runs up to the tenth win, the one on which a declined question comes back.
    for (int win = 6; win <= 10; ++win) {
        kvFinishLayer* popup = finish(true, 1, 500, 1);
        h.stepSeconds(2);
        EXPECT_EQ(rateLayer(), nullptr) << win;
        popup->removeFromParent();
    }
}

TEST_F(FinishPopup, DecliningTheQuestionBringsItBackOnTheTenthWin) {
    for (int win = 1; win <= 10; ++win) {
        SCOPED_TRACE(win);
        kvFinishLayer* popup = finish(true, 1, 500, 1);
        h.stepSeconds(2);
        // True on wins 5 and 10 only.
        ASSERT_EQ(rateLayer() != nullptr, win % 5 == 0);
        if (rateLayer()) {
            ASSERT_TRUE(h.tap("closeBtn"));
            h.stepSeconds(0.5f);
            EXPECT_EQ(rateLayer(), nullptr);
        }
        popup->removeFromParent();
    }
    // Closing the question leaves the flag unset; only a rating sets it, and that is why it can
    // ask again.
    EXPECT_FALSE(config()->getRateFlag());
}

TEST_F(FinishPopup, ALostLevelNeitherCountsNorAsks) {
    for (int i = 0; i < 5; ++i)
        finish(false, 0, 100, 0)->removeFromParent();
    // Had the five losses counted, a question would be due; with the count still at 0, the win
    // that follows is the first.
    EXPECT_EQ(config()->wonSinceStart, 0);
    finish(true, 1, 500, 1);
    h.stepSeconds(2);
    EXPECT_EQ(rateLayer(), nullptr);
}

TEST_F(FinishPopup, TheVideoCoinsAreGrantedOnce) {
    finish(true, 0, 500, 1);
    h.stepSeconds(1);
    Resource* gold = Resource::getInstance();
    const int before = gold->getGold();
    ASSERT_TRUE(h.tap("goBtn"));
    // The result is not checked, as the tap may or may not still find the button; what matters is
    // the gold below.
    h.tap("goBtn");  // a second tap while the board leaves
    qzGameAdControl* ads = qzGameAdControl::getInst();
    ads->setRewardAdStatus(1, 1);
    // The answer is followed by two frames before the gold is read.
    h.step(2);
    EXPECT_EQ(gold->getGold(), before + 5);
    ads->setRewardAdStatus(1, 1);  // the host answers again
    h.step(2);
    EXPECT_EQ(gold->getGold(), before + 5);
    int events = 0;
    for (const auto& m : h.host().messagesTo("onStatisticsEvent"))
        events += m.text.find("TRACK_VEDIO_GOLD") != std::string::npos;
    EXPECT_EQ(events, 1);
}

TEST_F(FinishPopup, ALossOnTheFurthestLevelCountsAFailure) {
    config()->maxLevel = 1;
    const int daily = config()->dailyTiliCnt;
    finish(false, 0, 100, 0);
    // Index 0 lies below maxLevel 1, so this loss leaves the failure count alone; the one on index
    // 1 raises it.
    EXPECT_EQ(config()->maxLevelFailCnt, 0);  // an earlier level
    finish(false, 1, 100, 0);
    EXPECT_EQ(config()->maxLevelFailCnt, 1);
    EXPECT_EQ(h.storedInt(StoreKey::kMaxLevelFailCnt), 1);
    // Both losses add one here, although only the second counted as a failure.
    EXPECT_EQ(config()->dailyTiliCnt, daily + 2);
    EXPECT_EQ(config()->maxLevel, 1);  // nothing unlocked
}

TEST_F(FinishPopup, NextAfterAnUnlockingWinWalksTheMapOnToTheNewLevel) {
    config()->maxLevel = 0;
    kvFinishLayer* popup = finish(true, 0, 500, 1);
    h.stepSeconds(2);
    // The next button is used only once the buttons have slid in, which the two seconds above
    // allow for.
    ASSERT_TRUE(popup->areButtonsShown());
    popup->nextCallback();
    h.step();
    EXPECT_EQ(config()->currentLevel, 1);
    EXPECT_TRUE(main()->getChooseFlagFirst());
    EXPECT_TRUE(main()->getChooseFlagSecond());
    EXPECT_EQ(main()->getGameLayer(), nullptr);  // the map runs
}

TEST_F(FinishPopup, NextAfterReplayingAnEarlierLevelStartsTheLevelAfterIt) {
    // With maxLevel at 2, winning index 0 unlocks nothing, so next skips the map and opens index 1
    // directly.
    config()->maxLevel = 2;
    kvFinishLayer* popup = finish(true, 0, 500, 1);
    h.stepSeconds(2);
    popup->nextCallback();
    popup->nextCallback();  // a second tap while the board leaves
    h.step();
    EXPECT_EQ(config()->currentLevel, 1);
    auto* next = dynamic_cast<GameLayer*>(main()->getGameLayer());
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, layer);
    EXPECT_EQ(next->getLevelIndex(), 1);
}

TEST_F(FinishPopup, RetryWithoutStaminaOpensTheMap) {
    kvFinishLayer* popup = finish(false, 0, 100, 0);
    h.stepSeconds(2);
    // Spends all but 10, which is too little for another start.
    ASSERT_TRUE(main()->useTili(main()->getCurTiliNum() - 10));
    popup->restartCallback();
    h.step();
    EXPECT_EQ(main()->getGameLayer(), nullptr);
    // Unlike after an unlocking win, the map opens without the flag that walks it on to a new
    // level.
    EXPECT_FALSE(main()->getChooseFlagFirst());
}

}  // namespace
