// Reading replay lines for `pipwick sim --replay`.

#include "hosts/headless/SimReplay.h"

#include <fstream>
#include <vector>

namespace pipwick {

namespace {

constexpr size_t kMaxLineBytes = 4u << 20;  // a level of 10000 shots fits many times over
constexpr long kMaxLines = 10000000;

}  // namespace

bool loadReplay(const std::string& spec, ReplayEntry& entry, std::string& error) {
    // FILE:LINE, where LINE is all digits; a name may hold colons of its own.
    std::string file = spec;
    long wanted = 0;
    size_t colon = spec.rfind(':');
    if (colon != std::string::npos && colon + 1 < spec.size() && colon + 8 > spec.size() &&
        spec.find_first_not_of("0123456789", colon + 1) == std::string::npos) {
        file = spec.substr(0, colon);
        wanted = std::stol(spec.substr(colon + 1));
        if (wanted < 1) {
            error = spec + ": lines are numbered from 1";
            return false;
        }
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file;
        return false;
    }
    std::string line, chosen;
    long number = 0, chosenNumber = 0;
    while (std::getline(in, line) && number < kMaxLines) {
        ++number;
        if (line.size() > kMaxLineBytes) {
            error = file + ":" + std::to_string(number) + ": the line is too long for a replay";
            return false;
        }
        bool blank = line.find_first_not_of(" \t\r") == std::string::npos;
        // Without a wanted line each non-blank line replaces the one before, so the last entry
        // wins and empty lines after it do not matter. Blank lines still count in the numbering,
        // and one asked for by number goes to the parser as it is.
        if ((wanted == 0 && !blank) || number == wanted) {
            chosen = line;
            chosenNumber = number;
        }
        if (number == wanted) break;
    }
    if (chosenNumber == 0) {
        error = wanted ? file + " has " + std::to_string(number) + " lines, no line " +
                             std::to_string(wanted)
                       : file + " holds no replay";
        return false;
    }
    std::string why;
    if (!ReplayEntry::fromJsonLine(chosen, entry, why)) {
        error = file + ":" + std::to_string(chosenNumber) + ": " + why;
        return false;
    }
    return true;
}

std::string replayDifference(const ReplayEntry& entry, const std::string& result, int score) {
    // An entry with no recorded result has nothing to compare with, so it gives no difference
    // whatever the score.
    if (entry.result.empty() || (entry.result == result && entry.score == score)) return "";
    return "played back, level " + std::to_string(entry.level) + " ends " + result + " with " +
           std::to_string(score) + " points; the replay recorded " + entry.result + " with " +
           std::to_string(entry.score);
}

}  // namespace pipwick
