// Props, energy, bonus shots and the revive on a level played from its start: what the level
// start applies, arming and taking a prop back, using it with a shot, the energy bomb, the
// shots fired out after a win and the revive offer's rules.

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"
#include "game/board/GameData.h"
#include "game/board/GameLayer_goal.h"
#include "game/bridge/qzGameRecordingHost.h"
#include "game/data/Resource.h"
#include "tests/game/play_fixture.h"

namespace {

using playtest::Fixture;
using playtest::Level;
using playtest::plainLevel;

constexpr int kSight = 0;  // catalogue indices of the shipped props
constexpr int kExtraShots = 1;
constexpr int kFireball = 3;

// The saved count of a prop.
void setCount(GameConfig& c, int index, int n) {
    c.addPropNumber(index, n - c.addPropNumber(index, 0));
}

class Props : public ::testing::Test {
protected:
    // Opens the level with every prop unlocked; `before` may change the props while the level
    // start popup is open (where a free use is granted).
    template <typename Before>
    void start(Before before) {
        layer = f.open(h, 1);
        ASSERT_NE(layer, nullptr);
        config()->maxLevel = 30;
        layer->restart();
        ASSERT_TRUE(h.stepUntil([] { return playtest::startPopup() != nullptr; }, 60));
        before(*config());
        ASSERT_TRUE(playtest::playUntilPlaying(h, layer)) << layer->getGameState();
    }
    void start() {
        start([](GameConfig&) {});
    }
    static GameConfig* config() { return GameConfig::getInst(); }
    int shotType() const { return layer->getShootBubbleType(); }
    int events(const std::string& fragment) const {
        int n = 0;
        for (const auto& m : h.host().messagesTo("onStatisticsEvent"))
            n += m.text.find(fragment) != std::string::npos;
        return n;
    }

    Fixture f{{plainLevel(), plainLevel()}};
    pwtest::Harness h{f.options()};
    GameLayer* layer = nullptr;
};

TEST_F(Props, ExtraShotsPropsAndTheFreeUseAreAppliedAtTheStart) {
    start([](GameConfig& c) {
        setCount(c, kExtraShots, 2);
        c.props[kExtraShots].chosen = true;
    });
    EXPECT_EQ(layer->getShotsLeft(), 30 + 25);
    EXPECT_EQ(config()->addPropNumber(kExtraShots, 0), 0);  // spent and saved
    EXPECT_EQ(events("addbubble10"), 2);
    EXPECT_EQ(events("addbubble5"), 1);
    EXPECT_EQ(layer->propItem(kExtraShots), nullptr);  // the bar shows no item for it
}

TEST_F(Props, AHoardOfExtraShotsKeepsItsCountWithBoundedSpritesAndEvents) {
    start([](GameConfig& c) { setCount(c, kExtraShots, 5000); });
    EXPECT_EQ(layer->getShotsLeft(), 30 + 50000);
    EXPECT_EQ(config()->addPropNumber(kExtraShots, 0), 0);
    EXPECT_LE(events("addbubble10"), 11);
    EXPECT_EQ(events("\"val1\":\"4990\""), 1) << "the units beyond the first ten, in one event";
    int flying = 0;
    for (pw::Node* child : layer->getChildren())
        flying += child->getLocalZOrder() == 50 && dynamic_cast<pw::Sprite*>(child) != nullptr;
    EXPECT_LE(flying, 30);
    h.stepSeconds(8);
    EXPECT_EQ(playscreen::getText(layer->getPlayWidget("lastbbtable")), "50030")
        << "the label counts up to the whole total";
}

TEST_F(Props, ArmingAndTakingBackRestoreTheLauncherAndTheCount) {
    start([](GameConfig& c) { setCount(c, kFireball, 1); });
    const int colour = shotType();
    ASSERT_GE(colour, 1);

    layer->propTouchProc(kFireball, true);
    EXPECT_EQ(shotType(), 12);
    EXPECT_EQ(layer->getSelectedProp(), kFireball);
    EXPECT_EQ(config()->addPropNumber(kFireball, 0), 0);
    h.step(30);

    // The last unit is spent, yet a second tap takes the prop back rather than selling one.
    layer->propTouchProc(kFireball, true);
    h.step(30);
    EXPECT_EQ(shotType(), colour);
    EXPECT_EQ(layer->getSelectedProp(), -1);
    EXPECT_EQ(config()->addPropNumber(kFireball, 0), 1);
}

TEST_F(Props, ATapOnTheBarArmsThePropThroughTheLayout) {
    // The level's first start builds the bar from the layout's hidden template.
    layer = f.open(h, 1);
    ASSERT_NE(layer, nullptr);
    config()->maxLevel = 30;
    setCount(*config(), kFireball, 1);
    ASSERT_TRUE(playtest::playUntilPlaying(h, layer));
    pw::Node* item = layer->propItem(kFireball);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isVisible());
    pw::Node* icon = playscreen::findNode(item, "propicon");
    ASSERT_NE(icon, nullptr);
    const int colour = shotType();

