// The pure rules of aiming and of the launcher's colours: the guide line's walk and
// rebounds, the point-to-segment distance and the choice of a new shot's colour.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "game/board/ShotRules.h"

using pw::Vec2;
using ShotRules::GuideField;

namespace {

// The standard field: 480 wide from y 200 to 800, bubbles 45 across, 10 columns. A bubble
// centre stays within x 22.5..457.5 and y 222.5..777.5.
GuideField standardField() {
    return GuideField{pw::Rect(0, 200, 480, 600), 45, 10};
}

// The step goes into the call as well as out of it: its x is checked afterwards because a mirrored
// sign must carry over to the next call. Only the point shows what happened to y.
struct NextPointCase {
    const char* name;
    Vec2 from;
    Vec2 step;
    // With 1 the line keeps mirroring at the walls and leaves the counter alone; with 0 the
    // counter decides when it ends.
    int followRebounds;
    // Starts at -1. The first wall met turns it into 1, and a call that comes in with 1 returns
    // its own starting point and leaves 2.
    int reboundsIn;
    Vec2 expected;
    float expectedStepX;
    int expectedRebounds;
};

// Test listings name a case, not its bytes.
void PrintTo(const NextPointCase& c, std::ostream* os) {
    *os << c.name;
}

class NextPointTest : public ::testing::TestWithParam<NextPointCase> {};

// The step and the counter are copied into locals because getNextPoint changes both through
// references, while the case itself is const. A stop shows as a next point equal to the starting
// one.
TEST_P(NextPointTest, StepsMirrorsOrStops) {
    const NextPointCase& c = GetParam();
    Vec2 step = c.step;
    int rebounds = c.reboundsIn;
    Vec2 next = ShotRules::getNextPoint(standardField(), c.from, step, c.followRebounds, rebounds);
    EXPECT_NEAR(next.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(next.y, c.expected.y, 1e-3f);
    EXPECT_FLOAT_EQ(step.x, c.expectedStepX);
    EXPECT_EQ(rebounds, c.expectedRebounds);
}

// A wall case reflects about the limit for bubble centres, not the field's edge: from 450 a step
// of 20 reaches 470, which is 12.5 past 457.5, so the point lands on 445 while y goes on to 420.
// When one step crosses both the wall and the top, the top wins: the point stays and the step
// keeps its sign.
INSTANTIATE_TEST_SUITE_P(
    GuideLine, NextPointTest,
    ::testing::Values(
        NextPointCase{"inside", {240, 400}, {10, 20}, 0, -1, {250, 420}, 10, -1},
        NextPointCase{"top_border_is_inside", {240, 757.5f}, {0, 20}, 0, -1, {240, 777.5f}, 0, -1},
        NextPointCase{"over_the_top_stays", {240, 770}, {0, 30}, 0, -1, {240, 770}, 0, -1},
        NextPointCase{"below_field_rising_goes_on", {240, 100}, {0, 30}, 0, -1, {240, 130}, 0, -1},
        NextPointCase{"below_field_level_stays", {240, 210}, {30, 0}, 0, -1, {240, 210}, 30, -1},
        NextPointCase{"below_field_falling_stays", {240, 210}, {0, -30}, 0, -1, {240, 210}, 0, -1},
        NextPointCase{"right_wall_mirrors", {450, 400}, {20, 20}, 0, -1, {445, 420}, -20, 1},
        NextPointCase{"left_wall_mirrors", {30, 400}, {-20, 20}, 0, -1, {35, 420}, 20, 1},
        NextPointCase{
            "one_point_after_rebound_then_stops", {445, 420}, {-20, 20}, 0, 1, {445, 420}, -20, 2},
        NextPointCase{
            "sight_mirrors_without_counting", {450, 400}, {20, 20}, 1, -1, {445, 420}, -20, -1},
        NextPointCase{"sight_over_the_top_stays", {240, 770}, {0, 30}, 1, -1, {240, 770}, 0, -1},
        NextPointCase{
            "sight_over_the_top_at_wall_stays", {450, 770}, {20, 30}, 1, -1, {450, 770}, 20, -1},
        // 57.5 to the right wall, 435 across to the left wall, 7.5 back: moving right again
        NextPointCase{
            "overshoot_wider_than_field_folds", {400, 400}, {500, 10}, 1, -1, {30, 410}, 500, -1}),
    [](const ::testing::TestParamInfo<NextPointCase>& p) { return p.param.name; });

// Walks a guide line as the dots do, from the launcher, and returns the points reached.
std::vector<Vec2> walk(Vec2 from, Vec2 direction, int followRebounds, int maxPoints = 30) {
    // The step and the rebound counter live outside the loop, since each call depends on what the
    // previous one left in them. The direction is scaled to 30 units, so only its angle matters,
    // and maxPoints bounds a line that goes on rebounding.
    std::vector<Vec2> points;
    Vec2 step = direction.getNormalized() * 30;
    int rebounds = -1;
    Vec2 current = from;
    for (int i = 0; i < maxPoints; ++i) {
        points.push_back(current);
        Vec2 next =
            ShotRules::getNextPoint(standardField(), current, step, followRebounds, rebounds);
        // A stopped line is reported as the same point again, so a move of almost nothing ends the
        // walk before that point is added twice.
        if ((next - current).length() < 0.1f) break;
        current = next;
    }
    return points;
}

// The start lies below the field, where a rising step is allowed. From 100 to 760 takes 22 steps
// of 30, which with the start makes 23 points.
TEST(GuideLineWalk, StraightUpEndsAtTheTop) {
    std::vector<Vec2> points = walk({240, 100}, {0, 1}, 0);
    // 100, 130, ... 760: the next point (790) would be over the top limit of 777.5
    ASSERT_EQ(points.size(), 23u);
    EXPECT_FLOAT_EQ(points.back().y, 760);
}

// The step is about (29.4, 5.9). Seven steps reach x 445.9; the eighth would reach 475.3 and is
// mirrored to about 439.7, and the next call stops there.
TEST(GuideLineWalk, WithoutSightOnePointAfterTheWall) {
    std::vector<Vec2> points = walk({240, 300}, {1, 0.2f}, 0);
    // The last check reads the point before the last, so a shorter walk has to end the test here.
    ASSERT_GE(points.size(), 2u);
    // every point but the last is on the way to the right wall, the last one is mirrored
    for (size_t i = 1; i + 1 < points.size(); ++i)
        EXPECT_GT(points[i].x, points[i - 1].x);
    EXPECT_LT(points.back().x, points[points.size() - 2].x);
}

// The step is about (29.9, 3.0), so 29 steps climb only some 87 units and the cap ends the walk,
// not the top. They cover about 866 units sideways; the right wall is met after 217.5 and the left
// one after 652.5, which gives two turns.
TEST(GuideLineWalk, WithSightFollowsEveryRebound) {
    std::vector<Vec2> points = walk({240, 230}, {1, 0.1f}, 1);
    EXPECT_EQ(points.size(), 30u);
    int turns = 0;
    for (size_t i = 2; i < points.size(); ++i) {
        float before = points[i - 1].x - points[i - 2].x;
        float after = points[i].x - points[i - 1].x;
        // Successive x differences of opposite sign have a negative product, which marks a turn.
        if (before * after < 0) ++turns;
    }
    EXPECT_GE(turns, 2);
    for (const Vec2& p : points) {
        EXPECT_GE(p.x, 22.5f);
        EXPECT_LE(p.x, 457.5f);
    }
}

// The first two points are the ends of the segment, the third is the one measured.
struct DistanceCase {
    const char* name;
    Vec2 a, b, c;
    float expected;
};

// Test listings name a case, not its bytes.
void PrintTo(const DistanceCase& c, std::ostream* os) {
    *os << c.name;
}

class PointLineDistanceTest : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(PointLineDistanceTest, MeasuresToTheSegment) {
    const DistanceCase& d = GetParam();
    EXPECT_NEAR(ShotRules::getPointLineDistance(d.a, d.b, d.c), d.expected, 1e-3f);
}

// Points beyond an end are measured to that end, not to the endless line: (-3, 4) is 4 from the
// line but 5 from the start. In the slanted case the nearest point is (5, 5), giving 5 times the
// root of 2. A segment of no length has no direction to project on, so the plain distance counts.
INSTANTIATE_TEST_SUITE_P(
    Segments, PointLineDistanceTest,
    ::testing::Values(DistanceCase{"beside_the_middle", {0, 0}, {10, 0}, {5, 3}, 3},
                      DistanceCase{"below_the_middle", {0, 0}, {10, 0}, {5, -3}, 3},
                      DistanceCase{"behind_the_start", {0, 0}, {10, 0}, {-3, 4}, 5},
                      DistanceCase{"past_the_end", {0, 0}, {10, 0}, {13, 4}, 5},
                      DistanceCase{"on_the_segment", {0, 0}, {10, 10}, {4, 4}, 0},
                      DistanceCase{"slanted", {0, 0}, {10, 10}, {0, 10}, 7.0710678f},
                      DistanceCase{"segment_of_no_length", {2, 2}, {2, 2}, {5, 6}, 5}),
    [](const ::testing::TestParamInfo<DistanceCase>& p) { return p.param.name; });

// A generator that returns the scripted numbers in turn and counts how many were drawn.
struct ScriptedDraw {
    std::vector<int> numbers;
    size_t next = 0;
    // Drawing past the script makes at() throw, so a surplus draw fails the test instead of
    // reading beyond the vector.
    int operator()() { return numbers.at(next++); }
};

struct ColourCase {
    const char* name;
    ShotRules::ShotColourContext context;
    int missIn;
    // Oldest first: a new colour is added at the end and at most the last two remain, as {5, 2}
    // followed by 5 becomes {2, 5}.
    std::vector<int> historyIn;
    // Raw numbers, reduced modulo the number of colours: 4 with the colours {1, 2, 3} gives index
    // 1, colour 2.
    std::vector<int> draws;
    int expected;
    int expectedMiss;
    std::vector<int> expectedHistory;
};

// Test listings name a case, not its bytes.
void PrintTo(const ColourCase& c, std::ostream* os) {
    *os << c.name;
}

class ShotColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ShotColourTest, Chooses) {
    const ColourCase& c = GetParam();
    int miss = c.missIn;
    std::vector<int> history = c.historyIn;
    ScriptedDraw draw{c.draws};
    // Passing a reference lets the draws advance this object, whose position is compared with the
    // script below.
    int colour = ShotRules::chooseShotColour(c.context, miss, history, std::ref(draw));
    EXPECT_EQ(colour, c.expected);
    EXPECT_EQ(miss, c.expectedMiss);
    EXPECT_EQ(history, c.expectedHistory);
    EXPECT_EQ(draw.next, c.draws.size()) << "every scripted draw is used, no more";
}

// The defaults describe a board on which the assist cannot apply; a dominant colour of -1 means
// there is none.
ShotRules::ShotColourContext board(std::vector<int> colours, bool furthest = false, int fails = 0,
                                   int dominant = -1) {
    return {std::move(colours), furthest, fails, dominant};
}

// The assist needs more misses after two failures (4 is enough, 3 is not) than after three (2 is
// enough), and it resets the misses. It still spends a draw, whose colour it replaces. In the last
// case draw 0 gives 2, the assist turns it into a third 4, draw 1 gives 4 again and draw 0 gives
// 2; the misses stay reset although the assisted colour was dropped.
INSTANTIATE_TEST_SUITE_P(
    Launcher, ShotColourTest,
    ::testing::Values(
        ColourCase{"no_colours_gives_blue", board({}), 0, {2, 2}, {}, 1, 0, {2, 2}},
        ColourCase{"first_shot", board({1, 2, 3}), 0, {}, {4}, 2, 0, {2}},
        ColourCase{"one_colour_repeats_for_ever", board({2}), 0, {2, 2}, {7}, 2, 0, {2, 2}},
        ColourCase{
            "third_equal_colour_is_drawn_again", board({2, 5}), 0, {2, 2}, {0, 0, 1}, 5, 0, {2, 5}},
        ColourCase{"differs_from_the_newest", board({2, 5}), 0, {5, 2}, {1}, 5, 0, {2, 5}},
        ColourCase{"differs_from_the_oldest", board({2, 5}), 0, {2, 5}, {1}, 5, 0, {5, 5}},
        ColourCase{
            "assist_after_two_failures", board({1, 2, 3}, true, 2, 3), 4, {}, {0}, 3, 0, {3}},
        ColourCase{
            "no_assist_at_three_misses", board({1, 2, 3}, true, 2, 3), 3, {}, {0}, 1, 3, {1}},
        ColourCase{
            "assist_after_three_failures", board({1, 2, 3}, true, 3, 3), 2, {}, {0}, 3, 0, {3}},
        ColourCase{"no_assist_below_the_furthest_level",
                   board({1, 2, 3}, false, 5, 3),
                   9,
                   {},
                   {0},
                   1,
                   9,
                   {1}},
        ColourCase{"no_assist_without_a_dominant_colour",
                   board({1, 2, 3}, true, 5, -1),
                   9,
                   {},
                   {0},
                   1,
                   9,
                   {1}},
        // the assist picks 4 again after two 4s: the redraws go without the assist
        ColourCase{"assist_not_applied_twice",
                   board({2, 4}, true, 3, 4),
                   2,
                   {4, 4},
                   {0, 1, 0},
                   2,
                   0,
                   {4, 2}}),
    [](const ::testing::TestParamInfo<ColourCase>& p) { return p.param.name; });

}  // namespace
