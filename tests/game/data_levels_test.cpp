// Level and bubble catalogues: records cut from "res/config" and "res/bubbleLogic", malformed
// files, and the results a finished level leaves in the records and the store.

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/UserDefault.h"
#include "game/data/GameConfig.h"
#include "game/data/StoreKeys.h"
#include "tests/support/Harness.h"

namespace {

// Each test writes its resource files into a temporary folder that serves as the harness's
// resource root, then load() runs init() on config_ against them. Members are built in declaration
// order, so res must stay above harness, whose options take their path from it.
class LevelFiles : public ::testing::Test {
protected:
    static pwtest::Harness::Options rootAt(const pwtest::TempDir& dir) {
        pwtest::Harness::Options o;
        o.resourceRoot = dir.path();
        return o;
    }
    // A configuration with `levels` levels of `cols` columns, then `config` as the level file.
    void load(const std::string& config, int levels = 3, int cols = 7) {
        // The level count and grid width come from this file, so it has to be on disk before
        // init() runs.
        res.write("res/gameconfig_EN", "{\"TotalLevel\": " + std::to_string(levels) +
                                           ", \"col\": " + std::to_string(cols) + ", \"row\": 2}");
        res.write("res/config", config);
        config_.init();
    }
    static pw::UserDefault* store() { return pw::UserDefault::getInstance(); }

    pwtest::TempDir res;
    pwtest::Harness harness{rootAt(res)};
    GameConfig config_;
};

TEST_F(LevelFiles, GridsAreCutIntoWholeRows) {
    std::string cells;
    // 22 cells at 7 columns make 22 / 7 = 3 whole rows; the last cell has no full row to go into.
    for (int i = 0; i < 22; ++i)
        cells += (i ? "," : "") + std::to_string(i + 1);
    load(R"({"level": [{"gameType": 1, "star1": 5, "star2": 6, "star3": 7, "shootNumber": 30,
                        "targetNumber1": 2, "targetType1": 50, "targetGrids": [)" +
         cells + R"(], "stateGrids": [[501, 3, 4], []]}]})");
    LevelData* r = config_.getLevelData(0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->targetRows, 3);
    ASSERT_EQ(r->targetGrids.size(), 3u);
    EXPECT_EQ(r->targetGrids[2], (std::vector<int>{15, 16, 17, 18, 19, 20, 21}));  // 22 dropped
    // State rows keep their own lengths, even an empty one, and are not cut to the column count.
    EXPECT_EQ(r->stateGrids, (std::vector<std::vector<int>>{{501, 3, 4}, {}}));
    EXPECT_EQ(r->gameType, 1);
    EXPECT_EQ(r->shootNumber, 30);
    EXPECT_EQ(r->targetType1, 50);
}

TEST_F(LevelFiles, LevelsWithoutDataKeepTheirDefaults) {
    load(R"({"level": [{"star1": 100}]})", 3);
    ASSERT_EQ(config_.levels.size(), 3u);
    const LevelData& empty = config_.levels[2];
    EXPECT_EQ(empty.id, 2);
    EXPECT_EQ(empty.star1, 10);
    EXPECT_EQ(empty.star2, -1);
    EXPECT_EQ(empty.shootNumber, 0);
    EXPECT_TRUE(empty.targetGrids.empty());
    EXPECT_EQ(config_.levels[0].star1, 100);
    EXPECT_EQ(config_.levels[0].star2, 0);  // a present record reads absent keys as 0
    // Valid indexes here are 0 to 2. Index 0 exists for the one-argument call, so the last null
    // comes from the second argument.
    EXPECT_EQ(config_.getLevelData(3), nullptr);
    EXPECT_EQ(config_.getLevelData(-1), nullptr);
    EXPECT_EQ(config_.getLevelData(0, 1), nullptr);
}

TEST_F(LevelFiles, ExtraRecordsHaveTheConfiguredRowCount) {
    load(R"({"arcadelevel": [{"targetKind": 4, "targetGrids": [1, 2, 3]}],
             "newtestlevel": [{"targetKind": 9, "targetGrids": []}]})");
    ASSERT_EQ(config_.arcadeLevels.size(), 5u);
    const LevelData& a = config_.arcadeLevels[0];
    EXPECT_EQ(a.targetKind, 4);
    EXPECT_EQ(a.targetRows, 0);
    // Unlike in the ordinary levels, a partial row is not dropped: zeros pad the 3 cells to 7, and
    // a zero row is added to reach the configured 2. Since targetRows stays 0, it does not tell
    // how many rows these records have.
    EXPECT_EQ(a.targetGrids,
              (std::vector<std::vector<int>>{{1, 2, 3, 0, 0, 0, 0}, std::vector<int>(7)}));
    EXPECT_TRUE(config_.arcadeLevels[4].targetGrids.empty());
    EXPECT_EQ(config_.getNewLevelData()->targetKind, 9);
}

