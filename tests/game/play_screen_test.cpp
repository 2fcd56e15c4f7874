// What the play screen shows, through its real layout: points that reach the score, the goal
// slot and counter of every goal kind, the top-row goal's cells and the launcher's seat.

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "game/board/GameData.h"
#include "game/board/GameLayer_goal.h"
#include "tests/game/play_fixture.h"

using playtest::Fixture;
using playtest::Level;
using playtest::plainLevel;

namespace {

// The floating numbers on the play screen that read `text`.
int floatingNumbers(GameLayer* layer, const std::string& text) {
    int n = 0;
    for (pw::Node* child : layer->getChildren()) {
        auto* label = dynamic_cast<pw::Label*>(child);
        n += label && label->getString() == text;
    }
    return n;
}

TEST(PlayScreen, AShotWithNowhereToGoShowsItsFivePoints) {
    Fixture f({plainLevel()});
    pwtest::Harness h(f.options());
    GameLayer* layer = f.open(h, 1);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(playtest::playUntilPlaying(h, layer));
    // The top row is full: a shot that meets the top line finds no cell.
    bubble* shot = bubble::create(2, 0, -1, layer->getBubble(4)->drawPosition, MOVE_STATIC);
    layer->addChild(shot->sprite);
    shot->targetKey = -1;
    const int before = GameData::getInstance()->getScore();
    const int numbers = floatingNumbers(layer, "5");

    EXPECT_EQ(layer->setBubbleToMap(shot), -1);
    EXPECT_EQ(GameData::getInstance()->getScore(), before + 5);
    EXPECT_EQ(floatingNumbers(layer, "5"), numbers + 1);
    EXPECT_EQ(playscreen::getText(layer->getPlayWidget("scoreLabel")), std::to_string(before + 5));
}

pw::SpriteFrame* stoneFrame() {
    return pw::SpriteFrameCache::getInstance()->getSpriteFrameByName("bubble_10.png");
}

TEST(PlayScreen, ACollectGoalShowsTheCollectedBubbleAndItsCounter) {
    Level stones = plainLevel();
    for (int key : {1, 13, 25, 37})
        stones.grid[size_t(key)] = 10;
    stones.targetType = 10;
    stones.targetNumber = 3;
    Fixture f({stones});
    pwtest::Harness h(f.options());
    GameLayer* layer = f.open(h, 1);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(
        h.stepUntil([&] { return layer->getGameState() == GameLayer::STATE_GOAL_SHOW; }, 600));
    pw::Node* banner = layer->getPlayWidget("targetboard");
    auto* card = dynamic_cast<pw::Sprite*>(playscreen::findNode(banner, "targetAnim"));
    ASSERT_NE(card, nullptr) << "the intro card shows what to collect";
    EXPECT_EQ(card->getSpriteFrame(), stoneFrame());

    ASSERT_TRUE(playtest::playUntilPlaying(h, layer));
    pw::Node* group = layer->getPlayWidget("cat_numberui");
    auto* icon = dynamic_cast<pw::Sprite*>(playscreen::findNode(group, "targetAnim"));
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(icon->getSpriteFrame(), stoneFrame());
    pw::Node* counter = playscreen::findNode(group, "save_cat_num");
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(counter->isVisible());
    EXPECT_EQ(playscreen::getText(counter), "0/3");
}

TEST(PlayScreen, TheSeatShowsARingRoundTheNextBubble) {
    Fixture f({plainLevel()});
    pwtest::Harness h(f.options());
    GameLayer* layer = f.open(h, 1);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(playtest::playUntilPlaying(h, layer));
    const bubble* next = layer->getNextBubble();
    ASSERT_TRUE(next && next->sprite);
    pw::Node* ring = layer->getPlayWidget("swap");
    ASSERT_NE(ring, nullptr);
    const pw::Size size = ring->getContentSize();
    // Round and centred on the seat, wider than the bubble on it: it shows all round the
    // bubble instead of poking out on one side.
    EXPECT_EQ(size.width, size.height);
    EXPECT_GT(size.width * ring->getScale(),
              next->sprite->getContentSize().width * next->sprite->getScale() + 20);
    const pw::Vec2 centre = layer->convertToNodeSpace(playscreen::worldPosition(ring));
    EXPECT_NEAR(centre.x, layer->getSeatPosition().x, 0.5f);
    EXPECT_NEAR(centre.y, layer->getSeatPosition().y, 0.5f);
}

TEST(PlayScreen, TheTopRowGoalPinsTheCellsStillToClear) {
    Fixture f({plainLevel()});  // its top row is full
    pwtest::Harness h(f.options());
    GameLayer* layer = f.open(h, 1);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(playtest::playUntilPlaying(h, layer));
    layer->getEraseList() = {3};
    layer->doEraseBubble(0, 0, false);
    h.step(30);

    pw::Node* top = layer->getPlayWidget("floor");
    ASSERT_NE(top, nullptr);
    pw::Node* pins = top->getChildByName("topRowPins");
    ASSERT_NE(pins, nullptr) << "drawn with the top board, above the field";
    for (int column = 0; column < layer->getMapCols(); ++column) {
        pw::Node* pin = pins->getChildByTag(column);
        if (column == 3) {
            EXPECT_TRUE(!pin || !pin->isVisible()) << "a cleared cell has no pin";
            continue;
        }
        ASSERT_TRUE(pin && pin->isVisible()) << column;
        const float cellX = layer->convertToWorldSpace(layer->getBubble(column)->drawPosition).x;
        EXPECT_NEAR(playscreen::worldPosition(pin).x, cellX, 1) << column;
    }
    // The cleared cell's marker keeps to its own cell.
    emptyStar* marker = layer->getTopRowMarker(3);
    ASSERT_TRUE(marker && marker->node);
    EXPECT_LE(marker->node->getBoundingBox().size.width, layer->getBubbleDiameter() + 0.5f);
}

}  // namespace
