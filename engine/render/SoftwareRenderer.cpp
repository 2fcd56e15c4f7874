/*
 * Rasterises quads on the CPU into RGBA pictures that hold straight alpha, blending in
 * premultiplied form. A stack of surfaces has the frame at the bottom and render targets above it;
 * each surface carries its own world-to-pixel mapping and clip stack, and drawing goes to the top
 * one. beginFrame() has to come first, since draws, clips and targets are dropped while the stack
 * is empty. drawQuad() walks the pixel centres in the quad's clipped box, maps them back into node
 * space, samples there and blends. endFrame() unwinds the stack but keeps the picture for
 * saveFrame().
 */
#include "engine/render/SoftwareRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

namespace pw {
namespace {

// Pictures larger than this on a side are not drawn into (a frame of absurd size is refused).
constexpr int kMaxSide = 8192;

// A colour with its channels multiplied by its alpha, 0..1. Blending and filtering work on
// these so that transparent texels add no colour of their own.
struct Premul {
    float r = 0, g = 0, b = 0, a = 0;
};

Premul premultiply(const uint8_t* p) {
    float a = p[3] / 255.0f;
    return {p[0] / 255.0f * a, p[1] / 255.0f * a, p[2] / 255.0f * a, a};
}

uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// Divides the alpha out again, because pictures hold straight colour: r = 0.25 at a = 0.5 is
// stored as 128 with alpha 128. Zero alpha has no colour to recover and would divide by zero, so
// the whole pixel becomes 0.
void store(uint8_t* p, const Premul& c) {
    if (c.a <= 0) {
        p[0] = p[1] = p[2] = p[3] = 0;
        return;
    }
    p[0] = toByte(c.r / c.a);
    p[1] = toByte(c.g / c.a);
    p[2] = toByte(c.b / c.a);
    p[3] = toByte(c.a);
}

void blendInto(uint8_t* dst, const Premul& src, BlendFunc blend) {
    Premul d = premultiply(dst);
    Premul out;
    switch (blend) {
        case BlendFunc::ALPHA:
            out = {src.r + d.r * (1 - src.a), src.g + d.g * (1 - src.a), src.b + d.b * (1 - src.a),
                   src.a + d.a * (1 - src.a)};
            break;
        // Alpha is added as well as colour, so light drawn onto a transparent target becomes
        // visible there.
        case BlendFunc::ADDITIVE:
            out = {std::min(1.0f, d.r + src.r), std::min(1.0f, d.g + src.g),
                   std::min(1.0f, d.b + src.b), std::min(1.0f, d.a + src.a)};
            break;
        // The old pixel is ignored, alpha included, so a transparent source clears it.
        case BlendFunc::NONE:
            out = src;
            break;
        // Only the source's alpha counts. All four channels shrink by the same factor, so the
        // remaining colour keeps its hue: an opaque pixel under a source of alpha 0.25 keeps alpha
        // 0.75.
        case BlendFunc::ERASE:
            out = {d.r * (1 - src.a), d.g * (1 - src.a), d.b * (1 - src.a), d.a * (1 - src.a)};
            break;
    }
    store(dst, out);
}

// The texels a quad may read: its texture rectangle, cut to the texture.
struct TexelBounds {
    int x0, y0, x1, y1;  // inclusive
};

// `v` rounded down and kept in [lo, hi]; NaN gives lo. Clamping before the conversion keeps
// huge coordinates (a glyph at x = 1e30) from overflowing it.
int floorInto(float v, int lo, int hi) {
    v = std::floor(v);
    if (!(v > static_cast<float>(lo))) return lo;
    if (v >= static_cast<float>(hi)) return hi;
    return static_cast<int>(v);
}

// There is no range check here; callers pass x and y already clamped to the texel bounds.
Premul texel(const Texture2D& tex, int x, int y) {
    return premultiply(&tex.getPixels()[(static_cast<size_t>(y) * tex.getWidth() + x) * 4]);
}

Premul sampleNearest(const Texture2D& tex, const TexelBounds& b, float tx, float ty) {
    int x = floorInto(tx, b.x0, b.x1);
    int y = floorInto(ty, b.y0, b.y1);
    return texel(tex, x, y);
}

// Bilinear between the four texels around the point, never reaching outside the bounds, so
// neighbouring pictures of a sheet do not bleed in.
Premul sampleLinear(const Texture2D& tex, const TexelBounds& b, float tx, float ty) {
    // Texel centres lie at half positions, so the shift makes whole numbers mean centres. tx = 2.5
    // gives texel 2 alone; tx = 3.0 gives sx = 2.5, an even mix of texels 2 and 3.
    float sx = tx - 0.5f, sy = ty - 0.5f;
    float fx0 = std::floor(sx), fy0 = std::floor(sy);
    float fx = sx - fx0, fy = sy - fy0;
    // At a border both indices clamp to the same texel and the weight stops mattering: with b.x0 =
    // 0, tx = 0.2 gives fx0 = -1, so x0 and x1 are both 0.
    int x0 = floorInto(fx0, b.x0, b.x1);
    int x1 = floorInto(fx0 + 1, b.x0, b.x1);
    int y0 = floorInto(fy0, b.y0, b.y1);
    int y1 = floorInto(fy0 + 1, b.y0, b.y1);
    Premul c00 = texel(tex, x0, y0), c10 = texel(tex, x1, y0);
    Premul c01 = texel(tex, x0, y1), c11 = texel(tex, x1, y1);
    auto mix = [&](float Premul::*ch) {
        float top = c00.*ch + (c10.*ch - c00.*ch) * fx;
        float bottom = c01.*ch + (c11.*ch - c01.*ch) * fx;
        return top + (bottom - top) * fy;
    };
    return {mix(&Premul::r), mix(&Premul::g), mix(&Premul::b), mix(&Premul::a)};
}

bool finite(const AffineTransform& t) {
    return std::isfinite(t.a) && std::isfinite(t.b) && std::isfinite(t.c) && std::isfinite(t.d) &&
           std::isfinite(t.tx) && std::isfinite(t.ty);
}

// First pixel index whose centre is at or right of `edge`, kept inside [0, limit].
int firstCentreAtOrAfter(float edge, int limit) {
    // Pixel i has its centre at i + 0.5, so edge 2.5 gives 2 and edge 2.6 gives 3. Start and end
    // edges are rounded alike, so rectangles sharing an edge neither overlap nor leave a gap.
    float v = std::ceil(edge - 0.5f);
    if (!(v > 0)) return 0;  // also NaN
    // Compared as a float before the cast, since a huge value would not fit an int.
    return v >= limit ? limit : static_cast<int>(v);
}

}  // namespace

SoftwareRenderer::~SoftwareRenderer() {
    // Each open target holds a reference taken in pushTarget(), which popTarget() gives back. The
    // bottom surface only borrows frame_, which is released separately.
    while (surfaces_.size() > 1)
        popTarget();
    if (frame_) frame_->release();
}

void SoftwareRenderer::beginFrame(const FrameInfo& frame) {
    while (surfaces_.size() > 1)
        popTarget();
    // Emptied before the size check, so that after a refused frame the drawing calls find no
    // surface and do nothing.
    surfaces_.clear();
    int w = static_cast<int>(std::lround(frame.frameSize.width));
    int h = static_cast<int>(std::lround(frame.frameSize.height));
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
        logWarn("software renderer: frame of %dx%d pixels refused", w, h);
        if (frame_) frame_->release();
        frame_ = nullptr;
        return;
    }
    // A frame of unchanged size reuses its picture, so the pointer from getFrame() stays the same;
    // a new size releases the old picture.
    if (!frame_ || frame_->getWidth() != w || frame_->getHeight() != h) {
        if (frame_) frame_->release();
        frame_ = Texture2D::createOwned(w, h);
    }
    auto& px = frame_->mutablePixels();
    const Color4B& c = frame.clearColor;
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
        px[i + 3] = c.a;
    }
    Surface s;
    s.texture = frame_;
    // Design units to pixels: scale, place the design origin, and turn y to run downwards.
    s.worldToPixel = {frame.scaleX,
                      0,
                      0,
                      -frame.scaleY,
                      frame.designOriginInPixels.x,
                      h - frame.designOriginInPixels.y};
    // The base clip covers the whole picture and popClip() never removes it, so clips.back() is
    // valid on every surface.
    s.clips.push_back({0, 0, w, h});
    surfaces_.push_back(s);
}

