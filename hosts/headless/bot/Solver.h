#pragma once
// The solver behind `pipwick solve`: a beam search over shot lists played by the real game,
// widened round after round while the budget lasts.
// Every state of the beam is a shot list; it is expanded in a branch that replays the list
// from the level's first shot and then tries each candidate aim in a branch of its own, so
// the game alone judges every line.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "hosts/headless/SimPlayer.h"
#include "hosts/headless/bot/Position.h"

namespace pipwick::bot {

struct SolveGoal {
    bool threeStars = false;  // a win counts only with three stars
};

struct SolveSettings {
    SolveGoal goal;
    double budgetSeconds = 60;
    int jobs = 1;
    int beamWidth = 6;
    int aimsPerState = 12;   // the best aims of the launcher's bubble by the grid look-ahead
    int swapsPerState = 4;   // and of the next bubble after a swap
    /// Called in the searching process after each depth: depth, states tried, best goal share.
    std::function<void(int depth, long states, double goalShare, double secondsLeft)> progress;
};

/// Plays one level in this process for the solver. Hand `moreShots` to playLevel: at the
/// level's first shot it runs the search (in branches of this process), then plays the best
/// line it found, so that the play's own result is what `pipwick sim` prints for that line.
class Solver {
public:
    explicit Solver(SolveSettings settings);

    /// The hook for SimOptions::moreShots.
    bool moreShots(SimShot& shot);
    /// After playLevel has returned: inside a branch this sends the play's end to the process
    /// that made the branch and never returns; in the searching process it does nothing.
    void playEnded(const SimResult& result);

    bool searched() const { return searched_; }
    bool solved() const { return solved_; }
    /// The line played (the best found), in the syntax of `pipwick sim --shots`.
    std::string lineText() const;
    long statesTried() const { return statesTried_; }

private:
    enum class Role { Root, Expander, Evaluator };
    struct State {
        std::vector<SimShot> line;
        Position position;
        double value = 0;
    };

    bool search();   // true in a branch that is to play its script
    bool expand();   // true in an evaluating branch
    bool goalReached(const Position& p) const;
    double valueOf(const Position& p) const;

    SolveSettings settings_;
    Role role_ = Role::Root;
    std::vector<SimShot> script_;
    size_t used_ = 0;
    int expanderJobs_ = 1;
    std::chrono::steady_clock::time_point deadline_;  // of the search
    bool searched_ = false;
    bool solved_ = false;
    bool hubGoal_ = false;  // the goal is to free the wheel's hub
    long statesTried_ = 0;
};

/// A shot list in the syntax of `pipwick sim --shots`.
std::string shotListText(const std::vector<SimShot>& shots);

}  // namespace pipwick::bot
