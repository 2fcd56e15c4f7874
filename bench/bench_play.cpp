// The play loop's cost: one frame of a full standard field with a shot in flight (game logic
// and the physics step), a whole simulated level of 30 shots, and switching the colour symbols.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/scene/Director.h"
#include "game/app/ColourSymbols.h"
#include "game/app/kvMainControl.h"
#include "game/board/GameLayer.h"
#include "game/data/GameConfig.h"
#include "bench/bench_shot.h"
#include "hosts/headless/GameBoot.h"
#include "hosts/headless/SimPlayer.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kLoadingFrames = 6000;

// The first shipped level with at least `shots` shots, as the number the player sees.
int levelWithShots(int shots) {
    GameConfig* config = GameConfig::getInst();
    for (size_t i = 0; config && i < config->levels.size(); ++i) {
        if (config->levels[i].gameType == 0 && config->levels[i].shootNumber >= shots)
            return static_cast<int>(i) + 1;
    }
    return 1;
}

GameLayer* openLevel(int number) {
    std::string error;
    if (!pipwick::enterLevel(number, error)) return nullptr;
    pw::Director::getInstance()->mainLoop(kFrame);
    return dynamic_cast<GameLayer*>(kvMainControl::getInst()->getGameLayer());
}

bool reachPlay(GameLayer* layer) {
    for (int i = 0; i < 5000 && !layer->acceptsShot(); ++i)
        pw::Director::getInstance()->mainLoop(kFrame);
    return layer->acceptsShot();
}

void BM_PlayFrameWithShotInFlight(benchmark::State& state) {
    pipwick::HeadlessGame::Options options;
    options.searchPaths = pipwick::resourceSearchPaths("");
    pipwick::HeadlessGame game(options);
    if (!game.booted() || !pipwick::finishLoading(kLoadingFrames)) {
        state.SkipWithError("the game did not start");
        return;
    }
    // The tutorial would hold the level in its own state: this is about plain play.
    for (TutorialData& t : GameConfig::getInst()->tutorials)
        t.done = true;
    int level = levelWithShots(30);
    GameLayer* layer = openLevel(level);
    if (!layer || !reachPlay(layer)) {
        state.SkipWithError("the level did not reach play");
        return;
    }
    pw::Director* director = pw::Director::getInstance();
    int shot = 0;
    for (auto _ : state) {
        if (!layer->isShotInFlight()) {
            state.PauseTiming();
            if (!layer->acceptsShot()) {
                layer->restart();
                reachPlay(layer);
            }
            benchshot::fire(layer, 60.f + static_cast<float>((shot++ * 23) % 61));
            state.ResumeTiming();
        }
        director->mainLoop(kFrame);
    }
}
BENCHMARK(BM_PlayFrameWithShotInFlight)->Unit(benchmark::kMicrosecond);

// A level played for 30 shots (one with 40, so that all 30 are fired): `state.range(0)` 1 counts
// the game's launch too, 0 the level alone (from the play scene's first frame to the finish).
void BM_SimulateThirtyShotLevel(benchmark::State& state) {
    const bool withLaunch = state.range(0) != 0;
    pipwick::SimOptions sim;
    sim.skipTutorial = true;
    for (int i = 0; i < 30; ++i)
        sim.shots.push_back({false, 60.0 + (i * 37) % 61});
    for (auto _ : state) {
        if (!withLaunch) state.PauseTiming();
        pipwick::HeadlessGame::Options options;
        options.searchPaths = pipwick::resourceSearchPaths("");
        auto game = std::make_unique<pipwick::HeadlessGame>(options);
        if (!game->booted() || !pipwick::finishLoading(kLoadingFrames)) {
            state.SkipWithError("the game did not start");
            return;
        }
        if (!withLaunch) state.ResumeTiming();
        std::string error;
        if (!pipwick::enterLevel(levelWithShots(40), error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        pipwick::SimResult result;
        if (!pipwick::playLevel(sim, game->host(), result, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(result.score);
        state.counters["frames"] = static_cast<double>(result.frames);
        state.counters["shots"] = result.shotsFired;
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SimulateThirtyShotLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// Switching the colour-blind symbols on and back off while a level runs: the symbol sheet
// loaded over the frame cache, then the two plain sheets again.
void BM_ColourSymbolsSwitchDuringALevel(benchmark::State& state) {
    pipwick::HeadlessGame::Options options;
    options.searchPaths = pipwick::resourceSearchPaths("");
    pipwick::HeadlessGame game(options);
    if (!game.booted() || !pipwick::finishLoading(kLoadingFrames) || !openLevel(1)) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (auto _ : state) {
        ColourSymbols::overrideForThisRun(true);
        ColourSymbols::apply();
        ColourSymbols::overrideForThisRun(false);
        ColourSymbols::apply();
    }
}
BENCHMARK(BM_ColourSymbolsSwitchDuringALevel)->Unit(benchmark::kMillisecond);

}  // namespace
