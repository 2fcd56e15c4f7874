// The view under the game's screen fit: a window pixel turns into the design point that is
// drawn at that pixel, for a frame of the design's shape, a wider one and a taller one.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "tests/support/Harness.h"

using namespace pw;

namespace {

struct FitCase {
    const char* name;
    Size frame;   // window pixels
    Size design;  // the design resolution the fit sets for a 480 x 800 game
    Vec2 pixel;   // a window point, top-left origin
    Vec2 want;    // design units
};

// The fit scales the design by s along the long side: s = 1 for the design's shape, the
// width ratio over the height ratio for wider frames and the inverse for taller ones.
const FitCase kCases[] = {
    {"design shape, top-left", {480, 800}, {480, 800}, {0, 0}, {0, 800}},
    {"design shape, bottom-right", {480, 800}, {480, 800}, {480, 800}, {480, 0}},
    {"design shape doubled", {960, 1600}, {480, 800}, {100, 200}, {50, 700}},
    {"wider, top-left", {960, 800}, {960, 1600}, {0, 0}, {0, 1200}},
    {"wider, bottom-right", {960, 800}, {960, 1600}, {960, 800}, {960, 400}},
    {"slightly wider, centre", {600, 800}, {600, 1000}, {300, 400}, {300, 500}},
    {"taller, top-left", {480, 1200}, {720, 1200}, {0, 0}, {120, 1200}},
    {"taller, bottom-right", {480, 1200}, {720, 1200}, {480, 1200}, {600, 0}},
    {"taller phone", {1080, 2400}, {640, 3200.0f / 3}, {540, 1200}, {320, 1600.0f / 3}},
};

}  // namespace

TEST(ScreenFit, WindowPixelsBecomeDesignPointsOnEveryBranch) {
    pwtest::Harness h;
    Director* d = Director::getInstance();
    for (const FitCase& c : kCases) {
        SCOPED_TRACE(c.name);
        d->setFrameSize(c.frame.width, c.frame.height);
        d->setDesignResolutionSize(c.design.width, c.design.height, ResolutionPolicy::NO_BORDER);
        Vec2 got = d->convertToGL(c.pixel);
        EXPECT_NEAR(got.x, c.want.x, 1e-3);
        EXPECT_NEAR(got.y, c.want.y, 1e-3);
    }
}

// What is drawn at the design point a pixel converts to shows at that very pixel.
TEST(ScreenFit, TouchAndDrawingAgree) {
    pwtest::Harness h;
    Director* d = Director::getInstance();
    for (const FitCase& c : kCases) {
        SCOPED_TRACE(c.name);
        d->setFrameSize(c.frame.width, c.frame.height);
        d->setDesignResolutionSize(c.design.width, c.design.height, ResolutionPolicy::NO_BORDER);
        // The pixel whose top-left corner is the case's point, inside the frame.
        int px = std::min(int(c.pixel.x), int(c.frame.width) - 1);
        int py = std::min(int(c.pixel.y), int(c.frame.height) - 1);
        Vec2 centre = d->convertToGL(Vec2(px + 0.5f, py + 0.5f));
        float half = 0.25f / d->getScaleX();  // a quarter pixel each way
        SoftwareRenderer r;
        r.beginFrame(d->getFrameInfo());
        QuadCommand q;
        q.rect = Rect(centre.x - half, centre.y - half, 2 * half, 2 * half);
        q.color = Color4B(255, 0, 0, 255);
        r.drawQuad(q);
        r.endFrame();
        const Texture2D& frame = *r.getFrame();
        EXPECT_EQ(frame.getPixel(px, py), Color4B(255, 0, 0, 255));
        int marked = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx)
                marked += frame.getPixel(px + dx, py + dy).r == 255;
        }
        EXPECT_EQ(marked, 1);
    }
}
