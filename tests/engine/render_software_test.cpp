// The off-screen back end: a known scene gives known pixels.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>

#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/Harness.h"

using namespace pw;

namespace {

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255),
    kWhite(255, 255, 255, 255), kBlack(0, 0, 0, 255), kClear(0, 0, 0, 0);

// A 2x2 picture: red and green on the top row, blue and white below.
Texture2D* quadrants() {
    Texture2D* t = Texture2D::create(2, 2);
    t->setPixel(0, 0, kRed);
    t->setPixel(1, 0, kGreen);
    t->setPixel(0, 1, kBlue);
    t->setPixel(1, 1, kWhite);
    return t;
}

// A frame of w x h pixels showing design units one to one.
FrameInfo plainFrame(int w, int h, const Color4B& clear = kBlack) {
    FrameInfo f;
    f.frameSize = Size(float(w), float(h));
    f.designSize = f.frameSize;
    f.clearColor = clear;
    return f;
}

AffineTransform translate(float x, float y) {
    AffineTransform t;
    t.tx = x;
    t.ty = y;
    return t;
}

QuadCommand solid(const Rect& rect, const Color4B& color, BlendFunc blend = BlendFunc::ALPHA) {
    QuadCommand q;
    q.rect = rect;
    q.color = color;
    q.blend = blend;
    return q;
}

::testing::AssertionResult near(const Color4B& got, const Color4B& want, int tolerance = 1) {
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b) || off(got.a, want.a)) {
        return ::testing::AssertionFailure()
               << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
               << int(got.a) << ") want (" << int(want.r) << "," << int(want.g) << ","
               << int(want.b) << "," << int(want.a) << ")";
    }
    return ::testing::AssertionSuccess();
}

struct Probe {
    int x, y;  // pixel, rows from the top
    Color4B want;
};

// The pictures a test makes are autoreleased, as in the game; with no frame loop running, the
// pool is drained when the test ends.
class SoftwareRendererTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::getInstance().drain(); }
};

}  // namespace

