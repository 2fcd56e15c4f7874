// Counting plays, the derived figures, and the CSV and JSON forms of level ratings.

#include "hosts/headless/bot/Rating.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace pipwick::bot {

namespace {

// Accumulates the ends of many plays into counts and sums, derives rates and means from them on
// demand, and moves ratings through JSON and CSV. Only the counts and sums are state: add updates
// them, and each derived figure is computed afresh from them. writeCsv puts a line with the run's
// settings before the header and the rows, and readCsv expects these in the same order. fromCsv
// restores the counts and sums and ignores the derived columns.
constexpr double kZ = 1.959963984540054;  // the 97.5 % point of the normal distribution
constexpr size_t kRawColumns = 9;

// Six significant digits, for figures that are not read back from the CSV.
std::string number(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

// Exactly the double written, so that a merged report equals the run it came from.
std::string exact(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

bool parseLong(const std::string& text, long& value) {
    // Accepting digits only rules out signs and spaces, so a parsed count cannot be negative.
    // Eighteen digits stay within a 64-bit long, so std::stol does not overflow there.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stol(text);
    return true;
}

}  // namespace

// The column order is shared with csvRow and with the cell indexes in fromCsv; change all three
// together.
const char* csvHeader() {
    return "level,plays,wins,stars1,stars2,stars3,shotsLeftWonSum,progressLostSum,"
           "passRate,passLow,passHigh,meanStars,meanShotsLeftWon,meanProgressLost,attempts";
}

void LevelRating::add(const Position& end) {
    ++plays;
    if (end.result == "won") {
        ++wins;
        // A win with a star count outside 1..3 still counts as a win, so the three star counts may
        // add up to less than wins.
        if (end.stars >= 1 && end.stars <= 3) ++stars[end.stars - 1];
        shotsLeftWon += end.shotsLeft;
    } else {
        // Every result other than "won" lands here, "unfinished" included, so plays - wins is the
        // number of shares summed.
        progressLost += end.goalShare();
    }
}

double LevelRating::passRate() const {
    return plays > 0 ? static_cast<double>(wins) / plays : 0;
}

double LevelRating::passLow() const {
    if (plays <= 0) return 0;
    double n = static_cast<double>(plays), p = passRate(), z2 = kZ * kZ;
    // Worked example: 5 wins of 10 give p = 0.5, centre 0.692, spread 0.365 and divisor 1.384, so
    // the interval runs from 0.237 to 0.763. With 10 wins of 10 the lower bound is still only
    // 0.72, because few plays prove little.
    double centre = p + z2 / (2 * n);
    double spread = kZ * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
    return std::max(0.0, (centre - spread) / (1 + z2 / n));
}

double LevelRating::passHigh() const {
    // With no plays the bounds are 0 and 1, the widest interval, and the division by n is avoided.
    if (plays <= 0) return 1;
    double n = static_cast<double>(plays), p = passRate(), z2 = kZ * kZ;
    double centre = p + z2 / (2 * n);
    double spread = kZ * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
    return std::min(1.0, (centre + spread) / (1 + z2 / n));
}

double LevelRating::meanStars() const {
    // Lost plays stay in the divisor: 10 plays with two 1-star, one 2-star and one 3-star win give
    // 7 / 10 = 0.7.
    return plays > 0 ? static_cast<double>(stars[0] + 2 * stars[1] + 3 * stars[2]) / plays : 0;
}

double LevelRating::starRate(int n) const {
    return plays > 0 && n >= 1 && n <= 3 ? static_cast<double>(stars[n - 1]) / plays : 0;
}

double LevelRating::meanShotsLeftWon() const {
    return wins > 0 ? static_cast<double>(shotsLeftWon) / wins : 0;
}

double LevelRating::meanProgressLost() const {
    return plays > wins ? progressLost / static_cast<double>(plays - wins) : 0;
}

std::optional<double> LevelRating::attempts() const {
    if (wins <= 0) return std::nullopt;
    // 4 wins in 10 plays give 2.5 attempts.
    return static_cast<double>(plays) / wins;
}

std::string LevelRating::json() const {
    std::optional<double> tries = attempts();
    return "{\"level\":" + std::to_string(level) + ",\"plays\":" + std::to_string(plays) +
           ",\"wins\":" + std::to_string(wins) + ",\"passRate\":" + number(passRate()) +
           ",\"passLow\":" + number(passLow()) + ",\"passHigh\":" + number(passHigh()) +
           ",\"starRates\":[" + number(starRate(1)) + "," + number(starRate(2)) + "," +
           number(starRate(3)) + "],\"meanStars\":" + number(meanStars()) +
           ",\"meanShotsLeftWon\":" + number(meanShotsLeftWon()) +
           ",\"meanProgressLost\":" + number(meanProgressLost()) +
           ",\"attempts\":" + (tries ? number(*tries) : std::string("null")) + "}";
}

// progressLost is the one fractional sum that is read back, so it alone is written in full
// precision.
std::string LevelRating::csvRow() const {
    std::optional<double> tries = attempts();
    return std::to_string(level) + "," + std::to_string(plays) + "," + std::to_string(wins) + "," +
           std::to_string(stars[0]) + "," + std::to_string(stars[1]) + "," +
           std::to_string(stars[2]) + "," + std::to_string(shotsLeftWon) + "," +
           exact(progressLost) + "," + number(passRate()) + "," + number(passLow()) + "," +
           number(passHigh()) + "," + number(meanStars()) + "," + number(meanShotsLeftWon()) +
           "," + number(meanProgressLost()) + "," + (tries ? number(*tries) : std::string(""));
}

std::optional<LevelRating> LevelRating::fromCsv(const std::string& row, std::string& error) {
    std::vector<std::string> cells;
    std::stringstream in(row);
    std::string cell;
    while (std::getline(in, cell, ','))
        cells.push_back(cell);
    // The attempts column is empty in a row without wins, and std::getline yields no cell after
    // the last comma, so such a row has 14 cells. The check is therefore a minimum.
    if (cells.size() < kRawColumns) {
        error = "a row has " + std::to_string(cells.size()) + " columns, not 15";
        return std::nullopt;
    }
    LevelRating r;
    long level = 0;
    // The order must match columns 1 to 6 of the CSV, since the loop below fills them by index.
    long* counts[] = {&r.plays, &r.wins, &r.stars[0], &r.stars[1], &r.stars[2], &r.shotsLeftWon};
    bool ok = parseLong(cells[0], level) && level >= 1 && level <= 100000;
    for (size_t i = 0; ok && i < 6; ++i)
        ok = parseLong(cells[i + 1], *counts[i]);
    char* end = nullptr;
    r.progressLost = ok ? std::strtod(cells[7].c_str(), &end) : 0;
    // Text after the number, as in "1.5x", leaves end short of the terminator and fails;
    // infinities and NaN fail std::isfinite.
    ok = ok && end && *end == '\0' && !cells[7].empty() && std::isfinite(r.progressLost) &&
         r.progressLost >= 0;
    // Each loss adds a share of at most 1, so 10 plays with 4 wins allow a sum up to 6. The 1e-9
    // leaves room for rounding in the summation.
    ok = ok && r.wins <= r.plays && r.stars[0] + r.stars[1] + r.stars[2] <= r.wins &&
         r.progressLost <= static_cast<double>(r.plays - r.wins) + 1e-9;
    if (!ok) {
        error = "a row of impossible or malformed counts: " + row.substr(0, 80);
        return std::nullopt;
    }
    r.level = static_cast<int>(level);
    return r;
}

// The CSV's first line: the settings of the run.
static std::string runLine(const RunInfo& run) {
    // Skill is written exactly because RunInfo compares it with ==; six digits would make a run
    // with skill 1/3 differ from its own file.
    return "# pipwick rate: plays=" + std::to_string(run.plays) + " skill=" + exact(run.skill) +
           " seed=" + std::to_string(run.seed);
}

std::string ratingsJson(const std::vector<LevelRating>& ratings, const RunInfo& run) {
    std::string out = "{\"plays\":" + std::to_string(run.plays) +
                      ",\"skill\":" + number(run.skill) + ",\"seed\":" + std::to_string(run.seed) +
                      ",\"levels\":[";
    for (size_t i = 0; i < ratings.size(); ++i) {
        if (i) out += ',';
        out += ratings[i].json();
    }
    return out + "]}";
}

bool writeCsv(const std::string& path, const std::vector<LevelRating>& ratings,
              const RunInfo& run, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) {
        out << runLine(run) << "\n" << csvHeader() << "\n";
        for (const LevelRating& r : ratings)
            out << r.csvRow() << "\n";
        // Flushing before the test below brings out a write error that buffering would otherwise
        // hide until the stream closes.
        out.flush();
    }
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool readCsv(const std::string& path, std::vector<LevelRating>& ratings, RunInfo& run,
             std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    unsigned long long seed = 0;
    char skill[41] = {0};
    // The 40-character limit leaves room for the terminator in skill. The seed is read into a
    // wider type so that a value beyond 32 bits is refused instead of cut short by the cast.
    if (!std::getline(in, line) ||
        std::sscanf(line.c_str(), "# pipwick rate: plays=%ld skill=%40s seed=%llu", &run.plays,
                    skill, &seed) != 3 ||
        seed > 0xffffffffull) {
        error = path + " is not a rating file (its first line does not name a rate run)";
        return false;
    }
    run.skill = std::strtod(skill, nullptr);
    run.seed = static_cast<unsigned>(seed);
    // The header is compared byte for byte, so a file with carriage returns or other columns is
    // refused.
    if (!std::getline(in, line) || line != csvHeader()) {
        error = path + " is not a rating file (its first line is not the rate header)";
        return false;
    }
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::optional<LevelRating> r = LevelRating::fromCsv(line, error);
        if (!r) {
            error = path + ": " + error;
            return false;
        }
        ratings.push_back(*r);
    }
    return true;
}

}  // namespace pipwick::bot
