// The board's grid: sizes, positions, neighbours at every edge and for both row kinds, the
// filter predicate, the queries and their orders, seating a shot, and the grid-bottom rule.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/board/GameData.h"
#include "tests/game/board_fixture.h"

namespace {

using Keys = std::vector<int>;

// Lays out small boards, sets cell types directly with put and compares what the layer's queries
// return, order included. Row r and column c give key r * 10 + c, row 0 is at the top, and odd
// rows sit half a cell to the right. The queries read types alone and need no views or bodies;
// seating a shot does make a body and a spring. GoogleTest builds a new fixture for every test, so
// a changed config or board does not leak into the next.
class Grid : public ::testing::Test, public pwtest::BoardTest {};

// The board has one row more than the level, rounded up to an even number: 2 level rows give 3,
// hence 4, while 3 give 4 at once.
TEST_F(Grid, BoardRowsFromTheLevelsRows) {
    struct Case {
        int levelRows, boardRows;
    } cases[] = {{1, 2}, {2, 4}, {3, 4}, {4, 6}, {9, 10}};
    for (const Case& c : cases) {
        emptyBoard(c.levelRows);
        EXPECT_EQ(layer->getMapRows(), c.boardRows) << c.levelRows;
        EXPECT_EQ(layer->getLineCounter(), c.boardRows);
        EXPECT_EQ(layer->getCellCount(), c.boardRows * kCols);
    }
    EXPECT_FLOAT_EQ(layer->getRowHeight(), kD * 0.8660254f);

    // Without a level, or without columns, there is no board to lay out.
    layer->setLevelData(nullptr);
    EXPECT_FALSE(layer->initializeBubbleMap(pw::Rect(0, 200, 480, 600), kD));
    layer->setLevelData(&level);
    // The level is set again, so the column count alone must cause the refusal. With the 10 board
    // rows of the last case, 1 << 30 columns would overflow an int cell count.
    for (int cols : {0, -3, 1 << 30}) {
        config.col = cols;
        EXPECT_FALSE(layer->initializeBubbleMap(pw::Rect(0, 200, 480, 600), kD)) << cols;
        EXPECT_EQ(layer->getCellCount(), 0);
    }
}

// With radius 24 and the top at 800, row 0 lies at 800 - 24 = 776 and key 9 at 9 * 48 + 24 = 456.
// In row 1 the extra 24 puts key 19 at 480, right on the field's edge.
TEST_F(Grid, OddRowsAreShiftedHalfACell) {
    emptyBoard(3);
    struct Case {
        int key;
        float x, y;
    } cases[] = {
        {0, 24, 776},
        {9, 456, 776},
        {10, 48, 776 - kD * 0.8660254f},
        {19, 480, 776 - kD * 0.8660254f},
        {20, 24, 776 - 2 * kD * 0.8660254f},
    };
    for (const Case& c : cases) {
        pw::Vec2 p = layer->getBubble(c.key)->homePosition;
        EXPECT_NEAR(p.x, c.x, 1e-3) << c.key;
        EXPECT_NEAR(p.y, c.y, 1e-3) << c.key;
        EXPECT_EQ(layer->getBBGridPos(c.key), p);
    }
}

// Neighbours come as left, upper left, upper right, right, lower right, lower left. An unshifted
// row looks at columns c - 1 and c above and below it, a shifted one at c and c + 1: 25 meets 14
// and 15, while 15 meets 5 and 6. The flood fill's order rests on this one.
TEST_F(Grid, NeighboursInVisitingOrderAtEveryEdge) {
    emptyBoard(3);  // 4 rows; rows 1 and 3 are shifted
    for (int k = 0; k < layer->getCellCount(); ++k)
        put(k, 1);
    struct Case {
        int key;
        Keys expected;
    } cases[] = {
        {0, {1, 10}},                    // top left, unshifted: no lower left
        {9, {8, 19, 18}},                // top right
        {10, {0, 1, 11, 21, 20}},        // left end of a shifted row
        {19, {18, 9, 29}},               // right end of a shifted row
        {25, {24, 14, 15, 26, 35, 34}},  // inside an unshifted row
        {15, {14, 5, 6, 16, 26, 25}},    // inside a shifted row
        {39, {38, 29}},                  // bottom right, shifted
        {30, {20, 21, 31}},              // bottom left, shifted
    };
    for (const Case& c : cases) {
        Keys list;
        EXPECT_TRUE(layer->getSixRoundBubble(c.key, list, 1, FILTER_SAME_COLOR)) << c.key;
        EXPECT_EQ(list, c.expected) << c.key;
    }

    // Keys outside the board add nothing; listed keys are not added twice.
    for (int key : {-1, 40, 1000}) {
        Keys list{5};
        EXPECT_FALSE(layer->getSixRoundBubble(key, list, 1, FILTER_ANY_CELL)) << key;
        EXPECT_EQ(list, Keys{5});
    }
    Keys list{1, 10};
    // The result tells whether something was added, not whether a neighbour passed: 1 and 10 both
    // match but are listed already.
    EXPECT_FALSE(layer->getSixRoundBubble(0, list, 1, FILTER_SAME_COLOR));
    EXPECT_EQ(list, (Keys{1, 10}));

    // The filter decides: empty and other-coloured cells are not listed.
    put(24, 0);
    put(26, 2);
    list.clear();
    EXPECT_TRUE(layer->getSixRoundBubble(25, list, 1, FILTER_SAME_COLOR));
    EXPECT_EQ(list, (Keys{14, 15, 35, 34}));
}

TEST_F(Grid, FloodFillIsBreadthFirstWithWildColoursAsMembers) {
    emptyBoard(3);
    // Colour 6 at 0, 1, 2; a seven-colour bubble at 3 joins 4 (colour 6) to the group;
    // 11 is a grade-2 seven-colour bubble under 1 and 2; 20 under it is colour 6 again;
    // 5 is another colour and stops the walk.
    put(0, 6);
    put(1, 6);
    put(2, 6);
    put(3, 14);
    put(4, 6);
    put(5, 2);
    put(11, 202);
    put(21, 6);
    // The list is queue and result in one: keys are expanded in place while new ones go to the
    // end. 0 adds 1; 1 adds 2 and 11; 2 adds 3; 11 adds 21 at its lower left; 3 adds 4.
    Keys list{0};
    EXPECT_TRUE(layer->getSixRoundBubble(list, 6, FILTER_SAME_COLOR));
    EXPECT_EQ(list, (Keys{0, 1, 2, 11, 3, 21, 4}));

    // Several starting keys are expanded in their order.
    list = {4, 21};
    layer->getSixRoundBubble(list, 6, FILTER_SAME_COLOR);
    EXPECT_EQ(list, (Keys{4, 21, 3, 11, 2, 1, 0}));

    // Occupied cells: the whole connected field, whatever the colour.
    list = {5};
    layer->getSixRoundBubble(list, 0, FILTER_OCCUPIED);
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (Keys{0, 1, 2, 3, 4, 5, 11, 21}));
}