TEST_F(LevelFiles, MalformedFilesNeverThrow) {
    // Wrong types at several depths: the document, the level list, a record and single cells. The
    // list with 1e99 has exactly 7 elements, enough for one full row.
    const char* cases[] = {
        "",
        "{",
        "[1, 2]",
        R"({"level": {"0": {}}})",
        R"({"level": [5, "x", null, []]})",
        R"({"level": [{"targetGrids": "abc", "stateGrids": [1, "b", {"c": 2}], "star1": "9"}]})",
        R"({"level": [{"targetGrids": [[1], {"a": 1}, "s", 1e99, -1e99, true, null]}]})",
        R"({"arcadelevel": "x", "newtestlevel": [[]], "adspans": {"a": 1}, "leaderboards": [1]})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // A fresh object for each text, so that records from the case before cannot make this one
        // pass.
        GameConfig c;
        res.write("res/gameconfig_EN", R"({"TotalLevel": 2, "col": 7})");
        res.write("res/config", text);
        c.init();
        ASSERT_EQ(c.levels.size(), 2u);
        EXPECT_EQ(c.arcadeLevels.size(), 5u);
        EXPECT_EQ(c.newTestLevel.size(), 1u);
        for (const LevelData& r : c.levels) {
            for (const auto& row : r.targetGrids)
                EXPECT_EQ(row.size(), 7u);
        }
    }
}

TEST_F(LevelFiles, AFileThatDoesNotParseLeavesNoDocument) {
    load("{\"level\": [");
    EXPECT_TRUE(config_.configDoc.isNull());
    EXPECT_EQ(config_.loadConfig(), -1);
}

TEST_F(LevelFiles, BubbleRecordsComeInFileOrder) {
    res.write("res/bubbleLogic", R"({"viewList": [
        {"ID": 9, "sp": "a.png", "armadata": "f.ExportJson", "arma": "x", "anim": "wait",
         "size": 92, "particle": "p.plist", "eraseanim": "break", "partPos": [3, 4]},
        {"ID": 9, "sp": "second.png"}, {"ID": "bad"}, 7]})");
    load("{}");
    // Bad entries still take a place: the string ID and the bare 7 bring the count to 4. Two
    // records share ID 9, and the lookup returns the first.
    ASSERT_EQ(config_.bubbles.size(), 4u);
    const BubbleData* b = config_.getBubbleDataByID(9);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->sp, "a.png");
    EXPECT_FLOAT_EQ(b->size, 92.f);
    EXPECT_EQ(b->partPos, pw::Vec2(3, 4));
    EXPECT_EQ(b->eraseanim, "break");
    EXPECT_EQ(config_.getBubbleDataByID(5), nullptr);
}

TEST_F(LevelFiles, SavedResultsAreReadUpToTheFurthestLevel) {
    // The store is filled before load() because init() copies the results into the levels. The
    // furthest level is an index and is itself included: with 1, levels 0 and 1 are read, and
    // level 2 keeps score 0 despite its stored 502.
    store()->setIntegerForKey(StoreKey::kMaxLevel, 1);
    for (int i = 0; i < 3; ++i) {
        store()->setIntegerForKey(("star" + std::to_string(i)).c_str(), 3);
        store()->setIntegerForKey(("score" + std::to_string(i)).c_str(), 500 + i);
    }
    load("{}");
    EXPECT_EQ(config_.levels[1].passedScore, 501);
    EXPECT_EQ(config_.levels[1].passedStars, 3);
    EXPECT_EQ(config_.levels[2].passedScore, 0);  // beyond the furthest level
    int locked, stars, number;
    config_.getChooseDisplayInfo(1, locked, stars, number);
    EXPECT_EQ(locked, 0);
    EXPECT_EQ(stars, 3);
    EXPECT_EQ(number, 2);
    config_.getChooseDisplayInfo(2, locked, stars, number);
    EXPECT_EQ(locked, 1);
    EXPECT_EQ(stars, 0);
}

