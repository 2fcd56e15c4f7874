// pipwick sim: clear answers to bad requests, and a scripted level played to its end with the
// same JSON every time.

#include <gtest/gtest.h>
#include <json/json.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/UserDefault.h"
#include "game/bridge/qzGameAdControl.h"
#include "game/bridge/qzGameAdTypes.h"
#include "game/bridge/qzGameRecordingHost.h"
#include "game/data/GameConfig.h"
#include "hosts/headless/Commands.h"
#include "hosts/headless/GameBoot.h"
#include "hosts/headless/SimPlayer.h"
#include "tests/support/TempDir.h"

namespace {

using Args = std::vector<std::string>;

// Runs pipwick with `args`, capturing what it prints on the standard output.
int run(const Args& args, std::string& out) {
    std::fflush(stdout);
    char path[] = "/tmp/pipwick-sim-XXXXXX";
    int fd = ::mkstemp(path);
    int saved = ::dup(1);
    ::dup2(fd, 1);
    int code = pipwick::runPipwick(args);
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(saved);
    out.clear();
    ::lseek(fd, 0, SEEK_SET);
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        out.append(buf, static_cast<size_t>(n));
    ::close(fd);
    ::unlink(path);
    return code;
}

Json::Value parse(const std::string& text) {
    Json::CharReaderBuilder b;
    std::unique_ptr<Json::CharReader> reader(b.newCharReader());
    Json::Value v;
    std::string errors;
    reader->parse(text.data(), text.data() + text.size(), &v, &errors);
    return v;
}

}  // namespace

TEST(SimCommand, RefusesMalformedRequests) {
    const Args cases[] = {
        {},
        {"--level", "0"},
        {"--level", "x"},
        {"--level", "1", "--shots", "90,abc"},
        {"--level", "1", "--shots", "29"},
        {"--level", "1", "--shots", "150.5"},
        {"--level", "1", "--shots", "90,"},
        {"--level", "1", "--shots", ",90"},
        {"--level", "1", "--shots", "prop:"},
        {"--level", "1", "--shots", "prop:x"},
        {"--level", "1", "--shots", "prop:-1"},
        {"--level", "1", "--shots", "prop:123"},
        {"--level", "1", "--max-frames", "0"},
        {"--level", "1", "--revive", "maybe"},
        {"--level", "1", "--video", "maybe"},
        {"--level", "1", "--state", ""},
        {"--level", "1", "--trace", "yes"},
        {"--level", "1", "--seed", "-1"},
        {"--level", "1", "--speed", "2"},
        {"--level", "1", "extra"},
    };
    for (const Args& c : cases) {
        Args args{"sim"};
        args.insert(args.end(), c.begin(), c.end());
        std::string out;
        EXPECT_EQ(run(args, out), 2) << (c.empty() ? "" : c.back());
        EXPECT_TRUE(out.empty());
    }
    std::string out;
    EXPECT_EQ(run({"sim", "--level", "100000"}, out), 1);
}

TEST(SimCommand, ShotListsReadAnglesAndSwaps) {
    std::vector<pipwick::SimShot> shots;
    std::string error;
    ASSERT_TRUE(pipwick::parseShotList("30, 90.5,swap,150,prop:3", shots, error)) << error;
    ASSERT_EQ(shots.size(), 5u);
    EXPECT_EQ(shots[0].angle, 30);
    EXPECT_EQ(shots[1].angle, 90.5);
    EXPECT_TRUE(shots[2].swap);
    EXPECT_EQ(shots[3].angle, 150);
    EXPECT_EQ(shots[3].prop, -1);
    EXPECT_EQ(shots[4].prop, 3);
    EXPECT_TRUE(pipwick::parseShotList("", shots, error));
    EXPECT_TRUE(shots.empty());
}

TEST(SimCommand, PlaysAShippedLevelToItsEndTheSameWayEveryTime) {
    Args args{"sim", "--level", "1", "--seed", "7", "--shots"};
    std::string list;
    for (int i = 0; i < 40; ++i)
        list += (i ? "," : "") + std::to_string(60 + (i * 37) % 61);
    args.push_back(list);

    std::string first, second;
    ASSERT_EQ(run(args, first), 0);
    ASSERT_EQ(run(args, second), 0);
    EXPECT_EQ(first, second);

    Json::Value v = parse(first);
    ASSERT_TRUE(v.isObject()) << first;
    const std::string result = v["result"].asString();
    EXPECT_TRUE(result == "won" || result == "lost") << result;
    EXPECT_GT(v["shotsFired"].asInt(), 0);
    EXPECT_EQ(v["shots"].size(), static_cast<unsigned>(v["shotsFired"].asInt()));
    int score = 0;
    for (const Json::Value& s : v["shots"]) {
        EXPECT_GE(s["scoreAfter"].asInt(), score);  // the score never falls
        score = s["scoreAfter"].asInt();
        EXPECT_GE(s["popped"].asInt(), 0);
        EXPECT_GE(s["dropped"].asInt(), 0);
    }
    EXPECT_GE(v["score"].asInt(), score);
    EXPECT_FALSE(v["cells"].empty());
    // The host heard the level start and its end.
    std::string events;
    for (const Json::Value& e : v["events"])
        events += e.toStyledString();
    EXPECT_NE(events.find("Level_1"), std::string::npos);
}

