#pragma once
// `pipwick sim --replay FILE[:LINE]`: reading a line of a replays.jsonl file and telling how
// its playing back compares with what was recorded.

#include <string>

#include "game/data/Replay.h"

namespace pipwick {

/// Reads entry LINE (1 is the first line; without it, the last entry) of FILE; false with
/// `error` naming what and where when the file or the line cannot be read.
bool loadReplay(const std::string& spec, ReplayEntry& entry, std::string& error);

/// Empty when the played-back `result` and `score` are what `entry` recorded; otherwise one
/// line saying both.
std::string replayDifference(const ReplayEntry& entry, const std::string& result, int score);

}  // namespace pipwick
