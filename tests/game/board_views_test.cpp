// Bubble views with skeletal animations and particles: a kind's own animation and particle,
// the passing effects of pops and breaks, and the flash of a shot that stops.

#include <gtest/gtest.h>

#include "engine/armature/Armature.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "tests/game/board_fixture.h"

namespace {

// Two armatures: "ring" (a looping "wait", a "break" and a "bianhua" of 6 frames) and the
// shot's flash.
const char* const kAnimation = R"({"frameRate": 60, "armatures": [
  {"name": "ring", "bones": [{"name": "b", "displays": []}],
   "movements": [{"name": "wait", "duration": 10, "loop": true, "bones": {}},
                 {"name": "break", "duration": 6, "loop": false, "bones": {}},
                 {"name": "bianhua", "duration": 6, "loop": false, "bones": {}}]}]})";
// The 12-frame flash does not loop, so it has run out by the time the last test has made its 15
// steps.
const char* const kFlash = R"({"frameRate": 60, "armatures": [
  {"name": "fx_lightball", "bones": [{"name": "b", "displays": []}],
   "movements": [{"name": "flash", "duration": 12, "loop": false, "bones": {}}]}]})";
const char* const kSpark = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>4</integer>
<key>duration</key><real>0.05</real>
<key>particleLifespan</key><real>0.1</real>
</dict></plist>)";

// Looks at direct children only. An armature that sits on a bubble's sprite is therefore not found
// when the layer is searched, which lets the tests tell a passing effect on the board from a
// bubble's own view.
template <typename T>
std::vector<T*> childrenOf(const pw::Node* node) {
    std::vector<T*> out;
    for (pw::Node* child : node->getChildren()) {
        if (auto* t = dynamic_cast<T*>(child)) out.push_back(t);
    }
    return out;
}

class Views : public ::testing::Test, public pwtest::BoardTest {
protected:
    Views() {
        res.write("res/bubbleanim/ring.ExportJson", kAnimation);
        res.write("res/bubbleanim/fx_lightball.ExportJson", kFlash);
        res.write("res/particle/spark.plist", kSpark);
        res.write("res/particle/tx_paopaops_pink.plist", kSpark);
        pw::FileUtils::getInstance()->setSearchPaths({res.path()});
        // The entries are edited in place, before a test body lays out bubbles. Kinds other than
        // 30 and 502 keep their data and serve as plain neighbours.
        for (BubbleData& d : config.bubbles) {
            if (d.ID == 30 || d.ID == 502) {
                d.armadata = "res/bubbleanim/ring.ExportJson";
                d.arma = "ring";
                d.anim = "wait";
                d.size = 92;
            }
            if (d.ID == 30) {
                d.particle = "res/particle/spark.plist";
                d.partPos = pw::Vec2(5, 6);
            }
            if (d.ID == 502) d.eraseanim = "break";
        }
        pw::Scene* scene = pw::Scene::create();
        scene->addChild(layer);
        pw::Director::getInstance()->runWithScene(scene);
    }
    // The manager is a shared instance, so armature data from one test would otherwise still be
    // there in the next.
    ~Views() override { pw::ArmatureDataManager::getInstance()->clear(); }

    pwtest::TempDir res;
};

TEST_F(Views, AKindShowsItsAnimationAndParticleOnItsSprite) {
    layOut({{30, 3}});
    const bubble* anchor = layer->getBubble(0);
    ASSERT_NE(anchor->sprite, nullptr);
    auto* ring = dynamic_cast<pw::Armature*>(anchor->armature);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->getParent(), anchor->sprite);
    const pw::Size& s = anchor->sprite->getContentSize();
    EXPECT_EQ(ring->getPosition(), pw::Vec2(s.width / 2, s.height / 2));
    EXPECT_FLOAT_EQ(ring->getScale(), 0.5f);  // drawn at 92, shown at 46
    EXPECT_EQ(ring->getAnimation()->getCurrentMovementID(), "wait");
    auto sparks = childrenOf<pw::ParticleSystem>(anchor->sprite);
    ASSERT_EQ(sparks.size(), 1u);
    EXPECT_EQ(sparks[0]->getPosition(), pw::Vec2(5, 6));

    const bubble* plain = layer->getBubble(1);
    EXPECT_EQ(plain->armature, nullptr);
    EXPECT_TRUE(childrenOf<pw::ParticleSystem>(plain->sprite).empty());
}