// The table lists the filter first, but checkState takes type, reference, filter. The reference
// matters to some filters: type 5 is passable for 12 but not for 1. Under FILTER_SAME_COLOR two
// empty cells match, so a search with colour 0 finds empty cells. The last two filter values have
// no rule that accepts the type.
TEST_F(Grid, FilterPredicate) {
    struct Case {
        int filter, type, ref;
        bool expected;
    } cases[] = {
        {FILTER_SAME_COLOR, 3, 3, true},
        {FILTER_SAME_COLOR, 3, 4, false},
        {FILTER_SAME_COLOR, 14, 4, true},
        {FILTER_SAME_COLOR, 203, 1, true},
        {FILTER_SAME_COLOR, 204, 1, false},
        {FILTER_SAME_COLOR, 0, 0, true},
        {FILTER_MATCHABLE, 7, 0, true},
        {FILTER_MATCHABLE, 8, 0, false},
        {FILTER_MATCHABLE, 12, 0, true},
        {FILTER_MATCHABLE, 15, 0, false},
        {FILTER_MATCHABLE, 303, 0, true},
        {FILTER_MATCHABLE, 502, 0, false},
        {FILTER_MATCHABLE, 503, 0, true},
        {FILTER_PASSABLE, 8, 1, true},
        {FILTER_PASSABLE, 5, 12, true},
        {FILTER_PASSABLE, 27, 12, false},
        {FILTER_PASSABLE, 5, 1, false},
        {FILTER_OCCUPIED, 0, 0, false},
        {FILTER_OCCUPIED, 2002, 0, true},
        {FILTER_SOLID, 8, 1, false},
        {FILTER_SOLID, 27, 12, true},
        {FILTER_SOLID, 0, 1, false},
        {FILTER_SEVEN_COLOR, 7, 14, true},
        {FILTER_SEVEN_COLOR, 8, 14, false},
        {FILTER_SEVEN_COLOR, 3, 201, false},
        {FILTER_BOMB, 1, 13, true},
        {FILTER_BOMB, 1, 302, true},
        {FILTER_BOMB, 0, 13, false},
        {FILTER_BOMB, 1, 14, false},
        {FILTER_CLOUD, 11, 0, true},
        {FILTER_LIGHTNING, 5, 402, true},
        {FILTER_LIGHTNING, 5, 404, false},
        {FILTER_LINE, 24, 24, false},
        {FILTER_MAGIC, 501, 501, false},
        {FILTER_ANY_CELL, 0, 0, true},
        {FILTER_SIGHT, 2001, 0, true},
        {FILTER_EXTRA_SHOTS, 2002, 0, true},
        {FILTER_EXTRA_SHOTS, 2001, 0, false},
        {FILTER_COLOR, 7, 0, true},
        {FILTER_COLOR, 0, 0, false},
        {FILTER_ROUND_END, 28, 0, true},
        {FILTER_ROUND_END, 502, 0, true},
        {FILTER_ROUND_END, 29, 0, false},
        {FILTER_ANCHOR, 27, 0, true},
        {FILTER_ANCHOR, 30, 0, true},
        {FILTER_ANCHOR, 31, 0, false},
        {1012, 1, 1, false},
        {0, 1, 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameLayer::checkState(c.type, c.ref, c.filter), c.expected)
            << "filter " << c.filter << " type " << c.type << " ref " << c.ref;
    }
}

