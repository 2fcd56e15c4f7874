// pipwick solve --level N [--seed S] [--res DIR] [--goal win|stars3] [--budget SECONDS]
//                [--jobs J] [--quiet]: searches with the real game for a shot list that wins
// level N (with three stars for stars3) and prints it as JSON with the result of playing it,
// which `pipwick sim --level N --seed S --shots LIST` reproduces.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "hosts/headless/CommandLine.h"
#include "hosts/headless/Commands.h"
#include "hosts/headless/GameBoot.h"
#include "hosts/headless/SimPlayer.h"
#include "hosts/headless/bot/Branch.h"
#include "hosts/headless/bot/LevelLayout.h"
#include "hosts/headless/bot/Progress.h"
#include "hosts/headless/bot/Solver.h"

namespace pipwick {

namespace {

constexpr int kLoadingFrames = 6000;
// Twenty minutes of play at 60 frames a second: 72000 frames.
constexpr long kMaxFrames = 60L * 60 * 20;
constexpr double kMaxBudget = 86400;
constexpr long kMaxJobs = 1024;

const std::vector<std::string> kOptions = {"level", "seed", "res",  "goal",
                                           "budget", "jobs", "quiet"};

int usage(const std::string& problem) {
    return usageError("solve", problem);
}

// For failures once the options have been accepted; the exit code is 1.
int cannot(const std::string& problem) {
    std::fprintf(stderr, "pipwick solve: %s\n", problem.c_str());
    return 1;
}

}  // namespace

int solveCommand(const std::vector<std::string>& args) {
    std::string unknown = CommandLine::unknownOption(args, kOptions);
    if (!unknown.empty()) return usage("unknown option --" + unknown);
    std::string error;
    auto cl = CommandLine::parse(args, {"quiet"}, error);
    if (!cl) return usage(error);
    if (!cl->positional().empty()) return usage("unexpected argument " + cl->positional()[0]);
    if (!cl->has("level")) return usage("--level is required");
    bool ok = true;
    std::optional<long> level = cl->getInt("level", ok);
    if (!ok || !level || *level < 1 || *level > 100000)
        return usage("--level takes a level number from 1");
    unsigned seed = 1;
    if (!cl->getSeed(seed, error)) return usage(error);

    bot::SolveSettings settings;
    std::string goal = cl->get("goal", "win");
    if (goal != "win" && goal != "stars3") return usage("--goal takes win or stars3");
    settings.goal.threeStars = goal == "stars3";
    if (cl->has("budget")) {
        double budget = 0;
        if (!parseDecimal(cl->get("budget"), budget) || budget <= 0 || budget > kMaxBudget)
            return usage("--budget takes a number of seconds above 0, at most 86400");
        settings.budgetSeconds = budget;
    }
    std::optional<long> jobs = cl->getInt("jobs", ok);
    // ok is still true before this call, since a false one has already returned above. Without
    // --jobs the value is empty, which passes the range check and falls back to the core count.
    if (!ok || (jobs && (*jobs < 1 || *jobs > kMaxJobs)))
        return usage("--jobs takes a number from 1 to " + std::to_string(kMaxJobs));
    settings.jobs = jobs ? static_cast<int>(*jobs) : bot::coreCount();

    // The time starts before the game boots, so the printed seconds cover booting and loading as
    // well as the search.
    auto started = std::chrono::steady_clock::now();
    bot::ProgressBar bar("solve level " + std::to_string(*level), cl->has("quiet"));
    // The callback holds settings and bar by reference, so both must outlive the search. The bar's
    // fill is the share of the budget used, not how near the goal is: with 60 s allowed and 45 s
    // left it shows 1 - 45/60 = 0.25. The goal's share appears only in the text.
    settings.progress = [&](int depth, long states, double share, double left) {
        char text[160];
        std::snprintf(text, sizeof text, "depth %d, %ld states, goal %.0f%%", depth, states,
                      share * 100);
        bar.show(1 - left / settings.budgetSeconds, text, left);
    };

    HeadlessGame::Options options;
    options.seed = seed;
    options.setResources(cl->get("res"));
    HeadlessGame game(options);
    if (!game.booted()) return cannot(game.error());
    if (!finishLoading(kLoadingFrames)) return cannot("the loading screen did not finish");
    if (!bot::levelLaysOut(static_cast<int>(*level), error)) return cannot(error);
    // The level plays from S, as `pipwick sim --seed S` plays it.
    if (!enterLevel(static_cast<int>(*level), error, seed)) return cannot(error);

    bot::Solver solver(settings);
    // The shot list stays empty, so playLevel asks the solver for every shot. The other options
    // keep their defaults: revives are declined, rewarded videos are never answered, and tutorial
    // steps are touched through.
    SimOptions sim;
    sim.maxFrames = kMaxFrames;
    sim.moreShots = [&](SimShot& shot) { return solver.moreShots(shot); };
    SimResult result;
    bool played = playLevel(sim, game.host(), result, error);
    // This must come before the check of played and before the output: a branch that went on past
    // it would print a result line of its own.
    solver.playEnded(result);  // a branch ends here
    bar.clear();
    if (!played) return cannot(error);

    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Stars matter only when the goal asks for them: a win with 2 stars is solved for win but not
    // for stars3.
    bool solved = result.result == "won" && (!settings.goal.threeStars || result.stars >= 3);
    std::printf(
        "{\"solved\":%s,\"shots\":\"%s\",\"result\":\"%s\",\"stars\":%d,\"score\":%d,"
        "\"shotsLeft\":%d,\"statesTried\":%ld,\"seconds\":%.3f}\n",
        solved ? "true" : "false", solver.lineText().c_str(), result.result.c_str(), result.stars,
        result.score, result.shotsLeft, solver.statesTried(), seconds);
    // The exit code is 0 once the line is printed, even when no winning list was found; a caller
    // has to read the solved field.
    return 0;
}

}  // namespace pipwick