TEST(SimCommand, StopsWhenTheListRunsOutOrTheFramesDo) {
    std::string out;
    ASSERT_EQ(run({"sim", "--level", "1", "--skip-tutorial", "--shots", "90,swap,80"}, out), 0);
    Json::Value v = parse(out);
    EXPECT_EQ(v["result"].asString(), "unfinished");
    EXPECT_EQ(v["shotsFired"].asInt(), 2);

    // Level 2 opens with a tutorial step: the listed shots wait for it to go, none is lost.
    ASSERT_EQ(run({"sim", "--level", "2", "--shots", "90,80,100"}, out), 0);
    v = parse(out);
    EXPECT_GE(v["shotsFired"].asInt(), 3);

    // The goal of level 3 is met by the last listed shot (after its tutorial's own shot):
    // the level is seen to its win, not left as it stood when the list ran out.
    ASSERT_EQ(run({"sim", "--level", "3", "--shots", "40,85,40,95"}, out), 0);
    v = parse(out);
    EXPECT_EQ(v["result"].asString(), "won") << out;

    ASSERT_EQ(run({"sim", "--level", "1", "--max-frames", "10"}, out), 0);
    v = parse(out);
    EXPECT_EQ(v["result"].asString(), "unfinished");
    EXPECT_EQ(v["frames"].asInt(), 10);
    EXPECT_EQ(v["shotsFired"].asInt(), 0);
}

// A won level reports its stars, the goal's progress against its total and the streaks; the
// per-shot streak never exceeds the longest one.
TEST(SimCommand, ReportsStarsGoalAndStreaks) {
    std::string list;
    for (int i = 0; i < 80; ++i)
        list += (i ? "," : "") + std::to_string(60 + (i * 37) % 61);
    std::string out;
    ASSERT_EQ(run({"sim", "--level", "2", "--skip-tutorial", "--shots", list}, out), 0);
    Json::Value v = parse(out);
    ASSERT_EQ(v["result"].asString(), "won") << out;
    EXPECT_GE(v["stars"].asInt(), 1);
    EXPECT_LE(v["stars"].asInt(), 3);
    EXPECT_GT(v["targetTotal"].asInt(), 0);
    EXPECT_GE(v["targetProgress"].asInt(), v["targetTotal"].asInt());
    EXPECT_EQ(v["revives"].asInt(), 0);
    int longest = 0;
    for (const Json::Value& s : v["shots"]) {
        ASSERT_TRUE(s.isMember("combo") && s.isMember("targets"));
        longest = std::max(longest, s["combo"].asInt());
    }
    EXPECT_GE(v["combosMax"].asInt(), longest);
    EXPECT_GT(v["combosMax"].asInt(), 0);

    // A lost level earns no stars; declining the revive counts none.
    ASSERT_EQ(run({"sim", "--level", "1", "--skip-tutorial", "--shots", list}, out), 0);
    v = parse(out);
    ASSERT_EQ(v["result"].asString(), "lost") << out;
    EXPECT_EQ(v["stars"].asInt(), 0);
    EXPECT_LT(v["targetProgress"].asInt(), v["targetTotal"].asInt());
}

namespace {

// Level 1 played with `extra` options and the shots of `list`.
Json::Value simLevel1(const Args& extra, const std::string& list) {
    Args args{"sim", "--level", "1", "--skip-tutorial", "--shots", list};
    args.insert(args.end(), extra.begin(), extra.end());
    std::string out;
    EXPECT_EQ(run(args, out), 0);
    return parse(out);
}

// A losing list of shots for level 1.
std::string missingShots(int n) {
    std::string list;
    for (int i = 0; i < n; ++i)
        list += (i ? "," : "") + std::to_string(60 + (i * 37) % 61);
    return list;
}

std::string eventsText(const Json::Value& v) {
    std::string text;
    for (const Json::Value& e : v["events"])
        text += e.toStyledString();
    return text;
}

}  // namespace

