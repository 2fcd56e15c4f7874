// Frame budgets: the spread of frame times while shots fly through shipped levels, the game's
// own share of a frame on a very tall level, and a level start on a very tall level. Frame
// times are taken one by one, so that the slow frames show as counters (p50_us, p99_us,
// max_us) rather than disappearing into a mean; they are the thread's CPU time, so that other
// work on the machine does not pass for slow frames.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "game/app/kvMainControl.h"
#include "game/board/GameLayer.h"
#include "game/data/GameConfig.h"
#include "bench/bench_shot.h"
#include "hosts/headless/GameBoot.h"
#include "tests/game/play_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60;
constexpr int kShots = 30;

// The CPU time this thread has used, in microseconds.
double threadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

void reportSpread(benchmark::State& state, std::vector<double> frames) {
    if (frames.empty()) return;
    std::sort(frames.begin(), frames.end());
    auto at = [&](double q) { return frames[static_cast<size_t>(q * (frames.size() - 1))]; };
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = frames.back();
    state.counters["frames"] = static_cast<double>(frames.size());
}

// Shipped level `state.range(0)` played from seed 7 with a fixed list of 30 angles; every
// frame that starts with a shot in flight is timed (the whole frame: actions, the play
// screen, physics).
void BM_LevelFrames(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    std::vector<double> frames;
    for (auto _ : state) {
        pipwick::HeadlessGame::Options options;
        options.seed = 7;
        options.searchPaths = pipwick::resourceSearchPaths("");
        pipwick::HeadlessGame game(options);
        if (!game.booted() || !pipwick::finishLoading(6000)) {
            state.SkipWithError("the game did not start");
            return;
        }
        for (TutorialData& t : GameConfig::getInst()->tutorials)
            t.done = true;
        std::string error;
        if (!pipwick::enterLevel(level, error, 7)) {
            state.SkipWithError(error.c_str());
            return;
        }
        pw::Director* director = pw::Director::getInstance();
        director->mainLoop(kFrame);
        auto* layer = dynamic_cast<GameLayer*>(kvMainControl::getInst()->getGameLayer());
        int fired = 0;
        for (long frame = 0; layer && frame < 60L * 60 * 10 && layer->getFinishResult() == GameLayer::FINISH_NONE; ++frame) {
            if (layer->acceptsShot()) {
                if (fired == kShots) break;
                benchshot::fire(layer, 60.f + static_cast<float>((fired++ * 37) % 61));
            }
            bool inFlight = layer->isShotInFlight();
            double t0 = threadMicros();
            director->mainLoop(kFrame);
            if (inFlight) frames.push_back(threadMicros() - t0);
        }
    }
    reportSpread(state, std::move(frames));
}
BENCHMARK(BM_LevelFrames)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3);

// A level of `rows` full rows of two colours, with shots enough to stay in play.
playtest::Level tallLevel(int rows) {
    playtest::Level level;
    level.grid = playtest::rowsOf(rows, 1);
    for (size_t i = 0; i < level.grid.size(); i += 3)
        level.grid[i] = 2;
    level.shots = 99;
    return level;
}

// The play screen's own step on a level of 3,200 bubbles once it is in play, the field at
// rest: the frame's physics step is timed on its own and taken out, so what is left is the
// game's work, which should follow what is on screen rather than the size of the level.
void BM_FrameGamePartLargeLevel(benchmark::State& state) {
    playtest::Fixture fixture({tallLevel(320)});
    pwtest::Harness h(fixture.options());
    GameLayer* layer = fixture.open(h, 1);
    if (!layer || !playtest::playUntilPlaying(h, layer, 60 * 600)) {
        state.SkipWithError("the level did not reach play");
        return;
    }
    h.step(120);  // the field settles after the entry
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        layer->update(kFrame);
        Clock::time_point t1 = Clock::now();
        layer->stepPhysicsWorld(kFrame);
        Clock::time_point t2 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>((t1 - t0) - (t2 - t1)).count());
    }
    state.counters["bubbles"] = playtest::occupied(layer);
}
BENCHMARK(BM_FrameGamePartLargeLevel)->UseManualTime()->Unit(benchmark::kMicrosecond);

// From the play scene's creation until the level accepts its first shot, on a level of 320
// rows: the layout, the goal banner, the whole board entry and the ready-go, all frames.
void BM_LevelStart320Rows(benchmark::State& state) {
    playtest::Fixture fixture({tallLevel(320)});
    pwtest::Harness h(fixture.options());
    GameLayer* layer = fixture.open(h, 1);
    if (!layer) {
        state.SkipWithError("no play screen");
        return;
    }
    for (auto _ : state) {
        kvMainControl::getInst()->toGameScene();
        h.step();
        layer = dynamic_cast<GameLayer*>(kvMainControl::getInst()->getGameLayer());
        if (!layer || !playtest::playUntilPlaying(h, layer, 60 * 600)) {
            state.SkipWithError("the level did not reach play");
            return;
        }
    }
}
BENCHMARK(BM_LevelStart320Rows)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
