// Laying a level out: the colour permutation, row painters, anchors, the bubble count,
// overlays, wheel levels, and clearing the board.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

#include "tests/game/board_fixture.h"

namespace {

using Keys = std::vector<int>;

class Layout : public ::testing::Test, public pwtest::BoardTest {};

TEST_F(Layout, ClassesTakeFiveDifferentColoursAndPaintersFollowThem) {
    for (unsigned seed : {1u, 2u, 5u, 1234u}) {
        layOut({{1, 2, 3, 4, 5, 17, 18, 19, 20, 21}, {0, 7, 8, 24, 30, 27, 22, 6, 0, 9}}, 0, {},
               seed);
        std::set<int> colours;
        for (int c = 0; c < 5; ++c) {
            int colour = typeAt(c);
            EXPECT_GE(colour, 1);
            EXPECT_LE(colour, 6);
            colours.insert(colour);
            EXPECT_EQ(typeAt(5 + c), colour + 16) << "painter of class " << c + 1;
        }
        EXPECT_EQ(colours.size(), 5u) << seed;
        // Values that are not classes stay as they are.
        std::vector<int> types = allTypes();
        EXPECT_EQ(std::vector<int>(types.begin() + 10, types.begin() + 20),
                  (Keys{0, 7, 8, 24, 30, 27, 22, 6, 0, 9}));
        EXPECT_EQ(layer->getAnchorKeys(), (Keys{14, 15}));
        EXPECT_EQ(layer->getInitialBubbleCount(), 18);
    }
    // The same seed lays the same board out.
    layOut({{1, 2, 3, 4, 5}}, 0, {}, 77);
    std::vector<int> first = allTypes();
    layOut({{1, 2, 3, 4, 5}}, 0, {}, 77);
    EXPECT_EQ(allTypes(), first);
}

TEST_F(Layout, CellsAreStaticBubblesWithViewsOnTheBoard) {
    layOut({{6, 0, 7}});
    const bubble* b = layer->getBubble(0);
    EXPECT_EQ(b->mapKey, 0);
    EXPECT_EQ(b->moveState, MOVE_STATIC);
    ASSERT_NE(b->sprite, nullptr);
    EXPECT_EQ(b->sprite->getParent(), layer);
    EXPECT_EQ(b->sprite->getLocalZOrder(), -5);
    EXPECT_EQ(b->sprite->getPosition(), b->homePosition);
    EXPECT_EQ(layer->getBubble(1)->sprite, nullptr);  // an empty cell has no view
    EXPECT_EQ(layer->getBubble(1)->type, 0);
    // Standard levels hang the field on the ground body; bodies come when cells are in reach.
    EXPECT_EQ(layer->getAnchorBody(), layer->getGroundBody());
    EXPECT_EQ(layer->getWheelBody(), nullptr);
}

TEST_F(Layout, OverlaysLieOnTheListedBubbles) {
    layOut({{6, 6, 6, 0}, {7, 7}}, 0, {{501, 0, 11}, {502, 2, 3, 400}, {}});
    struct Case {
        int key;
        Keys overlays;
    } cases[] = {{0, {501}}, {1, {}}, {2, {502}}, {3, {}}, {11, {501}}};
    for (const Case& c : cases) {
        const bubble* b = layer->getBubble(c.key);
        Keys types;
        for (const BubbleVirtual* o : b->overlayList) {
            types.push_back(o->type);
            ASSERT_NE(o->sprite, nullptr);
            EXPECT_EQ(o->sprite->getParent(), b->sprite);
            EXPECT_EQ(o->sprite->getLocalZOrder(), 1);
        }
        EXPECT_EQ(types, c.overlays) << c.key;
    }
}

TEST_F(Layout, WheelLevelsHangTheFieldFromItsCentre) {
    // The second hub is a plain anchor; the first one in key order is the centre.
    layOut({{0, 6, 6}, {6, 0, 27, 6}, {0, 6, 6, 27}}, 1, {{501, 1}});
    EXPECT_EQ(layer->getMapRows(), 8);  // 4 board rows, 4 more for the wheel
    EXPECT_EQ(layer->getLineCounter(), 8);
    for (int k = 0; k < 4 * kCols; ++k)
        ASSERT_EQ(typeAt(k), 0) << k;

    const int centreKey = (1 + 4) * kCols + 2;
    bubble* centre = layer->getWheelCentre();
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(layer->getBubble(centreKey), centre);
    EXPECT_EQ(centre->mapKey, centreKey);
    EXPECT_EQ(centre->type, 27);
    EXPECT_FLOAT_EQ(centre->homePosition.y, 500 + kD);     // middle of the field, one cell up
    EXPECT_FLOAT_EQ(centre->homePosition.x, 2 * kD + kD);  // row 5 is shifted
    ASSERT_NE(centre->sprite, nullptr);
    EXPECT_EQ(centre->sprite->getLocalZOrder(), -3);  // a hub is drawn above the field

    // Rows stack from the centre's height.
    const float h = layer->getRowHeight();
    EXPECT_FLOAT_EQ(layer->getBubble(41)->homePosition.y, centre->homePosition.y + h);
    EXPECT_FLOAT_EQ(layer->getBubble(61)->homePosition.y, centre->homePosition.y - h);
    EXPECT_EQ(layer->getAnchorKeys(), (Keys{52, 63}));
    EXPECT_EQ(layer->getInitialBubbleCount(), 8);
    ASSERT_EQ(layer->getBubble(41)->overlayList.size(), 1u);  // overlay keys move down too

    // The whole field is one body turning about the centre.
    ASSERT_NE(layer->getWheelBody(), nullptr);
    EXPECT_EQ(layer->getAnchorBody(), layer->getWheelBody());
    for (int k = 0; k < layer->getCellCount(); ++k) {
        const bubble* b = layer->getBubble(k);
        if (b->type <= 0) continue;
        EXPECT_EQ(b->physicsBody, nullptr) << k;
        ASSERT_NE(b->physicsFixture, nullptr) << k;
        EXPECT_EQ(b->physicsFixture->GetBody(), layer->getWheelBody());
        EXPECT_EQ(b->springJoint, nullptr);
    }
}

TEST_F(Layout, AnyIntegerOfALevelFileLaysOutWithoutHarm) {
    const int lowest = std::numeric_limits<int>::min();
    const int highest = std::numeric_limits<int>::max();
    // Cells: the extremes, a negative value, the values either side of the row painters.
    layOut({{lowest, highest, -5, 16, 22, 0, 3}}, 0,
           {{501, lowest, highest, -1, 1, 40, 1 << 30}, {lowest, 1}, {highest}, {}});
    std::vector<int> types = allTypes();
    EXPECT_EQ(std::vector<int>(types.begin(), types.begin() + 6), (Keys{0, highest, 0, 16, 22, 0}));
    EXPECT_EQ(layer->getInitialBubbleCount(), 4);
    EXPECT_EQ(layer->getBubble(1)->sprite, nullptr);  // no record: no view
    // Only the key on the board carries a cover; a cover type without a record has no view.
    Keys covers;
    for (const BubbleVirtual* o : layer->getBubble(1)->overlayList)
        covers.push_back(o->type);
    EXPECT_EQ(covers, (Keys{501, 0}));
}

TEST_F(Layout, ClearingLeavesAnEmptyMap) {
    layOut({{6, 6, 6}}, 1);
    layOut({{0, 27, 6}}, 1);
    ASSERT_NE(layer->getWheelCentre(), nullptr);
    layer->clearMap();
    EXPECT_EQ(layer->getCellCount(), 0);
    EXPECT_EQ(layer->getWheelCentre(), nullptr);
    EXPECT_EQ(layer->getBubble(0), nullptr);
    // Every bubble's view left the board (only the star flash may stay behind it, beside the
    // screen's own named widgets and the top line).
    for (pw::Node* child : layer->getChildren()) {
        if (!child->getName().empty()) continue;
        EXPECT_EQ(child->getLocalZOrder(), -10);
    }
}

}  // namespace
