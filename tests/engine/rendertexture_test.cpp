// Render textures: drawing nodes into an off-screen picture, the cut-out window of the
// tutorial overlay, and showing the picture as a sprite.

#include <gtest/gtest.h>

#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "tests/support/Harness.h"

using namespace pw;

TEST(RenderTexture, AnOverlayWithAWindowCutOutOfIt) {
    pwtest::Harness h;
    RenderTexture* rt = RenderTexture::create(40, 20);
    ASSERT_NE(rt, nullptr);
    rt->beginWithClear(0, 0, 0, 0.65f);
    Sprite* hole =
        Sprite::createWithTexture(Texture2D::create(10, 10, Color4B(255, 255, 255, 255)));
    hole->setPosition(30, 10);  // centre of the window, from the picture's bottom-left
    hole->setBlendFunc(BlendFunc::ERASE);
    rt->visitNode(hole);
    rt->end();
    Texture2D* t = rt->getTexture();
    EXPECT_EQ(t->getPixel(5, 10).a, 166);  // dark overlay
    EXPECT_EQ(t->getPixel(30, 10).a, 0);   // window (rows count from the top)
    EXPECT_EQ(t->getPixel(30, 3).a, 166);  // above the window
    EXPECT_FALSE(rt->isDrawing());

    // Shown as a sprite centred on the node: the window lands on screen where it was drawn.
    SoftwareRenderer screen;
    FrameInfo frame;
    frame.frameSize = Size(40, 20);
    frame.designSize = Size(40, 20);
    frame.clearColor = Color4B(255, 255, 255, 255);
    rt->setPosition(20, 10);
    screen.beginFrame(frame);
    rt->visit(&screen, AffineTransform::identity(), 255);
    screen.endFrame();
    ASSERT_NE(screen.getFrame(), nullptr);
    EXPECT_LT(screen.getFrame()->getPixel(5, 10).r, 120);
    EXPECT_EQ(screen.getFrame()->getPixel(30, 10).r, 255);

    // Clearing again removes the window; drawing outside begin/end is ignored.
    rt->clear(0, 0, 0, 0.65f);
    EXPECT_EQ(t->getPixel(30, 10).a, 166);
    rt->visitNode(hole);
    EXPECT_EQ(t->getPixel(30, 10).a, 166);
    EXPECT_TRUE(h.logged("outside begin() / end()"));
}

TEST(RenderTexture, SizesOutOfRangeAreRefused) {
    pwtest::Harness h;
    for (auto [w, hgt] : {std::pair{0, 10}, std::pair{10, -1}, std::pair{5000, 10}}) {
        EXPECT_EQ(RenderTexture::create(w, hgt), nullptr) << w << "x" << hgt;
    }
}