TEST_F(Grid, RowQueryIsNearestFirstRightBeforeLeft) {
    emptyBoard(3);
    Keys list;
    // The walk starts at the key itself and alternates right and left. Once the left side ends at
    // 20 it goes on with 27 to 29 and stays inside the row.
    layer->getOneLineBubble(23, list, 0, FILTER_ANY_CELL);
    EXPECT_EQ(list, (Keys{23, 24, 22, 25, 21, 26, 20, 27, 28, 29}));

    list = {22};
    put(25, 3);
    put(28, 3);
    put(21, 3);
    put(22, 3);
    layer->getOneLineBubble(23, list, 0, FILTER_OCCUPIED);
    EXPECT_EQ(list, (Keys{22, 25, 21, 28}));

    list.clear();
    layer->getOneLineBubble(-3, list, 0, FILTER_ANY_CELL);
    EXPECT_TRUE(list.empty());
}

TEST_F(Grid, QueriesOverTheInnerRectangle) {
    emptyBoard(3);
    put(0, 3);   // a corner cell, on the inner rectangle's border
    put(19, 3);  // the right end of a shifted row lies outside it
    put(12, 5);
    put(13, 3);
    put(14, 8);
    put(31, 14);

    EXPECT_TRUE(layer->isBubbleInRect(layer->getBubble(0)->homePosition));
    EXPECT_FALSE(layer->isBubbleInRect(layer->getBubble(19)->homePosition));
    EXPECT_TRUE(layer->isBubbleInScreen({480, 800}));
    EXPECT_FALSE(layer->isBubbleInScreen({480.5f, 10}));
    EXPECT_FALSE(layer->isBubbleInScreen({10, -0.1f}));

    Keys list{99};
    // Key 19 also holds a 3 but lies outside the rectangle. This query appends, so 99 stays;
    // getBubbleTypeList below starts its list afresh, drops 42 and reports a type once however
    // many cells hold it.
    layer->getSameBubbleInRect(3, list, FILTER_COLOR);
    EXPECT_EQ(list, (Keys{99, 13, 0}));  // from the last key down, after what was there

    Keys types{42};
    layer->getBubbleTypeList(types, FILTER_MATCHABLE);
    EXPECT_EQ(types, (Keys{3, 5, 14}));

    EXPECT_TRUE(layer->checkBubbleIsMapHave(5));
    EXPECT_FALSE(layer->checkBubbleIsMapHave(6));
    EXPECT_FALSE(layer->checkBubbleIsMapHave(8));   // on the board, but not matchable
    EXPECT_TRUE(layer->checkBubbleIsMapHave(402));  // always available

    EXPECT_EQ(layer->getBubblesNumber(FILTER_OCCUPIED), 6);
    EXPECT_EQ(layer->getBubblesNumber(FILTER_COLOR), 4);

    layer->getEraseList() = {7};
    list = {5};
    // Emptying the erase list is a side effect of this call, so a caller that still needs those
    // keys has to read them first.
    layer->getAllBublle(list);
    EXPECT_EQ(list, (Keys{5, 0, 12, 13, 14, 19, 31}));
    EXPECT_TRUE(layer->getEraseList().empty());

    list = {14, 0, 2, 31, 12};
    // Takes out the keys whose cells pass the filter, here 0 and 12. 14 holds an 8, 31 a 14 and 2
    // is empty, so they stay, in their order.
    layer->removeSpecialKey(list, FILTER_COLOR);
    EXPECT_EQ(list, (Keys{14, 2, 31}));
}

