// The window's back end draws what the off-screen one draws: the same scenes through SDL's GPU
// renderer in a hidden window (on the video driver that needs no display) and through
// SoftwareRenderer give the same pixels everywhere but on the edges of shapes, where the two
// may round differently.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"
#include "hosts/desktop/SdlRenderer.h"

using namespace pw;

namespace {

// Side of the square frame in pixels, shared by the window, both renderers and the comparison
// loops.
constexpr int kSize = 64;

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255),
    kWhite(255, 255, 255, 255);

// Two pixels a design unit, the design origin off the frame's corner.
FrameInfo frameInfo() {
    FrameInfo f;
    f.frameSize = Size(kSize, kSize);
    f.designSize = Size(kSize / 2, kSize / 2);
    f.scaleX = f.scaleY = 2;
    // In design units the shift is 2 and -3. With two pixels a unit, x = 2 lands on pixel 2 * 2 +
    // 4 = 8, and y = 3 on 3 * 2 - 6 = 0, which is why many shapes below start at y = 3.
    f.designOriginInPixels = Vec2(4, -6);
    f.clearColor = Color4B(30, 40, 50, 255);
    return f;
}

// Four colours, each on 2 x 2 texels.
Texture2D* quadrants() {
    Texture2D* t = Texture2D::create(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // The four corners all differ, so a wrong turn or a mirror along either axis changes
            // the picture.
            t->setPixel(x, y, y < 2 ? (x < 2 ? kRed : kGreen) : (x < 2 ? kBlue : kWhite));
        }
    }
    return t;
}

// Scales and turns about the local origin, then moves it to (x, y). The angle is negated because a
// positive mathematical angle turns anticlockwise when y points up.
AffineTransform placed(float x, float y, float degreesClockwise, float scale) {
    float r = -degreesToRadians(degreesClockwise);
    AffineTransform t;
    t.a = std::cos(r) * scale;
    t.b = std::sin(r) * scale;
    t.c = -std::sin(r) * scale;
    t.d = std::cos(r) * scale;
    t.tx = x;
    t.ty = y;
    return t;
}

// Takes the whole texture at one unit a texel before the transform: the 4 x 4 quadrants at scale
// 2.5 cover 10 units, or 20 pixels, a side.
QuadCommand picture(Texture2D* tex, const AffineTransform& t) {
    QuadCommand q;
    q.texture = tex;
    q.texRect = Rect(0, 0, float(tex->getWidth()), float(tex->getHeight()));
    q.rect = Rect(0, 0, float(tex->getWidth()), float(tex->getHeight()));
    q.transform = t;
    q.color = kWhite;
    return q;
}

// No texture and no transform are set, so the rectangle is given directly in the units of the
// current target.
QuadCommand solid(const Rect& r, const Color4B& c, BlendFunc blend = BlendFunc::ALPHA) {
    QuadCommand q;
    q.rect = r;
    q.color = c;
    q.blend = blend;
    return q;
}

using Scene = std::function<void(Renderer&)>;

struct Case {
    const char* name;
    Scene draw;
};

// The pictures are created inside the lambdas, so a scene run once for each renderer gets fresh
// textures and render targets both times, and neither run sees what the other drew.
const Case kCases[] = {
    {"turned, scaled and mirrored pictures",
     [](Renderer& r) {
         r.drawQuad(picture(quadrants(), placed(2, 8, 0, 2.5f)));
         r.drawQuad(picture(quadrants(), placed(26, 8, 90, 2.5f)));
         QuadCommand flipped = picture(quadrants(), placed(2, 20, 0, 2.5f));
         flipped.flipX = true;
         flipped.flipY = true;
         r.drawQuad(flipped);
     }},
    {"tint, opacity and blending",
     [](Renderer& r) {
         // One texel stretched to 10 units. The tint multiplies the channels: red becomes 200 *
         // 128 / 255, about 100, while green and blue keep their 100 and 50.
         QuadCommand tinted =
             picture(Texture2D::create(1, 1, Color4B(200, 100, 50, 255)), placed(0, 3, 0, 10));
         tinted.color = Color4B(128, 255, 255, 255);
         r.drawQuad(tinted);
         r.drawQuad(solid(Rect(12, 3, 10, 10), Color4B(255, 0, 0, 128)));
         r.drawQuad(solid(Rect(24, 3, 6, 10), Color4B(0, 100, 0, 255), BlendFunc::ADDITIVE));
         r.drawQuad(solid(Rect(0, 16, 30, 12), Color4B(0, 0, 255, 255), BlendFunc::NONE));
     }},
    {"nested clips",
     [](Renderer& r) {
         r.pushClip(Rect(2, 5, 20, 20));
         // The two clips overlap in x 10 to 22 and y 5 to 15. After the first pop the translucent
         // red is drawn under the outer clip alone, which shows whether that clip was restored.
         r.pushClip(Rect(10, 0, 30, 15));
         r.drawQuad(solid(Rect(0, 3, 32, 32), kWhite));
         r.popClip();
         r.drawQuad(solid(Rect(0, 3, 32, 32), Color4B(255, 0, 0, 100)));
         r.popClip();
     }},
    {"a render target drawn back",
     [](Renderer& r) {
         Texture2D* target = Texture2D::create(16, 16);
         // Starts from full transparency, so the half-opaque red has to keep its alpha in the
         // target until the target is laid over the frame.
         r.pushTarget(target, true, Color4B(0, 0, 0, 0));
         r.drawQuad(solid(Rect(0, 0, 8, 8), Color4B(255, 0, 0, 128)));
         r.drawQuad(picture(quadrants(), placed(8, 8, 0, 2)));
         r.popTarget();
         r.drawQuad(picture(target, placed(4, 6, 0, 1.5f)));
     }},
    {"holes erased from a tinted render target, laid over the frame",
     [](Renderer& r) {
         r.drawQuad(solid(Rect(0, 3, 16, 30), kGreen));
         r.drawQuad(solid(Rect(16, 3, 16, 30), kWhite));
         Texture2D* cover = Texture2D::create(32, 32);
         r.pushTarget(cover, true, Color4B(0, 0, 160, 200));
         // The hole spans x 8 to 20 and so crosses the border at x = 16, uncovering both green and
         // white; the next one erases at about half strength.
         r.drawQuad(solid(Rect(8, 8, 12, 14), Color4B(255, 255, 255, 255), BlendFunc::ERASE));
         r.drawQuad(solid(Rect(22, 4, 6, 6), Color4B(255, 255, 255, 128), BlendFunc::ERASE));
         r.popTarget();
         r.drawQuad(picture(cover, placed(0, 0, 0, 1)));
     }},
    {"a clip inside a render target drawn over an old picture",
     [](Renderer& r) {
         Texture2D* target = Texture2D::create(16, 16, Color4B(0, 0, 255, 255));
         r.pushClip(Rect(0, 0, 4, 4));  // the frame's clip does not reach into the target
         // The clear flag is false, so the blue picture must survive and the red passed here must
         // not appear.
         r.pushTarget(target, false, kRed);
         r.pushClip(Rect(2, 2, 8, 12));
         r.drawQuad(solid(Rect(0, 0, 16, 16), Color4B(255, 255, 0, 255)));
         r.popClip();
         // Lies at x 10 to 16, outside the clip just popped, so it shows only if that clip has
         // ended.
         r.drawQuad(solid(Rect(10, 0, 6, 6), Color4B(0, 255, 0, 128)));
         r.popTarget();
         r.popClip();
         r.drawQuad(picture(target, placed(6, 4, 0, 1.5f)));
     }},
};

