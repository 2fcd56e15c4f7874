// pipwick solve and rate on small levels made for the purpose: a line found and replayed by
// pipwick sim, a level nobody can win, ratings that do not depend on the number of jobs or on
// sharding, an easy level rated above a hard one, and clear answers to bad requests.

#include <gtest/gtest.h>
#include <json/json.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/data/JsonRead.h"
#include "hosts/headless/Commands.h"
#include "tests/support/TempDir.h"

namespace {

using Args = std::vector<std::string>;

// Drives the solve, rate and sim commands in-process through one helper that returns the exit code
// and hands back standard output. The suite builds two resource trees once and its tests share
// them, so a test must only read them and write its own files to a folder of its own. Solve's
// answer is fed back to sim to prove the line of shots, while ratings are compared as whole texts,
// which makes even a changed digit count. The second tree differs by one oversized level and
// serves only the refusals.
int run(const Args& args, std::string& out) {
    testing::internal::CaptureStdout();
    int code = pipwick::runPipwick(args);
    std::fflush(stdout);
    out = testing::internal::GetCapturedStdout();
    return code;
}

// The reader's verdict and its error text are not passed on, so the solve tests check that the
// value is an object before reading its fields.
Json::Value parse(const std::string& text) {
    Json::CharReaderBuilder b;
    std::unique_ptr<Json::CharReader> reader(b.newCharReader());
    Json::Value v;
    std::string errors;
    reader->parse(text.data(), text.data() + text.size(), &v, &errors);
    return v;
}

// Builds a level from nothing rather than from a shipped one, so it holds only the fields set
// here. The star scores are low and close together.
Json::Value level(int shots, std::vector<int> grid) {
    Json::Value l;
    l["gameType"] = 0;
    l["star1"] = 10;
    l["star2"] = 20;
    l["star3"] = 30;
    l["shootNumber"] = shots;
    // No ladybug is on these boards: only an emptied board wins.
    l["targetType1"] = 52;
    l["targetNumber1"] = 1;
    for (int cell : grid)
        l["targetGrids"].append(cell);
    // Set outright because nothing is appended to it: the key then holds an empty list instead of
    // being absent.
    l["stateGrids"] = Json::Value(Json::arrayValue);
    return l;
}

// Rounds the cells up to full rows of ten and adds two empty rows. Ten cells become (10 + 9) / 10
// * 10 + 20 = 30, and the 120 cells of level 8 become 140.
std::vector<int> rows(std::vector<int> cells) {
    cells.resize((cells.size() + 9) / 10 * 10 + 20, 0);
    return cells;
}

// The game's resources with levels 5 to 9 replaced (the tutorials live on other levels):
// 5 two pairs of two colours, won in two shots; 6 a top row of stone, never emptied; 7 a few
// rows of pairs and plenty of shots; 8 twelve rows of four colours that never touch their
// own and few shots. Every level start adds the player's 20 free shots. A second copy has a
// level 9 with more cells than a board holds.
class BotLevels : public testing::Test {
protected:
    // Runs once for the whole suite, as gtest does with this static hook, so the trees are copied
    // once and not for every test.
    static void SetUpTestSuite() {
        root_ = new pwtest::TempDir();
        namespace fs = std::filesystem;
        fs::copy(std::string(PIPWICK_BINARY_DIR) + "/res-art/res", root_->file("res"),
                 fs::copy_options::recursive);
        // Copied second and with overwriting on, so where both trees have a file the one from the
        // source tree wins.
        fs::copy(std::string(PIPWICK_SOURCE_DIR) + "/res", root_->file("res"),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        Json::Value doc;
        ASSERT_TRUE(jsonread::parse(pwtest::readFile(root_->file("res/config")), doc));
        std::vector<int> pairs = {1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3, 1, 1,
                                  2, 2, 3, 3, 1, 1, 2, 2, 3, 3};
        std::vector<int> apart;
        // A step right adds 1 to the sum, a step down adds 2, and a diagonal step down adds 1 or
        // 3. None of these is a multiple of 4, so touching cells always differ: cell 0 is 1, cell
        // 1 is 2, cell 10 is 3 and cell 11 is 4.
        for (int cell = 0; cell < 120; ++cell)
            apart.push_back(1 + (cell % 10 + cell / 10 * 2) % 4);
        // The array counts from 0 and the command line from 1, so index 4 is level 5.
        doc["level"][4] = level(2, rows({1, 1, 0, 0, 0, 0, 0, 0, 2, 2}));
        doc["level"][5] = level(1, rows(std::vector<int>(10, 10)));
        doc["level"][6] = level(20, rows(pairs));
        doc["level"][7] = level(1, rows(apart));
        root_->write("res/config", Json::writeString(Json::StreamWriterBuilder(), doc));
        broken_ = new pwtest::TempDir();
        // Taken after the new configuration was written, so the second tree has levels 5 to 8 as
        // well. Only its level 9 is replaced below, and the first tree keeps the shipped one.
        fs::copy(root_->file("res"), broken_->file("res"), fs::copy_options::recursive);
        doc["level"][8] = level(1, std::vector<int>(70000, 1));
        broken_->write("res/config", Json::writeString(Json::StreamWriterBuilder(), doc));
    }
    // Deleting a null pointer does nothing, so this also holds when the setup stopped before
    // making the second folder.
    static void TearDownTestSuite() {
        delete root_;
        delete broken_;
        root_ = broken_ = nullptr;
    }
    static std::string res() { return root_->path(); }
    static std::string broken() { return broken_->path(); }

    // Static because the suite hooks are static and gtest makes a new fixture object for every
    // test.
    static pwtest::TempDir* root_;
    static pwtest::TempDir* broken_;
};

pwtest::TempDir* BotLevels::root_ = nullptr;
pwtest::TempDir* BotLevels::broken_ = nullptr;

TEST_F(BotLevels, SolveFindsTheTwoShotWinAndSimReplaysIt) {
    std::string out;
    ASSERT_EQ(run({"solve", "--level", "5", "--res", res(), "--budget", "30", "--jobs", "4"}, out),
              0);
    Json::Value v = parse(out);
    ASSERT_TRUE(v.isObject()) << out;
    EXPECT_TRUE(v["solved"].asBool()) << out;
    EXPECT_EQ(v["result"].asString(), "won");
    EXPECT_GT(v["statesTried"].asInt(), 0);
    std::string shots = v["shots"].asString();
    int fired = 0;
    // Walks the comma-separated line from entry to entry and counts those that do not start with
    // "swap", since a swap uses no shot. For "a,swap,b" the entries start at 0, 2 and 7, which
    // gives 2.
    for (size_t at = 0; at != std::string::npos; at = shots.find(',', at + 1))
        fired += shots.compare(at ? at + 1 : 0, 4, "swap") != 0;
    EXPECT_EQ(fired, 2) << shots;

    std::string replay;
    // The solver was given no seed, so the replay names seed 1 and must still end with the same
    // result, stars, score and shots left.
    ASSERT_EQ(run({"sim", "--level", "5", "--seed", "1", "--res", res(), "--shots", shots}, replay),
              0);
    Json::Value r = parse(replay);
    for (const char* field : {"result", "stars", "score", "shotsLeft"})
        EXPECT_EQ(r[field], v[field]) << field << "\n" << out << "\n" << replay;
}

TEST_F(BotLevels, SolveReportsAnUnwinnableLevelAsUnsolved) {
    std::string out;
    // Failing to find a win is an answer and not an error, so the exit code is still 0.
    ASSERT_EQ(run({"solve", "--level", "6", "--res", res(), "--budget", "4", "--jobs", "4"}, out),
              0);
    Json::Value v = parse(out);
    ASSERT_TRUE(v.isObject()) << out;
    EXPECT_FALSE(v["solved"].asBool());
    // Out of budget, it answers with the best line it has, a partial one.
    EXPECT_NE(v["result"].asString(), "won");
    EXPECT_FALSE(v["shots"].asString().empty());
    // The budget was 4 seconds; the wider limit leaves room for work in progress to end on a slow
    // machine.
    EXPECT_LT(v["seconds"].asDouble(), 10);

    // With three stars asked, a win with fewer is not solved.
    ASSERT_EQ(run({"solve", "--level", "5", "--res", res(), "--goal", "stars3", "--budget", "3",
                   "--jobs", "4"},
                  out),
              0);
    v = parse(out);
    // Either outcome is accepted, since three stars may not be found within the budget. What must
    // hold is that solved is true exactly when the line wins with three stars.
    EXPECT_EQ(v["solved"].asBool(), v["result"].asString() == "won" && v["stars"].asInt() == 3)
        << out;
}

TEST_F(BotLevels, RatingsAreTheSameForAnyJobsAndShards) {
    std::string one, four;
    ASSERT_EQ(run({"rate", "--level", "8", "--res", res(), "--plays", "24", "--jobs", "1"}, one), 0);
    ASSERT_EQ(run({"rate", "--level", "8", "--res", res(), "--plays", "24", "--jobs", "4"}, four),
              0);
    // The texts are compared whole, so the job count must not show in the output, neither in the
    // numbers nor in their order.
    EXPECT_EQ(one, four);
    Json::Value v = parse(one);
    ASSERT_EQ(v["levels"].size(), 1u) << one;
    EXPECT_EQ(v["levels"][0]["plays"].asInt(), 24);

    // Shards of the whole set, merged, are the unsharded run; the chart gets a bar per level.
    pwtest::TempDir dir;
    // Two plays per level keep the run over all levels short; the comparison needs equal numbers,
    // not precise ones.
    Args common = {"--all", "--res", res(), "--plays", "2", "--jobs", "4"};
    Args whole = {"rate"}, first = {"rate"}, second = {"rate"};
    for (Args* a : {&whole, &first, &second})
        a->insert(a->end(), common.begin(), common.end());
    whole.insert(whole.end(), {"--csv", dir.file("whole.csv")});
    first.insert(first.end(), {"--shard", "1/2", "--csv", dir.file("a.csv")});
    second.insert(second.end(), {"--shard", "2/2", "--csv", dir.file("b.csv")});
    std::string all, a, b, merged;
    ASSERT_EQ(run(whole, all), 0);
    ASSERT_EQ(run(first, a), 0);
    ASSERT_EQ(run(second, b), 0);
    // The second shard is named first, so the merge has to put the levels in order itself to match
    // the unsharded run.
    ASSERT_EQ(run({"rate", "--merge", dir.file("b.csv"), dir.file("a.csv"), "--csv",
                   dir.file("merged.csv"), "--chart", dir.file("set.svg")},
                  merged),
              0);
    EXPECT_EQ(merged, all);
    EXPECT_EQ(pwtest::readFile(dir.file("merged.csv")), pwtest::readFile(dir.file("whole.csv")));
    int levels = static_cast<int>(parse(all)["levels"].size());
    EXPECT_GT(levels, 8);
    std::string svg = pwtest::readFile(dir.file("set.svg"));
    // Looks for a text label equal to the number of levels, which is the number of the last level
    // in a full set.
    EXPECT_NE(svg.find(">" + std::to_string(levels) + "</text>"), std::string::npos);

    ASSERT_EQ(run({"rate", "--merge", dir.file("a.csv"), "--chart", dir.file("set.png")}, merged),
              0);
    // A PNG file starts with one non-letter byte followed by the letters PNG, hence the offset of
    // 1.
    EXPECT_EQ(pwtest::readFile(dir.file("set.png")).substr(1, 3), "PNG");
    // The same level twice, or runs of other settings, do not join.
    EXPECT_EQ(run({"rate", "--merge", dir.file("a.csv"), dir.file("a.csv")}, merged), 1);
    // Keeps the second shard's rows and swaps only the first line, which now claims 3 plays where
    // the shards had 2. The levels do not overlap with the first shard's, so the settings alone
    // must cause the refusal.
    dir.write("other.csv", "# pipwick rate: plays=3 skill=0.5 seed=1\n" +
                               pwtest::readFile(dir.file("b.csv")).substr(
                                   pwtest::readFile(dir.file("b.csv")).find('\n') + 1));
    EXPECT_EQ(run({"rate", "--merge", dir.file("a.csv"), dir.file("other.csv")}, merged), 1);
}

TEST_F(BotLevels, AnEasyLevelPassesFarMoreOftenThanAHardOne) {
    std::string easy, hard;
    ASSERT_EQ(run({"rate", "--level", "7", "--res", res(), "--plays", "40", "--jobs", "4"}, easy),
              0);
    ASSERT_EQ(run({"rate", "--level", "8", "--res", res(), "--plays", "40", "--jobs", "4"}, hard),
              0);
    Json::Value e = parse(easy)["levels"][0], h = parse(hard)["levels"][0];
    // The gap of 0.4 is far wider than a lucky run of 40 plays should bridge: a hard rate of 0.1
    // would need an easy rate above 0.5.
    EXPECT_GT(e["passRate"].asDouble(), h["passRate"].asDouble() + 0.4) << easy << "\n" << hard;
    EXPECT_LE(e["passLow"].asDouble(), e["passRate"].asDouble());
    EXPECT_GE(e["passHigh"].asDouble(), e["passRate"].asDouble());
    // Without a win there is no number of attempts to estimate, so the field must be null then,
    // and only then.
    EXPECT_EQ(h["attempts"].isNull(), h["wins"].asInt() == 0);
}

TEST_F(BotLevels, BadRequestsGetOneLineAndAnExitCode) {
    pwtest::TempDir dir;
    // It lacks the "# pipwick rate:" line that a results file opens with.
    dir.write("junk.csv", "level,plays\n1,2\n");
    struct Case {
        Args args;
        int code;
    };
    // Code 2 marks a command line that is wrong in itself, 1 a level or file that cannot be used.
    // The junk file shows the order: merged alone it gives 1, but with --plays added the options
    // are refused first and it gives 2. One oversized level is enough to fail a run over all of
    // them.
    const std::vector<Case> cases = {
        {{"solve"}, 2},
        {{"solve", "--level", "0"}, 2},
        {{"solve", "--level", "5", "--budget", "0"}, 2},
        {{"solve", "--level", "5", "--budget", "-3"}, 2},
        {{"solve", "--level", "5", "--budget", "soon"}, 2},
        {{"solve", "--level", "5", "--goal", "stars2"}, 2},
        {{"solve", "--level", "5", "--jobs", "0"}, 2},
        {{"solve", "--level", "5", "--speed", "2"}, 2},
        {{"solve", "--level", "100000", "--res", res()}, 1},
        {{"solve", "--level", "9", "--res", broken(), "--budget", "2"}, 1},
        {{"rate"}, 2},
        {{"rate", "--level", "5", "--all"}, 2},
        {{"rate", "--level", "5", "--skill", "1.5"}, 2},
        {{"rate", "--level", "5", "--skill", "-0.1"}, 2},
        {{"rate", "--level", "5", "--plays", "0"}, 2},
        {{"rate", "--level", "5", "--shard", "1/2"}, 2},
        {{"rate", "--all", "--shard", "3/2"}, 2},
        {{"rate", "--all", "--shard", "0/2"}, 2},
        {{"rate", "--level", "5", "--chart", "set.gif"}, 2},
        {{"rate", "--merge"}, 2},
        {{"rate", "--merge", dir.file("junk.csv"), "--plays", "3"}, 2},
        {{"rate", "--level", "5", "--chart", "/no/such/folder/set.png"}, 1},
        {{"rate", "--level", "5", "--csv", dir.path()}, 1},
        {{"rate", "--merge", dir.file("missing.csv")}, 1},
        {{"rate", "--merge", dir.file("junk.csv")}, 1},
        {{"rate", "--level", "100000", "--res", res()}, 1},
        {{"rate", "--level", "9", "--res", broken(), "--plays", "2"}, 1},
        {{"rate", "--all", "--res", broken(), "--plays", "2"}, 1},
    };
    for (const Case& c : cases) {
        std::string out;
        std::string what;
        for (const std::string& a : c.args)
            what += a + " ";
        EXPECT_EQ(run(c.args, out), c.code) << what;
        EXPECT_TRUE(out.empty()) << what << out;
    }
}

}  // namespace