TEST_F(Grid, RandomKeyIsTheDrawnPassingKey) {
    emptyBoard(3);
    EXPECT_EQ(layer->getRandomBubbleKey(FILTER_COLOR), -1);
    Keys colours{3, 8, 17, 30, 33};
    for (int k : colours)
        put(k, 4);
    put(20, 9);
    for (unsigned seed : {1u, 2u, 3u, 99u}) {
        std::srand(seed);
        int expected = colours[std::rand() % colours.size()];
        // Working out the expected key used up the first random number, so the seed is set again.
        // The layer must draw once, modulo the count of passing keys, and index them in ascending
        // order; an extra draw would pick another key.
        std::srand(seed);
        EXPECT_EQ(layer->getRandomBubbleKey(FILTER_COLOR), expected) << seed;
    }
}

TEST_F(Grid, MostFrequentTypeAboveTheBottomRow) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> cells;  // key, type
        int rows, expected;
    } cases[] = {
        {"two of a kind is not enough", {{20, 2}, {21, 2}, {22, 3}}, 2, -1},
        {"three of a kind", {{20, 2}, {21, 2}, {12, 2}, {22, 3}}, 2, 2},
        {"a tie goes to the type met first from the last key down",
         {{10, 4}, {11, 4}, {12, 4}, {27, 5}, {28, 5}, {29, 5}},
         2,
         5},
        {"the bottom row is not counted", {{30, 6}, {31, 6}, {32, 6}, {20, 1}}, 2, -1},
        {"only the rows asked for", {{0, 6}, {1, 6}, {2, 6}}, 2, -1},
        {"more rows than the board has", {{0, 6}, {1, 6}, {2, 6}}, 9, 6},
    };
    for (const Case& c : cases) {
        emptyBoard(3);  // 4 rows: the scan of 2 rows covers rows 1 and 2
        for (auto [key, type] : c.cells)
            put(key, type);
        // A type needs three cells to be the answer, otherwise the result is -1. In the tie, 4 and
        // 5 have three cells each, and key 29 is met before 12 on the way down. Asking for 9 rows
        // stops at row 0.
        EXPECT_EQ(layer->getLastRowBubbleType(FILTER_COLOR, c.rows), c.expected) << c.what;
    }
}

TEST_F(Grid, BubbleAtAPointKeepsItsBestDistanceAsAWholeNumber) {
    struct Case {
        float first, second;  // distances of keys 0 and 1 from the point
        int expected;
    } cases[] = {
        {10.7f, 10.3f, 0},  // 10.3 is not below 10
        {10.3f, 10.7f, 0}, {11.2f, 10.9f, 1},
        {23.9f, 30.f, 0},  {24.f, 30.f, -1},  // not within a radius
    };
    const pw::Vec2 point(200, 600);
    for (const Case& c : cases) {
        emptyBoard(3);
        put(0, 1);
        put(1, 1);
        layer->getBubble(0)->homePosition = point + pw::Vec2(c.first, 0);
        layer->getBubble(1)->homePosition = point + pw::Vec2(0, c.second);
        EXPECT_EQ(layer->getBubbleToMapKey(point), c.expected) << c.first << " " << c.second;
    }
    emptyBoard(3);
    EXPECT_EQ(layer->getBubbleToMapKey(layer->getBubble(0)->homePosition), -1);  // empty
}

