// pipwick board --level N [--seed S] [--res DIR] [--grid]: lays level N out the way a level start
// does, with the game's generator seeded with S just before, and prints the board as JSON: its
// size, the row-parity reference, the bubbles laid out, the anchors, the type of every cell in key
// order and the overlays on them.

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "game/board/Bubble.h"
#include "game/board/GameLayer.h"
#include "game/data/GameConfig.h"
#include "hosts/headless/BoardGrid.h"
#include "hosts/headless/CommandLine.h"
#include "hosts/headless/Commands.h"
#include "hosts/headless/GameBoot.h"

namespace pipwick {

namespace {

const std::vector<std::string> kOptions = {"level", "seed", "res", "grid"};
constexpr float kBoardTopY = 800;  // the reference screen

int usage(const std::string& problem) {
    return usageError("board", problem);
}

// Ends with a comma and a line break, so another JSON member must follow. An empty vector prints
// as [].
void printKeys(const char* name, const std::vector<int>& values) {
    std::printf("  \"%s\": [", name);
    for (size_t i = 0; i < values.size(); ++i)
        std::printf("%s%d", i ? ", " : "", values[i]);
    std::printf("],\n");
}

// A JSON string literal of `text` (the picture holds no quotes, but a legend name might).
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text)
        out += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    return out + "\"";
}

// Gathers cells and overlays in one pass over the keys and uses the same vectors for the numbers
// and the picture, so the two agree. A key without a bubble still adds a 0: position i in cells
// must be key i, which drawBoardGrid relies on.
void printBoard(const GameLayer& board, bool withGrid) {
    std::vector<int> cells;
    std::vector<std::pair<int, int>> overlays;  // key, overlay type
    for (int key = 0; key < board.getCellCount(); ++key) {
        const bubble* b = board.getBubble(key);
        cells.push_back(b ? b->type : 0);
        if (!b) continue;
        for (const BubbleVirtual* o : b->overlayList)
            overlays.emplace_back(key, o->type);
    }
    std::printf("{\n");
    std::printf("  \"mapRows\": %d,\n", board.getMapRows());
    std::printf("  \"mapCols\": %d,\n", board.getMapCols());
    std::printf("  \"lineCounter\": %d,\n", board.getLineCounter());
    std::printf("  \"initialBubbleCount\": %d,\n", board.getInitialBubbleCount());
    printKeys("anchorKeys", board.getAnchorKeys());
    printKeys("cells", cells);
    std::printf("  \"overlays\": [");
    for (size_t i = 0; i < overlays.size(); ++i) {
        std::printf("%s{\"key\": %d, \"type\": %d}", i ? ", " : "", overlays[i].first,
                    overlays[i].second);
    }
    // No line break yet, because a comma may follow this bracket in JSON only when the grid comes
    // after it.
    std::printf("]");
    if (withGrid) {
        // The first overlay of a cell marks it, as the board shows the first on top.
        std::map<int, int> covers;
        // emplace keeps the entry already there, and the overlays of one key stand in overlayList
        // order, so 502 followed by 501 on the same key leaves 502 in the picture.
        for (const auto& [key, type] : overlays)
            covers.emplace(key, type);
        BoardGrid grid = drawBoardGrid(cells, board.getMapCols(), board.getLineCounter(), covers);
        std::printf(",\n  \"grid\": [\n");
        for (size_t i = 0; i < grid.rows.size(); ++i)
            std::printf("    %s%s\n", quoted(grid.rows[i]).c_str(),
                        i + 1 < grid.rows.size() ? "," : "");
        std::printf("  ],\n  \"legend\": {");
        size_t n = 0;
        for (const auto& [symbol, name] : grid.legend) {
            std::printf("%s%s: %s", n++ ? ", " : "", quoted(symbol).c_str(), quoted(name).c_str());
        }
        std::printf("}");
    }
    std::printf("\n}\n");
}

}  // namespace

// Works in order through the command line, the headless game, the level's data and the play
// screen, then lays the board out and prints it. The JSON goes to stdout; a failure after the
// command line is accepted goes to stderr with status 1.
int boardCommand(const std::vector<std::string>& args) {
    // Comes before parse so that a misspelt option is named as unknown even at the end of the
    // line, where parse would complain about a missing value.
    std::string unknown = CommandLine::unknownOption(args, kOptions);
    if (!unknown.empty()) return usage("unknown option --" + unknown);
    std::string error;
    auto cl = CommandLine::parse(args, {"grid"}, error);
    if (!cl) return usage(error);
    if (!cl->positional().empty()) return usage("unexpected argument " + cl->positional()[0]);
    if (!cl->has("level")) return usage("give --level N");
    bool ok = true;
    std::optional<long> level = cl->getInt("level", ok);
    if (!ok || !level || *level < 1) return usage("--level takes a level number from 1");
    unsigned seed = 1;
    if (!cl->getSeed(seed, error)) return usage(error);

    HeadlessGame::Options options;
    options.seed = seed;
    options.setResources(cl->get("res"));
    HeadlessGame game(options);
    if (!game.booted()) {
        std::fprintf(stderr, "pipwick board: %s\n", game.error().c_str());
        return 1;
    }
    GameConfig* config = GameConfig::getInst();
    // A missing configuration counts as 0 levels. As level is at least 1, the next check then
    // returns before config is dereferenced.
    int count = config ? static_cast<int>(config->levels.size()) : 0;
    if (*level > count) {
        std::fprintf(stderr, "pipwick board: there is no level %ld (the game has %d)\n", *level,
                     count);
        return 1;
    }
    // Levels are counted from 1 on the command line and from 0 here, so --level 1 reads index 0.
    // The cast keeps the value because getInt has held it inside int.
    LevelData* data = config->getLevelData(static_cast<int>(*level - 1));
    float radius = config->getBubbleRadius();
    if (!data || config->col <= 0 || radius <= 0) {
        std::fprintf(stderr, "pipwick board: the configuration has no board for level %ld\n",
                     *level);
        return 1;
    }

    GameLayer* board = GameLayer::create();
    if (!board) {
        std::fprintf(stderr, "pipwick board: the play screen could not be made\n");
        return 1;
    }
    // The command holds its own reference while it uses the board. Both outcomes below reach the
    // matching release; an early return in between would leak the board.
    board->retain();
    board->setLevelData(data);
    board->setPlayMode(data->gameType == 1 ? 1 : 0);
    board->setBoardTopY(kBoardTopY);
    int status = 0;
    // The rectangle covers y from 200 to 200 + 600 = 800, the same top that setBoardTopY was
    // given, and the last argument is a bubble's diameter.
    if (board->initializeBubbleMap(pw::Rect(0, 200, 480, kBoardTopY - 200), 2 * radius)) {
        board->resetWorld();
        // Seeded after the set-up calls and right before initGameMap, so that random numbers drawn
        // during boot or set-up do not change the layout for a given seed.
        pw::seedGameRandom(seed);
        board->initGameMap();
        printBoard(*board, cl->has("grid"));
    } else {
        std::fprintf(stderr,
                     "pipwick board: level %ld has no board (no rows or columns, or more "
                     "cells than a board holds)\n",
                     *level);
        status = 1;
    }
    board->release();
    return status;
}

}  // namespace pipwick
