// Symbols of the board picture.

#include "hosts/headless/BoardGrid.h"

namespace pipwick {

namespace {

struct Symbol {
    char symbol;
    const char* name;
};

// The symbol of a bubble type as it lies on the board (colours 1 to 7 as their digit).
Symbol symbolOf(int type) {
    // The ranges come before the switch, and some share a letter with a single type: 13 and 301
    // both give B. The legend tells them apart by their numbers.
    if (type == 0) return {'.', "empty"};
    if (type >= 1 && type <= 7) return {static_cast<char>('0' + type), "colour"};
    if (type >= 17 && type <= 23) return {'P', "painter"};
    if (type >= 201 && type <= 203) return {'R', "rainbow"};
    if (type >= 301 && type <= 303) return {'B', "bomb"};
    if (type >= 401 && type <= 403) return {'Z', "lightning"};
    if (type >= 501 && type <= 503) return {'G', "magic"};
    switch (type) {
        case 8:
            return {'W', "water"};
        case 9:
            return {'E', "energy bomb"};
        case 10:
            return {'S', "stone"};
        case 11:
            return {'C', "cloud"};
        case 12:
            return {'F', "fireball"};
        case 13:
            return {'B', "bomb"};
        case 14:
            return {'R', "rainbow"};
        case 15:
            return {'+', "ball adder"};
        case 16:
            return {'P', "painter"};
        case 24:
            return {'L', "line"};
        case 27:
            return {'H', "hub"};
        case 28:
            return {'O', "rotator"};
        case 29:
            return {'D', "wood"};
        case 30:
            return {'A', "anchor"};
        case 31:
            return {'M', "swallower"};
        case 32:
            return {'X', "stopper"};
        case 52:
            return {'Y', "ladybug"};
        default:
            return {'?', "other"};
    }
}

// Overlay types are numbered apart from bubble types: 501 is ice here but magic in symbolOf.
Symbol markOf(int overlay) {
    if (overlay == 501) return {'*', "ice"};
    if (overlay == 502) return {'~', "changing cover"};
    return {'#', "other cover"};
}

}  // namespace

BoardGrid drawBoardGrid(const std::vector<int>& cells, int cols, int lineCounter,
                        const std::map<int, int>& overlays) {
    BoardGrid grid;
    // With cols at 0 the loop below would divide by zero and its start would not advance, so such
    // a width gives an empty picture.
    if (cols < 1) return grid;
    for (size_t start = 0; start < cells.size(); start += static_cast<size_t>(cols)) {
        int row = static_cast<int>(start) / cols;
        // One space is half a cell, because a cell takes two characters: its symbol, then a mark
        // or a space. Cells 1, 0, 3 with cols 2 and lineCounter 0 give the rows "1 ." and " 3".
        std::string line = (row + lineCounter) % 2 != 0 ? " " : "";
        for (int c = 0; c < cols && start + static_cast<size_t>(c) < cells.size(); ++c) {
            int key = static_cast<int>(start) + c;
            int type = cells[static_cast<size_t>(key)];
            Symbol s = symbolOf(type);
            line += s.symbol;
            std::string name = s.name;
            if (type > 0)
                name += type >= 1 && type <= 7 ? " " + std::to_string(type)
                                               : " (" + std::to_string(type) + ")";
            // Types that share a symbol have their names gathered without repeats: 13 and 301 give
            // "bomb (13), bomb (301)". The closing bracket keeps "other (33)" from being found
            // inside "other (330)".
            std::string& known = grid.legend[std::string(1, s.symbol)];
            if (known.empty()) {
                known = name;
            } else if (known.find(name) == std::string::npos) {
                known += ", " + name;
            }
            auto cover = overlays.find(key);
            if (cover != overlays.end()) {
                Symbol m = markOf(cover->second);
                line += m.symbol;
                // A mark's key has two characters, so it stays apart from the bubble symbols,
                // which have one. Overlay 501 adds "x*" as "covered by ice (501)".
                grid.legend[std::string("x") + m.symbol] = std::string("covered by ") + m.name +
                                                           " (" + std::to_string(cover->second) +
                                                           ")";
            } else {
                line += ' ';
            }
        }
        // Drops the filler after the last cell. An empty cell is a dot, so no cell is lost, and
        // the indent in front stays.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        grid.rows.push_back(line);
    }
    return grid;
}

}  // namespace pipwick
