#pragma once
// The noisy player of `pipwick rate`: ranks the candidate aims by the grid look-ahead, picks
// among the best with a preference its skill sets, and fires with a human aim error.

#include <cstdint>
#include <random>
#include <vector>

#include "hosts/headless/SimPlayer.h"
#include "hosts/headless/bot/Aims.h"

namespace pipwick::bot {

class PlayerModel {
public:
    /// `skill` from 0 (a beginner) to 1 (an expert); `seed` fixes every choice and error.
    PlayerModel(double skill, uint64_t seed);

    /// The next move on `board`: one shot, or a swap and a shot.
    std::vector<SimShot> choose(const BoardView& board);

    /// The spread (one standard deviation, degrees) of the aim error at `skill`.
    static double aimError(double skill);

private:
    double skill_;
    std::mt19937_64 random_;
};

/// The seed of play `play` of a run seeded with `runSeed`: the same whatever runs the play.
uint64_t playSeed(uint64_t runSeed, uint64_t play);

}  // namespace pipwick::bot
