// The play screen restarted and left: nothing of a level reaches the next one (the prop bar,
// points and energy still on their way, bonus shots, a tutorial step), the first shot starts
// the level's clock, and a lost level ends exactly once whatever the revive panel is tapped.

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/kvMainControl.h"
#include "game/board/GameData.h"
#include "game/board/GameLayer_goal.h"
#include "game/bridge/qzGameRecordingHost.h"
#include "game/data/GameConfig.h"
#include "game/screens/kvFinishLayer.h"
#include "game/screens/kvPopupLayer.h"
#include "tests/game/play_fixture.h"

namespace {

using playtest::Fixture;
using playtest::plainLevel;

// Both numbers index GameConfig::props and name the slot passed to propItem. getFreeProp answers
// with the same numbers, so kFireball is also the value expected when the free fireball is
// granted.
constexpr int kSight = 0;
constexpr int kFireball = 3;

class PlayRestart : public ::testing::Test {
protected:
    // Level 1 in play, every prop unlocked; `choose` picks the free props at the start.
    template <typename Choose>
    void play(Choose choose) {
        // The layer is opened on the first call and kept: later calls in the same test restart
        // that same GameLayer, which is how something left from one level could show up in the
        // next. A failed ASSERT in here returns from play() only, and the calling test goes on.
        if (!layer) layer = f.open(h, 1);
        ASSERT_NE(layer, nullptr);
        GameConfig::getInst()->maxLevel = 30;
        layer->restart();
        ASSERT_TRUE(h.stepUntil([] { return playtest::startPopup() != nullptr; }, 60));
        // The choice is made after the restart, with the start popup open, so the chosen flags are
        // set before the level itself begins.
        choose(*GameConfig::getInst());
        ASSERT_TRUE(playtest::playUntilPlaying(h, layer));
    }
    void play() {
        play([](GameConfig&) {});
    }
    pw::Node* barWidget(int prop, const char* name) {
        return playscreen::findNode(layer->propItem(prop), name);
    }
    // Looks at the direct children of the running scene and counts them, since a lookup by tag
    // would find the first popup and not notice a second one.
    static int childrenTagged(int tag) {
        int n = 0;
        for (pw::Node* child : pw::Director::getInstance()->getRunningScene()->getChildren())
            n += child->getTag() == tag;
        return n;
    }
    // Counts messages that hold the fragment, not occurrences within one message, and covers all
    // the host has recorded since it was last cleared.
    int events(const std::string& fragment) const {
        int n = 0;
        for (const auto& m : h.host().messagesTo("onStatisticsEvent"))
            n += m.text.find(fragment) != std::string::npos;
        return n;
    }
    // Out of shots: the revive panel slides in.
    void runOut() {
        layer->setShotsLeft(0);
        ASSERT_TRUE(h.stepUntil([this] { return layer->isReviveOffered(); }, 120));
        // The offer is reported before the panel has come to rest, so this wait lets the slide
        // finish before a test taps on it.
        h.stepSeconds(0.4f);
    }
    pw::Node* reviveButton() const {
        return playscreen::findNode(layer->getRevivePanel(), "addbtn");
    }

