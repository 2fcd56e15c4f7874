// Bubble objects: views from the bubble records, kinds and their filters, the colour tables,
// changes of kind, the highlight, and the pop and fall sequences with their sounds.

#include <gtest/gtest.h>

#include "engine/platform/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/board/GameData.h"
#include "tests/game/board_fixture.h"

namespace {

using Sounds = std::vector<std::string>;

class Bubbles : public ::testing::Test, public pwtest::BoardTest {
protected:
    Bubbles() {
        // The board runs in a scene, so that actions play.
        pw::Scene* scene = pw::Scene::create();
        scene->addChild(layer);
        pw::Director::getInstance()->runWithScene(scene);
        emptyBoard(3);
        harness.audio().clear();
        // The erase counter lives in a singleton; the pop test expects an absolute total and so
        // needs it to start from zero.
        GameData::getInstance()->resetData();
    }
    /// A bubble of `type` seated in cell `key`, with its view on the board.
    bubble* seat(int key, int type) {
        // The cell already holds a bubble object, an empty one being type 0, so the object is
        // changed in place and stays with the layer. The 15 frames let the change settle, and the
        // sounds it made are dropped so that tests hear only their own.
        bubble* b = layer->getBubble(key);
        b->changeBubble(type, 0, layer, layer->getAnchorBody(), false, false);
        harness.step(15);
        harness.audio().clear();
        return b;
    }
    Sounds sounds() const { return harness.audio().effectsPlayed(); }
};

TEST_F(Bubbles, OwnFiltersByKind) {
    // Several rows sit on the edges of the number ranges: 403 is still lightning and 404 is not,
    // 503 is magic and 504 is not. A kind with no filter of its own falls back to
    // FILTER_SAME_COLOR, as 10, 27 and 2001 do.
    struct Case {
        int type, filter;
    } cases[] = {
        {0, FILTER_SAME_COLOR},   {1, FILTER_SAME_COLOR},   {7, FILTER_SAME_COLOR},
        {8, FILTER_PASSABLE},     {12, FILTER_PASSABLE},    {9, FILTER_BOMB},
        {13, FILTER_BOMB},        {14, FILTER_SEVEN_COLOR}, {202, FILTER_SEVEN_COLOR},
        {11, FILTER_CLOUD},       {401, FILTER_LIGHTNING},  {403, FILTER_LIGHTNING},
        {501, FILTER_MAGIC},      {503, FILTER_MAGIC},      {24, FILTER_LINE},
        {28, FILTER_ROUND_END},   {29, FILTER_ROUND_END},   {10, FILTER_SAME_COLOR},
        {27, FILTER_SAME_COLOR},  {301, FILTER_SAME_COLOR}, {2001, FILTER_SAME_COLOR},
        {404, FILTER_SAME_COLOR}, {504, FILTER_SAME_COLOR}, {204, FILTER_SAME_COLOR},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ownFilterOfType(c.type), c.filter) << c.type;
        // create hands the caller a reference, so a bubble made outside the board is released by
        // the test.
        bubble* b = bubble::create(c.type, 0, 3, {10, 10}, MOVE_STATIC);
        EXPECT_EQ(b->filterType, c.filter) << c.type;
        b->release();
    }
}

TEST_F(Bubbles, ColourTables) {
    // Kinds 1 to 6 have their own rows. The others tried, 7, 24 and 0, share one default: the
    // yellow particle, texiaog_2.png and white. Kind 6 is white too, but keeps its own particle
    // and frame.
    struct Case {
        int type;
        const char* particle;
        const char* frame;
        pw::Color3B tint;
    } cases[] = {
        {1, "res/particle/tx_paopaops_blue.plist", "texiaog_1.png", {20, 123, 239}},
        {2, "res/particle/tx_paopaops_red.plist", "texiaog_2.png", {224, 35, 28}},
        {3, "res/particle/tx_paopaops_yellow.plist", "texiaog_3.png", {248, 199, 42}},
        {4, "res/particle/tx_paopaops_purple.plist", "texiaog_4.png", {179, 8, 233}},
        {5, "res/particle/tx_paopaops_green.plist", "texiaog_5.png", {42, 179, 46}},
        {6, "res/particle/tx_paopaops_pink.plist", "texiaog_6.png", {255, 255, 255}},
        {7, "res/particle/tx_paopaops_yellow.plist", "texiaog_2.png", {255, 255, 255}},
        {24, "res/particle/tx_paopaops_yellow.plist", "texiaog_2.png", {255, 255, 255}},
        {0, "res/particle/tx_paopaops_yellow.plist", "texiaog_2.png", {255, 255, 255}},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(popParticleOfType(c.type), c.particle) << c.type;
        EXPECT_STREQ(popFrameOfType(c.type), c.frame) << c.type;
        pw::Color3B tint = getBubbleColor(c.type);
        EXPECT_EQ(tint.r, c.tint.r) << c.type;
        EXPECT_EQ(tint.g, c.tint.g) << c.type;
        EXPECT_EQ(tint.b, c.tint.b) << c.type;
    }
}

