// After each shot the special bubbles next to it react: stones shake, bombs and line bubbles
// go off, ball adders and row painters spread a colour, wood breaks in two hits, anchors
// pop; a shot next to nothing special that pops nothing counts as a miss.

#include <gtest/gtest.h>

#include "engine/armature/Armature.h"
#include "game/board/GameData.h"
#include "tests/game/play_fixture.h"

using playtest::Fixture;
using playtest::Level;

namespace {

constexpr int kShot = 7;   // the shot's colour: none of the field's, so nothing matches
constexpr int kField = 6;  // the field's colour

class Round : public ::testing::Test {
protected:
    void SetUp() override {
        Level l;
        l.grid = playtest::rowsOf(5, kField);
        fixture_ = std::make_unique<Fixture>(std::vector<Level>{l});
        harness_ = std::make_unique<pwtest::Harness>(fixture_->options());
        layer = fixture_->open(*harness_, 1);
        ASSERT_NE(layer, nullptr);
        ASSERT_TRUE(playtest::playUntilPlaying(*harness_, layer));
        layer->pause(nullptr, 2);
        // The shot sits in row 2, in the middle; its first neighbour is the one that reacts.
        shotKey = 2 * layer->getMapCols() + 4;
        std::vector<int> around;
        layer->getSixRoundBubble(shotKey, around, 0, FILTER_ANY_CELL);
        ASSERT_FALSE(around.empty());
        special = around.front();
        set(shotKey, kShot);
    }

    void set(int key, int type) {
        layer->getBubble(key)->changeBubble(type, 0, layer, layer->getAnchorBody(), false, false);
    }
    int type(int key) const { return layer->getBubble(key)->type; }
    std::vector<int> rowOf(int key) const {
        std::vector<int> row;
        int first = key - key % layer->getMapCols();
        for (int k = first; k < first + layer->getMapCols(); ++k)
            row.push_back(k);
        return row;
    }

    std::unique_ptr<Fixture> fixture_;
    std::unique_ptr<pwtest::Harness> harness_;
    GameLayer* layer = nullptr;
    int shotKey = -1;
    int special = -1;
};

}  // namespace

TEST_F(Round, BombsLineBubblesAndAnchorsGoOffAndClearTheMisses) {
    struct Case {
        int type;
        bool wholeRow;  // the special's whole row goes, not just the special
    };
    const Case cases[] = {
        {BubbleType::BOMB, false}, {BubbleType::LINE, true}, {BubbleType::ANCHOR, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        set(special, c.type);
        layer->updateEndRoundBublle(shotKey, kShot);
        EXPECT_EQ(type(special), 0);
        if (c.wholeRow) {
            for (int k : rowOf(special))
                EXPECT_EQ(type(k), 0) << "key " << k;
        }
        EXPECT_EQ(layer->getMissCount(), 0);
        // Refill for the next case.
        for (int k = 0; k < 5 * layer->getMapCols(); ++k) {
            if (k != shotKey && type(k) == 0) set(k, kField);
        }
        if (type(shotKey) == 0) set(shotKey, kShot);
    }
}

TEST_F(Round, PaintersAndAddersSpreadAColourOnlyWhenTheyHaveOne) {
    struct Case {
        int special;
        int shotType;
        int want;  // the colour the special's row (or the adder) ends with
    };
    const Case cases[] = {
        {16, kShot, kShot},              // takes the shot's colour
        {16, BubbleType::BOMB, kField},  // a bomb has no colour to give
        {18, BubbleType::BOMB, 2},       // paints with its own colour whatever the shot
        {15, kShot, kShot},              // the adder turns itself and its gaps
        {15, BubbleType::BOMB, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.special << " hit by " << c.shotType);
        set(special, c.special);
        set(shotKey, c.shotType);
        layer->updateEndRoundBublle(shotKey, c.shotType);
        if (c.special == 15) {
            EXPECT_EQ(type(special), c.want);
        } else {
            for (int k : rowOf(special)) {
                // Unpainted, the painter and the shot keep their own types.
                if ((k == special || k == shotKey) && c.want == kField) continue;
                if (type(k) <= 0) continue;
                EXPECT_EQ(type(k), c.want) << "key " << k;
            }
        }
        for (int k : rowOf(special))
            set(k, kField);
        set(shotKey, kShot);
    }
}

TEST_F(Round, WoodBreaksOnTheSecondHitAndStonesOnlyShake) {
    set(special, BubbleType::WOOD);
    layer->updateEndRoundBublle(shotKey, kShot);
    EXPECT_EQ(type(shotKey), 0);  // the first hit takes the shot
    EXPECT_EQ(type(special), BubbleType::WOOD);
    set(shotKey, kShot);
    layer->updateEndRoundBublle(shotKey, kShot);
    EXPECT_EQ(type(shotKey), 0);
    EXPECT_EQ(type(special), 0);

    // Nothing acted three times in a row: three misses, and the streak is gone.
    set(special, BubbleType::STONE);
    set(shotKey, kShot);
    GameData::getInstance()->addCombos();
    for (int i = 0; i < 3; ++i)
        layer->updateEndRoundBublle(shotKey, kShot);
    EXPECT_EQ(type(special), BubbleType::STONE);
    EXPECT_EQ(layer->getMissCount(), 3);
    EXPECT_EQ(GameData::getInstance()->getCombos(), 0);
}

TEST_F(Round, AStoneShakesOnceAndGoesBackToWaiting) {
    set(special, BubbleType::STONE);
    auto* stone = dynamic_cast<pw::Armature*>(layer->getBubble(special)->armature);
    ASSERT_NE(stone, nullptr);
    layer->updateEndRoundBublle(shotKey, kShot);
    EXPECT_EQ(stone->getAnimation()->getCurrentMovementID(), "hit");
    harness_->step(300);
    EXPECT_EQ(stone->getAnimation()->getCurrentMovementID(), "wait");
}