void SoftwareRenderer::endFrame() {
    if (surfaces_.size() > 1)
        logWarn("software renderer: %zu render targets left open at frame end",
                surfaces_.size() - 1);
    // Targets left open are popped one by one, as clearing the stack alone would neither release
    // them nor mark them changed.
    while (surfaces_.size() > 1)
        popTarget();
    surfaces_.clear();
    if (frame_) frame_->markChanged();
}

bool SoftwareRenderer::saveFrame(const std::string& path) const {
    return frame_ && frame_->savePNG(path);
}

// Two opposite corners are enough because worldToPixel only scales, shifts and flips. The flip
// swaps top and bottom, hence the min and max: at scale 1 in a picture 100 high, world y 10 to 30
// becomes rows [70, 90). A surface without a texture yields an empty rectangle.
SoftwareRenderer::PixelRect SoftwareRenderer::toPixelRect(const Surface& surface,
                                                          const Rect& worldRect) const {
    const AffineTransform& m = surface.worldToPixel;
    Vec2 p0 = m.apply(worldRect.origin);
    Vec2 p1 = m.apply(Vec2(worldRect.getMaxX(), worldRect.getMaxY()));
    int w = surface.texture ? surface.texture->getWidth() : 0;
    int h = surface.texture ? surface.texture->getHeight() : 0;
    PixelRect r;
    r.x0 = firstCentreAtOrAfter(std::min(p0.x, p1.x), w);
    r.x1 = firstCentreAtOrAfter(std::max(p0.x, p1.x), w);
    r.y0 = firstCentreAtOrAfter(std::min(p0.y, p1.y), h);
    r.y1 = firstCentreAtOrAfter(std::max(p0.y, p1.y), h);
    return r;
}

