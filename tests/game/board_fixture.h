#pragma once
// A play screen with a board of 10 columns and bubbles of radius 24 (cells 48 units wide), on
// the headless runtime, for the board, bubble and physics tests.

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "game/board/Bubble.h"
#include "game/board/GameLayer.h"
#include "game/data/GameConfig.h"
#include "tests/support/Harness.h"

namespace pwtest {

class BoardTest {
public:
    static constexpr int kCols = 10;
    static constexpr float kRadius = 24;
    static constexpr float kD = 2 * kRadius;

    BoardTest() {
        previous_ = GameConfig::getInst();
        config.col = kCols;
        config.bubbleRadius = kRadius;
        // Every kind the tests use has a view.
        for (int id :
             {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 24, 27, 29, 30, 31, 32, 201, 501, 502}) {
            BubbleData d;
            d.ID = id;
            d.sp = "bubble_" + std::to_string(id) + ".png";
            config.bubbles.push_back(d);
        }
        GameConfig::setInst(&config);
        layer = GameLayer::create();
        layer->retain();
    }
    ~BoardTest() {
        layer->release();
        GameConfig::setInst(previous_);
    }
    BoardTest(const BoardTest&) = delete;
    BoardTest& operator=(const BoardTest&) = delete;

    /// Lays out a level of these rows (cell values as in the level files) the way a level
    /// start does, with the game's generator seeded by `seed`.
    void layOut(const std::vector<std::vector<int>>& rows, int gameType = 0,
                const std::vector<std::vector<int>>& overlays = {}, unsigned seed = 7) {
        level = LevelData();
        level.targetRows = static_cast<int>(rows.size());
        level.targetGrids = rows;
        for (auto& row : level.targetGrids)
            row.resize(kCols, 0);
        level.stateGrids = overlays;
        level.gameType = gameType;
        std::srand(seed);
        layer->clearMap();
        layer->setLevelData(&level);
        layer->setPlayMode(gameType);
        layer->setBoardTopY(boardTopY);
        layer->initializeBubbleMap(pw::Rect(0, 200, 480, boardTopY - 200), 2 * config.bubbleRadius);
        layer->resetWorld();
        layer->initGameMap();
    }

    /// A board of `rows` rows, every cell empty.
    void emptyBoard(int rows) { layOut(std::vector<std::vector<int>>(rows)); }

    /// Sets a cell's type without views or bodies (the queries read types only).
    void put(int key, int type) { layer->getBubble(key)->type = type; }

    int typeAt(int key) const { return layer->getBubble(key)->type; }

    std::vector<int> allTypes() const {
        std::vector<int> types;
        for (int k = 0; k < layer->getCellCount(); ++k)
            types.push_back(typeAt(k));
        return types;
    }

    Harness harness;
    float boardTopY = 800;  // the top of the field on the reference screen
    GameConfig config;
    LevelData level;
    GameLayer* layer = nullptr;

private:
    GameConfig* previous_ = nullptr;
};

}  // namespace pwtest
