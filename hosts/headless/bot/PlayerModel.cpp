// The player model's choice among aims and its aim error.

#include "hosts/headless/bot/PlayerModel.h"

#include <algorithm>
#include <cmath>

namespace pipwick::bot {

namespace {

// Turns a board into a move: choose takes the ranked aims, draws one at random with weights set by
// skill, then adds a normally distributed error to its angle. Both draws come from one generator,
// so their order is part of what a seed reproduces.
constexpr double kAimStep = 1.0;

uint64_t splitMix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

}  // namespace

uint64_t playSeed(uint64_t runSeed, uint64_t play) {
    // The multiplier is odd and splitMix is reversible, so different plays of a run get different
    // seeds.
    return splitMix(splitMix(runSeed) ^ (play * 0xd1b54a32d192ed03ull));
}

PlayerModel::PlayerModel(double skill, uint64_t seed) : skill_(skill), random_(seed) {}

double PlayerModel::aimError(double skill) {
    // From 3.5 degrees at skill 0 down to 0.3 at skill 1.
    return 0.3 + 3.2 * (1 - skill);
}

std::vector<SimShot> PlayerModel::choose(const BoardView& board) {
    std::vector<Aim> aims = candidateAims(board, kAimStep, true);
    SimShot shot;
    if (aims.empty()) return {shot};
    // A skilled player weighs only the best few aims, and those sharply.
    size_t considered = std::min(aims.size(), static_cast<size_t>(2 + std::lround(8 * (1 - skill_))));
    // At skill 0.5, 6 aims are considered at temperature 2.3. The best weighs 1, and one worth 2.3
    // less about 0.37.
    double temperature = 0.3 + 4.0 * (1 - skill_);
    std::vector<double> weights;
    for (size_t i = 0; i < considered; ++i)
        weights.push_back(std::exp((aims[i].value - aims[0].value) / temperature));
    std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
    const Aim& aim = aims[pick(random_)];
    std::normal_distribution<double> error(0, aimError(skill_));
    double angle = std::clamp(aim.angle + error(random_), 30.0, 150.0);
    shot.angle = std::round(angle * 100) / 100;
    if (!aim.swap) return {shot};
    SimShot swap;
    swap.swap = true;
    return {swap, shot};
}

}  // namespace pipwick::bot