TEST(SimCommand, TraceListsTheBoardAfterEachShot) {
    Json::Value v = simLevel1({"--trace"}, "90,60");
    ASSERT_EQ(v["shots"].size(), 2u);
    for (const Json::Value& s : v["shots"]) {
        const Json::Value& t = s["trace"];
        ASSERT_TRUE(t.isObject());
        ASSERT_GT(t["cells"].size(), 0u);
        EXPECT_EQ(t["cells"].size() % 10, 0u) << "whole rows";
        const int seated = s["seatedKey"].asInt();
        ASSERT_GE(seated, 0);
        EXPECT_EQ(t["cells"][seated].asInt(), s["type"].asInt()) << "the shot where it rests";
        EXPECT_GE(t["launcher"].asInt(), 1);
        EXPECT_TRUE(t["next"].isInt() && t["energy"].isInt() && t["overlays"].isArray() &&
                    t["creatures"].isArray());
        EXPECT_EQ(t["targetProgress"].asInt(), s["targets"].asInt());
        EXPECT_GT(t["topLineY"].asDouble(), 0);
    }
    // The launcher of the second trace fired the next shot.
    EXPECT_EQ(v["shots"][0]["trace"]["launcher"].asInt(), v["shots"][1]["type"].asInt());

    // Without the option each entry keeps its fields alone.
    v = simLevel1({}, "90");
    EXPECT_FALSE(v["shots"][0].isMember("trace"));
}

// The field is still scrolling when play begins; the first shot waits until it has stopped,
// so what it does does not hang on the frame it is fired in.
TEST(SimCommand, TheFirstShotWaitsForTheFieldToRest) {
    const Json::Value now = simLevel1({"--trace"}, "90");
    const Json::Value later = simLevel1({"--trace"}, "swap,swap,swap,swap,90");
    ASSERT_EQ(now["shots"].size(), 1u);
    ASSERT_EQ(later["shots"].size(), 1u);
    EXPECT_EQ(now["shots"][0]["trace"], later["shots"][0]["trace"]);
}

TEST(SimCommand, VideoSaysWhetherARewardedVideoIsReadyAndWatched) {
    // No video: the first revive is offered for gold, and taken for gold.
    Json::Value v = simLevel1({"--video", "none", "--revive", "gold"}, missingShots(60));
    ASSERT_GE(v["revives"].asInt(), 1);
    EXPECT_EQ(eventsText(v).find("TRACK_VEDIO_REVIVE"), std::string::npos);
    int paid = 0;
    for (const Json::Value& e : v["events"])
        paid += e["propname"].asString() == "revivegame" && e["val2"].asString() != "0";
    EXPECT_EQ(paid, v["revives"].asInt()) << "every revive was paid for";
    // With one ready, the first revive is the free one.
    v = simLevel1({"--revive", "video"}, missingShots(60));
    ASSERT_GE(v["revives"].asInt(), 1);
    EXPECT_NE(eventsText(v).find("TRACK_VEDIO_REVIVE"), std::string::npos);

    // A video the game shows is answered as watched to the end, or as broken off.
    const struct {
        pipwick::SimVideo video;
        int answer;
    } cases[] = {{pipwick::SimVideo::Ok, 1},
                 {pipwick::SimVideo::Fail, 0},
                 {pipwick::SimVideo::None, -1},
                 {pipwick::SimVideo::Ready, -1}};
    for (const auto& c : cases) {
        qzGameRecordingHost host;
        qzGameAdControl::getInst()->setRewardAdStatus(-1, 1);
        size_t seen = 0;
        host.onAdEvent(REWARD_VIDEO);
        pipwick::answerVideos(host, c.video, seen);
        EXPECT_EQ(seen, 1u);
        EXPECT_EQ(qzGameAdControl::getInst()->getRewardAdStatus(1), c.answer) << c.answer;
    }
}

TEST(SimCommand, StatePlaysWithThePlayersOwnStateAndKeepsIt) {
    constexpr int kFireball = 3;  // unlocked from level 13
    pwtest::TempDir state;
    {
        // A player who has reached level 13 and owns two fireballs.
        pipwick::HeadlessGame::Options options;
        options.searchPaths = pipwick::resourceSearchPaths("");
        options.stateDir = state.path();
        pipwick::HeadlessGame game(options);
        ASSERT_TRUE(game.booted()) << game.error();
        pw::UserDefault::getInstance()->setIntegerForKey("_maxLevel", 12);
        GameConfig* config = GameConfig::getInst();
        config->addPropNumber(kFireball, 2 - config->addPropNumber(kFireball, 0));
    }
    std::string out;
    ASSERT_EQ(run({"sim", "--level", "13", "--skip-tutorial", "--state", state.path(), "--shots",
                   "prop:3,90"},
                  out),
              0);
    Json::Value v = parse(out);
    ASSERT_EQ(v["shots"].size(), 1u) << out;
    EXPECT_EQ(v["shots"][0]["type"].asInt(), 12) << "the prop's special bubble is fired";
    EXPECT_NE(eventsText(v).find("fireball"), std::string::npos);

    // The state is kept: one fireball is left, the progress stays.
    pipwick::HeadlessGame::Options options;
    options.searchPaths = pipwick::resourceSearchPaths("");
    options.stateDir = state.path();
    pipwick::HeadlessGame game(options);
    ASSERT_TRUE(game.booted()) << game.error();
    EXPECT_EQ(GameConfig::getInst()->addPropNumber(kFireball, 0), 1);
    EXPECT_GE(GameConfig::getInst()->maxLevel, 12);
}