// A pixel whose 3 x 3 neighbourhood in the reference is one colour: away from any edge.
bool inside(const Texture2D& ref, int x, int y) {
    Color4B c = ref.getPixel(x, y);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            // Clamping repeats the border pixels, so a pixel on the frame's rim is not left out
            // merely for lacking neighbours.
            int nx = std::clamp(x + dx, 0, kSize - 1), ny = std::clamp(y + dy, 0, kSize - 1);
            if (ref.getPixel(nx, ny) != c) return false;
        }
    }
    return true;
}

// A hidden window on SDL's display-less video driver, drawn by the GPU renderer (OpenGL
// through EGL), as the game's window is drawn.
struct OffscreenWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::string error;

    OffscreenWindow() {
        // The hint has to precede the initialisation, which is when SDL chooses its video driver.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = SDL_GetError();
            return;
        }
        window = SDL_CreateWindow("test", 0, 0, kSize, kSize, SDL_WINDOW_HIDDEN);
        if (window) {
            // Render-target support is requested because several scenes draw into textures.
            renderer = SDL_CreateRenderer(window, -1,
                                          SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        }
        if (!renderer) error = SDL_GetError();
    }
    ~OffscreenWindow() {
        // The renderer goes before the window it draws to, and both before the video subsystem.
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

}  // namespace

TEST(SdlRenderer, DrawsWhatTheOffScreenRendererDraws) {
    OffscreenWindow window;
    if (!window.renderer) GTEST_SKIP() << "no GPU renderer without a display: " << window.error;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SoftwareRenderer reference;
        reference.setFilter(SoftwareRenderer::Filter::LINEAR);
        reference.beginFrame(frameInfo());
        c.draw(reference);
        reference.endFrame();
        const Texture2D& want = *reference.getFrame();

        Texture2D* got = nullptr;
        {
            // The frame is read back while the renderer still exists; the picture is then used
            // after the renderer is gone.
            SdlRenderer r(window.renderer);
            r.beginFrame(frameInfo());
            c.draw(r);
            r.endFrame();
            got = r.readFrame();
        }
        ASSERT_NE(got, nullptr);
        int compared = 0, wrong = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                if (!inside(want, x, y)) continue;
                ++compared;
                Color4B a = want.getPixel(x, y), b = got->getPixel(x, y);
                // Each colour channel may differ by up to 3 of 255 for rounding; alpha is not
                // compared.
                if (std::abs(a.r - b.r) > 3 || std::abs(a.g - b.g) > 3 || std::abs(a.b - b.b) > 3) {
                    // Reports the first five bad pixels in detail but goes on counting the rest.
                    if (++wrong <= 5) {
                        ADD_FAILURE() << "pixel " << x << "," << y << ": want " << int(a.r) << ","
                                      << int(a.g) << "," << int(a.b) << " got " << int(b.r) << ","
                                      << int(b.g) << "," << int(b.b);
                    }
                }
            }
        }
        EXPECT_EQ(wrong, 0);
        // More than 2048 of the 4096 pixels must have been compared; otherwise a scene that is
        // nearly all edges would pass without testing much.
        EXPECT_GT(compared, kSize * kSize / 2);  // the scene is mostly shapes, not edges
        AutoreleasePool::getInstance().drain();  // the case's pictures, while SDL still runs
    }
}
