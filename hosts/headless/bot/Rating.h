#pragma once
// The statistics of many plays of one level: pass rate with its 95 % interval, star rates,
// shots left when won, goal progress when lost; kept as counts and sums so that ratings made
// on different machines join into exactly the figures of one run.

#include <optional>
#include <string>
#include <vector>

#include "hosts/headless/bot/Position.h"

namespace pipwick::bot {

struct LevelRating {
    int level = 0;
    long plays = 0;
    long wins = 0;
    long stars[3] = {0, 0, 0};  // wins with one, two and three stars
    long shotsLeftWon = 0;      // summed over the wins
    double progressLost = 0;    // the goal's share done, summed over the losses

    void add(const Position& end);

    double passRate() const;
    /// The Wilson score interval of the pass rate at 95 %.
    double passLow() const;
    double passHigh() const;
    /// Stars per play (a lost play has none).
    double meanStars() const;
    double starRate(int stars) const;  // plays won with exactly `stars` stars, per play
    double meanShotsLeftWon() const;   // 0 without wins
    double meanProgressLost() const;   // 0 without losses
    /// Attempts a player needs on average (1 / pass rate); std::nullopt when nobody passes.
    std::optional<double> attempts() const;

    /// One JSON object.
    std::string json() const;
    /// One CSV row (the columns of csvHeader); fromCsv reads it back exactly.
    std::string csvRow() const;
    static std::optional<LevelRating> fromCsv(const std::string& row, std::string& error);
};

const char* csvHeader();

/// The settings a rating was made with; ratings join only when theirs are equal.
struct RunInfo {
    long plays = 0;
    double skill = 0;
    unsigned seed = 0;
    bool operator==(const RunInfo& o) const {
        return plays == o.plays && skill == o.skill && seed == o.seed;
    }
};

/// The report printed by rate: the run's settings and one object per level.
std::string ratingsJson(const std::vector<LevelRating>& ratings, const RunInfo& run);

/// A first line naming the run, the header, then one row per level.
bool writeCsv(const std::string& path, const std::vector<LevelRating>& ratings,
              const RunInfo& run, std::string& error);
/// Appends the rows of a CSV file written by writeCsv and reads its run; false with `error`
/// on a file that is not one.
bool readCsv(const std::string& path, std::vector<LevelRating>& ratings, RunInfo& run,
             std::string& error);

}  // namespace pipwick::bot