void SoftwareRenderer::pushClip(const Rect& worldRect) {
    Surface* s = current();
    if (!s) return;
    PixelRect r = toPixelRect(*s, worldRect);
    const PixelRect& top = s->clips.back();
    // Clips that do not meet give an empty rectangle, which is still pushed so that the matching
    // popClip() stays balanced. `top` refers into the vector and must not be used after
    // push_back().
    r = {std::max(r.x0, top.x0), std::max(r.y0, top.y0), std::min(r.x1, top.x1),
         std::min(r.y1, top.y1)};
    s->clips.push_back(r);
}

void SoftwareRenderer::popClip() {
    Surface* s = current();
    if (s && s->clips.size() > 1) s->clips.pop_back();
}

void SoftwareRenderer::pushTarget(Texture2D* target, bool clear, const Color4B& clearColor) {
    if (surfaces_.empty()) return;  // outside a frame
    Surface s;
    if (target && target->getWidth() > 0 && target->getHeight() > 0) {
        // Keeps the target alive until popTarget(), even if its owner lets go of it meanwhile.
        target->retain();
        s.texture = target;
        int w = target->getWidth(), h = target->getHeight();
        // World y = 0 lands on the bottom edge: in a target 64 high, y = 0 maps to 64 and y = 64
        // to 0.
        s.worldToPixel = {1, 0, 0, -1, 0, static_cast<float>(h)};
        s.clips.push_back({0, 0, w, h});
        if (clear) {
            auto& px = target->mutablePixels();
            for (size_t i = 0; i < px.size(); i += 4) {
                px[i] = clearColor.r;
                px[i + 1] = clearColor.g;
                px[i + 2] = clearColor.b;
                px[i + 3] = clearColor.a;
            }
        }
    } else {
        // A missing or empty target still takes a place on the stack, so its popTarget() does not
        // close the surface below. Draws into it are dropped.
        s.clips.push_back({});
    }
    surfaces_.push_back(s);
}

void SoftwareRenderer::popTarget() {
    // The frame itself is not a target and stays.
    if (surfaces_.size() < 2) return;
    Surface& s = surfaces_.back();
    if (s.texture) {
        // Marked before the release, which may drop the last reference.
        s.texture->markChanged();
        s.texture->release();
    }
    surfaces_.pop_back();
}

