#pragma once
// Where a level stands at a moment of play (score, goal progress, shots left, the board), as
// branches report it to the process that made them, and what such a position is worth.

#include <cstdint>
#include <optional>
#include <string>

namespace pipwick {
struct SimResult;
}

namespace pipwick::bot {

struct Position {
    std::string result = "unfinished";  // "won", "lost" or "unfinished"
    int score = 0;
    int stars = 0;
    int progress = 0;
    int total = 0;
    int shotsLeft = 0;
    int bubbles = 0;     // occupied cells
    uint64_t board = 0;  // a digest of the cells and the launcher's bubbles

    /// The goal's share done, 0..1 (1 when the goal counts nothing).
    double goalShare() const;
    /// One line of "name=value" words; decode reads it back.
    std::string encode() const;
    static std::optional<Position> decode(const std::string& text);
};

/// The position of the level being played on the play screen now.
Position positionNow();
/// The position a finished play of `pipwick sim` reports.
Position positionOf(const SimResult& result);

}  // namespace pipwick::bot