// targetKey picks the candidates. After a hit on a cell, a standard board is not limited to its
// neighbours: key 0 is chosen though it does not border 5. With -1 the shot at (200, 700) goes up
// to key 4 at x = 216, although row 2 lies closer. At (48, 776) keys 0 and 1 are both 24 away.
TEST_F(Grid, ShotsAreSeatedInTheNearestFreeCandidate) {
    struct Case {
        const char* what;
        int hitKey;
        pw::Vec2 at;
        Keys occupied;
        int expected;
    } cases[] = {
        {"nearest free cell of the board", 12, {125, 700}, {11, 12, 13}, 22},
        {"at the top line: only row 0", -1, {200, 700}, {}, 4},
        {"a tie goes to the lower key", 5, {48, 776}, {}, 0},
        {"a taken cell is passed over", 5, {30, 776}, {0}, 1},
    };
    for (const Case& c : cases) {
        emptyBoard(3);
        for (int k : c.occupied)
            put(k, 2);
        bubble* shot = bubble::create(3, 0, -1, c.at, MOVE_SHOOT);
        shot->targetKey = c.hitKey;
        int key = layer->setBubbleToMap(shot);
        EXPECT_EQ(key, c.expected) << c.what;
        // The shot object itself becomes the cell in place of the empty bubble, and seating also
        // gives it the body and spring of a field bubble.
        ASSERT_EQ(layer->getBubble(c.expected), shot) << c.what;
        EXPECT_EQ(shot->mapKey, c.expected);
        EXPECT_EQ(shot->moveState, MOVE_STATIC);
        EXPECT_EQ(shot->homePosition, layer->getBBGridPos(c.expected));
        ASSERT_NE(shot->physicsBody, nullptr);
        EXPECT_NE(shot->springJoint, nullptr);
    }
}

TEST_F(Grid, AShotWithoutAFreeCellIsDestroyedForFivePoints) {
    emptyBoard(1);  // two rows
    for (int k = 0; k < kCols; ++k)
        put(k, 1);
    // GameData is one shared instance, so the score is reset before it is compared.
    GameData::getInstance()->resetData();
    bubble* shot = bubble::create(3, 0, -1, {100, 790}, MOVE_SHOOT);
    shot->targetKey = -1;  // at the top, and row 0 is full
    EXPECT_EQ(layer->setBubbleToMap(shot), -1);
    EXPECT_EQ(GameData::getInstance()->getScore(), 5);
    for (int k = kCols; k < 2 * kCols; ++k)
        EXPECT_EQ(typeAt(k), 0);
}

// The row count becomes the lowest occupied row plus two, with a minimum of two: 35 is in row 3
// and gives 5 rows, 15 is in row 1 and gives 3. Rows come and go at the bottom, and a cell's
// mapKey must still equal its index.
TEST_F(Grid, OneEmptyRowStaysUnderTheLowestBubbles) {
    struct Case {
        const char* what;
        Keys occupied;
        int rowsAfter;
    } cases[] = {
        {"an empty last row: nothing changes", {0, 25}, 4},
        {"a bubble in the last row adds one", {0, 35}, 5},
        {"rows under the lowest bubble are dropped", {3}, 2},
        {"never fewer than two rows", {}, 2},
        {"a bubble in row 1 keeps three", {15}, 3},
    };
    for (const Case& c : cases) {
        emptyBoard(3);  // 4 rows
        for (int k : c.occupied)
            put(k, 5);
        layer->BubbleMapGridCheck();
        EXPECT_EQ(layer->getMapRows(), c.rowsAfter) << c.what;
        ASSERT_EQ(layer->getCellCount(), c.rowsAfter * kCols);
        for (int k = 0; k < layer->getCellCount(); ++k) {
            ASSERT_NE(layer->getBubble(k), nullptr);
            EXPECT_EQ(layer->getBubble(k)->mapKey, k) << c.what;
        }
    }
}

TEST_F(Grid, AnAddedRowHangsOneRowUnderTheRowAbove) {
    emptyBoard(3);
    // With the field lowered by 37, a row placed from the board's top would be off by that much.
    // Row 3 now lies at about 614.3, so row 4 belongs one row height of 41.57 below it, at about
    // 572.7.
    for (int k = 0; k < layer->getCellCount(); ++k)
        layer->getBubble(k)->homePosition.y -= 37;
    put(31, 5);
    layer->BubbleMapGridCheck();
    ASSERT_EQ(layer->getMapRows(), 5);
    for (int c = 0; c < kCols; ++c) {
        const bubble* added = layer->getBubble(40 + c);
        const bubble* above = layer->getBubble(30 + c);
        EXPECT_FLOAT_EQ(added->homePosition.y, above->homePosition.y - layer->getRowHeight());
        // Row 4 is unshifted, row 3 above it shifted.
        EXPECT_FLOAT_EQ(added->homePosition.x, c * kD + kD / 2);
        EXPECT_EQ(added->type, 0);
    }
}

}  // namespace