    h.tap(playscreen::worldPosition(icon));
    EXPECT_EQ(layer->getSelectedProp(), kFireball);
    EXPECT_EQ(shotType(), 12);
    EXPECT_EQ(config()->addPropNumber(kFireball, 0), 0);
    h.step(30);
    h.tap(playscreen::worldPosition(icon));  // taken back
    h.step(30);
    EXPECT_EQ(shotType(), colour);
}

TEST_F(Props, WithoutUnitsOrAFreeUseAPropIsNotArmed) {
    start([](GameConfig& c) { setCount(c, kFireball, 0); });
    const int colour = shotType();
    layer->propTouchProc(kFireball, true);
    EXPECT_EQ(layer->getSelectedProp(), -1);
    EXPECT_EQ(shotType(), colour);
}

TEST_F(Props, AFreeUseIsSpentOnArmingAndComesBackWithTheProp) {
    start([](GameConfig& c) {
        setCount(c, kFireball, 0);
        c.props[kFireball].chosen = true;
    });
    EXPECT_EQ(layer->getFreeProp(), kFireball);
    layer->propTouchProc(kFireball, true);
    EXPECT_EQ(shotType(), 12);
    EXPECT_FALSE(config()->props[kFireball].chosen);
    h.step(30);
    layer->propTouchProc(kFireball, true);
    EXPECT_TRUE(config()->props[kFireball].chosen);
    EXPECT_EQ(config()->addPropNumber(kFireball, 0), 0);
}

TEST_F(Props, AShotWithTheArmedPropCostsNoShot) {
    start([](GameConfig& c) { setCount(c, kFireball, 2); });
    layer->propTouchProc(kFireball, true);
    h.step(30);
    const int before = layer->getShotsLeft();
    // A release fires once the field has stopped moving down.
    ASSERT_TRUE(h.stepUntil(
        [&] {
            layer->aimBegan(pw::Vec2(240, 600));
            layer->aimEnded(pw::Vec2(240, 600));
            return layer->isShotInFlight();
        },
        600));
    ASSERT_TRUE(h.stepUntil([&] { return layer->acceptsShot(); }, 600));
    EXPECT_EQ(layer->getShotsLeft(), before);
    EXPECT_EQ(layer->getSelectedProp(), -1);
    EXPECT_EQ(config()->addPropNumber(kFireball, 0), 1);
    EXPECT_EQ(events("fireball"), 1);
}

TEST_F(Props, TheSightIsUsedOncePerLevel) {
    start([](GameConfig& c) { setCount(c, kSight, 2); });
    layer->propTouchProc(kSight, true);
    layer->propTouchProc(kSight, true);
    EXPECT_EQ(config()->addPropNumber(kSight, 0), 1);
    EXPECT_EQ(events("aimingsight"), 1);
}

TEST_F(Props, TheSeventiethSparkMakesAnEnergyBombAndEmptiesTheBar) {
    start();
    layer->setEnergyCnt(34);
    layer->collectEnergy(0, pw::Vec2(240, 600));
    h.stepSeconds(1);
    EXPECT_EQ(layer->getEnergyCnt(), 35);

    layer->setEnergyCnt(69);
    layer->collectEnergy(0, pw::Vec2(240, 600));
    h.stepSeconds(1);
    EXPECT_EQ(layer->getEnergyCnt(), 0);
    h.stepSeconds(1);
    EXPECT_EQ(shotType(), 9);

    layer->setEnergyCnt(500);
    EXPECT_EQ(layer->getEnergyCnt(), 70);
}

