// The scoring rules of a level: bubble points along a streak, the badge bonus, praise,
// the star bar and the stars a finished level earns, and the level totals' target counter.

#include <gtest/gtest.h>

#include <vector>

#include "game/board/GameData.h"

namespace {

// A sequence of shots: true popped something, false missed. The points one bubble scores
// after each shot.
TEST(ScoreRules, BubblePointsFollowTheStreak) {
    // Each entry in points is the value read after the shot at the same index, so the two lists
    // must be equally long.
    struct Case {
        const char* name;
        std::vector<bool> shots;
        std::vector<int> points;
    };
    const Case cases[] = {
        {"first success", {true}, {10}},
        {"third in a row", {true, true, true}, {10, 15, 20}},
        {"a miss breaks it", {true, true, false, true}, {10, 15, 5, 10}},
        {"before any success", {false}, {5}},
    };
    for (const Case& c : cases) {
        // A new GameData for each case keeps one streak from running into the next.
        GameData d;
        d.resetData();
        std::vector<int> got;
        for (bool hit : c.shots) {
            if (hit)
                d.addCombos();
            else
                d.resetCombos();
            // The value is read after the streak has changed, so a shot is paid by the streak it
            // makes. For hit, hit, miss, hit that gives 10, 15, 5, 10: the miss drops to 5 and the
            // next hit starts again at 10 instead of going on to 20.
            got.push_back(d.getEraseScore());
        }
        EXPECT_EQ(got, c.points) << c.name;
    }
}

TEST(ScoreRules, BadgeBonusByStreak) {
    // The index is the streak. Streaks of 0 and 1 pay nothing, 2 pays 25, the bonus doubles up to
    // 200 at 5, and from 6 on it stays at 250.
    const int expected[] = {0, 0, 25, 50, 100, 200, 250, 250};
    for (int combos = 0; combos < 8; ++combos)
        EXPECT_EQ(GameData::comboBonus(combos), expected[combos]) << combos;
    EXPECT_EQ(GameData::comboBonus(1000), 250);
}

TEST(ScoreRules, PraiseThresholds) {
    // The counts sit on both sides of each limit: 7 and 8, 15 and 16, 18 and 19.
    const struct {
        int count, level;
        const char* word;
    } cases[] = {{0, 0, ""},
                 {7, 0, ""},
                 {8, 1, "nice"},
                 {15, 1, "nice"},
                 {16, 2, "excellent"},
                 {18, 2, "excellent"},
                 {19, 3, "unbelievable"},
                 {400, 3, "unbelievable"}};
    for (const auto& c : cases) {
        EXPECT_EQ(GameData::praiseLevel(c.count), c.level) << c.count;
        EXPECT_EQ(GameData::praiseWord(c.level, 0), c.word) << c.count;
    }
    // The second argument picks among the words of one level: at level 1, 0 gives "nice", 1
    // "great" and 2 "perfect".
    EXPECT_EQ(GameData::praiseWord(1, 1), "great");
    EXPECT_EQ(GameData::praiseWord(1, 2), "perfect");
    EXPECT_EQ(GameData::praiseSound(1, 2), "res/music/perfect.mp3");
    EXPECT_EQ(GameData::praiseSound(2, 0), "res/music/excellect.mp3");
    EXPECT_EQ(GameData::praiseSound(0, 0), "");
}

TEST(ScoreRules, StarBarNeedsEachThresholdPassed) {
    // A star needs a score above its threshold, so 1000 earns none and 1001 earns one. The bar
    // stands at 45, 69 and 94 percent on the three thresholds and fills only beyond the last.
    const struct {
        int score, stars, percent;
    } cases[] = {
        {0, 0, 0},     {500, 0, 22},  {1000, 0, 45}, {1001, 1, 45},  {2000, 1, 69},
        {2001, 2, 69}, {3000, 2, 94}, {3001, 3, 94}, {9000, 3, 100},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GameData::starsReached(c.score, 1000, 2000, 3000), c.stars) << c.score;
        EXPECT_EQ(GameData::starBarPercent(c.score, 1000, 2000, 3000), c.percent) << c.score;
    }
}

TEST(ScoreRules, StarBarSurvivesBrokenThresholds) {
    // Zero, equal or reversed thresholds from a level file must neither divide by zero nor
    // leave the bar outside 0..100.
    EXPECT_EQ(GameData::starBarPercent(0, 0, 0, 0), 0);
    EXPECT_EQ(GameData::starBarPercent(50, 0, 0, 0), 100);
    // Halfway to the first threshold gives 22, just as 500 out of 1000 does above.
    EXPECT_EQ(GameData::starBarPercent(50, 100, 100, 100), 22);
    EXPECT_EQ(GameData::starBarPercent(150, 100, 100, 100), 100);
    EXPECT_EQ(GameData::starBarPercent(150, 100, 50, 20), 100);
    EXPECT_EQ(GameData::starBarPercent(-40, 100, 200, 300), 0);
    // Doubling this score would already overflow a 32-bit int, so the percentage can't be worked
    // out by a plain int multiplication.
    EXPECT_EQ(GameData::starBarPercent(2000000000, 10, 20, 30), 100);
}

TEST(ScoreRules, FinalStars) {
    // Unlike the star bar, reaching star2 or star3 exactly is enough here, and a win below s1
    // still earns one star. The fallback rows have a first threshold that is zero or negative, or
    // equal to the second; there a score of 1049 may earn nothing.
    const struct {
        const char* name;
        int score, s1, s2, s3, bubbles, shots, stars;
    } cases[] = {
        {"won below star2", 100, 1000, 2000, 3000, 50, 20, 1},
        {"exactly star2", 2000, 1000, 2000, 3000, 50, 20, 2},
        {"exactly star3", 3000, 1000, 2000, 3000, 50, 20, 3},
        {"fallback: nothing scored", 0, 1000, 1000, 3000, 50, 20, 0},
        {"fallback: equal thresholds", 2100, 1000, 1000, 3000, 50, 20, 2},
        {"fallback: zero first", 1049, 0, 2000, 3000, 50, 20, 0},
        {"fallback: capped", 99999, -1, 5, 2, 50, 20, 3},
        {"fallback: nothing laid out", 10, 0, 0, 0, 0, 0, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameData::finalStar(c.score, c.s1, c.s2, c.s3, c.bubbles, c.shots), c.stars)
            << c.name;
}

TEST(ScoreRules, TargetCounterOnlyCountsTheLevelsTarget) {
    GameData d;
    d.resetData();
    d.setTargetType(52);
    // A type other than the level's target is refused with -1 and leaves the count alone; a
    // matching type returns the new count.
    EXPECT_EQ(d.addTargetNumber(50, 1), -1);
    EXPECT_EQ(d.getTargetNumber(), 0);
    EXPECT_EQ(d.addTargetNumber(52, 2), 2);
    EXPECT_EQ(d.setTargetNumber(51, 9), -1);
    // Setting replaces the count, so 2 becomes 1 and not 3.
    EXPECT_EQ(d.setTargetNumber(52, 1), 1);
    // Score and streak are raised first so that the reset has something to clear. A streak that
    // survived it would show as 10 points or more at the end instead of 5.
    d.addScore(30);
    d.addCombos();
    d.resetData();
    EXPECT_EQ(d.getScore(), 0);
    EXPECT_EQ(d.getTargetType(), 0);
    EXPECT_EQ(d.getEraseScore(), 5);
}

}  // namespace
