// pipwick sim --level N|--replay FILE[:LINE] [--seed S] [--res DIR] [--shots LIST]
//              [--max-frames F] [--revive gold|video] [--skip-tutorial] [--trace] [--state DIR]
//              [--video none|ok|fail]: boots the game headless at a fixed step of 1/60 s,
// starts level N from the play scene as a player would and plays it with a scripted list of
// shots, then prints one JSON object with the result, the score, every shot and the host's
// statistics events.

#include <json/json.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/kvMainControl.h"
#include "game/board/Bubble.h"
#include "game/board/GameData.h"
#include "game/board/GameLayer.h"
#include "game/bridge/qzGameRecordingHost.h"
#include "game/data/GameConfig.h"
#include "game/data/Replay.h"
#include "game/data/Resource.h"
#include "hosts/headless/CommandLine.h"
#include "hosts/headless/Commands.h"
#include "hosts/headless/GameBoot.h"
#include "hosts/headless/SimPlayer.h"
#include "hosts/headless/SimReplay.h"

namespace pipwick {

namespace {

// 60 frames a second for 60 * 20 seconds makes 72000 frames.
constexpr long kDefaultMaxFrames = 60L * 60 * 20;  // twenty minutes of play
constexpr long kMaxMaxFrames = 10000000;
constexpr int kLoadingFrames = 6000;
constexpr size_t kMaxShots = 10000;

// Checked before parsing, so a new option must be listed here. Those without a value are also
// named in the parse call in simCommand.
const std::vector<std::string> kOptions = {"level",      "seed",   "res",           "shots",
                                           "max-frames", "revive", "skip-tutorial", "trace",
                                           "state",      "video",  "lang",          "replay"};

int usage(const std::string& problem) {
    return usageError("sim", problem);
}

int cannot(const std::string& problem) {
    std::fprintf(stderr, "pipwick sim: %s\n", problem.c_str());
    return 1;
}

}  // namespace

// Reads a list such as "90, swap, prop:3" into three shots: an angle, a swap and a prop tap. On
// false the error is set and shots may still hold the items before the bad one, so the list is not
// to be used.
bool parseShotList(const std::string& text, std::vector<SimShot>& shots, std::string& error) {
    shots.clear();
    // No text is a valid list with no shots, not an error.
    if (text.empty()) return true;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        size_t a = item.find_first_not_of(" \t");
        size_t b = item.find_last_not_of(" \t");
        // Spaces and tabs around an item are dropped, and an item of nothing else becomes empty.
        // find_first_not_of gives npos in that case, which must not reach substr.
        item = a == std::string::npos ? "" : item.substr(a, b - a + 1);
        SimShot shot;
        if (item == "swap") {
            shot.swap = true;
        } else if (item.rfind("prop:", 0) == 0) {
            const std::string index = item.substr(5);
            // One or two digits only, so stoi can neither throw nor overflow; "prop:07" gives 7.
            if (index.empty() || index.size() > 2 ||
                index.find_first_not_of("0123456789") != std::string::npos) {
                error = "prop:I takes a prop index from 0 to 99, not '" + item + "'";
                return false;
            }
            shot.prop = std::stoi(index);
        } else if (!parseDecimal(item, shot.angle) || shot.angle < 30 || shot.angle > 150) {
            error =
                "each shot is an angle from 30 to 150, the word swap or prop:I, not '" + item + "'";
            return false;
        }
        // Tested before the push, so a list of exactly kMaxShots passes and the next item fails.
        if (shots.size() >= kMaxShots) {
            error = "at most " + std::to_string(kMaxShots) + " shots";
            return false;
        }
        shots.push_back(shot);
    }
    // getline yields no item after a final comma, so "90," would otherwise pass as a list of one
    // shot.
    if (!text.empty() && text.back() == ',') {
        error = "the shot list ends with a comma";
        return false;
    }
    return true;
}