TEST_F(Props, EveryShotLeftAfterAWinFliesOutForThreeHundred) {
    start();
    layer->getAllBublle(layer->getEraseList());
    layer->doEraseBubble(0, 0, false);
    ASSERT_TRUE(
        h.stepUntil([&] { return layer->getGameState() == GameLayer::STATE_SHOOT_LEFT; }, 60 * 30));
    const int shots = layer->getShotsLeft();
    const int score = GameData::getInstance()->getScore();
    ASSERT_GT(shots, 0);
    // Pops after the win add no energy.
    const int energy = layer->getEnergyCnt();
    layer->collectEnergy(0, pw::Vec2(240, 600));
    ASSERT_TRUE(h.stepUntil([&] { return layer->isFinished(); }, 60 * 60));
    EXPECT_EQ(layer->getShotsLeft(), 0);
    EXPECT_EQ(GameData::getInstance()->getScore() - score, 300 * shots);
    EXPECT_EQ(layer->getBonusBubbleCount(), 0u);
    EXPECT_EQ(layer->getEnergyCnt(), energy);
    EXPECT_EQ(layer->getFinishResult(), GameLayer::FINISH_WON);
}

// A play screen replaced while its bonus shots are in flight (a retry, the next level) gives
// their bodies back to its own world before that world goes, not to the new screen's.
TEST_F(Props, BonusShotsInFlightGoWithTheirScreen) {
    start();
    layer->getAllBublle(layer->getEraseList());
    layer->doEraseBubble(0, 0, false);
    ASSERT_TRUE(h.stepUntil([&] { return layer->getBonusBubbleCount() > 0; }, 60 * 30));
    kvMainControl::getInst()->toGameScene();
    h.step(2);
    EXPECT_NE(kvMainControl::getInst()->getGameLayer(), layer);
}

// The revive offer once the shots run out: free after a video only the first time, for gold
// afterwards, and with too little gold the gift pack path leaves everything as it is.
TEST_F(Props, ReviveRules) {
    EXPECT_EQ(GameLayer::reviveShotsFor(0, true), 5);
    EXPECT_EQ(GameLayer::reviveShotsFor(0, false), 10);
    EXPECT_EQ(GameLayer::reviveShotsFor(1, true), 10);

    start();
    h.host().setAdState(2, 1);
    auto runOut = [&] {
        layer->setShotsLeft(0);
        return h.stepUntil([&] { return layer->isFinished(); }, 120);
    };
    auto addButton = [&] { return playscreen::findNode(layer->getRevivePanel(), "addbtn"); };

    ASSERT_TRUE(runOut());
    ASSERT_NE(addButton(), nullptr);
    EXPECT_EQ(addButton()->getTag(), 1);  // free, by the video
    // The revive adds its shots and one more for the round it closes, which takes one.
    layer->continuiCallBack(addButton(), 2);
    EXPECT_FALSE(layer->isFinished());
    EXPECT_EQ(layer->getShotsLeft(), 5);
    EXPECT_TRUE(layer->isRevivedByVideo());
    EXPECT_EQ(events("TRACK_VEDIO_REVIVE"), 1);

    ASSERT_TRUE(runOut());
    EXPECT_EQ(addButton()->getTag(), 2);  // the free revive is gone: gold
    const int price = config()->revivePrice;
    ASSERT_GT(price, 0);
    Resource* gold = Resource::getInstance();
    gold->addGold(price - 1 - gold->getGold());
    layer->continuiCallBack(addButton(), 2);
    EXPECT_TRUE(layer->isFinished());  // the offer stays open
    EXPECT_EQ(layer->getShotsLeft(), 0);
    EXPECT_EQ(gold->getGold(), price - 1);

    gold->addGold(1);
    layer->continuiCallBack(addButton(), 2);
    EXPECT_EQ(layer->getShotsLeft(), 10);
    EXPECT_EQ(gold->getGold(), 0);
    EXPECT_EQ(layer->getReviveCount(), 2);

    // Refusing ends the level lost.
    ASSERT_TRUE(runOut());
    layer->closeContinueUI(nullptr, 2);
    EXPECT_EQ(layer->getFinishResult(), GameLayer::FINISH_LOST);
    EXPECT_FALSE(layer->isUpdateScheduled());
}

}  // namespace
