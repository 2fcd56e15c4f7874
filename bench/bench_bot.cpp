// The bot's ways back into a level state: a branch (a forked copy of the running game with its
// own writable folder) made at a level's first shot and in the middle of a level, a branch that
// plays one shot, and what they replace: relaunching the game into the level, and replaying
// the shots of a mid-level state from the level's start.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include <string>

#include "game/data/GameConfig.h"
#include "hosts/headless/GameBoot.h"
#include "hosts/headless/SimPlayer.h"
#include "hosts/headless/bot/Branch.h"

namespace {

constexpr int kLoadingFrames = 6000;
constexpr int kLevel = 6;  // a standard level of 32 shots with no tutorial step
constexpr int kMidLevelShots = 15;

double shotAngle(int i) {
    return 60.0 + (i * 37) % 61;
}

// Boots the game into level kLevel and plays it; `atShot(n, shot)` is asked as
// SimOptions::moreShots is, n counting the times it was asked.
bool playWith(benchmark::State& state, const std::function<bool(int, pipwick::SimShot&)>& atShot) {
    pipwick::HeadlessGame::Options options;
    options.searchPaths = pipwick::resourceSearchPaths("");
    pipwick::HeadlessGame game(options);
    std::string error;
    if (!game.booted() || !pipwick::finishLoading(kLoadingFrames) ||
        !pipwick::enterLevel(kLevel, error)) {
        state.SkipWithError("the game did not reach the level");
        return false;
    }
    pipwick::SimOptions sim;
    int fired = 0;
    sim.moreShots = [&](pipwick::SimShot& shot) { return atShot(fired++, shot); };
    pipwick::SimResult result;
    bool played = pipwick::playLevel(sim, game.host(), result, error);
    if (pipwick::bot::inBranch()) pipwick::bot::answerAndExit(result.result);
    return played;
}

// A branch that answers at once: the cost of making one, from the level's first shot (0) or
// after kMidLevelShots shots (1).
void BM_BranchLevelState(benchmark::State& state) {
    const int at = state.range(0) ? kMidLevelShots : 0;
    bool measured = false;
    playWith(state, [&](int fired, pipwick::SimShot& shot) {
        if (measured) return false;
        if (fired < at) {
            shot.angle = shotAngle(fired);
            return true;
        }
        measured = true;
        for (auto _ : state) {
            auto answers = pipwick::bot::forkEach(1, 1, [](int) { return std::string("ok"); });
            benchmark::DoNotOptimize(answers);
        }
        return false;
    });
}
BENCHMARK(BM_BranchLevelState)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A mid-level branch that plays one shot until the next one is due: one look-ahead of solve.
void BM_BranchAndPlayOneShot(benchmark::State& state) {
    bool measured = false;
    playWith(state, [&](int fired, pipwick::SimShot& shot) {
        if (pipwick::bot::inBranch()) pipwick::bot::answerAndExit("settled");
        if (measured) return false;
        if (fired < kMidLevelShots) {
            shot.angle = shotAngle(fired);
            return true;
        }
        measured = true;
        for (auto _ : state) {
            std::vector<std::optional<std::string>> answers;
            if (pipwick::bot::branchEach(1, 1, answers)) {
                shot.angle = 90;
                return true;
            }
            benchmark::DoNotOptimize(answers);
        }
        return false;
    });
}
BENCHMARK(BM_BranchAndPlayOneShot)->Unit(benchmark::kMillisecond);

// What a branch replaces: relaunching the game up to the level's first shot (0), or that and
// then replaying kMidLevelShots shots to rebuild a mid-level state (1).
void BM_RelaunchLevelState(benchmark::State& state) {
    const int at = state.range(0) ? kMidLevelShots : 0;
    for (auto _ : state) {
        playWith(state, [&](int fired, pipwick::SimShot& shot) {
            if (fired >= at) return false;
            shot.angle = shotAngle(fired);
            return true;
        });
    }
}
BENCHMARK(BM_RelaunchLevelState)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
