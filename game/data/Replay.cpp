// Replay lines: writing, reading, the level fingerprint and the recorder the play screen uses.

#include "game/data/Replay.h"

#include <json/json.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "game/data/GameConfig.h"
#include "game/data/JsonRead.h"

namespace {

// One slot shared by all recorders: setNextSeed fills it and takeSeed empties it.
std::optional<unsigned>& nextSeed() {
    static std::optional<unsigned> seed;
    return seed;
}

// FNV-1a, 64 bits: stable across builds and machines, which std::hash is not.
std::string fnv1a(const std::string& text) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // Sixteen hex digits and the terminator; the zero padding gives all hashes the same length.
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

// An angle as the launcher fired it, with enough digits to fire it again the same way.
std::string angleText(double degrees) {
    char out[32];
    // Four decimals are the precision of a replay: 87.25 becomes "87.2500", and finer digits are
    // rounded away.
    std::snprintf(out, sizeof out, "%.4f", degrees);
    return out;
}

}  // namespace

std::string ReplayEntry::shotList() const {
    std::string list;
    for (const std::string& s : shots)
        list += (list.empty() ? "" : ",") + s;
    return list;
}

std::string ReplayEntry::toJsonLine() const {
    Json::Value v(Json::objectValue);
    v["level"] = level;
    v["seed"] = seed;
    v["levelHash"] = levelHash;
    v["shots"] = shotList();
    v["tutorial"] = tutorial;
    // Left out when there was no revive; fromJsonLine reads the missing key back as empty text.
    if (!revive.empty()) v["revive"] = revive;
    v["result"] = result;
    v["score"] = score;
    v["stars"] = stars;
    Json::StreamWriterBuilder writer;
    // Without indentation the writer puts no line breaks in, which a file of one record per line
    // depends on.
    writer["indentation"] = "";
    return Json::writeString(writer, v);
}

// Only "level", "seed" and "shots" are required; the other keys fall back to defaults. entry is
// first written after these checks, so a refused line leaves it as it was.
bool ReplayEntry::fromJsonLine(const std::string& line, ReplayEntry& entry, std::string& error) {
    Json::Value v;
    if (!jsonread::parse(line, v, &error)) {
        error = "not a replay line (" + error + ")";
        return false;
    }
    const Json::Value& level = jsonread::field(v, "level");
    const Json::Value& seed = jsonread::field(v, "seed");
    const Json::Value& shots = jsonread::field(v, "shots");
    // Levels count from 1 here. The seed must fit 32 bits, so the cast to unsigned below loses
    // nothing.
    if (!level.isInt() || level.asInt() < 1 || !seed.isIntegral() || seed.asLargestInt() < 0 ||
        seed.asLargestInt() > 0xffffffffLL || !shots.isString()) {
        error = "not a replay line (it needs \"level\", \"seed\" and \"shots\")";
        return false;
    }
    entry = ReplayEntry();
    entry.level = level.asInt();
    entry.seed = static_cast<unsigned>(seed.asLargestUInt());
    entry.levelHash = jsonread::toString(jsonread::field(v, "levelHash"));
    std::string list = shots.asString();
    // Splits at commas: "87.2500,swap" gives two shots and an empty text none. At the last item
    // comma becomes the list's size, which puts start past the end and stops the loop.
    for (size_t start = 0; start < list.size();) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        entry.shots.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    const Json::Value& tutorial = jsonread::field(v, "tutorial");
    entry.tutorial = tutorial.isBool() && tutorial.asBool();
    entry.revive = jsonread::toString(jsonread::field(v, "revive"));
    entry.result = jsonread::toString(jsonread::field(v, "result"));
    entry.score = jsonread::toInt(jsonread::field(v, "score"));
    entry.stars = jsonread::toInt(jsonread::field(v, "stars"));
    return true;
}

std::string replayFilePath() {
    return pw::FileUtils::getInstance()->getWritablePath() + "replays.jsonl";
}

// Takes an index from 0, unlike ReplayEntry::level. The hash covers the parsed record written out
// again, so spacing and comments in the file do not affect it. The column count goes in front
// because the same cells cut to another width make a different level.
std::string levelFingerprint(int index) {
    const GameConfig* config = GameConfig::getInst();
    if (!config || index < 0) return "";
    const Json::Value& record = jsonread::at(jsonread::field(config->configDoc, "level"), index);
    if (record.isNull()) return "";
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return fnv1a(std::to_string(config->col) + ":" + Json::writeString(writer, record));
}

void ReplayRecorder::setNextSeed(std::optional<unsigned> seed) {
    nextSeed() = seed;
}

unsigned ReplayRecorder::takeSeed() {
    // Copied out before the slot is cleared, so a preset seed serves one level start and the next
    // draws its own.
    std::optional<unsigned> seed = nextSeed();
    nextSeed().reset();
    return seed ? *seed : static_cast<unsigned>(std::rand());
}

// Discards the entry of a level that was started but never finished. The index counts from 0 and
// the entry from 1, so index 0 is recorded as level 1.
void ReplayRecorder::start(int levelIndex, unsigned seed) {
    recording_ = true;
    entry_ = ReplayEntry();
    entry_.level = levelIndex + 1;
    entry_.seed = seed;
    entry_.levelHash = levelFingerprint(levelIndex);
}

void ReplayRecorder::shot(double degrees) {
    if (!recording_) return;
    // A shot fired by a tutorial step only marks the entry; listing it too would fire it twice on
    // playback.
    if (tutorialTouch_) {
        entry_.tutorial = true;
    } else {
        entry_.shots.push_back(angleText(degrees));
    }
}

void ReplayRecorder::tutorialShown() {
    if (recording_) entry_.tutorial = true;
}

// Swaps and props go into the same list as the angles, which keeps the order in which they
// happened.
void ReplayRecorder::swap() {
    if (recording_) entry_.shots.push_back("swap");
}

void ReplayRecorder::prop(int index) {
    if (recording_) entry_.shots.push_back("prop:" + std::to_string(index));
}

void ReplayRecorder::finish(bool won, int score, int stars, int revives, bool byVideo) {
    if (!recording_) return;
    // Cleared before writing, so a second call for the same level adds no second line.
    recording_ = false;
    entry_.result = won ? "won" : "lost";
    entry_.score = score;
    entry_.stars = stars;
    if (revives > 0) entry_.revive = byVideo ? "video" : "gold";
    std::string path = replayFilePath();
    // Appending keeps earlier replays, and binary mode keeps the newline a single byte on Windows
    // too.
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << entry_.toJsonLine() << '\n';
    // Flushed before the test, since an error while writing buffered text would not show in the
    // stream's state until then. A failure is only logged, and play goes on.
    out.flush();
    if (!out) pw::logWarn("cannot add the replay to %s", path.c_str());
}