// Arguments are checked first, then the game boots, loads, enters the level and plays it. The exit
// code tells whether the play could run, not how it went: a lost level still prints its JSON and
// returns 0.
int simCommand(const std::vector<std::string>& args) {
    std::string unknown = CommandLine::unknownOption(args, kOptions);
    if (!unknown.empty()) return usage("unknown option --" + unknown);
    std::string error;
    auto cl = CommandLine::parse(args, {"skip-tutorial", "trace"}, error);
    if (!cl) return usage(error);
    if (!cl->positional().empty()) return usage("unexpected argument " + cl->positional()[0]);
    // A replay gives the level, the seed and the shots.
    ReplayEntry replay;
    if (cl->has("replay")) {
        // These would compete with what the replay holds, so they are refused instead of being
        // silently ignored.
        for (const char* own : {"level", "seed", "shots", "skip-tutorial"}) {
            if (cl->has(own))
                return usage(std::string("--replay gives the level, seed and shots: no --") + own);
        }
        if (!loadReplay(cl->get("replay"), replay, error)) return cannot(error);
    } else if (!cl->has("level")) {
        return usage("--level is required");
    }

    bool ok = true;
    std::optional<long> level =
        replay.level ? std::optional<long>(replay.level) : cl->getInt("level", ok);
    if (!ok || !level || *level < 1 || *level > 100000)
        return usage("--level takes a level number from 1");
    unsigned seed = 1;
    if (!cl->getSeed(seed, error)) return usage(error);
    std::optional<long> frames = cl->getInt("max-frames", ok);
    if (!ok || (frames && (*frames < 1 || *frames > kMaxMaxFrames)))
        return usage("--max-frames takes a number from 1 to " + std::to_string(kMaxMaxFrames));
    SimOptions sim;
    // Shots from a replay pass through the same parser and limits as --shots. Only the report
    // differs: a bad replay is named as the source, a bad --shots is a usage error.
    if (!parseShotList(replay.level ? replay.shotList() : cl->get("shots"), sim.shots, error)) {
        return replay.level ? cannot(cl->get("replay") + ": " + error) : usage(error);
    }
    // The command line wins: --revive gold on a replay recorded with video revives with gold. With
    // neither, sim.revive keeps its default.
    if (cl->has("revive") || !replay.revive.empty()) {
        std::string how = cl->has("revive") ? cl->get("revive") : replay.revive;
        if (how == "gold") {
            sim.revive = SimRevive::Gold;
        } else if (how == "video") {
            sim.revive = SimRevive::Video;
        } else {
            return usage("--revive takes gold or video");
        }
    }
    // playLevel applies this after the video state that --revive video sets, so with --video none
    // no video is available even then.
    if (cl->has("video")) {
        const std::string video = cl->get("video");
        if (video == "none") {
            sim.video = SimVideo::None;
        } else if (video == "ok") {
            sim.video = SimVideo::Ok;
        } else if (video == "fail") {
            sim.video = SimVideo::Fail;
        } else {
            return usage("--video takes none, ok or fail");
        }
    }
    if (cl->has("state") && cl->get("state").empty()) return usage("--state takes a folder");
    sim.maxFrames = frames ? *frames : kDefaultMaxFrames;
    // The replay stores whether the tutorial ran, the opposite of skipping it, hence the negation.
    sim.skipTutorial = replay.level ? !replay.tutorial : cl->has("skip-tutorial");
    // Has to come before the seed is copied into the boot options, and enterLevel below gets the
    // same value.
    if (replay.level) seed = replay.seed;
    sim.trace = cl->has("trace");

    HeadlessGame::Options options;
    if (!cl->getLanguage(options.language, error)) return usage(error);
    options.seed = seed;
    options.setResources(cl->get("res"));
    options.stateDir = cl->get("state");
    HeadlessGame game(options);
    if (!game.booted()) return cannot(game.error());
    if (!finishLoading(kLoadingFrames)) return cannot("the loading screen did not finish");
    if (replay.level) {
        // Levels count from 1 on the command line and from 0 here, so level 12 is looked up as 11.
        // A mismatch only warns, and the replay is played all the same.
        if (replay.levelHash != levelFingerprint(replay.level - 1)) {
            std::fprintf(stderr,
                         "pipwick sim: level %d has changed since this replay was recorded; "
                         "its result may differ\n",
                         replay.level);
        }
    }
    // The level plays from S (a replay's: the seed its recorded play started from), whatever
    // the screens before it drew.
    bool entered = enterLevel(static_cast<int>(*level), error, seed);
    SimResult result;
    // The && keeps playLevel away from a level that was not entered, and error then still holds
    // the reason from enterLevel.
    bool played = entered && playLevel(sim, game.host(), result, error);
    if (!played) return cannot(error);
    std::printf("%s\n", result.toJson().c_str());
    if (replay.level) {
        // A result that differs from the recorded one is noted on stderr only: stdout stays one
        // JSON object and the exit code stays 0.
        std::string difference = replayDifference(replay, result.result, result.score);
        if (!difference.empty()) std::fprintf(stderr, "pipwick sim: %s\n", difference.c_str());
    }
    return 0;
}

}  // namespace pipwick
