#pragma once
// The level map for tests: a resource root with the shipped configuration and the real map
// and play layouts, a level list of the test's own length, and the way onto the map a
// player takes (the start screen, then the map with the flags of the way there).

#include <functional>
#include <string>

#include "engine/base/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/kvMainControl.h"
#include "game/data/GameConfig.h"
#include "game/economy/kvSelectLayer.h"
#include "game/screens/kvPopupLayer.h"
#include "tests/support/Harness.h"
#include "tests/support/TempDir.h"

namespace maptest {

inline std::string sourceFile(const std::string& name) {
    return pwtest::readFile(std::string(PIPWICK_SOURCE_DIR) + "/" + name);
}

class Fixture {
public:
    /// `total` levels; level i (0-based) below `targets.size()` has goal type targets[i].
    explicit Fixture(int total = 200, const std::vector<int>& targets = {51, 27, 50, 52}) {
        std::string list;
        for (size_t i = 0; i < targets.size(); ++i) {
            list += (i ? "," : "") + std::string("{\"targetType1\":") +
                    std::to_string(targets[i]) + ",\"shootNumber\":20,\"targetGrids\":[1,2,1]}";
        }
        root_.write("res/config", "{\"level\":[" + list + "]}");
        std::string game = sourceFile("res/gameconfig_EN");
        size_t at = game.find("\"TotalLevel\"");
        size_t end = game.find(',', at);
        game.replace(at, end - at, "\"TotalLevel\": " + std::to_string(total));
        root_.write("res/gameconfig_EN", game);
        root_.write("res/bubbleLogic", sourceFile("res/bubbleLogic"));
        for (const char* layout : {"res/ui/levelMapLayer.ExportJson", "res/ui/gameLayer.ExportJson",
                                   "res/ui/tutorialLayer.ExportJson"}) {
            root_.write(layout, sourceFile(layout));
        }
    }

    pwtest::Harness::Options options() const {
        pwtest::Harness::Options o;
        o.resourceRoot = root_.path();
        return o;
    }

    /// Boots the game to its start screen, where `prepare` may set the player's progress.
    void boot(pwtest::Harness& h) const {
        pw::FileUtils::getInstance()->setSearchPaths(
            {root_.path(), std::string(PIPWICK_BINARY_DIR) + "/res-art"});
        h.bootGame();
        h.stepUntil([] { return pw::Director::getInstance()->getRunningSceneChildByTag(
                                    PopupTag::kStartLayer) != nullptr; },
                    6000);
        // Today's daily reward is taken: the map's start sequence runs on its own timer.
        GameConfig::getInst()->lastRewardTime = pw::Clock::now();
    }

    /// Opens the map the way `toChooseScene(gotoNext, openStart)` does and brings it in.
    static kvSelectLayer* openMap(pwtest::Harness& h, bool gotoNext = false, bool openStart = false) {
        kvMainControl::getInst()->toChooseScene(gotoNext, openStart);
        h.step();
        return map();
    }

    static kvSelectLayer* map() {
        return dynamic_cast<kvSelectLayer*>(
            pw::Director::getInstance()->getRunningSceneChildByTag(PopupTag::kLevelMap));
    }

    /// Sets the furthest level reached, as winning the levels before it does.
    static void reach(int maxLevel) {
        GameConfig* config = GameConfig::getInst();
        config->maxLevel = maxLevel;
        config->currentLevel = maxLevel;
    }

private:
    pwtest::TempDir root_;
};

}  // namespace maptest
