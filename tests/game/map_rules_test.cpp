// The level map's arithmetic: background tiles, gift box gold, and the page's drag and glide
// with their clamps.

#include <gtest/gtest.h>

#include "game/economy/LevelMapRules.h"

using LevelMap::Scroller;

// The seam makes one step 837 instead of 800: tile 9 sits at 6400 + 837 = 7237, tile 17 at 7237 +
// 7 x 800 + 837 = 13674. Tile 0 shows picture 1; after it the pictures run from 2 to 9, so tiles
// 1, 9, 17 and 25 share picture 2.
TEST(LevelMapRules, TilesRepeatTwoToNineWithTheSeamEveryEight) {
    struct Case {
        int k, number;
        float y;
        int z;
    };
    const Case cases[] = {
        {0, 1, 0, 0},        {1, 2, 800, 1},      {8, 9, 6400, 0},     {9, 2, 7237, 1},
        {16, 9, 12837, 0},   {17, 2, 13674, 1},   {24, 9, 19274, 0},   {25, 2, 20111, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        LevelMap::Tile t = LevelMap::tileAt(c.k);
        EXPECT_EQ(t.number, c.number);
        EXPECT_FLOAT_EQ(t.y, c.y);
        EXPECT_EQ(t.zOrder, c.z);
    }
    // Another tile while the count is below (height + 762) / 800.
    EXPECT_EQ(LevelMap::tileCount(0), 1);
    EXPECT_EQ(LevelMap::tileCount(838), 2);   // 2.0 is not below 2
    EXPECT_EQ(LevelMap::tileCount(839), 3);   // 2.00125 is
    EXPECT_EQ(LevelMap::tileCount(14562), 20);
}

TEST(LevelMapRules, GiftBoxGold) {
    // Boxes 3 to 6 pay 40, then every run of five pays 10 more: 7 to 11 give 50, 12 to 16 give 60,
    // and box 52, nine runs after box 7, gives 50 + 90 = 140.
    const int gold[][2] = {{1, 20}, {2, 30}, {3, 40}, {6, 40}, {7, 50},
                           {11, 50}, {12, 60}, {16, 60}, {17, 70}, {52, 140}};
    for (const auto& g : gold)
        EXPECT_EQ(LevelMap::giftBoxGold(g[0]), g[1]) << "box " << g[0];
    EXPECT_EQ(LevelMap::lastGiftBox(200), 11);
    EXPECT_EQ(LevelMap::lastGiftBox(32), 3);
}

TEST(LevelMapScroll, TheDragFollowsTheFingerInsideTheBounds) {
    Scroller s;
    // The bounds are the lowest page position, and the upper limit is 0. From -1000, a finger 1600
    // up asks for 600 and gets 0; one 9400 down gets -5000.
    s.setBounds({0, -5000});
    s.touchBegan({0, -1000}, {240, 400});
    s.touchMoved({300, 100});  // sideways: the page is as wide as the window
    EXPECT_EQ(s.dragTarget(), pw::Vec2(0, -1300));
    s.touchMoved({240, 2000});
    EXPECT_EQ(s.dragTarget(), pw::Vec2(0, 0));
    s.touchMoved({240, -9000});
    EXPECT_EQ(s.dragTarget(), pw::Vec2(0, -5000));
    // Each frame of the drag the page jumps to where the finger wants it.
    EXPECT_EQ(s.step({0, -1000}, 1.f / 60), pw::Vec2(0, -5000));
    EXPECT_TRUE(s.dragging());
}

TEST(LevelMapScroll, SpeedRampsWhileDraggingAndStopsWhenTheFingerRests) {
    Scroller s;
    s.setBounds({0, -5000});
    s.touchBegan({0, -1000}, {240, 400});
    s.touchMoved({240, 300});
    pw::Vec2 page = s.step({0, -1000}, 1.f / 60);
    EXPECT_FLOAT_EQ(s.speed(), 500);
    EXPECT_EQ(s.direction(), pw::Vec2(0, -1));
    float last = s.speed();
    for (int i = 0; i < 30; ++i) {
        // The finger ends 400 below where it touched, which puts the page at -1400, well clear of
        // -5000, so the clamp plays no part in the speeds measured here.
        s.touchMoved({240, 300.f - 10 * (i + 1)});
        page = s.step(page, 1.f / 60);
        EXPECT_GE(s.speed(), last);
        last = s.speed();
    }
    EXPECT_GE(last, 1000);
    // The last gain may overshoot 1000 by one frame's worth, 3000 / 60 = 50.
    EXPECT_LT(last, 1000 + 3000.f / 60 + 0.01f);
    // The finger rests: nothing left to glide.
    s.step(page, 1.f / 60);
    EXPECT_FLOAT_EQ(s.speed(), 0);
    s.touchEnded();
    EXPECT_EQ(s.step(page, 1.f / 60), page);
}

TEST(LevelMapScroll, TheGlideSlowsDownAndNeverPassesTheEnds) {
    for (float towards : {1.f, -1.f}) {
        SCOPED_TRACE(towards);
        Scroller s;
        s.setBounds({0, -3000});
        // Both runs drag 20 x 4 = 80 points towards the near end and let go 20 short of it, so the
        // glide has to cover the rest and the bound has to stop it.
        pw::Vec2 page(0, towards > 0 ? -100 : -2900);
        s.touchBegan(page, {240, 400});
        for (int i = 1; i <= 20; ++i) {
            s.touchMoved({240, 400 + towards * 4 * i});
            page = s.step(page, 1.f / 60);
        }
        s.touchEnded();
        float speed = s.speed();
        ASSERT_GT(speed, 0);
        for (int i = 0; i < 120; ++i) {
            page = s.step(page, 1.f / 60);
            EXPECT_LE(page.y, 0);
            EXPECT_GE(page.y, -3000);
            EXPECT_LE(s.speed(), speed);
            speed = s.speed();
        }
        EXPECT_FLOAT_EQ(s.speed(), 0);
        EXPECT_FLOAT_EQ(page.y, towards > 0 ? 0 : -3000);
    }
}
