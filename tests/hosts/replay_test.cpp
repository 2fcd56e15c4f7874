// Replays: a level played on the play screen leaves one line in replays.jsonl, and
// `pipwick sim --replay` plays that line back to the same end.

#include <gtest/gtest.h>
#include <json/json.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/data/JsonRead.h"
#include "game/data/Replay.h"
#include "hosts/headless/Commands.h"
#include "hosts/headless/GameBoot.h"
#include "hosts/headless/SimPlayer.h"
#include "tests/hosts/RunPipwick.h"
#include "tests/support/TempDir.h"

namespace {

using Outcome = pwtest::PipwickRun;

Outcome pipwick(const std::vector<std::string>& args) {
    return pwtest::runPipwickCaptured(args);
}

Json::Value parse(const std::string& text) {
    Json::Value v;
    EXPECT_TRUE(jsonread::parse(text, v)) << text;
    return v;
}

// Plays `level` with `shots` on the play screen (following its tutorial) and returns what the
// play screen wrote to replays.jsonl.
std::string recordLevel(int level, const std::string& shots, pipwick::SimResult& played) {
    pipwick::HeadlessGame::Options options;
    options.searchPaths = pipwick::resourceSearchPaths("");
    pipwick::HeadlessGame game(options);
    std::string error;
    EXPECT_TRUE(game.booted() && pipwick::finishLoading(6000) && pipwick::enterLevel(level, error))
        << error;
    pipwick::SimOptions sim;
    EXPECT_TRUE(pipwick::parseShotList(shots, sim.shots, error)) << error;
    EXPECT_TRUE(pipwick::playLevel(sim, game.host(), played, error)) << error;
    return pwtest::readFile(game.writableDir() + "replays.jsonl");
}

TEST(Replay, ARecordedLevelPlaysBackToTheSameEnd) {
    pipwick::SimResult played;
    std::string lines = recordLevel(3, "40,85,40,95", played);
    ASSERT_EQ(played.result, "won");
    ASSERT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
    ReplayEntry entry;
    std::string error;
    ASSERT_TRUE(ReplayEntry::fromJsonLine(lines.substr(0, lines.size() - 1), entry, error))
        << error;
    EXPECT_EQ(entry.level, 3);
    EXPECT_EQ(entry.result, "won");
    EXPECT_EQ(entry.score, played.score);
    EXPECT_EQ(entry.stars, played.stars);
    EXPECT_TRUE(entry.tutorial);  // level 3 opens with a tutorial step, whose shot is not listed
    EXPECT_EQ(entry.shots.size(), 4u);

    pwtest::TempDir dir;
    // An older line first: the last line is the one played by default, LINE picks another.
    std::string file = dir.write("replays.jsonl", lines + "\n" + lines);
    for (const std::string& spec : {file, file + ":3"}) {
        Outcome r = pipwick({"sim", "--replay", spec});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.err, "");  // the same end: nothing to say
        Json::Value v = parse(r.out);
        EXPECT_EQ(v["result"].asString(), played.result) << spec;
        EXPECT_EQ(v["score"].asInt(), played.score) << spec;
        EXPECT_EQ(v["shotsFired"].asInt(), played.shotsFired) << spec;
    }
}

TEST(Replay, AChangedLevelOrABadLineIsSaidSo) {
    pipwick::SimResult played;
    std::string line = recordLevel(3, "40,85,40,95", played);
    pwtest::TempDir dir;
    std::string file = dir.write("replays.jsonl", line);
    std::filesystem::copy(std::string(PIPWICK_SOURCE_DIR) + "/res", dir.file("res"),
                          std::filesystem::copy_options::recursive);
    Json::Value config = parse(pwtest::readFile(dir.file("res/config")));
    config["level"][2]["star3"] = config["level"][2]["star3"].asInt() + 1;
    dir.write("res/config", Json::writeString(Json::StreamWriterBuilder(), config));
    Outcome r = pipwick({"sim", "--replay", file, "--res", dir.path()});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.err.find("level 3 has changed since this replay was recorded"), std::string::npos)
        << r.err;

    dir.write("bad.jsonl", "{\"level\": 3}\n");
    const struct {
        std::vector<std::string> args;
        int code;
        const char* says;
    } cases[] = {
        {{"sim", "--replay", file + ":7"}, 1, "has 1 lines, no line 7"},
        {{"sim", "--replay", dir.file("none.jsonl")}, 1, "cannot read"},
        {{"sim", "--replay", dir.file("bad.jsonl")}, 1, "bad.jsonl:1: not a replay line"},
        {{"sim", "--replay", file, "--level", "2"}, 2, "no --level"},
    };
    for (const auto& c : cases) {
        Outcome bad = pipwick(c.args);
        EXPECT_EQ(bad.code, c.code) << c.says;
        EXPECT_NE(bad.err.find(c.says), std::string::npos) << bad.err;
    }
}

}  // namespace
