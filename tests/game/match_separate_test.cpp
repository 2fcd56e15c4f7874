// Falling bubbles: what hangs from the top row or an anchor, the order and stagger of the fall,
// target bubbles that pop where they are, and anchors left alone.
//
// Key = row * 10 + column; odd rows are shifted half a cell right. 5, 15 and 25 form a
// chain down from the top row (15 hangs from 5, 25 from 15).

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/scene/Sprite.h"
#include "tests/game/shots_fixture.h"

namespace {

using Keys = std::vector<int>;

struct CutCase {
    const char* name;
    Keys bubbles;
    Keys anchors;   // anchor bubbles (type 30), listed as anchors
    Keys listed;    // keys in the anchor list whose cells are empty
    Keys erasing;   // keys being popped in this step
    Keys expected;  // cut off, in the order they fall
};

// Test listings name a case, not its bytes.
void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.name;
}

class CutOff : public ::testing::TestWithParam<CutCase>, public pwtest::ShotsTest {};

TEST_P(CutOff, FindsWhatHangsFromNothing) {
    const CutCase& c = GetParam();
    emptyBoard(7);
    placeAll(c.bubbles, 2);
    placeAll(c.anchors, 30);
    for (int k : c.anchors)
        layer->anchorKeys.push_back(k);
    for (int k : c.listed)
        layer->anchorKeys.push_back(k);
    layer->getEraseList() = c.erasing;
    Keys cut;
    layer->getSeparateBubble(cut);
    EXPECT_EQ(cut, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Falling, CutOff,
    ::testing::Values(
        CutCase{"lonely_top_row_bubble_stays", {5}, {}, {}, {}, {}},
        CutCase{"chain_from_the_top_holds", {5, 15, 25}, {}, {}, {}, {}},
        CutCase{"loose_bubbles_fall_lowest_first", {5, 15, 40, 41, 51}, {}, {}, {}, {51, 41, 40}},
        CutCase{"popping_bubbles_hold_nothing", {5, 15, 25}, {}, {}, {5}, {25, 15}},
        CutCase{"anchor_holds_its_island", {41, 51}, {40}, {}, {}, {}},
        CutCase{"empty_anchor_cell_still_holds", {41, 51}, {}, {40}, {}, {}}),
    [](const ::testing::TestParamInfo<CutCase>& p) { return p.param.name; });

class Separate : public ::testing::Test, public pwtest::ShotsTest {};

// Whether a falling view has started to move from where it was.
bool moved(const pw::Sprite* view, const pw::Vec2& from) {
    return view->getPosition().distance(from) > 0.01f;
}

TEST_F(Separate, DropsStaggered) {
    struct Case {
        Keys keys;
        float stagger;
    } cases[] = {{{40, 42}, 0.1f}, {{40, 42, 44}, 0.1f}, {{40, 42, 44, 46, 48, 60, 62, 64}, 0.05f}};
    for (const Case& c : cases) {
        emptyBoard(7);
        placeAll(c.keys, 2);
        std::vector<pw::Sprite*> views;
        std::vector<pw::Vec2> starts;
        for (int k : c.keys) {
            pw::Sprite* v = layer->getBubble(k)->sprite;
            ASSERT_NE(v, nullptr);
            v->retain();
            views.push_back(v);
            starts.push_back(v->getPosition());
        }
        layer->getSeparateBubble(layer->getSeparateList());
        size_t n = layer->getSeparateList().size();
        ASSERT_EQ(n, c.keys.size());
        layer->SeparateBubble();
        EXPECT_TRUE(layer->getSeparateList().empty());
        EXPECT_EQ(occupied(), std::set<int>{});

        // the last to fall is the first key; it starts (n - 1) staggers after the first
        float lastStart = c.stagger * static_cast<float>(n - 1);
        harness.stepSeconds(lastStart - 0.02f);
        EXPECT_TRUE(moved(views.back(), starts.back())) << "the lowest falls first";
        EXPECT_FALSE(moved(views.front(), starts.front())) << n;
        harness.stepSeconds(0.1f);
        EXPECT_TRUE(moved(views.front(), starts.front())) << n;
        for (pw::Sprite* v : views)
            v->release();
    }
}

TEST_F(Separate, TargetBubblesPopWhereTheyAre) {
    emptyBoard(7);
    level.targetType1 = 3;
    place(40, 3);
    place(42, 2);
    pw::Sprite* target = layer->getBubble(40)->sprite;
    pw::Sprite* other = layer->getBubble(42)->sprite;
    target->retain();
    other->retain();
    pw::Vec2 targetAt = target->getPosition();
    pw::Vec2 otherAt = other->getPosition();
    int dropsBefore = layer->getLastRound().drops;
    layer->getSeparateBubble(layer->getSeparateList());
    layer->SeparateBubble();
    EXPECT_EQ(layer->getLastRound().drops - dropsBefore, 2) << "both were cut off";
    harness.stepSeconds(0.2f);
    EXPECT_FALSE(moved(target, targetAt));
    EXPECT_EQ(target->getParent(), nullptr) << "popped";
    EXPECT_TRUE(moved(other, otherAt)) << "fell";
    EXPECT_EQ(typeAt(40), 0);
    EXPECT_EQ(typeAt(42), 0);
    target->release();
    other->release();
}

TEST_F(Separate, LonelyAnchorsPopByThemselves) {
    emptyBoard(7);
    placeAll({40, 60}, 30);
    place(41, 2);   // 40 keeps a neighbour
    place(62, 30);  // listed, but turned into a colour below
    layer->anchorKeys = {40, 60, 62, 99};
    layer->getBubble(62)->changeBubble(4, 0, layer, layer->getAnchorBody(), false, false);
    layer->updateAnchorBB(0);
    EXPECT_EQ(layer->anchorKeys, Keys{40});
    EXPECT_EQ(typeAt(40), 30);
    EXPECT_EQ(typeAt(60), 0) << "popped";
    EXPECT_EQ(typeAt(62), 4) << "no longer an anchor, left alone";
}

TEST_F(Separate, PoppedAnchorHoldsUntilTheFramesEnd) {
    // An anchor popped by a shot still holds its island in that shot's fall check; once the
    // anchor list drops it, the island falls at the next check.
    emptyBoard(7);
    place(40, 30);
    placeAll({41, 51}, 2);
    layer->anchorKeys = {40};
    layer->getEraseList() = {40};
    layer->doEraseBubble(0, 0, true);
    Keys cut;
    layer->getSeparateBubble(cut);
    EXPECT_TRUE(cut.empty());
    layer->updateAnchorBB(0);
    EXPECT_TRUE(layer->anchorKeys.empty());
    layer->getSeparateBubble(cut);
    EXPECT_EQ(cut, (Keys{51, 41}));
}

}  // namespace