// A sprite through the node tree: the design-to-pixel scale, the y axis running up, the
// clockwise rotation, scale and flips all land each texel where it belongs.
TEST_F(SoftwareRendererTest, DrawsASpriteWithItsNodeTransform) {
    pwtest::Harness::Options two;  // two pixels a design unit
    two.frameWidth = 960;
    two.frameHeight = 1600;
    pwtest::Harness h(two);
    struct Case {
        const char* name;
        float rotation;
        bool flipX;
        Probe probes[4];  // the four quadrants around the sprite's centre at pixel (200, 1400)
    };
    const Case cases[] = {
        {"upright",
         0,
         false,
         {{190, 1390, kRed}, {210, 1390, kGreen}, {190, 1410, kBlue}, {210, 1410, kWhite}}},
        {"quarter turn clockwise",
         90,
         false,
         {{210, 1390, kRed}, {210, 1410, kGreen}, {190, 1390, kBlue}, {190, 1410, kWhite}}},
        {"mirrored",
         0,
         true,
         {{190, 1390, kGreen}, {210, 1390, kRed}, {190, 1410, kWhite}, {210, 1410, kBlue}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = Scene::create();
        Sprite* sprite = Sprite::createWithTexture(quadrants());
        sprite->setScale(10);  // 20 x 20 units, 40 x 40 pixels
        sprite->setPosition(100, 100);
        sprite->setRotation(c.rotation);
        sprite->setFlippedX(c.flipX);
        scene->addChild(sprite);
        auto renderer = std::make_unique<SoftwareRenderer>();
        renderer->setFilter(SoftwareRenderer::Filter::NEAREST);
        SoftwareRenderer* r = renderer.get();
        Director::getInstance()->setRenderer(std::move(renderer));
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->drawScene();
        for (const Probe& p : c.probes) {
            EXPECT_TRUE(near(r->getFrame()->getPixel(p.x, p.y), p.want)) << p.x << "," << p.y;
        }
        // The sprite covers exactly 40 x 40 pixels: just outside stays the clear colour.
        EXPECT_EQ(r->getFrame()->getPixel(179, 1400), kBlack);
        EXPECT_EQ(r->getFrame()->getPixel(220, 1400), kBlack);
        EXPECT_NE(r->getFrame()->getPixel(180, 1400), kBlack);
        EXPECT_NE(r->getFrame()->getPixel(219, 1400), kBlack);
        Director::getInstance()->reset();
        Director::getInstance()->setRenderer(nullptr);
    }
}

// The design origin sits where the frame info puts it (a cropped, offset design area).
TEST_F(SoftwareRendererTest, PlacesTheDesignAreaByTheFrameInfo) {
    FrameInfo f = plainFrame(20, 10);
    f.scaleX = f.scaleY = 2;
    f.designOriginInPixels = Vec2(-4, 2);  // design (0, 0) is 4 px left of the frame, 2 px up
    SoftwareRenderer r;
    r.beginFrame(f);
    r.drawQuad(solid(Rect(3, 1, 1, 1), kRed));  // pixels 2..3 across, rows 4..5
    r.endFrame();
    const Probe probes[] = {{2, 4, kRed},   {3, 5, kRed},   {1, 4, kBlack},
                            {4, 4, kBlack}, {2, 3, kBlack}, {2, 6, kBlack}};
    for (const Probe& p : probes) {
        EXPECT_TRUE(near(r.getFrame()->getPixel(p.x, p.y), p.want)) << p.x << "," << p.y;
    }
}

TEST_F(SoftwareRendererTest, TintsFadesAndBlends) {
    struct Case {
        const char* name;
        Color4B below;                 // the clear colour
        std::optional<Color4B> texel;  // none: a solid quad
        Color4B colour;                // the quad's tint and opacity
        BlendFunc blend;
        Color4B want;
    };
    const Case cases[] = {
        {"solid", kBlack, std::nullopt, kRed, BlendFunc::ALPHA, kRed},
        {"tinted texel", kBlack, Color4B(200, 100, 50, 255), Color4B(128, 255, 255, 255),
         BlendFunc::ALPHA, Color4B(100, 100, 50, 255)},
        {"half opacity", kBlue, std::nullopt, Color4B(255, 0, 0, 128), BlendFunc::ALPHA,
         Color4B(128, 0, 127, 255)},
        {"half transparent texel", kBlue, Color4B(255, 0, 0, 128), kWhite, BlendFunc::ALPHA,
         Color4B(128, 0, 127, 255)},
        {"transparent texel", kBlue, Color4B(255, 255, 255, 0), kWhite, BlendFunc::ALPHA, kBlue},
        {"additive", Color4B(0, 100, 255, 255), std::nullopt, Color4B(255, 0, 0, 128),
         BlendFunc::ADDITIVE, Color4B(128, 100, 255, 255)},
        {"additive saturates", Color4B(200, 0, 0, 255), std::nullopt, kRed, BlendFunc::ADDITIVE,
         Color4B(255, 0, 0, 255)},
        {"replace", kBlue, std::nullopt, Color4B(255, 0, 0, 128), BlendFunc::NONE,
         Color4B(255, 0, 0, 128)},
        {"over a transparent frame", kClear, std::nullopt, Color4B(255, 0, 0, 128),
         BlendFunc::ALPHA, Color4B(255, 0, 0, 128)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoftwareRenderer r;
        r.beginFrame(plainFrame(4, 4, c.below));
        QuadCommand q = solid(Rect(0, 0, 4, 4), c.colour, c.blend);
        if (c.texel) {
            q.texture = Texture2D::create(1, 1, *c.texel);
            q.texRect = Rect(0, 0, 1, 1);
        }
        r.drawQuad(q);
        r.endFrame();
        EXPECT_TRUE(near(r.getFrame()->getPixel(1, 1), c.want));
    }
}

TEST_F(SoftwareRendererTest, ClipsToTheNestedRectangles) {
    FrameInfo f = plainFrame(20, 20);
    f.scaleX = f.scaleY = 2;
    SoftwareRenderer r;
    r.beginFrame(f);
    r.pushClip(Rect(1, 1, 4, 4));    // pixels 2..9 across, rows 10..17
    r.pushClip(Rect(3, 0, 10, 10));  // cut to pixels 6..9 across
    r.drawQuad(solid(Rect(0, 0, 10, 10), kWhite));
    r.popClip();
    r.drawQuad(solid(Rect(0, 0, 10, 10), kRed, BlendFunc::ADDITIVE));  // red over both
    r.popClip();
    r.popClip();  // one too many: ignored, the frame stays whole
    r.drawQuad(solid(Rect(0, 0, 0.5f, 0.5f), kGreen));  // bottom-left pixel, outside any clip
    r.endFrame();
    const Probe probes[] = {
        {7, 12, kWhite}, {9, 17, kWhite},  // inside both clips (white plus red)
        {5, 12, kRed},   {2, 10, kRed},    // inside the outer clip only
        {1, 12, kBlack}, {10, 12, kBlack}, {7, 9, kBlack}, {7, 18, kBlack},  // outside
        {0, 19, kGreen},
    };
    for (const Probe& p : probes) {
        EXPECT_TRUE(near(r.getFrame()->getPixel(p.x, p.y), p.want)) << p.x << "," << p.y;
    }
}

// A render target takes world units as its pixels, keeps its own clips, leaves the frame
// alone, and is then drawn like any other picture.
TEST_F(SoftwareRendererTest, DrawsIntoARenderTargetAndBack) {
    Texture2D* target = Texture2D::create(4, 4, kWhite);
    uint64_t before = target->getVersion();
    FrameInfo f = plainFrame(8, 8);
    f.scaleX = f.scaleY = 2;
    SoftwareRenderer r;
    r.setFilter(SoftwareRenderer::Filter::NEAREST);
    r.beginFrame(f);
    r.pushClip(Rect(0, 0, 1, 1));  // the frame's clip does not reach into the target
    r.pushTarget(target, true, kClear);
    r.drawQuad(solid(Rect(0, 0, 2, 2), Color4B(255, 0, 0, 128)));  // its bottom-left corner
    r.popTarget();
    EXPECT_GT(target->getVersion(), before);
    EXPECT_TRUE(near(target->getPixel(0, 3), Color4B(255, 0, 0, 128)));
    EXPECT_TRUE(near(target->getPixel(1, 2), Color4B(255, 0, 0, 128)));
    EXPECT_EQ(target->getPixel(2, 3), kClear);
    EXPECT_EQ(target->getPixel(0, 1), kClear);
    EXPECT_EQ(r.getFrame()->getPixel(0, 7), kBlack);  // nothing leaked into the frame
    r.popClip();

    QuadCommand q = solid(Rect(0, 0, 4, 4), kWhite);
    q.texture = target;
    q.texRect = Rect(0, 0, 4, 4);
    r.drawQuad(q);  // 4 units = the whole 8-pixel frame; a unit is 2 pixels
    r.endFrame();
    EXPECT_TRUE(near(r.getFrame()->getPixel(0, 7), Color4B(128, 0, 0, 255)));
    EXPECT_TRUE(near(r.getFrame()->getPixel(3, 4), Color4B(128, 0, 0, 255)));
    EXPECT_EQ(r.getFrame()->getPixel(4, 7), kBlack);
    EXPECT_EQ(r.getFrame()->getPixel(0, 3), kBlack);
}

// Smooth sampling blends neighbouring texels but never reaches outside the texture
// rectangle: pictures of a sheet do not bleed into each other.
TEST_F(SoftwareRendererTest, LinearSamplingStaysInsideTheTextureRectangle) {
    Texture2D* sheet = Texture2D::create(4, 1, kRed);
    sheet->setPixel(1, 0, kBlack);
    sheet->setPixel(2, 0, kWhite);  // the picture is texels 1..2; red on both sides
    SoftwareRenderer r;
    r.beginFrame(plainFrame(8, 1));
    QuadCommand q = solid(Rect(0, 0, 8, 1), kWhite);
    q.texture = sheet;
    q.texRect = Rect(1, 0, 2, 1);
    r.drawQuad(q);
    r.endFrame();
    const Texture2D& out = *r.getFrame();
    EXPECT_EQ(out.getPixel(0, 0), kBlack);
    EXPECT_EQ(out.getPixel(7, 0), kWhite);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(out.getPixel(x, 0).g, out.getPixel(x, 0).r) << x;
    EXPECT_LT(out.getPixel(3, 0).r, out.getPixel(4, 0).r);  // a ramp, not a step of red
    EXPECT_GT(out.getPixel(3, 0).r, 0);
    EXPECT_LT(out.getPixel(4, 0).r, 255);
}

TEST_F(SoftwareRendererTest, IgnoresWhatCannotBeDrawn) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    SoftwareRenderer r;
    r.drawQuad(solid(Rect(0, 0, 4, 4), kRed));  // before any frame
    r.pushTarget(nullptr, true, kRed);
    r.popTarget();
    r.pushClip(Rect(0, 0, 1, 1));
    r.popClip();
    EXPECT_EQ(r.getFrame(), nullptr);

    r.beginFrame(plainFrame(0, 0));  // no picture to draw into
    r.drawQuad(solid(Rect(0, 0, 4, 4), kRed));
    r.endFrame();
    EXPECT_EQ(r.getFrame(), nullptr);

    r.beginFrame(plainFrame(4, 4));
    AffineTransform flat;
    flat.d = 0;
    AffineTransform broken = translate(nan, 0);
    AffineTransform endless = translate(inf, 0);
    AffineTransform far = translate(1e30f, -1e30f);
    for (const AffineTransform& t : {flat, broken, endless, far}) {
        QuadCommand q = solid(Rect(0, 0, 4, 4), kRed);
        q.transform = t;
        r.drawQuad(q);
    }
    r.drawQuad(solid(Rect(0, 0, -4, 4), kRed));
    r.drawQuad(solid(Rect(0, 0, nan, 4), kRed));
    QuadCommand noTexels = solid(Rect(0, 0, 4, 4), kRed);
    noTexels.texture = quadrants();
    noTexels.texRect = Rect(0, 0, 0, 2);
    r.drawQuad(noTexels);
    r.pushTarget(nullptr, true, kRed);  // draws into nothing until popped
    r.drawQuad(solid(Rect(0, 0, 4, 4), kRed));
    r.pushTarget(Texture2D::create(2, 2), false, kRed);  // left open: closed by endFrame
    r.endFrame();
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(r.getFrame()->getPixel(x, y), kBlack);
    }
}

// A texture rectangle far outside its picture (a glyph at x = 1e30 from a damaged file)
// samples the nearest edge of the picture instead of overflowing the conversion.
TEST_F(SoftwareRendererTest, TextureRectanglesOutsideThePictureSampleItsEdge) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Rect texRect;
        Color4B top, bottom;  // what the 1x2 quad shows
    } cases[] = {
        {"far right", Rect(1e30f, 0, 2, 2), kGreen, kWhite},
        {"far left", Rect(-1e30f, 0, 2, 2), kRed, kBlue},
        {"far down", Rect(0, 1e30f, 1, 2), kBlue, kBlue},
        {"not a number: nothing drawn", Rect(nan, 0, 1, 2), kBlack, kBlack},
        {"endless", Rect(0, 0, 1, 1e30f), kBlue, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoftwareRenderer r;
        r.beginFrame(plainFrame(1, 2));
        QuadCommand q = solid(Rect(0, 0, 1, 2), kWhite);
        q.texture = quadrants();
        q.texRect = c.texRect;
        r.drawQuad(q);
        r.endFrame();
        EXPECT_TRUE(near(r.getFrame()->getPixel(0, 0), c.top));
        EXPECT_TRUE(near(r.getFrame()->getPixel(0, 1), c.bottom));
    }
}

TEST_F(SoftwareRendererTest, SavesTheFrameAsPNG) {
    pwtest::Harness h;
    SoftwareRenderer r;
    EXPECT_FALSE(r.saveFrame(h.writableDir() + "/none.png"));
    r.beginFrame(plainFrame(3, 2));
    r.drawQuad(solid(Rect(1, 0, 1, 1), kGreen));
    r.endFrame();
    std::string path = h.writableDir() + "/frame.png";
    ASSERT_TRUE(r.saveFrame(path));
    Texture2D* back = Texture2D::createWithPNG(FileUtils::getInstance()->getDataFromFile(path));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getPixels(), r.getFrame()->getPixels());
    EXPECT_FALSE(r.saveFrame(h.writableDir() + "/no/such/folder/frame.png"));
}
