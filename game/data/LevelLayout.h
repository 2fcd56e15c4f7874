#pragma once
// The limits of the board a level is laid out on, shared by the play screen, the level check
// and the headless commands, so that a level one of them refuses is refused by all.

#include <string>

struct LevelData;

/// The most cells a board holds (a wheel level adds its four empty rows on top of this).
constexpr long long kMaxBoardCells = 1 << 16;

/// Rows of the board a level of `levelRows` rows is laid out on: one empty row below an odd
/// count, two below an even one, so the board's row count is always even.
inline long long boardRowsFor(long long levelRows) {
    return levelRows + (levelRows % 2 != 0 ? 1 : 2);
}

/// Why `level` cannot be laid out with `cols` columns of bubbles of radius `radius`; empty
/// when it can. A level without rows can: it lays out as an empty board (the check says so).
std::string levelLayoutProblem(const LevelData* level, int cols, float radius);
