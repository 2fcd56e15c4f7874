// The beam search of the solver, its branches and their answers.

#include "hosts/headless/bot/Solver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <sstream>

#include "game/app/kvMainControl.h"
#include "game/board/BubbleKinds.h"
#include "game/board/GameData.h"
#include "game/board/GameLayer.h"
#include "hosts/headless/bot/Aims.h"
#include "hosts/headless/bot/Branch.h"

namespace pipwick::bot {

namespace {

constexpr double kAimStep = 0.5;
// Rounds of the search: beams of 6, 12, 24 and 48 positions by default.
constexpr int kRounds = 4;
constexpr double kFinalPlaySeconds = 0.5;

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
    // A hub is freed all at once: until then the bubbles left around it tell the progress.
    double bubbleWeight = hubGoal_ ? 200 : 2;
    return p.goalShare() * 1e6 + scoreWeight * p.score + 20.0 * p.shotsLeft -
           bubbleWeight * p.bubbles;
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
    // Past the deadline an expansion answers with nothing, so that the search stops on time.
    if (std::chrono::steady_clock::now() > deadline_) answerAndExit("");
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
    // The best line is played once more after the search: its time comes off the budget.
    double searchSeconds = std::max(settings_.budgetSeconds - kFinalPlaySeconds,
                                    settings_.budgetSeconds / 2);
    deadline_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(searchSeconds));
    auto secondsLeft = [&] {
        return std::chrono::duration<double>(deadline_ - Clock::now()).count();
    };
    hubGoal_ = GameData::getInstance() &&
               GameData::getInstance()->getTargetType() == BubbleType::WHEEL_HUB;
    State origin;
    origin.position = positionNow();
    origin.value = valueOf(origin.position);
    State best = origin;  // the best line of all rounds that has not been won
    State bestWon;
    bool anyWon = false;
    const SolveSettings first = settings_;

    // Each round that ends without the goal starts again with a beam twice as wide and more
    // aims per position, while the budget lasts.
    for (int round = 0; round < kRounds && secondsLeft() > 0 && !solved_; ++round) {
        settings_.beamWidth = first.beamWidth << round;
        settings_.aimsPerState = first.aimsPerState + 4 * round;
        settings_.swapsPerState = first.swapsPerState + 2 * round;
        std::vector<State> beam{origin};
        State roundBest = origin;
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
            // Children come in the order of the beam and its moves: the same for any jobs.
            // The round's best line is the best of the deepest depth reached, even a lost one.
            if (!children.empty()) roundBest = children.front();
            for (const State& child : children) {
                if (child.value > roundBest.value) roundBest = child;
                if (child.position.result == "won" && (!anyWon || child.value > bestWon.value)) {
                    bestWon = child;
                    anyWon = true;
                }
            }
            if (anyWon && goalReached(bestWon.position)) solved_ = true;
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
                settings_.progress(depth + 1, statesTried_, roundBest.position.goalShare(),
                                   secondsLeft());
            }
        }
        if (round == 0 || roundBest.value > best.value) best = roundBest;
    }
    settings_ = first;
    script_ = anyWon ? bestWon.line : best.line;
    return false;
}

}  // namespace pipwick::bot
