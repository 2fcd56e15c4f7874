// Drawing a frame of a laid-out level: the off-screen renderer that screenshots use (a whole
// 480 x 800 picture in memory), and the node tree's walk alone into a renderer that draws
// nothing.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Director.h"
#include "game/app/kvMainControl.h"
#include "game/board/GameLayer.h"
#include "hosts/headless/GameBoot.h"

namespace {

// Boots the game and opens level 1 until it is being played; false when it cannot.
bool playingLevelOne(pipwick::HeadlessGame& game) {
    std::string error;
    if (!game.booted() || !pipwick::finishLoading(6000) || !pipwick::enterLevel(1, error)) {
        return false;
    }
    game.step(1);
    auto* layer = dynamic_cast<GameLayer*>(kvMainControl::getInst()->getGameLayer());
    for (int i = 0; layer && i < 5000 && !layer->acceptsShot(); ++i)
        game.step(1);
    if (!layer || !layer->acceptsShot()) return false;
    game.step(60);  // the announcement has gone
    return true;
}

template <typename R>
void drawLevel(benchmark::State& state) {
    pipwick::HeadlessGame::Options options;
    options.searchPaths = pipwick::resourceSearchPaths("");
    pipwick::HeadlessGame game(options);
    if (!playingLevelOne(game)) {
        state.SkipWithError("level 1 did not start");
        return;
    }
    pw::Director* director = pw::Director::getInstance();
    auto renderer = std::make_unique<R>();
    R* r = renderer.get();
    director->setRenderer(std::move(renderer));
    for (auto _ : state) {
        director->drawScene();
        benchmark::DoNotOptimize(r);
    }
    director->setRenderer(nullptr);
}

void BM_DrawLevelOffScreen(benchmark::State& state) {
    drawLevel<pw::SoftwareRenderer>(state);
}
void BM_DrawLevelNodeWalk(benchmark::State& state) {
    drawLevel<pw::NullRenderer>(state);
}

BENCHMARK(BM_DrawLevelOffScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawLevelNodeWalk)->Unit(benchmark::kMicrosecond);

}  // namespace
