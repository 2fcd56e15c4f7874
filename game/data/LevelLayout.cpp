// Whether a level can be laid out on the board.

#include "game/data/LevelLayout.h"

#include "game/data/LevelData.h"

std::string levelLayoutProblem(const LevelData* level, int cols, float radius) {
    if (!level) return "there is no such level";
    if (cols < 1) return "the configuration's col " + std::to_string(cols) + " gives no columns";
    // Written as a negation so that NaN, which compares false with everything, is refused too.
    if (!(radius > 0)) return "the configuration's bubbleRadius is not positive";
    // Counted in long long so the product cannot overflow an int. Ten level rows make 12 board
    // rows, and with 11 columns 132 cells.
    long long cells = boardRowsFor(level->targetRows) * cols;
    if (cells > kMaxBoardCells) {
        return "its board of " + std::to_string(boardRowsFor(level->targetRows)) + " rows of " +
               std::to_string(cols) + " holds " + std::to_string(cells) + " cells, more than the " +
               std::to_string(kMaxBoardCells) + " the game can hold";
    }
    return "";
}
