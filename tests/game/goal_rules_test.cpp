// The goal rules that need no screen: where trapped creatures are placed.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "game/board/LittleCat.h"

namespace {

using Rows = std::map<int, std::vector<int>>;

std::vector<int> place(int total, int rows, const Rows& cells) {
    auto candidates = [&](int row) {
        auto it = cells.find(row);
        return it == cells.end() ? std::vector<int>{} : it->second;
    };
    return chooseCatCells(total, rows, candidates, [](int) { return 0; });
}

TEST(CreaturePlacement, RowsFollowTheStride) {
    // Row r holds the cells 10r and 10r + 1; the first candidate is always taken.
    Rows all;
    for (int r = 0; r < 9; ++r)
        all[r] = {10 * r, 10 * r + 1};
    const struct {
        const char* name;
        int total, rows;
        Rows cells;
        std::vector<int> keys;
    } cases[] = {
        {"three in nine rows", 3, 9, all, {0, 30, 60}},
        {"an empty row passes the search down",
         3,
         9,
         {{0, {0}}, {4, {40}}, {6, {60}}},
         {0, 40, 60}},
        {"wraps back to the top row", 3, 9, {{0, {0, 1}}, {6, {60}}}, {0, 60, 1}},
        {"more creatures than rows stay in a row until it is full", 4, 2, all, {0, 1, 10, 11}},
        {"too few cells: the ones that fit", 5, 9, {{2, {20}}, {7, {70}}}, {20, 70}},
        {"no cells at all", 2, 9, {}, {}},
        {"no goal", 0, 9, all, {}},
        {"no rows", 2, 0, all, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(place(c.total, c.rows, c.cells), c.keys) << c.name;
}

TEST(CreaturePlacement, PickChoosesAmongTheFreeCells) {
    std::vector<int> seen;
    auto rows = [](int) { return std::vector<int>{5, 6, 7}; };
    auto pick = [&](int n) {
        seen.push_back(n);
        return n - 1;
    };
    EXPECT_EQ(chooseCatCells(3, 1, rows, pick), (std::vector<int>{7, 6, 5}));
    EXPECT_EQ(seen, (std::vector<int>{3, 2, 1}));
    // An out-of-range pick falls back to the first free cell instead of reading past the list.
    EXPECT_EQ(chooseCatCells(1, 1, rows, [](int) { return 99; }), (std::vector<int>{5}));
}

}  // namespace
