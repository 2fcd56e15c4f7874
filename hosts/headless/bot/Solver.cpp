// The beam search of the solver, its branches and their answers.

#include "hosts/headless/bot/Solver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <sstream>

#include "game/app/kvMainControl.h"
#include "game/board/GameLayer.h"
#include "hosts/headless/bot/Aims.h"
#include "hosts/headless/bot/Branch.h"

namespace pipwick::bot {

namespace {

constexpr double kAimStep = 0.5;

std::string angleText(double angle) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", angle);
    return text;
}

const GameLayer* playScreen() {
    kvMainControl* control = kvMainControl::getInst();
    return control ? dynamic_cast<const GameLayer*>(control->getGameLayer()) : nullptr;
}

// The candidate moves of the position on the play screen: each one or two shots.
std::vector<std::vector<SimShot>> candidateMoves(const SolveSettings& s) {
    std::vector<std::vector<SimShot>> moves;
    const GameLayer* layer = playScreen();
    if (!layer) return moves;
    std::vector<Aim> aims = candidateAims(readBoard(*layer), kAimStep, true);
    int plain = 0, swapped = 0;
    for (const Aim& aim : aims) {
        int& taken = aim.swap ? swapped : plain;
        if (taken >= (aim.swap ? s.swapsPerState : s.aimsPerState)) continue;
        ++taken;
        std::vector<SimShot> move;
        if (aim.swap) {
            SimShot swap;
            swap.swap = true;
            move.push_back(swap);
        }
        SimShot shot;
        shot.angle = aim.angle;
        move.push_back(shot);
        moves.push_back(move);
    }
    return moves;
}

}  // namespace

std::string shotListText(const std::vector<SimShot>& shots) {
    std::string out;
    for (const SimShot& shot : shots) {
        if (!out.empty()) out += ',';
        if (shot.swap) {
            out += "swap";
        } else if (shot.prop >= 0) {
            out += "prop:" + std::to_string(shot.prop);
        } else {
            out += angleText(shot.angle);
        }
    }
    return out;
}

Solver::Solver(SolveSettings settings) : settings_(std::move(settings)) {}

std::string Solver::lineText() const {
    return shotListText(script_);
}

bool Solver::goalReached(const Position& p) const {
    return p.result == "won" && (!settings_.goal.threeStars || p.stars >= 3);
}

double Solver::valueOf(const Position& p) const {
    if (p.result == "won") return 1e12 + p.stars * 1e9 + p.shotsLeft * 1e6 + p.score;
    if (p.result == "lost") return -1e12 + p.goalShare() * 1e6 + p.score;
    double scoreWeight = settings_.goal.threeStars ? 3 : 1;
    return p.goalShare() * 1e6 + scoreWeight * p.score + 20.0 * p.shotsLeft -
           2.0 * p.bubbles;
}

bool Solver::moreShots(SimShot& shot) {
    for (;;) {
        if (used_ < script_.size()) {
            shot = script_[used_++];
            return true;
        }
        switch (role_) {
            case Role::Root:
                if (searched_) return false;  // the best line is played out
                searched_ = true;
                if (search()) continue;
                used_ = 0;  // play the best line from here, as the replay will
                continue;
            case Role::Expander:
                if (expand()) continue;
                return false;  // expand() has answered
            case Role::Evaluator: {
                Position now = positionNow();
                // A goal met or a board emptied is won a few frames later: let it end.
                if ((now.total > 0 && now.progress >= now.total) || now.bubbles == 0) {
                    return false;
                }
                answerAndExit(now.encode());
            }
        }
    }
}

void Solver::playEnded(const SimResult& result) {
    if (!inBranch()) return;
    if (role_ == Role::Evaluator) answerAndExit(positionOf(result).encode());
    answerAndExit("");  // an expander whose replay ended: nothing to expand
}

bool Solver::expand() {
    std::vector<std::vector<SimShot>> moves = candidateMoves(settings_);
    std::vector<std::optional<std::string>> answers;
    if (std::optional<int> index =
            branchEach(static_cast<int>(moves.size()), expanderJobs_, answers)) {
        role_ = Role::Evaluator;
        script_.insert(script_.end(), moves[static_cast<size_t>(*index)].begin(),
                       moves[static_cast<size_t>(*index)].end());
        return true;
    }
    std::string out;
    for (size_t i = 0; i < moves.size(); ++i) {
        if (!answers[i]) continue;
        out += shotListText(moves[i]) + "\t" + *answers[i] + "\n";
    }
    answerAndExit(out);
}

bool Solver::search() {
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    auto secondsLeft = [&] {
        return settings_.budgetSeconds - std::chrono::duration<double>(Clock::now() - start).count();
    };
    State origin;
    origin.position = positionNow();
    origin.value = valueOf(origin.position);
    State best = origin;
    std::vector<State> beam{origin};
    State bestWon;
    bool anyWon = false;

    for (int depth = 0; !beam.empty() && secondsLeft() > 0 && !solved_; ++depth) {
        int expanders = std::min(static_cast<int>(beam.size()), settings_.jobs);
        std::vector<std::optional<std::string>> answers;
        if (std::optional<int> index =
                branchEach(static_cast<int>(beam.size()), expanders, answers)) {
            role_ = Role::Expander;
            expanderJobs_ = std::max(1, settings_.jobs / expanders);
            script_ = beam[static_cast<size_t>(*index)].line;
            used_ = 0;
            return true;
        }
        std::vector<State> children;
        for (size_t b = 0; b < beam.size(); ++b) {
            if (!answers[b]) continue;
            std::istringstream lines(*answers[b]);
            std::string line;
            while (std::getline(lines, line)) {
                size_t tab = line.find('\t');
                if (tab == std::string::npos) continue;
                std::optional<Position> p = Position::decode(line.substr(tab + 1));
                std::vector<SimShot> move;
                std::string error;
                if (!p || !parseShotList(line.substr(0, tab), move, error)) continue;
                ++statesTried_;
                State child;
                child.line = beam[b].line;
                child.line.insert(child.line.end(), move.begin(), move.end());
                child.position = *p;
                child.value = valueOf(*p);
                children.push_back(child);
            }
        }
        // Children come in the order of the beam and its moves: the same for any jobs. The
        // best line so far is the best of the deepest depth reached, even when it loses.
        if (!children.empty()) best = children.front();
        for (const State& child : children) {
            if (child.value > best.value) best = child;
            if (child.position.result == "won" && (!anyWon || child.value > bestWon.value)) {
                bestWon = child;
                anyWon = true;
            }
        }
        if (anyWon && goalReached(bestWon.position)) {
            solved_ = true;
            break;
        }
        std::stable_sort(children.begin(), children.end(),
                         [](const State& a, const State& b) { return a.value > b.value; });
        beam.clear();
        std::set<uint64_t> boards;
        for (const State& child : children) {
            if (static_cast<int>(beam.size()) >= settings_.beamWidth) break;
            if (child.position.result != "unfinished") continue;
            if (!boards.insert(child.position.board).second) continue;
            beam.push_back(child);
        }
        if (settings_.progress) {
            settings_.progress(depth + 1, statesTried_, best.position.goalShare(), secondsLeft());
        }
    }
    script_ = anyWon ? bestWon.line : best.line;
    return false;
}

}  // namespace pipwick::bot
