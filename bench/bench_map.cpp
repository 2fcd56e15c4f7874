// The level map's cost: building it for 200 levels (layout, buttons, tiles, gift boxes, map
// animations), and one frame of the map while the page glides (the per-frame step, clouds,
// animations and drawing the tree).

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "game/app/kvMainControl.h"
#include "game/data/GameConfig.h"
#include "game/economy/kvSelectLayer.h"
#include "hosts/headless/GameBoot.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kLevels = 200;

/// Boots the shipped game to its start screen with `kLevels` levels, half of them reached.
bool bootWithLevels(std::unique_ptr<pipwick::HeadlessGame>& game) {
    pipwick::HeadlessGame::Options options;
    options.searchPaths = pipwick::resourceSearchPaths("");
    game = std::make_unique<pipwick::HeadlessGame>(options);
    if (!game->booted() || !pipwick::finishLoading(6000)) return false;
    GameConfig* config = GameConfig::getInst();
    config->TotalLevel = kLevels;
    config->levels.resize(kLevels);
    config->maxLevel = config->currentLevel = kLevels / 2;
    return true;
}

void BM_LevelMapBuild200Levels(benchmark::State& state) {
    std::unique_ptr<pipwick::HeadlessGame> game;
    if (!bootWithLevels(game)) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (auto _ : state) {
        kvSelectLayer* map = kvSelectLayer::create();
        benchmark::DoNotOptimize(map);
        pw::AutoreleasePool::getInstance().drain();
    }
    state.counters["levels"] = kLevels;
}
BENCHMARK(BM_LevelMapBuild200Levels)->Unit(benchmark::kMillisecond);

void BM_LevelMapGlideFrame(benchmark::State& state) {
    std::unique_ptr<pipwick::HeadlessGame> game;
    if (!bootWithLevels(game)) {
        state.SkipWithError("the game did not start");
        return;
    }
    pw::Director* director = pw::Director::getInstance();
    kvMainControl::getInst()->toChooseScene(false, false);
    // A minute on the map: every cloud row filled, the start sequence over.
    for (int i = 0; i < 3600; ++i)
        director->mainLoop(kFrame);
    auto* map = dynamic_cast<kvSelectLayer*>(kvMainControl::getLevelMap());
    if (!map) {
        state.SkipWithError("no level map");
        return;
    }
    auto renderer = std::make_unique<pw::NullRenderer>();
    pw::NullRenderer* counting = renderer.get();
    director->setRenderer(std::move(renderer));
    float direction = -1;
    for (auto _ : state) {
        if (map->getScroller().speed() <= 0) {
            // A fresh fling in the middle of the map, up or down by turns.
            state.PauseTiming();
            map->getPage()->setPosition(0, map->getScroller().minPosition().y / 2);
            director->handleTouch(pw::TouchPhase::Began, 0, {20, 400});
            for (int i = 1; i <= 6; ++i) {
                director->handleTouch(pw::TouchPhase::Moved, 0, {20, 400 + direction * 20.f * i});
                director->mainLoop(kFrame);
            }
            director->handleTouch(pw::TouchPhase::Ended, 0, {20, 400 + direction * 120});
            direction = -direction;
            state.ResumeTiming();
        }
        director->mainLoop(kFrame);
    }
    state.counters["quads"] = counting->quads;
    director->setRenderer(nullptr);
}
BENCHMARK(BM_LevelMapGlideFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
