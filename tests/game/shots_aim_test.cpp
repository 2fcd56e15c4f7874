// Aiming: which touches are served, the move threshold, the launcher's frame, and the guide
// dots: straight up, at a wall with and without the sight, and blocked by a bubble.
//
// The launcher sits at (240, 120); the field is 0..480 x 200..800 with bubbles 48 across, so a
// bubble centre stays within x 24..456 and y 224..776.

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Sprite.h"
#include "tests/game/shots_fixture.h"

namespace {

class Aim : public ::testing::Test, public pwtest::ShotsTest {
protected:
    void SetUp() override {
        emptyBoard(7);
        load(2, 3);
    }
    std::vector<pw::Vec2> visibleDots() const {
        std::vector<pw::Vec2> dots;
        for (const pw::Sprite* dot : layer->getAimDots()) {
            if (dot->isVisible()) dots.push_back(dot->getPosition());
        }
        return dots;
    }
    /// Holds the finger at `point` for one frame and returns the dots shown.
    std::vector<pw::Vec2> aimAt(const pw::Vec2& point) {
        layer->aimBegan(point);
        frame();
        return visibleDots();
    }
};

TEST_F(Aim, TouchesAboveThePanelAreServed) {
    struct Case {
        const char* name;
        pw::Vec2 point;
        int state;
        bool paused;
        bool served;
    } cases[] = {
        {"on_the_line", {240, 250}, 10, false, true},
        {"just_below", {240, 249.9f}, 10, false, false},
        {"paused", {240, 400}, 10, true, false},
        {"before_play", {240, 400}, 9, false, false},
    };
    for (const Case& c : cases) {
        layer->aimCancelled(pw::Vec2());
        layer->gameState = c.state;
        layer->paused = c.paused;
        layer->aimBegan(c.point);
        EXPECT_EQ(layer->isTouching(), c.served) << c.name;
        if (c.served) {
            EXPECT_EQ(layer->getAimPoint(), c.point) << c.name;
        }
    }
}

TEST_F(Aim, SmallMovesAreIgnored) {
    struct Case {
        pw::Vec2 to;
        bool turns;
    } cases[] = {
        {{244, 404}, false}, {{244.9f, 395.1f}, false}, {{245, 400}, true}, {{240, 395}, true}};
    for (const Case& c : cases) {
        layer->aimBegan(pw::Vec2(240, 400));
        layer->aimMoved(c.to);
        EXPECT_EQ(layer->getAimPoint(), c.turns ? c.to : pw::Vec2(240, 400))
            << c.to.x << "," << c.to.y;
    }
}

TEST_F(Aim, LauncherFrameFollowsTheAngle) {
    struct Case {
        pw::Vec2 target;
        int frame;
    } cases[] = {{{240, 400}, 40},
                 {{540, 120.1f}, 80},
                 {{-60, 120.1f}, 0},
                 {{400, 280}, 62},
                 {{80, 280}, 17}};
    for (const Case& c : cases)
        EXPECT_EQ(layer->getGunFrame(c.target), c.frame);
}

TEST_F(Aim, StraightUpTheDotsEndAtTheTop) {
    std::vector<pw::Vec2> dots = aimAt(pw::Vec2(240, 500));
    // 30 apart from 120.5 (the dots have crept 1/60 of their spacing): 22 fit below 776
    ASSERT_EQ(dots.size(), 22u);
    EXPECT_NEAR(dots.back().y, 750.5f, 1e-2f);
    for (const pw::Vec2& d : dots)
        EXPECT_NEAR(d.x, 240, 1e-3f);
}

TEST_F(Aim, AtAWallOneDotAfterTheReboundWithoutTheSight) {
    std::vector<pw::Vec2> dots = aimAt(pw::Vec2(460, 300));
    ASSERT_GE(dots.size(), 3u);
    for (size_t i = 1; i + 1 < dots.size(); ++i)
        EXPECT_GT(dots[i].x, dots[i - 1].x) << i;
    EXPECT_LT(dots.back().x, dots[dots.size() - 2].x) << "the one dot after the rebound";
    EXPECT_LT(dots.size(), 30u);
}

TEST_F(Aim, WithTheSightTheLineFollowsEveryRebound) {
    layer->setSightActive(1);
    std::vector<pw::Vec2> dots = aimAt(pw::Vec2(540, 260));
    ASSERT_EQ(dots.size(), 30u);
    int turns = 0;
    for (size_t i = 2; i < dots.size(); ++i) {
        if ((dots[i].x - dots[i - 1].x) * (dots[i - 1].x - dots[i - 2].x) < 0) ++turns;
    }
    EXPECT_GE(turns, 2);
}

TEST_F(Aim, ABubbleEndsTheLine) {
    place(45, 2);  // centre (264, 609.7): 24 beside the line, within 0.825 of a diameter
    std::vector<pw::Vec2> dots = aimAt(pw::Vec2(240, 500));
    // the segment to the dot at y 600.5 passes too close; the dots stop before it
    ASSERT_EQ(dots.size(), 16u);
    EXPECT_NEAR(dots.back().y, 570.5f, 1e-2f);
}

TEST_F(Aim, DotsHideWhenTheFingerLifts) {
    aimAt(pw::Vec2(240, 500));
    EXPECT_TRUE(layer->isAimLineShown());
    layer->aimCancelled(pw::Vec2(240, 500));
    frame();
    EXPECT_FALSE(layer->isAimLineShown());
    EXPECT_TRUE(visibleDots().empty());
}

TEST_F(Aim, ReleaseOnThePanelFiresNothing) {
    layer->aimBegan(pw::Vec2(240, 400));
    layer->aimEnded(pw::Vec2(240, 240));
    EXPECT_FALSE(layer->isTouching());
    EXPECT_EQ(layer->getShotsFired(), 0);
    // a touch begun while the field came in is not a shot either
    layer->gameState = 5;
    layer->aimBegan(pw::Vec2(240, 400));
    layer->gameState = kStatePlay;
    layer->aimEnded(pw::Vec2(240, 400));
    EXPECT_EQ(layer->getShotsFired(), 0);
}

TEST_F(Aim, NoDotsWithoutALauncherBubble) {
    layer->clearLauncher();
    layer->loadShootLine();
    EXPECT_TRUE(aimAt(pw::Vec2(240, 500)).empty());

    // The last shot leaves the launcher empty: aiming again shows no dots of its colour.
    load(2);
    layer->setShotsLeft(1);
    fireAt(90);
    ASSERT_TRUE(layer->shotInFlight);
    ASSERT_EQ(layer->getShootBubble(), nullptr);
    EXPECT_TRUE(aimAt(pw::Vec2(240, 500)).empty());
}

}  // namespace
