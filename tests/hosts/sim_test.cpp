// pipwick sim: clear answers to bad requests, and a scripted level played to its end with the
// same JSON every time.

#include <gtest/gtest.h>
#include <json/json.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "hosts/headless/Commands.h"
#include "hosts/headless/SimPlayer.h"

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
        {"--level", "1", "--max-frames", "0"},
        {"--level", "1", "--revive", "maybe"},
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
    ASSERT_TRUE(pipwick::parseShotList("30, 90.5,swap,150", shots, error)) << error;
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_EQ(shots[0].angle, 30);
    EXPECT_EQ(shots[1].angle, 90.5);
    EXPECT_TRUE(shots[2].swap);
    EXPECT_EQ(shots[3].angle, 150);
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

    ASSERT_EQ(run({"sim", "--level", "1", "--max-frames", "10"}, out), 0);
    v = parse(out);
    EXPECT_EQ(v["result"].asString(), "unfinished");
    EXPECT_EQ(v["frames"].asInt(), 10);
    EXPECT_EQ(v["shotsFired"].asInt(), 0);
}
