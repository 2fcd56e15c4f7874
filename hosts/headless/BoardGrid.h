#pragma once
// The text picture of a laid-out board that `pipwick board --grid` adds to its JSON: one line
// per row, shifted rows indented half a cell, one symbol per bubble type and a mark after a
// covered bubble.

#include <map>
#include <string>
#include <vector>

namespace pipwick {

struct BoardGrid {
    std::vector<std::string> rows;
    std::map<std::string, std::string> legend;  // symbol or mark -> what it stands for
};

/// `cells` in key order (`cols` a row), `overlays` key -> overlay type, `lineCounter` the
/// board's row-parity reference (row h is shifted when h + lineCounter is odd).
BoardGrid drawBoardGrid(const std::vector<int>& cells, int cols, int lineCounter,
                        const std::map<int, int>& overlays);

}  // namespace pipwick
