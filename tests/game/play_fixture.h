#pragma once
// Small levels for the play screen's tests: a resource root holding the shipped configuration,
// bubble views and play layout with a level list of the test's own, searched before the
// generated art; and the way into a level the player takes.

#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/kvMainControl.h"
#include "game/board/Bubble.h"
#include "game/board/GameLayer.h"
#include "game/data/GameConfig.h"
#include "game/screens/kvPopupLayer.h"
#include "game/screens/kvStartGameLayer.h"
#include "tests/support/Harness.h"
#include "tests/support/TempDir.h"

namespace playtest {

/// One level record. `grid` is row by row, 10 cells a row (the configuration's width).
struct Level {
    std::vector<int> grid;
    int shots = 30;
    int targetType = 51;
    int targetNumber = 10;
    int gameType = 0;
    int star1 = 100, star2 = 200, star3 = 300;
    std::string stateGrids = "[]";

    std::string json() const {
        std::string cells;
        for (size_t i = 0; i < grid.size(); ++i)
            cells += (i ? "," : "") + std::to_string(grid[i]);
        return "{\"gameType\":" + std::to_string(gameType) + ",\"star1\":" + std::to_string(star1) +
               ",\"star2\":" + std::to_string(star2) + ",\"star3\":" + std::to_string(star3) +
               ",\"shootNumber\":" + std::to_string(shots) +
               ",\"targetNumber1\":" + std::to_string(targetNumber) +
               ",\"targetType1\":" + std::to_string(targetType) + ",\"targetGrids\":[" + cells +
               "],\"stateGrids\":" + stateGrids + "}";
    }
};

/// `rows` full rows of colour class `cls`.
inline std::vector<int> rowsOf(int rows, int cls) {
    return std::vector<int>(static_cast<size_t>(rows) * 10, cls);
}

/// Five rows of two colours: a level that stays in play for many shots.
inline Level plainLevel(int shots = 30) {
    Level l;
    l.grid = rowsOf(5, 1);
    for (size_t i = 0; i < l.grid.size(); i += 2)
        l.grid[i] = 2;
    l.shots = shots;
    return l;
}

inline std::string sourceFile(const std::string& name) {
    return pwtest::readFile(std::string(PIPWICK_SOURCE_DIR) + "/" + name);
}

class Fixture {
public:
    explicit Fixture(const std::vector<Level>& levels) {
        std::string list;
        for (size_t i = 0; i < levels.size(); ++i)
            list += (i ? "," : "") + levels[i].json();
        root_.write("res/config", "{\"level\":[" + list + "]}");
        std::string game = sourceFile("res/gameconfig_EN");
        size_t at = game.find("\"TotalLevel\"");
        size_t end = game.find(',', at);
        game.replace(at, end - at, "\"TotalLevel\": " + std::to_string(levels.size()));
        root_.write("res/gameconfig_EN", game);
        root_.write("res/bubbleLogic", sourceFile("res/bubbleLogic"));
        root_.write("res/ui/gameLayer.ExportJson", sourceFile("res/ui/gameLayer.ExportJson"));
        for (const char* layout : {"tutorialLayer", "gameStartLayer", "pauseLayer", "finishLayer"}) {
            const std::string file = std::string("res/ui/") + layout + ".ExportJson";
            root_.write(file, sourceFile(file));
        }
    }

    pwtest::Harness::Options options(unsigned seed = 1) const {
        pwtest::Harness::Options o;
        o.seed = seed;
        o.resourceRoot = root_.path();
        return o;
    }

    /// Boots the game and opens level `number` (1 is the first) from the play scene. Unless
    /// `tutorials`, every tutorial step counts as done.
    GameLayer* open(pwtest::Harness& h, int number, bool tutorials = false) const {
        pw::FileUtils::getInstance()->setSearchPaths(
            {root_.path(), std::string(PIPWICK_BINARY_DIR) + "/res-art"});
        h.bootGame();
        h.stepUntil(
            [] {
                pw::Scene* s = pw::Director::getInstance()->getRunningScene();
                return s && s->getChildByTag(112);
            },
            6000);
        if (!tutorials)
            for (TutorialData& t : GameConfig::getInst()->tutorials)
                t.done = true;
        GameConfig::getInst()->currentLevel = number - 1;
        kvMainControl::getInst()->toGameScene();
        h.step();
        return dynamic_cast<GameLayer*>(kvMainControl::getInst()->getGameLayer());
    }

private:
    pwtest::TempDir root_;
};

/// The level start popup while it waits for its start, or null.
inline kvStartGameLayer* startPopup() {
    pw::Scene* s = pw::Director::getInstance()->getRunningScene();
    auto* popup = s ? dynamic_cast<kvStartGameLayer*>(s->getChildByTag(PopupTag::kStartGame)) : nullptr;
    return popup && !popup->isClosing() ? popup : nullptr;
}

/// Runs frames until the level is in play, starting it from the level start popup when one
/// opens; false when it never gets there.
inline bool playUntilPlaying(pwtest::Harness& h, GameLayer* layer, int maxFrames = 2000) {
    return h.stepUntil(
        [layer] {
            if (kvStartGameLayer* popup = startPopup()) popup->startGameCallBack();
            return layer->acceptsShot();
        },
        maxFrames);
}

inline int occupied(const GameLayer* layer) {
    int n = 0;
    for (int k = 0; k < layer->getCellCount(); ++k) {
        if (layer->getBubble(k) && layer->getBubble(k)->type > 0) ++n;
    }
    return n;
}

}  // namespace playtest