void SoftwareRenderer::drawQuad(const QuadCommand& quad) {
    Surface* s = current();
    if (!s || !s->texture) return;
    const PixelRect& clip = s->clips.back();
    const Rect& rect = quad.rect;
    // The negated comparisons also turn away NaN sizes.
    if (clip.empty() || !(rect.size.width > 0) || !(rect.size.height > 0)) return;
    // A fully transparent source changes nothing except with NONE, which writes the transparency
    // itself.
    if (quad.color.a == 0 && quad.blend != BlendFunc::NONE) return;

    AffineTransform toPixel = s->worldToPixel * quad.transform;
    float det = toPixel.a * toPixel.d - toPixel.b * toPixel.c;
    // A zero determinant means the quad has collapsed to a line or point, and there is no inverse
    // to sample through.
    if (!finite(toPixel) || det == 0 || !std::isfinite(det)) return;
    AffineTransform toNode = toPixel.inverse();

    // Pixel box of the quad's corners, cut to the clip.
    Vec2 corners[4] = {toPixel.apply(rect.origin),
                       toPixel.apply(Vec2(rect.getMaxX(), rect.getMinY())),
                       toPixel.apply(Vec2(rect.getMinX(), rect.getMaxY())),
                       toPixel.apply(Vec2(rect.getMaxX(), rect.getMaxY()))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    // For a turned quad this box is larger than the quad; the loop below rejects the centres that
    // lie outside.
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    int x0 = std::max(clip.x0, firstCentreAtOrAfter(minX, clip.x1));
    int x1 = std::min(clip.x1, firstCentreAtOrAfter(maxX, clip.x1));
    int y0 = std::max(clip.y0, firstCentreAtOrAfter(minY, clip.y1));
    int y1 = std::min(clip.y1, firstCentreAtOrAfter(maxY, clip.y1));
    if (x0 >= x1 || y0 >= y1) return;

    const Texture2D* tex = quad.texture;
    TexelBounds bounds{};
    if (tex) {
        const Rect& tr = quad.texRect;
        if (tex->getWidth() <= 0 || tex->getHeight() <= 0 || !(tr.size.width > 0) ||
            !(tr.size.height > 0) || !std::isfinite(tr.origin.x) || !std::isfinite(tr.origin.y))
            return;
        bounds.x0 = floorInto(tr.getMinX(), 0, tex->getWidth() - 1);
        bounds.y0 = floorInto(tr.getMinY(), 0, tex->getHeight() - 1);
        // The double negation rounds up, and the 1 taken off makes the bound inclusive: a right
        // edge of 15.5 gives 16 - 1 = 15, so a partly covered texel still counts.
        bounds.x1 = floorInto(-std::floor(-tr.getMaxX()) - 1, bounds.x0, tex->getWidth() - 1);
        bounds.y1 = floorInto(-std::floor(-tr.getMaxY()) - 1, bounds.y0, tex->getHeight() - 1);
    }
    const float tintR = quad.color.r / 255.0f, tintG = quad.color.g / 255.0f,
                tintB = quad.color.b / 255.0f, opacity = quad.color.a / 255.0f;
    const Premul solid{tintR * opacity, tintG * opacity, tintB * opacity, opacity};

    auto& px = s->texture->mutablePixels();
    const int width = s->texture->getWidth();
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            Vec2 p = toNode.apply(Vec2(x + 0.5f, y + 0.5f));
            // Half-open like the pixel ranges, so a centre on the edge shared by two quads is
            // drawn by just one of them.
            if (p.x < rect.getMinX() || p.x >= rect.getMaxX() || p.y < rect.getMinY() ||
                p.y >= rect.getMaxY())
                continue;
            Premul c = solid;
            if (tex) {
                // Node space runs up; texture rows run down from the top of the rectangle.
                float u = (p.x - rect.getMinX()) / rect.size.width;
                float v = (rect.getMaxY() - p.y) / rect.size.height;
                if (quad.flipX) u = 1 - u;
                if (quad.flipY) v = 1 - v;
                // Flipping mirrors inside the rectangle, so the bounds still hold: with origin 32
                // and width 16, u = 0.25 reads at 36, or at 44 when flipped.
                float tx = quad.texRect.getMinX() + u * quad.texRect.size.width;
                float ty = quad.texRect.getMinY() + v * quad.texRect.size.height;
                Premul t = filter_ == Filter::LINEAR ? sampleLinear(*tex, bounds, tx, ty)
                                                     : sampleNearest(*tex, bounds, tx, ty);
                // The sample is already premultiplied, so opacity scales all four channels while
                // the tint touches only the colour.
                c = {t.r * tintR * opacity, t.g * tintG * opacity, t.b * tintB * opacity,
                     t.a * opacity};
            }
            blendInto(&px[(static_cast<size_t>(y) * width + x) * 4], c, quad.blend);
        }
    }
}

}  // namespace pw