TEST_F(Views, AnAnchorBreaksWithItsOwnAnimation) {
    layOut({{30}});
    bubble* anchor = layer->getBubble(0);
    // Copied before the erase starts, so the later check does not depend on what the erase does to
    // the bubble.
    const pw::Vec2 at = anchor->drawPosition;
    // Drops the sounds made so far; the exact comparison below accepts the pop sound alone.
    harness.audio().clear();
    anchor->playEraseAnim(0.1f, 0);
    harness.stepSeconds(0.1f);
    auto rings = childrenOf<pw::Armature>(layer);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0]->getPosition(), at);
    EXPECT_EQ(rings[0]->getLocalZOrder(), 1);
    EXPECT_EQ(rings[0]->getAnimation()->getCurrentMovementID(), "break");
    EXPECT_EQ(harness.audio().effectsPlayed(),
              std::vector<std::string>{"res/music/ballblast_po.mp3"});
    // Ten steps outlast the 6-frame break, after which the ring must have left the layer by
    // itself.
    harness.step(10);
    EXPECT_TRUE(childrenOf<pw::Armature>(layer).empty());
}

TEST_F(Views, AColourPopLeavesItsParticleOnTheBoard) {
    layOut({{6}});  // 6 is not a colour class: the cell is pink
    bubble* b = layer->getBubble(0);
    b->playEraseAnim(0.05f, 0);
    EXPECT_TRUE(childrenOf<pw::ParticleSystem>(layer).empty());  // not before the delay
    // Four steps carry the clock past the 0.05 s delay, yet stay short of the effect's end.
    harness.step(4);
    auto pops = childrenOf<pw::ParticleSystem>(layer);
    ASSERT_EQ(pops.size(), 1u);
    EXPECT_EQ(pops[0]->getPosition(), b->drawPosition);
    harness.stepSeconds(0.5f);
    EXPECT_TRUE(childrenOf<pw::ParticleSystem>(layer).empty());
}

TEST_F(Views, ACoverBreaksOnTheBoard) {
    layOut({{3}}, 0, {{502, 0}});
    bubble* b = layer->getBubble(0);
    BubbleVirtual* cover = b->overlayList.at(0);
    ASSERT_NE(cover->armature, nullptr);
    cover->playEraseAnim(0);
    harness.step(1);
    auto rings = childrenOf<pw::Armature>(layer);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0]->getAnimation()->getCurrentMovementID(), "break");
    // The break is a child of the layer, so it is compared with the sprite's position on the board
    // and not with the sprite's centre.
    EXPECT_EQ(rings[0]->getPosition(), b->sprite->getPosition());
}

TEST_F(Views, AChangingCoverChangesThenWaitsAgainAfterEveryShot) {
    layOut({{3}}, 0, {{502, 0}});
    bubble* b = layer->getBubble(0);
    auto* cover = dynamic_cast<pw::Armature*>(b->overlayList.at(0)->armature);
    ASSERT_NE(cover, nullptr);
    // The second round proves that the return to "wait" leaves the cover ready to change again.
    for (int shot = 1; shot <= 2; ++shot) {
        const int colour = b->type;
        layer->updateShootEndBubble();
        harness.step(1);
        EXPECT_EQ(cover->getAnimation()->getCurrentMovementID(), "bianhua") << shot;
        harness.step(10);
        EXPECT_EQ(cover->getAnimation()->getCurrentMovementID(), "wait") << shot;
        // A movement that has ended could still be the current one, so the ID alone would not show
        // that the wait loop runs.
        EXPECT_TRUE(cover->getAnimation()->isPlaying()) << shot;
        // The colour moves one on and wraps after 6: 3 gives 4, then 4 gives 5, while 6 would give
        // 1.
        EXPECT_EQ(b->type, colour % 6 + 1) << shot;
    }
}

TEST_F(Views, AStoppedShotFlashes) {
    layOut({{3}});
    bubble* shot = bubble::create(4, 0, -1, {24, 700}, MOVE_SHOOT);
    layer->addChild(shot->sprite);
    // The shot is not laid out with the board, so the test puts it on the layer and in the moving
    // list itself before reporting its stop.
    layer->getMovingList().push_back(shot);
    layer->addMoveEndBubble(shot, layer->getBubble(0), false);
    pw::Node* flash = shot->sprite->getChildByName("hitarm");
    ASSERT_NE(flash, nullptr);
    EXPECT_FLOAT_EQ(flash->getScale(), 0.83f);
    EXPECT_EQ(flash->getLocalZOrder(), 1);
    EXPECT_EQ(shot->sprite->getLocalZOrder(), -5);
    harness.step(15);
    EXPECT_EQ(shot->sprite->getChildByName("hitarm"), nullptr);
}

}  // namespace
