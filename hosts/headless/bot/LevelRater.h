#pragma once
// Rating a level: from the booted game, a branch opens the level and, at its first shot,
// branches once per play; each play's branch is the player model playing to the end. Every
// play's seed comes from the run's seed and the play's number, so the rating is the same for
// any number of jobs.

#include <functional>
#include <optional>
#include <string>

#include "hosts/headless/bot/Rating.h"

class qzGameRecordingHost;

namespace pipwick::bot {

struct RateSettings {
    long plays = 1000;
    double skill = 0.5;
    unsigned seed = 1;
    int jobs = 1;
    /// Called as plays end (in the branch that runs the level): plays done and won so far.
    std::function<void(long done, long won)> progress;
};

/// Rates level `level` (1 is the first) of the game booted in this process, which must be
/// at its start screen. std::nullopt with `error` set when the level cannot be played.
std::optional<LevelRating> rateLevel(int level, const RateSettings& settings,
                                     qzGameRecordingHost& host, std::string& error);

}  // namespace pipwick::bot
