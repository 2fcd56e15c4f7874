// What a seated shot pops: colour groups, every special reach, and popping itself with its
// spacing, covers, chain reactions and colour clouds.
//
// The board has 10 columns; odd rows are shifted half a cell right. Key = row * 10 + column.
// Neighbours of 11 (row 1, shifted): 10, 1, 2, 12, 22, 21. Of 1 (row 0): 0, 2, 11, 10.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/board/GameData.h"
#include "tests/game/shots_fixture.h"

namespace {

using Keys = std::vector<int>;

struct Placement {
    Keys keys;
    int type;
};

struct ReachCase {
    const char* name;
    std::vector<Placement> board;
    int shotKey;
    int shotType;
    int targetKey;  // the bubble the shot stopped against (-100 unset)
    bool pops;
    Keys expected;  // the erase list, in order
    float step;     // the spacing of the pops (checked when something pops)
};

// Test listings name a case, not its bytes.
void PrintTo(const ReachCase& c, std::ostream* os) {
    *os << c.name;
}

class Reach : public ::testing::TestWithParam<ReachCase>, public pwtest::ShotsTest {};

TEST_P(Reach, FillsTheEraseList) {
    const ReachCase& c = GetParam();
    emptyBoard(5);
    for (const Placement& p : c.board)
        placeAll(p.keys, p.type);
    place(c.shotKey, c.shotType);
    layer->getBubble(c.shotKey)->targetKey = c.targetKey;

    layer->getEraseList().clear();
    EXPECT_EQ(layer->getEraseBubbles(c.shotKey), c.pops);
    EXPECT_EQ(layer->getEraseList(), c.expected);
    if (c.pops) {
        EXPECT_FLOAT_EQ(layer->getEraseStep(), c.step);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shots, Reach,
    ::testing::Values(
        ReachCase{"pair_stays", {{{0}, 2}}, 1, 2, 0, false, {}, 0},
        ReachCase{
            "three_pop_in_fill_order", {{{0, 2}, 2}, {{12}, 3}}, 1, 2, 0, true, {1, 0, 2}, 0.05f},
        ReachCase{"seven_colour_cell_joins_a_group",
                  {{{0}, 2}, {{2}, 14}},
                  1,
                  2,
                  0,
                  true,
                  {1, 0, 2},
                  0.05f},
        ReachCase{"seven_colour_shot_takes_every_group_of_two",
                  {{{1, 2}, 2}, {{10}, 3}, {{21, 22}, 5}},
                  11,
                  14,
                  1,
                  true,
                  {11, 1, 2, 22, 21},
                  0.05f},
        ReachCase{"seven_colour_shot_without_a_pair_stays",
                  {{{10}, 3}, {{2}, 4}},
                  11,
                  14,
                  10,
                  false,
                  {},
                  0},
        ReachCase{"bomb_alone_pops_itself", {}, 11, 13, -1, true, {11}, 0.015f},
        ReachCase{"bomb_takes_its_neighbours",
                  {{{10}, 2}, {{1}, 3}, {{22}, 24}, {{33}, 5}},
                  11,
                  13,
                  1,
                  true,
                  {11, 10, 1, 22},
                  0.015f},
        // 2 is two steps from 22, 4 is three
        ReachCase{"energy_bomb_reaches_two_steps",
                  {{{12}, 1}, {{2, 4}, 3}},
                  22,
                  9,
                  12,
                  true,
                  {22, 12, 2},
                  0.015f},
        ReachCase{"lightning_strikes_the_colour_it_hit",
                  {{{1, 40, 45}, 2}, {{10, 30}, 3}},
                  11,
                  401,
                  1,
                  true,
                  {11, 45, 40, 1},
                  0.07f},
        ReachCase{"lightning_at_the_top_takes_a_neighbours_colour",
                  {{{1}, 2}, {{10, 30}, 3}},
                  11,
                  401,
                  -1,
                  true,
                  {11, 30, 10},
                  0.07f},
        ReachCase{
            "lightning_without_colour_pops_itself", {{{10}, 10}}, 11, 401, 10, true, {11}, 0.07f},
        ReachCase{"line_takes_its_row_nearest_first",
                  {{{10}, 2}, {{15}, 3}, {{19}, 4}, {{0}, 2}},
                  12,
                  24,
                  2,
                  true,
                  {12, 10, 15, 19},
                  0.05f}),
    [](const ::testing::TestParamInfo<ReachCase>& p) { return p.param.name; });

class Erase : public ::testing::Test, public pwtest::ShotsTest {};

TEST_F(Erase, BigBombReachesThreeSteps) {
    emptyBoard(5);
    place(22, 1);
    placeAll({2, 4}, 3);
    placeAll({5}, 3);  // four steps away
    Keys list;
    layer->getBombList(22, 301, FILTER_BOMB, list);
    std::set<int> reached(list.begin(), list.end());
    EXPECT_EQ(reached, (std::set<int>{22, 2, 4}));
}

TEST_F(Erase, MagicActsAsOneOfTheOtherKinds) {
    // Red pair for the seven-colour choice, a yellow two steps away for the bomb, and the red
    // it stopped against for the lightning: each choice gives its own list.
    std::set<Keys> seen;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        emptyBoard(5);
        placeAll({1, 2}, 2);
        place(4, 3);
        place(11, 502);
        layer->getBubble(11)->targetKey = 1;
        std::srand(seed);
        layer->getEraseList().clear();
        ASSERT_TRUE(layer->getEraseBubbles(11));
        Keys list = layer->getEraseList();
        EXPECT_TRUE(list == Keys({11, 2, 1}) ||                            // lightning: the reds
                    list == Keys({11, 1, 2}) ||                            // seven colour
                    std::find(list.begin(), list.end(), 4) != list.end())  // big bomb
            << seed;
        seen.insert(list);
    }
    EXPECT_EQ(seen.size(), 3u) << "every kind comes up";
}

TEST_F(Erase, PopsLeaveEmptyCellsAndSpaceThePops) {
    emptyBoard(5);
    placeAll({0, 1, 2}, 2);
    layer->setEraseStep(0.05f);
    layer->getEraseList() = {0, 1, 1, 35, 2};  // a duplicate and an empty cell are skipped
    layer->doEraseBubble(0, 0, true);
    EXPECT_EQ(occupied(), std::set<int>{});
    for (int k : {0, 1, 2}) {
        ASSERT_NE(layer->getBubble(k), nullptr);
        EXPECT_EQ(layer->getBubble(k)->mapKey, k);
    }
    EXPECT_TRUE(layer->getEraseList().empty());
    // the field waits for the last pop: three pops, 0.05 s apart
    EXPECT_NEAR(layer->fieldScrollTimer, -0.15f, 1e-5f);
}

struct CoverCase {
    const char* name;
    int cover;
    bool bubbleStays;
    int extraShots;
};

// Test listings name a case, not its bytes.
void PrintTo(const CoverCase& c, std::ostream* os) {
    *os << c.name;
}

class Covers : public ::testing::TestWithParam<CoverCase>, public pwtest::ShotsTest {};

TEST_P(Covers, ReactToAPop) {
    const CoverCase& c = GetParam();
    emptyBoard(5);
    placeAll({0, 1, 2}, 2);
    cover(1, c.cover);
    layer->setShotsLeft(5);
    int scoreBefore = GameData::getInstance()->getScore();
    layer->getEraseList() = {0, 1, 2};
    layer->doEraseBubble(0, 0, true);
    harness.stepSeconds(1.5f);  // the floating scores arrive

    EXPECT_EQ(typeAt(1), c.bubbleStays ? 2 : 0);
    if (c.bubbleStays) {
        EXPECT_TRUE(layer->getBubble(1)->overlayList.empty());
    }
    EXPECT_EQ(GameData::getInstance()->getScore() - scoreBefore,
              3 * GameData::getInstance()->getEraseScore())
        << "a bubble under ice scores although it stays";
    EXPECT_GE(layer->getShotsLeft(), 5 + c.extraShots);
}

INSTANTIATE_TEST_SUITE_P(Shots, Covers,
                         ::testing::Values(CoverCase{"ice_breaks_bubble_stays", 501, true, 0},
                                           CoverCase{"changing_cover_goes_with_it", 502, false, 0},
                                           CoverCase{"extra_shots_cover_adds_two", 503, false, 2}),
                         [](const ::testing::TestParamInfo<CoverCase>& p) { return p.param.name; });

TEST_F(Erase, ExtraShotsArriveAtOnce) {
    emptyBoard(5);
    placeAll({0, 1, 2}, 2);
    cover(2, 503);
    layer->setShotsLeft(7);
    layer->getEraseList() = {0, 1, 2};
    layer->doEraseBubble(0, 0, true);
    EXPECT_EQ(layer->getShotsLeft(), 9) << "before the reward reaches the label";
}

TEST_F(Erase, ExtraShotsRefillAnEmptyLauncher) {
    // The last shot is gone and the launcher is empty when the cover breaks: once its two
    // shots reach the counter, the launcher and the seat are filled again.
    emptyBoard(5);
    placeAll({0, 1, 2}, 2);
    place(5, 3);
    cover(2, 503);
    layer->clearLauncher();
    layer->setShotsLeft(0);
    layer->getEraseList() = {0, 1, 2};
    layer->doEraseBubble(0, 0, true);
    EXPECT_EQ(layer->getShotsLeft(), 2);
    EXPECT_EQ(layer->getShootBubble(), nullptr);
    harness.stepSeconds(2.5f);  // the reward flies to the counter
    EXPECT_EQ(layer->getShotsLeft(), 2);
    ASSERT_NE(layer->getShootBubble(), nullptr);
    EXPECT_NE(layer->getNextBubble(), nullptr);
    EXPECT_EQ(layer->getShootBubble()->type, 3) << "the colour left on the board";
}

TEST_F(Erase, BombsAndLineBubblesSetEachOtherOff) {
    struct Case {
        const char* name;
        std::vector<Placement> board;
        std::set<int> left;
        float wait;  // how long the field holds still: the last pop's delay
    } cases[] = {
        // 12 is a bomb next to the shot's bomb at 11; 3 and 13 are only next to 12
        {"neighbouring_bomb_blasts_in_turn",
         {{{12}, 13}, {{3}, 4}, {{13}, 2}, {{40}, 5}},
         {40},
         0.06f},
        // a line bubble caught in the blast takes its whole row (row 1)
        {"line_bubble_takes_its_row", {{{12}, 24}, {{15, 19}, 3}, {{40}, 5}}, {40}, 0.06f},
    };
    for (const Case& c : cases) {
        emptyBoard(5);
        for (const Placement& p : c.board)
            placeAll(p.keys, p.type);
        place(11, 13);
        layer->getEraseList().clear();
        ASSERT_TRUE(layer->getEraseBubbles(11)) << c.name;
        layer->doEraseBubble(0, 0, true);
        EXPECT_EQ(occupied(), c.left) << c.name;
        EXPECT_NEAR(layer->fieldScrollTimer, -c.wait, 1e-4f) << c.name;
    }
}

TEST_F(Erase, CloudsTakeThePoppedColour) {
    emptyBoard(5);
    placeAll({0, 1, 2}, 2);
    place(11, 11);  // next to 1 and 2
    place(30, 11);  // far away
    layer->getEraseList() = {0, 1, 2};
    layer->doEraseBubble(0, 0, true);
    EXPECT_EQ(typeAt(11), 2);
    EXPECT_EQ(typeAt(30), 11);
}

TEST_F(Erase, RotatorTurnsItsRingAndCoversStep) {
    emptyBoard(5);
    // a rotator at 11 with three of its six neighbours filled: 10, 1, 12
    place(11, 28);
    place(10, 1);
    place(1, 2);
    place(12, 3);
    place(7, 4);
    cover(7, 502);  // a changing cover steps the colour under it
    layer->updateShootEndBubble();
    // ring order 10, 1, 2, 12, 22, 21: each takes the next one's type
    EXPECT_EQ(typeAt(10), 2);
    EXPECT_EQ(typeAt(1), 0);
    EXPECT_EQ(typeAt(2), 3);
    EXPECT_EQ(typeAt(12), 0);
    EXPECT_EQ(typeAt(21), 1);
    EXPECT_EQ(typeAt(11), 28);
    EXPECT_EQ(typeAt(7), 5);
}

TEST_F(Erase, WhatARotatorCutsOffFallsBeforeTheNextTurns) {
    emptyBoard(5);
    // Rotators at 2 and 4 in the top row share the ring cell 3. The turn at 2 moves the
    // bubble at 12 to 3 and leaves the one at 23 hanging from nothing; it falls before the
    // turn at 4 brings that bubble on to 13, next to 23.
    place(2, 28);
    place(4, 28);
    place(12, 1);
    place(23, 5);
    layer->updateShootEndBubble();
    EXPECT_EQ(typeAt(13), 1);
    EXPECT_EQ(typeAt(3), 0);
    EXPECT_EQ(typeAt(23), 0) << "cut off by the first turn";
}

TEST_F(Erase, ShotsLabelCountsUpAsShotsArrive) {
    struct Case {
        int arrived, total, shown;
    } cases[] = {{1, 3, 8}, {3, 3, 10}, {2, 2, 10}};
    auto* label = pw::ui::Text::create();
    label->retain();
    layer->shotsLabel = label;
    for (const Case& c : cases) {
        emptyBoard(5, 10);
        layer->AddingShootBubble(c.arrived, c.total);
        EXPECT_EQ(label->getString(), std::to_string(c.shown)) << c.arrived << "/" << c.total;
    }
    layer->shotsLabel = nullptr;
    label->release();
}

}  // namespace
