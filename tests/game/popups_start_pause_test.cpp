// The level start popup and the pause popup over a real play screen: what a start costs and
// when, the free booster, the booster slots, the back key; the pause popup's hand-back of the
// start's stamina before the first shot, its confirmation after it, and its ad event.

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "game/app/kvMainControl.h"
#include "game/bridge/qzGameAdTypes.h"
#include "game/bridge/qzGameRecordingHost.h"
#include "game/data/GameConfig.h"
#include "game/data/Resource.h"
#include "game/board/Tutorial.h"
#include "game/data/StoreKeys.h"
#include "game/screens/kvPauseLayer.h"
#include "game/screens/kvStartGameLayer.h"
#include "tests/game/play_fixture.h"

namespace {

using playtest::Fixture;
using playtest::plainLevel;

// Opens a real level and drives its start popup and pause popup by callbacks, taps and the back
// key, then checks stamina, gold, boosters, counters and recorded host messages. The fixture's
// open() raises maxLevel and restarts the level so that the start popup shows; play begins only
// after that popup has closed, and pausing comes after that. Popups are looked up by tag in the
// running scene, so frames must be stepped for a slide to end before a popup can be expected gone.
// The last test runs the popup's tutorial steps with a harness of its own.
pw::Node* popupOf(int tag) {
    return pw::Director::getInstance()->getRunningSceneChildByTag(tag);
}

// The shared state is one fixture, one harness and the layer that open() sets. Tests go on using
// that layer after its restart(), but a replay from the pause popup makes a new one, which has to
// be asked from the main control.
class LevelPopups : public ::testing::Test {
protected:
    // Opens level 1 as a player who has reached level 6, so that the start popup shows.
    void open(int maxLevel = 6) {
        layer = f.open(h, 1);
        ASSERT_NE(layer, nullptr);
        // Set after the level is open and before restart(), so that the restarted level sees the
        // new value when it decides on the start popup.
        config()->maxLevel = maxLevel;
        layer->restart();
        h.step();
    }
    static GameConfig* config() { return GameConfig::getInst(); }
    static kvMainControl* main() { return kvMainControl::getInst(); }
    // The stamina one start takes. Tests use cost() - 1 as the highest balance that still cannot
    // pay for it.
    static int cost() { return 5 * config()->OneTiliNum; }
    kvStartGameLayer* start() const {
        return dynamic_cast<kvStartGameLayer*>(popupOf(PopupTag::kStartGame));
    }
    int events(const std::string& fragment) const {
        int n = 0;
        // Counts messages that hold the fragment, not how often it occurs within one message.
        for (const auto& m : h.host().messagesTo("onStatisticsEvent"))
            n += m.text.find(fragment) != std::string::npos;
        return n;
    }
    int adEvents(int code) const {
        int n = 0;
        for (const auto& m : h.host().messagesTo("onAdEvent"))
            n += m.code == code;
        return n;
    }
    // Into play from the start popup, then one shot straight up, settled.
    void playAndShoot() {
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(playtest::playUntilPlaying(h, layer));
        h.tap(pw::Vec2(240, 500));
        // The shot clock stands still until the first shot, so a running clock proves that the tap
        // fired one.
        ASSERT_TRUE(layer->isShotClockRunning());
        h.stepUntil([this] { return layer->acceptsShot(); }, 600);
    }
    // Pauses by the back key, as a player would, and returns null if no pause popup came up.
    kvPauseLayer* pauseNow() {
        h.pressBack();
        return dynamic_cast<kvPauseLayer*>(popupOf(PopupTag::kPause));
    }