    // The order of these members matters: the harness is built from f.options(), so the fixture
    // must come first, and it is destroyed after the harness. The layer is a plain pointer that
    // nothing here deletes.
    Fixture f{{plainLevel(), plainLevel()}};
    pwtest::Harness h{f.options()};
    GameLayer* layer = nullptr;
};

TEST_F(PlayRestart, EveryLevelStartBuildsThePropBarAnew) {
    play([](GameConfig& c) {
        c.props[kSight].chosen = true;
        c.props[kFireball].chosen = true;
    });
    ASSERT_NE(layer->propItem(kFireball), nullptr);
    EXPECT_TRUE(barWidget(kFireball, "free")->isVisible());
    auto* sight = barWidget(kSight, "propicon");
    ASSERT_NE(sight, nullptr);
    EXPECT_NE(sight->getColor(), pw::Color3B(255, 255, 255));  // used up for this level

    // The next start: nothing chosen, so no free badge and no greyed sight.
    play();
    // The widgets are looked up again after each start; a pointer kept from the earlier bar, such
    // as sight, must not be used once the bar is rebuilt.
    ASSERT_NE(layer->propItem(kFireball), nullptr);
    EXPECT_FALSE(barWidget(kFireball, "free")->isVisible());
    EXPECT_EQ(barWidget(kSight, "propicon")->getColor(), pw::Color3B(255, 255, 255));
    // -1 stands for no free prop, as 0 is already the sight's number.
    EXPECT_EQ(layer->getFreeProp(), -1);

    // And one after it grants its free fireball again.
    play([](GameConfig& c) { c.props[kFireball].chosen = true; });
    EXPECT_TRUE(barWidget(kFireball, "free")->isVisible());
    EXPECT_EQ(layer->getFreeProp(), kFireball);
}

TEST_F(PlayRestart, PointsAndEnergyOnTheirWayAreDroppedByARestart) {
    play();
    layer->addScore(250, pw::Vec2(240, 500), 2.0f, 1);
    for (int i = 0; i < 20; ++i)
        layer->collectEnergy(1.0f, pw::Vec2(240, 500));
    // No step runs between the calls above and this restart, so the points and the energy have had
    // no time to arrive.
    layer->restart();
    ASSERT_TRUE(playtest::playUntilPlaying(h, layer));
    // Anything that survived the restart would land during these five seconds; a check made at
    // once would miss it.
    h.stepSeconds(5);
    EXPECT_EQ(GameData::getInstance()->getScore(), 0);
    EXPECT_EQ(layer->getEnergyCnt(), 0);
}

TEST_F(PlayRestart, ClearingTheBoardTakesBonusShotsAndTheTutorialStepWithIt) {
    play();
    layer->shootLastBubble();
    ASSERT_EQ(layer->getBonusBubbleCount(), 1u);
    kvMainControl::getInst()->addTutorialUI(layer, 0, true);
    ASSERT_EQ(childrenTagged(PopupTag::kTutorial), 1);
    layer->restart();
    // Checked with no step in between: the restart itself has to clear both, not a later frame.
    EXPECT_EQ(layer->getBonusBubbleCount(), 0u);
    EXPECT_EQ(childrenTagged(PopupTag::kTutorial), 0);
    // The new level plays on in its own world.
    ASSERT_TRUE(playtest::playUntilPlaying(h, layer));
    h.stepSeconds(1);
}

TEST_F(PlayRestart, TheFirstShotStartsTheLevelsClock) {
    play();
    EXPECT_FALSE(layer->isShotClockRunning());
    h.stepSeconds(1);
    EXPECT_EQ(layer->getPlayTime(), 0.f);
    h.tap(pw::Vec2(240, 500));
    EXPECT_TRUE(layer->isShotClockRunning());
    h.stepSeconds(1);
    EXPECT_GT(layer->getPlayTime(), 0.5f);
    layer->restart();
    EXPECT_FALSE(layer->isShotClockRunning());
    EXPECT_EQ(layer->getPlayTime(), 0.f);
}

TEST_F(PlayRestart, ALostLevelEndsOnceWhateverThePanelIsTapped) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas below can capture nothing and get the layer,
        // the button and the harness as arguments.
        void (*taps)(GameLayer* layer, pw::Node* revive, pwtest::Harness& h);
    };
    const Case cases[] = {
        {"close twice",
         [](GameLayer* l, pw::Node*, pwtest::Harness&) {
             l->closeContinueUI(nullptr, 2);
             l->closeContinueUI(nullptr, 2);
         }},
        {"revive during the close's exit",
         [](GameLayer* l, pw::Node* revive, pwtest::Harness& h) {
             l->closeContinueUI(nullptr, 2);
             h.stepSeconds(0.2f);
             l->continuiCallBack(revive, 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        play();
        // Both cases run on one layer and the failure count carries over, so each compares with
        // the count at its own start: if the first begins at 0 and ends at 1, the second begins at
        // 1 and wants 2.
        const int failures = kvMainControl::getInst()->getFaildTime();
        // Without this the second case would also count the TRACK_FAILD_LEVEL message of the
        // first.
        h.host().clear();
        runOut();
        c.taps(layer, reviveButton(), h);
        h.stepSeconds(1);
        EXPECT_EQ(childrenTagged(PopupTag::kFinish), 1);
        // In the second case the revive comes 0.2 seconds into the close, and this shows that it
        // was not granted.
        EXPECT_EQ(layer->getReviveCount(), 0);
        EXPECT_EQ(kvMainControl::getInst()->getFaildTime(), failures + 1);
        EXPECT_EQ(events("TRACK_FAILD_LEVEL"), 1);
        h.stepSeconds(1);
    }
}

TEST_F(PlayRestart, ACloseJustAfterAReviveEndsNothing) {
    h.host().setAdState(2, 1);
    play();
    runOut();
    layer->continuiCallBack(reviveButton(), 2);
    // The revive counts within the call itself, so the close below arrives while the panel has had
    // no frame to leave.
    ASSERT_EQ(layer->getReviveCount(), 1);
    layer->closeContinueUI(nullptr, 2);
    h.stepSeconds(1);
    EXPECT_FALSE(layer->isLevelOver());
    EXPECT_EQ(childrenTagged(PopupTag::kFinish), 0);
    EXPECT_GT(layer->getShotsLeft(), 0);
}

}  // namespace

namespace {

// A level played to its end opens one finish popup with the level's result, and the result
// is in the store by then.
TEST(PlayToFinish, AWonLevelOpensOneFinishPopupWithItsResultStored) {
    playtest::Level one;
    // A single row of one colour, so that the one tap below is enough to win with shots to spare.
    one.grid = playtest::rowsOf(1, 1);
    one.shots = 3;
    Fixture f{{one, plainLevel()}};
    pwtest::Harness h{f.options()};
    GameLayer* layer = f.open(h, 1);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(playtest::playUntilPlaying(h, layer));
    h.tap(pw::Vec2(240, 500));
    auto* scene = pw::Director::getInstance()->getRunningScene();
    ASSERT_TRUE(h.stepUntil([&] { return scene->getChildByTag(PopupTag::kFinish) != nullptr; },
                            60 * 30));
    auto* popup = dynamic_cast<kvFinishLayer*>(scene->getChildByTag(PopupTag::kFinish));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isWin());
    EXPECT_EQ(popup->getScore(), GameData::getInstance()->getScore());
    EXPECT_GE(popup->getStars(), 1);
    // Level 1 has index 0, so winning it raises maxLevel to 1 while its stars are stored under
    // star0.
    EXPECT_EQ(GameConfig::getInst()->maxLevel, 1);
    EXPECT_EQ(h.storedInt("star0"), popup->getStars());
    // Gives a second popup time to open before the count, and this one time to show its buttons.
    h.stepSeconds(5);
    int finishes = 0;
    for (pw::Node* child : scene->getChildren())
        finishes += child->getTag() == PopupTag::kFinish;
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(popup->areButtonsShown());
}

}  // namespace