TEST_F(Bubbles, ViewsComeFromTheBubbleRecords) {
    // Kind 27 is drawn one layer higher than asked, -4 for the -5 passed in; 2001 and 0 get no
    // view at all, so sprite stays null.
    struct Case {
        int type, zOrder;
        bool view;
    } cases[] = {{3, -5, true}, {27, -4, true}, {2001, -5, false}, {0, -5, false}};
    for (const Case& c : cases) {
        bubble* b = bubble::create(c.type, -5, 12, {100, 300}, MOVE_STATIC);
        EXPECT_EQ(b->type, c.type);
        EXPECT_EQ(b->mapKey, 12);
        EXPECT_EQ(b->moveState, MOVE_STATIC);
        EXPECT_EQ(b->homePosition, pw::Vec2(100, 300));
        EXPECT_EQ(b->drawPosition, pw::Vec2(100, 300));
        EXPECT_EQ(b->targetKey, -100);
        ASSERT_EQ(b->sprite != nullptr, c.view) << c.type;
        if (b->sprite) {
            EXPECT_EQ(b->sprite->getLocalZOrder(), c.zOrder);
            EXPECT_EQ(b->sprite->getPosition(), pw::Vec2(100, 300));
            // A new view has its position but no parent; adding it to the board is left to the
            // caller.
            EXPECT_EQ(b->sprite->getParent(), nullptr);
        }
        b->release();
    }
    // A stopper pulses now and then; other kinds keep still.
    bubble* stopper = bubble::create(32, -5, 0, {}, MOVE_STATIC);
    bubble* plain = bubble::create(3, -5, 0, {}, MOVE_STATIC);
    EXPECT_EQ(stopper->sprite->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(plain->sprite->getNumberOfRunningActions(), 0u);
    stopper->release();
    plain->release();
}

TEST_F(Bubbles, ColoursCycleAndOtherKindsStay) {
    // Only the six colours move on, with 6 wrapping round to 1; 0, 7, 8 and 14 keep their type.
    struct Case {
        int from, to;
    } cases[] = {{1, 2}, {5, 6}, {6, 1}, {7, 7}, {8, 8}, {14, 14}, {0, 0}};
    for (const Case& c : cases) {
        bubble* b = bubble::create(c.from, -5, 0, {}, MOVE_STATIC);
        b->changeBubbleState(layer);
        EXPECT_EQ(b->type, c.to) << c.from;
        b->release();
    }
}

TEST_F(Bubbles, ChangingKindRebuildsTheViewAfterTheDelay) {
    bubble* b = seat(4, 3);
    ASSERT_NE(b->sprite, nullptr);
    pw::Sprite* oldView = b->sprite;
    // Kept alive past its removal from the layer, so that its parent can still be checked after
    // the delay.
    oldView->retain();
    b2Body* body = b->physicsBody;
    ASSERT_NE(body, nullptr);  // an empty cell that becomes a bubble gets its body and spring
    EXPECT_NE(b->springJoint, nullptr);

    b->changeBubble(3, 0.5f, layer, layer->getAnchorBody(), false, true);  // same kind: nothing
    EXPECT_EQ(b->sprite, oldView);

    // The type and filter change at once, ahead of the picture: code reading the object sees a
    // bomb while the old view stays on the board for 0.5 s and the new one waits hidden at half
    // scale.
    b->changeBubble(13, 0.5f, layer, layer->getAnchorBody(), false, true);
    EXPECT_EQ(b->type, 13);
    EXPECT_EQ(b->filterType, FILTER_BOMB);
    EXPECT_EQ(b->physicsBody, body);  // it was not empty: the body stays
    ASSERT_NE(b->sprite, oldView);
    EXPECT_EQ(b->sprite->getParent(), layer);
    EXPECT_EQ(b->sprite->getLocalZOrder(), -5);
    EXPECT_FALSE(b->sprite->isVisible());
    EXPECT_FLOAT_EQ(b->sprite->getScale(), 0.5f);
    EXPECT_EQ(oldView->getParent(), layer);

    harness.stepSeconds(0.5f);
    EXPECT_TRUE(b->sprite->isVisible());
    EXPECT_EQ(oldView->getParent(), nullptr);
    EXPECT_EQ(sounds(), Sounds{"res/music/changecolour.mp3"});
    harness.stepSeconds(0.25f);
    EXPECT_FLOAT_EQ(b->sprite->getScale(), 1.f);
    oldView->release();

    // Emptying removes view and body but keeps the object in its cell.
    b->changeBubble(0, 0, layer, nullptr, false, true);
    EXPECT_EQ(b->type, 0);
    EXPECT_EQ(b->sprite, nullptr);
    EXPECT_EQ(b->physicsBody, nullptr);
    EXPECT_EQ(b->springJoint, nullptr);
    EXPECT_EQ(layer->getBubble(4), b);
}

TEST_F(Bubbles, HighlightPulsesOverTheView) {
    bubble* b = seat(4, 3);
    b->setHighLight(true);
    pw::Sprite* glow = b->highLight;
    ASSERT_NE(glow, nullptr);
    b->setHighLight(true);
    EXPECT_EQ(b->highLight, glow);  // only one
    EXPECT_EQ(glow->getParent(), layer);
    EXPECT_EQ(glow->getLocalZOrder(), b->sprite->getLocalZOrder() + 1);
    EXPECT_EQ(glow->getOpacity(), 128);
    // The pulse starts at half opacity and is at its peak after 0.4 s.
    harness.stepSeconds(0.4f);
    EXPECT_EQ(glow->getOpacity(), 255);
    b->setHighLight(false);
    EXPECT_EQ(b->highLight, nullptr);

    bubble* empty = layer->getBubble(5);
    empty->setHighLight(true);
    EXPECT_EQ(empty->highLight, nullptr);  // nothing to light without a view
}

TEST_F(Bubbles, PopsPlayTheirKindsSoundAfterTheDelay) {
    struct Case {
        // A kind of 1 silences the pop of type 3, while type 24 sounds with either; in this table
        // only those two types leave a pop picture.
        int type, kind;
        Sounds sounds;
        bool popPicture;
    } cases[] = {
        {3, 0, {"res/music/ballblast_po.mp3"}, true},
        {3, 1, {}, true},
        {24, 0, {"res/music/lightning.mp3"}, true},
        {24, 1, {"res/music/lightning.mp3"}, true},
        {9, 0, {"res/music/energyBomb.mp3"}, false},
        {13, 1, {"res/music/bomb1.mp3"}, false},
        {29, 0, {"res/music/woodcollision.mp3"}, false},
        {30, 0, {"res/music/ballblast_po.mp3"}, false},
    };
    for (const Case& c : cases) {
        bubble* b = seat(4, c.type);
        pw::Sprite* view = b->sprite;
        size_t before = layer->getChildrenCount();
        int erased = GameData::getInstance()->getEraseNum();
        // With the 0.2 s delay the count and the body change at once, the sound and the view only
        // later: silence at 0.1 s, both done by 0.25 s. Of N children at the start there are N + 1
        // while the view and a pop picture overlap, then N - 1 once both are gone.
        b->playEraseAnim(0.2f, c.kind);
        EXPECT_EQ(GameData::getInstance()->getEraseNum(), erased + 1);
        EXPECT_EQ(b->physicsBody, nullptr);
        EXPECT_EQ(layer->getChildrenCount(), before + (c.popPicture ? 1 : 0)) << c.type;
        harness.stepSeconds(0.1f);
        EXPECT_TRUE(sounds().empty()) << c.type;
        harness.stepSeconds(0.15f);
        EXPECT_EQ(sounds(), c.sounds) << c.type << " " << c.kind;
        EXPECT_EQ(view->getParent(), nullptr);
        harness.stepSeconds(0.5f);
        EXPECT_EQ(layer->getChildrenCount(), before - 1) << "pop picture gone";
        // The cell is emptied by the matching rules; here it is simply made empty again.
        b->changeBubble(0, 0, layer, nullptr, false, false);
    }
    // Without a view there is nothing to pop.
    harness.audio().clear();
    bubble* nothing = bubble::create(2001, -5, 0, {}, MOVE_STATIC);
    nothing->playEraseAnim(0, 0);
    harness.stepSeconds(0.3f);
    EXPECT_TRUE(sounds().empty());
    // Eight cases have popped one bubble each; the one without a view leaves the counter alone.
    EXPECT_EQ(GameData::getInstance()->getEraseNum(), 8);
    nothing->release();
}

TEST_F(Bubbles, FallingBubblesLandInsideTheField) {
    // In these rows x moves by 100 * (r2 - 0.5), then 30 further to the same side (to the right
    // when r2 is 0.5), and is clamped to 25..465; y is 155 + 35 * r1. For 240, 1, 0.25: 240 - 25 -
    // 30 = 185 and 155 + 35 = 190. For 460, 0, 1: 460 + 50 + 30 = 540, clamped to 465.
    struct Case {
        float x0, r1, r2, x, y;
    } cases[] = {
        {240, 0, 0.5f, 270, 155},                          // no spread: still 30 aside
        {240, 1, 0.25f, 185, 190},                         // spread left, then 30 further left
        {240, 0.5f, 1, 320, 172.5f}, {25, 0, 0, 25, 155},  // the left edge clamps
        {460, 0, 1, 465, 155},                             // and the right one
        {-100, 0, 0.5f, 25, 155},
    };
    for (const Case& c : cases) {
        pw::Vec2 p = bubble::separateLandingPoint(c.x0, c.r1, c.r2);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.x0 << " " << c.r2;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.x0 << " " << c.r1;
    }

    bubble* b = seat(9, 3);  // the right end of the top row
    pw::Sprite* view = b->sprite;
    view->retain();
    pw::Vec2 landing = b->playSeparateAction(0.1f, 1000);
    EXPECT_GE(landing.x, 25);
    EXPECT_LE(landing.x, 465);
    EXPECT_EQ(b->physicsBody, nullptr);
    // The fall starts after 0.1 s and covers 1000 units a second, so 400 units would land at 0.5
    // s. The distance must be taken before any frame moves the view; the checks then sit 0.05 s on
    // either side of the landing.
    float seconds = 0.1f + view->getPosition().distance(landing) / 1000;
    harness.stepSeconds(seconds - 0.05f);
    EXPECT_TRUE(sounds().empty());
    EXPECT_NE(view->getPosition(), landing);
    harness.stepSeconds(0.1f);
    EXPECT_EQ(view->getPosition(), landing);
    EXPECT_EQ(view->getParent(), nullptr);
    EXPECT_EQ(sounds(), Sounds{"res/music/ballblast_po.mp3"});
    view->release();
}

TEST_F(Bubbles, OverlaysBreakAfterTheirDelay) {
    layOut({{6, 6}}, 0, {{501, 0}, {502, 1}});
    harness.audio().clear();
    // Sounds are not cleared between the two overlays, so the single entry at the end covers both.
    // Steps of 0.1 s and 0.15 s stand on either side of the 0.2 s delay.
    for (int key : {0, 1}) {
        BubbleVirtual* overlay = layer->getBubble(key)->overlayList.at(0);
        pw::Sprite* view = overlay->sprite;
        ASSERT_NE(view, nullptr);
        overlay->playEraseAnim(0.2f);
        harness.stepSeconds(0.1f);
        // The overlay hangs from the bubble's view, not from the layer, and so moves with it.
        EXPECT_EQ(view->getParent(), layer->getBubble(key)->sprite);
        harness.stepSeconds(0.15f);
        EXPECT_EQ(view->getParent(), nullptr);
    }
    EXPECT_EQ(sounds(), Sounds{"res/music/ice_break.mp3"});  // only ice makes a sound
}

}  // namespace