    // Declared before h, which is built from its options.
    Fixture f{{plainLevel(), plainLevel()}};
    pwtest::Harness h{f.options()};
    GameLayer* layer = nullptr;
};

TEST(LevelStartPopup, TheVideoBoosterIsDrawnByTheBoostersOffered) {
    struct Case {
        // n is the number of boosters offered, r the draw and prop the index expected for them.
        int n, r, prop;
    };
    // Each bound belongs to the upper booster: with three offered, 22 gives 0, 23 to 52 give 1,
    // and 53 on gives 2. With none offered the answer is 0.
    const Case cases[] = {
        {1, 0, 0},  {1, 99, 0},                                          // one booster: always it
        {2, 41, 0}, {2, 42, 1},  {2, 99, 1},                             // bounds 42
        {3, 22, 0}, {3, 23, 1},  {3, 52, 1}, {3, 53, 2}, {3, 99, 2},     // bounds 23, 53
        {5, 14, 0}, {5, 15, 1},  {5, 35, 2}, {5, 65, 3}, {5, 85, 4},     // bounds 15, 35, 65, 85
        {0, 99, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kvStartGameLayer::pickVideoProp(c.n, c.r), c.prop) << c.n << " " << c.r;
}

TEST_F(LevelPopups, TheStartSpendsTheStaminaOnceAndTheLevelWaitsForIt) {
    open();
    ASSERT_NE(start(), nullptr);
    // The popup is already up here but nothing is spent yet; the stamina goes only with the start
    // itself.
    const int before = main()->getCurTiliNum();
    h.stepSeconds(1);
    EXPECT_EQ(layer->getGameState(), GameLayer::STATE_WAIT_POPUP);
    kvStartGameLayer* popup = start();
    popup->startGameCallBack();
    popup->startGameCallBack();  // second taps during the closing slide
    h.step(5);
    // The close button is tried during the closing slide too; the check below shows that it
    // neither refunds nor spends again.
    h.tap("closeBtn");
    EXPECT_EQ(main()->getCurTiliNum(), before - cost());
    EXPECT_EQ(config()->lastTiliCost, cost());
    ASSERT_TRUE(h.stepUntil([] { return popupOf(PopupTag::kStartGame) == nullptr; }, 30));
    h.step(2);
    // At least, not equal: the states are ordered, and the level may have moved past the goal's
    // entry within these frames.
    EXPECT_GE(layer->getGameState(), GameLayer::STATE_GOAL_IN);
    EXPECT_EQ(main()->getCurTiliNum(), before - cost());
}

TEST_F(LevelPopups, TooLittleStaminaStartsNothingAndUnlimitedStaminaCostsNothing) {
    open();
    // Spending the balance less cost() - 1 leaves exactly cost() - 1, one short of a start.
    ASSERT_TRUE(main()->useTili(main()->getCurTiliNum() - (cost() - 1)));
    start()->startGameCallBack();
    h.stepSeconds(1);
    EXPECT_NE(start(), nullptr);  // the popup stays
    EXPECT_EQ(main()->getCurTiliNum(), cost() - 1);
    EXPECT_EQ(layer->getGameState(), GameLayer::STATE_WAIT_POPUP);

    config()->unlimitedTiliSeconds = 600;
    // The 600 seconds run from this time, so the start below falls inside them.
    config()->rewardTiliStartTime = pw::Clock::now();
    start()->startGameCallBack();
    EXPECT_TRUE(start()->isClosing());
    // A free start records a cost of 0, where a paid one records cost().
    EXPECT_EQ(config()->lastTiliCost, 0);
    EXPECT_EQ(main()->getCurTiliNum(), cost() - 1);
}

TEST_F(LevelPopups, TheBackKeyOnlyClicks) {
    open();
    h.stepSeconds(0.5f);
    // True means that the key was taken, although the popup stays open and the level is not
    // paused.
    EXPECT_TRUE(h.pressBack());
    h.stepSeconds(1);
    ASSERT_NE(start(), nullptr);
    EXPECT_FALSE(start()->isClosing());
    EXPECT_FALSE(layer->isPaused());
    EXPECT_EQ(layer->getGameState(), GameLayer::STATE_WAIT_POPUP);
}

TEST_F(LevelPopups, WithoutAVideoTheGiftGrantsItsBoosterAtOnce) {
    // Set before open(), so that the popup is already created with no video at hand.
    h.host().setAdState(1, 0);
    open(30);
    kvStartGameLayer* popup = start();
    ASSERT_NE(popup, nullptr);
    const int prop = popup->getVideoProp();
    // Which booster is drawn can vary, so the test reads it from the popup. Only from index 2 on
    // does the third slot have to show it.
    if (prop >= 2) {
        EXPECT_EQ(popup->getShownProps()[2], prop);
    }
    h.stepSeconds(0.5f);
    ASSERT_TRUE(h.tap("getBtn"));
    // The gift was tapped, yet no video was asked for.
    EXPECT_EQ(adEvents(REWARD_VIDEO_PROP), 0);
    h.stepSeconds(0.4f);
    EXPECT_EQ(popup->getGrantedProp(), prop);
    EXPECT_TRUE(config()->props[prop].chosen);
    EXPECT_EQ(events("TRACK_REWARD_ADS"), 1);
    h.stepSeconds(2);
    EXPECT_EQ(events("TRACK_REWARD_ADS"), 1);  // granted once
}

TEST_F(LevelPopups, ASlotBuysItsBoosterAndGivesItBack) {
    open(30);
    kvStartGameLayer* popup = start();
    ASSERT_NE(popup, nullptr);
    Resource* gold = Resource::getInstance();
    const int price = config()->props[1].price;
    // Adding the difference sets the balance exactly: whatever it was, it is now the price plus 7,
    // so one purchase leaves 7.
    gold->addGold(price + 7 - gold->getGold());
    // Adding 0 changes nothing and returns the current count.
    const int count = config()->addPropNumber(1, 0);
    popup->propTouchProc(1);
    EXPECT_TRUE(popup->getSelectedSlots()[1]);
    EXPECT_EQ(gold->getGold(), 7);
    EXPECT_EQ(config()->addPropNumber(1, 0), count + 1);
    // A second touch on a chosen slot undoes the purchase: 7 plus the price is back, and the
    // booster is gone again.
    popup->propTouchProc(1);
    EXPECT_FALSE(popup->getSelectedSlots()[1]);
    EXPECT_EQ(gold->getGold(), price + 7);
    EXPECT_EQ(config()->addPropNumber(1, 0), count);
    // Too little gold buys nothing.
    gold->addGold(-gold->getGold());
    popup->propTouchProc(1);
    EXPECT_FALSE(popup->getSelectedSlots()[1]);
    EXPECT_EQ(config()->addPropNumber(1, 0), count);
}

TEST_F(LevelPopups, PausingSendsItsAdFromTheFifthLevelOn) {
    open();
    // The two values on either side of the bound: 4 sends no ad, 5 sends one.
    for (int maxLevel : {4, 5}) {
        SCOPED_TRACE(maxLevel);
        config()->maxLevel = maxLevel;
        layer->restart();
        ASSERT_TRUE(playtest::playUntilPlaying(h, layer));
        // Drops what the start sent, so that only the pause's own messages are counted.
        h.host().clear();
        ASSERT_NE(pauseNow(), nullptr);
        EXPECT_TRUE(layer->isPaused());
        EXPECT_EQ(adEvents(AD_PAUSE), maxLevel > 4 ? 1 : 0);
        // Back on the pause popup closes it, and the half second lets it leave before the next
        // round restarts the level.
        h.pressBack();
        h.stepSeconds(0.5f);
    }
}

TEST_F(LevelPopups, QuitBeforeTheFirstShotHandsTheStaminaBack) {
    open();
    // Taken before the start spends its stamina, so an equal balance at the end means the cost was
    // taken and handed back.
    const int before = main()->getCurTiliNum();
    ASSERT_TRUE(playtest::playUntilPlaying(h, layer));
    EXPECT_FALSE(layer->isShotClockRunning());
    const int daily = config()->dailyTiliCnt;
    kvPauseLayer* pause = pauseNow();
    ASSERT_NE(pause, nullptr);
    pause->menuCallback();
    EXPECT_EQ(main()->getCurTiliNum(), before);
    // Quitting before a shot adds one to this counter; in the test below, with a shot fired, the
    // rise is two.
    EXPECT_EQ(config()->dailyTiliCnt, daily + 1);
    EXPECT_EQ(h.storedInt(StoreKey::kDailyTiliCnt), daily + 1);
    EXPECT_EQ(events("TRACK_FAILD_LEVEL"), 1);
    h.step();
    EXPECT_EQ(main()->getGameLayer(), nullptr);  // the map took over
}

TEST_F(LevelPopups, QuitAfterAShotAsksAndKeepsTheStaminaSpent) {
    open();
    const int before = main()->getCurTiliNum();
    playAndShoot();
    const int daily = config()->dailyTiliCnt;
    kvPauseLayer* pause = pauseNow();
    ASSERT_NE(pause, nullptr);
    pause->menuCallback();
    // After a shot the menu button only asks; the level is left by the exit button further down.
    EXPECT_EQ(pause->getConfirmMode(), 1);
    h.stepSeconds(0.5f);
    // Play on: the confirmation leaves and the level resumes.
    ASSERT_TRUE(h.tap("playBtn"));
    // The level resumes with the tap itself; the popup needs the next half second to slide out.
    EXPECT_FALSE(layer->isPaused());
    h.stepSeconds(0.5f);
    EXPECT_EQ(popupOf(PopupTag::kPause), nullptr);

    // The first popup has left the scene, so the old pointer must be replaced before it is used
    // again.
    pause = pauseNow();
    ASSERT_NE(pause, nullptr);
    pause->menuCallback();
    h.stepSeconds(0.5f);
    ASSERT_TRUE(h.tap("exitBtn"));
    EXPECT_EQ(main()->getCurTiliNum(), before - cost());
    EXPECT_EQ(config()->dailyTiliCnt, daily + 2);
    // The menu was pressed twice, but only the real exit reports a failed level.
    EXPECT_EQ(events("TRACK_FAILD_LEVEL"), 1);
}

TEST_F(LevelPopups, ReplayBeforeTheFirstShotStartsTheLevelAnewForOneStart) {
    open();
    const int before = main()->getCurTiliNum();
    ASSERT_TRUE(playtest::playUntilPlaying(h, layer));
    kvPauseLayer* pause = pauseNow();
    ASSERT_NE(pause, nullptr);
    const int daily = config()->dailyTiliCnt;
    pause->restartCallback();
    EXPECT_EQ(config()->dailyTiliCnt, daily + 1);
    h.step();
    // Asked from the main control, since the replay puts a new layer in place of the fixture's.
    auto* fresh = dynamic_cast<GameLayer*>(main()->getGameLayer());
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(popupOf(PopupTag::kStartGame), nullptr);
    EXPECT_EQ(main()->getCurTiliNum(), before);  // handed back; the new start spends it again
}

TEST_F(LevelPopups, APauseWhileTheLastBoardLeavesShowsANewOne) {
    open();
    ASSERT_TRUE(playtest::playUntilPlaying(h, layer));
    kvPauseLayer* pause = pauseNow();
    ASSERT_NE(pause, nullptr);
    // Lets the board slide in first, so that the resume below starts a real closing slide.
    h.stepSeconds(0.4f);
    pause->resumeCallback();
    pause->resumeCallback();  // the second press, during the slide, changes nothing
    EXPECT_FALSE(layer->isPaused());
    // Paused again at once: the leaving board must not take the new pause's popup with it.
    EXPECT_NE(pauseNow(), nullptr);
    // Longer than the half second a closing popup is given elsewhere, so the first board has
    // finished leaving when the checks run.
    h.stepSeconds(0.6f);
    EXPECT_TRUE(layer->isPaused());
    EXPECT_NE(popupOf(PopupTag::kPause), nullptr);
}

}  // namespace

namespace {

// The level start popup's own tutorial steps: the gift box on the fifth level, a booster
// slot on the sixth; each one's accepted touch does what the touched widget does.
TEST(LevelStartTutorial, TheGiftAndTheSlotStepsActOnThePopup) {
    // Six levels, because the second case plays the sixth.
    Fixture f{std::vector<playtest::Level>(6, plainLevel())};
    pwtest::Harness h{f.options()};
    h.host().setAdState(1, 0);  // no video: the gift grants at once
    struct Case {
        int level, step;
    };
    for (const Case c : {Case{5, 10}, Case{6, 5}}) {
        SCOPED_TRACE(c.step);
        // Only the first case opens a level; the second moves the same running layer on to level 6
        // through currentLevel and restart(), so the cases depend on their order.
        GameLayer* layer = c.level == 5 ? f.open(h, c.level, true)
                                        : dynamic_cast<GameLayer*>(kvMainControl::getInst()->getGameLayer());
        ASSERT_NE(layer, nullptr);
        GameConfig* config = GameConfig::getInst();
        config->maxLevel = 30;
        // The index counts from 0: level 5 is 4 and level 6 is 5. It must be set before restart().
        config->currentLevel = c.level - 1;
        // Gives the slot step the gold to buy its booster with.
        Resource::getInstance()->addGold(1000);
        layer->restart();
        auto overlay = [] {
            return dynamic_cast<Tutorial*>(popupOf(PopupTag::kTutorial));
        };
        ASSERT_TRUE(h.stepUntil([&] { return overlay() != nullptr; }, 120));
        Tutorial* t = overlay();
        EXPECT_EQ(t->getId(), c.step);
        auto* popup = dynamic_cast<kvStartGameLayer*>(popupOf(PopupTag::kStartGame));
        ASSERT_NE(popup, nullptr);
        // Where the step points, on the popup that has slid in.
        EXPECT_LT(t->getTutorialPoint().distance(popup->getTutorialPoint(c.step)), 5.f);
        h.stepSeconds(1.2f);
        // Read after the wait, and tapped in its middle, so that the touch falls within the area
        // the step accepts.
        const pw::Rect area = t->getTouchArea();
        h.tap(pw::Vec2(area.getMidX(), area.getMidY()));
        h.stepSeconds(0.5f);
        EXPECT_EQ(overlay(), nullptr);
        EXPECT_TRUE(config->getTutorialStatus(c.step));
        if (c.step == 10) {
            // The gift step must grant the drawn booster, the slot step must choose slot 1, just
            // as touching those widgets does.
            EXPECT_EQ(popup->getGrantedProp(), popup->getVideoProp());
        } else {
            EXPECT_TRUE(popup->getSelectedSlots()[1]);
        }
        EXPECT_FALSE(popup->isClosing());  // the player still starts the level
        popup->startGameCallBack();
        // The popup has to be gone before the next case, which looks up its own start popup by the
        // same tag.
        ASSERT_TRUE(h.stepUntil([] { return popupOf(PopupTag::kStartGame) == nullptr; }, 60));
        h.step(2);
        EXPECT_GE(layer->getGameState(), GameLayer::STATE_GOAL_IN);
    }
}

}  // namespace
