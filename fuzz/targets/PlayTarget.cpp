// The fuzz target that plays: a fuzzed level record is laid out on the play screen, a few
// shots are fired into it (with the physics, matching, falling and scoring that follow) and
// the screen is left again.

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "fuzz/targets/EntryPoints.h"
#include "fuzz/targets/FuzzRuntime.h"
#include "game/app/kvMainControl.h"
#include "game/bridge/qzGameRecordingHost.h"
#include "game/data/GameConfig.h"
#include "game/data/JsonRead.h"
#include "game/data/LevelData.h"
#include "hosts/headless/GameBoot.h"
#include "hosts/headless/SimPlayer.h"

namespace fuzz {

namespace {

// Folders with the game's resources: $PIPWICK_FUZZ_RES (separated by ':') when set, else
// those a build of the driver finds.
std::vector<std::string> searchPaths() {
    const char* given = std::getenv("PIPWICK_FUZZ_RES");
    if (!given || !*given) return pipwick::resourceSearchPaths("");
    std::vector<std::string> paths;
    std::stringstream in(given);
    for (std::string p; std::getline(in, p, ':');) {
        if (!p.empty()) paths.push_back(p);
    }
    return paths;
}

// The game, booted once for the whole run. It is never taken down: at exit the runtime's
// static caches go in an order of their own, so only its folder is removed.
pipwick::HeadlessGame* game() {
    static pipwick::HeadlessGame* instance = nullptr;
    if (!instance) {
        pipwick::HeadlessGame::Options options;
        options.searchPaths = searchPaths();
        instance = new pipwick::HeadlessGame(options);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(instance->writableDir(), ec);
        });
        if (!instance->booted() || !pipwick::finishLoading(600)) std::abort();
    }
    return instance;
}

}  // namespace

int playedLevel(const uint8_t* data, size_t size) {
    prepareRuntime();
    pipwick::HeadlessGame* g = game();
    GameConfig* config = GameConfig::getInst();
    Json::Value record;
    if (!config || config->levels.empty() ||
        !jsonread::parse(std::string(reinterpret_cast<const char*>(data), size), record) ||
        !record.isObject()) {
        return 0;
    }
    // The same input plays the same way whatever ran before it.
    pw::seedGameRandom(1);
    pw::EffectRandom::getInstance().seed(1);
    config->levels[0] = LevelData::fromJson(0, record, config->col);
    for (TutorialData& t : config->tutorials)
        t.done = true;
    std::string error;
    if (!pipwick::enterLevel(1, error)) return 0;
    pipwick::SimOptions options;
    pipwick::parseShotList("90,60,swap,120,75", options.shots, error);
    options.maxFrames = 900;
    options.skipTutorial = true;
    pipwick::SimResult result;
    pipwick::playLevel(options, g->host(), result, error);
    // Leaving the level takes the play screen down with whatever is still moving on it.
    kvMainControl::getInst()->toStartScene();
    g->step(2);
    g->host().clear();  // the messages of one run only: a long run must not pile them up
    return 0;
}

}  // namespace fuzz