TEST_F(LevelFiles, FinishedLevelsUpdateRecordsAndProgress) {
    load("{}", 3);
    struct Step {
        int index, score, stars;
        bool passed;
        int maxLevel, storedMax, passedScore, passedStars;
    };
    // The steps build on each other, so their order matters. Score and stars are kept as separate
    // maxima: after 400 with 2 stars, a run of 0 with 3 stars leaves 400 and 3. A lost run can
    // raise both but unlocks nothing. Winning index 2 would go past the last level, so maxLevel
    // stays 2 while the store gets 3.
    const Step steps[] = {
        {0, 400, 2, true, 1, 1, 400, 2},   // the furthest level: one more unlocked
        {0, 300, 1, true, 1, 1, 400, 2},   // worse: nothing changes
        {0, 0, 3, false, 1, 1, 400, 3},    // more stars alone
        {1, 200, 1, false, 1, 1, 200, 1},  // lost: no progress
        {1, 250, 1, true, 2, 2, 250, 1},
        {2, 100, 1, true, 2, 3, 100, 1},  // the last level stores TotalLevel
        {2, 50, 0, true, 2, 3, 100, 1},
    };
    for (const Step& s : steps) {
        config_.setPassedData(s.index, s.score, s.stars, s.passed);
        SCOPED_TRACE(testing::Message() << s.index << " " << s.score);
        EXPECT_EQ(config_.maxLevel, s.maxLevel);
        EXPECT_EQ(store()->getIntegerForKey(StoreKey::kMaxLevel, -1), s.storedMax);
        EXPECT_EQ(config_.levels[s.index].passedScore, s.passedScore);
        EXPECT_EQ(config_.levels[s.index].passedStars, s.passedStars);
        EXPECT_EQ(store()->getIntegerForKey(("score" + std::to_string(s.index)).c_str()),
                  s.passedScore);
    }
    config_.setPassedData(7, 999, 3, true);  // no such level: ignored
    EXPECT_EQ(config_.maxLevel, 2);
}

TEST_F(LevelFiles, TheLeaderboardTotalCountsOnlyPlausibleScores) {
    load("{}", 4);
    // Set after load() has created the records. Levels 0 to 2 are within reach, and 1000 + 99999 =
    // 100999.
    config_.maxLevel = 2;
    config_.levels[0].passedScore = 1000;
    config_.levels[1].passedScore = 100000;  // too high: left out
    config_.levels[2].passedScore = 99999;
    config_.levels[3].passedScore = 5;  // beyond the furthest level
    EXPECT_EQ(config_.getBestRecordForGoogle(0), 100999);
    config_.joyScore = 7;
    EXPECT_EQ(config_.getBestRecordForGoogle(1), 7);
    EXPECT_EQ(config_.getBestRecordForGoogle(2), 0);
}

TEST_F(LevelFiles, TheJoyRecordKeepsTheBestScore) {
    load("{}");
    EXPECT_EQ(config_.getJoyMove(), 10);
    // The level follows the latest call, 3 then 4, while the lower score of 100 leaves both the
    // 500 and the move value 20 in place.
    config_.setJoyData(3, 500, 20);
    config_.setJoyData(4, 100, 30);
    EXPECT_EQ(config_.getJoyLevel(), 4);
    EXPECT_EQ(config_.getJoyScore(), 500);
    EXPECT_EQ(config_.getJoyMove(), 20);
    EXPECT_EQ(store()->getIntegerForKey(StoreKey::kJoyScore), 500);
    // With gameMode 1, setPassedData() updates the joy record instead: 900 beats 500, and the win
    // at index 0 does not unlock level 1.
    config_.gameMode = 1;
    config_.setPassedData(0, 900, 4, true);
    EXPECT_EQ(config_.getJoyScore(), 900);
    EXPECT_EQ(config_.maxLevel, 0);  // the endless mode leaves the level records alone
}

}  // namespace
