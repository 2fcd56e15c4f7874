/*
 * Draws the game's textured and plain quads with SDL, on a stack of surfaces whose bottom is the
 * window and whose upper entries are render targets. Each surface has its own world-to-pixel
 * transform and its own stack of clips, and SDL is told of the top one whenever the stack changes.
 * A frame starts with beginFrame, which sets up the window surface; pushes and pops of clips and
 * targets must then pair up until endFrame. Pictures are uploaded on first use, cached on the
 * texture itself and sent again when its version changes. Closing a target copies its pixels back
 * into memory.
 */
#include "hosts/desktop/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

using pw::AffineTransform;
using pw::BlendFunc;
using pw::Color4B;
using pw::Texture2D;
using pw::Vec2;

// The texture's backend cache owns this record, so it can outlive the renderer that made it.
struct SdlRenderer::Uploaded {
    SDL_Texture* texture = nullptr;
    bool target = false;
    std::weak_ptr<int> renderer;  // the renderer that made it, while it lives
};

namespace {

SDL_BlendMode blendMode(BlendFunc blend) {
    switch (blend) {
        case BlendFunc::ADDITIVE:
            return SDL_BLENDMODE_ADD;
        case BlendFunc::NONE:
            return SDL_BLENDMODE_NONE;
        case BlendFunc::ERASE:  // what lies below fades by the source's alpha
            // Colour and alpha below are both multiplied by one minus the source's alpha, and
            // nothing is added: a source alpha of 255 wipes them out, 0 leaves them as they are.
            return SDL_ComposeCustomBlendMode(
                SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
        case BlendFunc::ALPHA:
            break;
    }
    return SDL_BLENDMODE_BLEND;
}

bool finite(const Vec2& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Window and target coordinates stay far below this; anything beyond is a broken transform.
constexpr float kFarAway = 1e6f;

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}

// Targets still open are closed properly, so their pixels are read back and their references
// released.
SdlRenderer::~SdlRenderer() {
    while (surfaces_.size() > 1)
        popTarget();
}

// Returns the SDL texture for a picture, making or refreshing it as needed, or null when SDL
// cannot make one. Asking for a target replaces a static texture, while a target texture also
// serves for plain drawing.
SdlRenderer::Uploaded* SdlRenderer::upload(const Texture2D& texture, bool asTarget) {
    Texture2D::BackendCache& cache = texture.backendCache();
    // Only a texture of this very renderer will do (another one at the same address, after
    // this one's predecessor went, would not own it).
    auto* up = cache.owner == this ? static_cast<Uploaded*>(cache.handle.get()) : nullptr;
    if (up && up->renderer.lock() != alive_) up = nullptr;
    if (up && asTarget && !up->target) up = nullptr;  // a target needs a texture made for it
    if (!up) {
        SDL_Texture* t =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                              asTarget ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC,
                              texture.getWidth(), texture.getHeight());
        if (!t) {
            pw::logWarn("desktop: cannot make a %dx%d texture: %s", texture.getWidth(),
                        texture.getHeight(), SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        std::weak_ptr<int> alive = alive_;
        auto* made = new Uploaded{t, asTarget, alive};
        // SDL destroys a renderer's textures along with it, so destroying one afterwards would
        // free it twice. The weak pointer is captured by value, because the deleter may run when
        // this object is gone.
        cache.handle = std::shared_ptr<void>(made, [alive](void* p) {
            auto* u = static_cast<Uploaded*>(p);
            if (!alive.expired()) SDL_DestroyTexture(u->texture);
            delete u;
        });
        cache.owner = this;
        cache.version = 0;
        up = made;
    }
    // Pixels are sent just when the version differs, so code that changes them must mark the
    // texture changed. A row is four bytes per pixel.
    if (cache.version != texture.getVersion()) {
        SDL_UpdateTexture(up->texture, nullptr, texture.getPixels().data(), texture.getWidth() * 4);
        cache.version = texture.getVersion();
    }
    return up;
}

void SdlRenderer::beginFrame(const pw::FrameInfo& frame) {
    // Leftover targets go through popTarget, since clearing the stack alone would skip the release
    // of their textures.
    while (surfaces_.size() > 1)
        popTarget();
    surfaces_.clear();
    Surface s;
    SDL_GetRendererOutputSize(renderer_, &s.width, &s.height);
    // World y points up and pixel y down, hence the negative scale. With a height of 600, scaleY 2
    // and an origin of 50, world y 100 lands at 550 - 200 = 350.
    s.worldToPixel = {frame.scaleX,
                      0,
                      0,
                      -frame.scaleY,
                      frame.designOriginInPixels.x,
                      s.height - frame.designOriginInPixels.y};
    surfaces_.push_back(s);
    applySurface();
    const Color4B& c = frame.clearColor;
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::endFrame() {
    if (surfaces_.size() > 1) pw::logWarn("desktop: render targets left open at frame end");
    while (surfaces_.size() > 1)
        popTarget();
}

// The clip comes after the target, because switching targets also switches the clip state SDL
// uses.
void SdlRenderer::applySurface() {
    Surface* s = current();
    if (!s) return;
    SDL_SetRenderTarget(renderer_, s->sdlTexture);
    if (s->clips.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
    } else {
        SDL_RenderSetClipRect(renderer_, &s->clips.back());
    }
}

void SdlRenderer::pushClip(const pw::Rect& worldRect) {
    Surface* s = current();
    if (!s) return;
    Vec2 a = s->worldToPixel.apply(worldRect.origin);
    Vec2 b = s->worldToPixel.apply(Vec2(worldRect.getMaxX(), worldRect.getMaxY()));
    // Limits are applied before the cast, as converting a float that does not fit an int is
    // undefined. With a limit of 800, -3.2 gives 0, 10.6 gives 11 and 1e9 gives 800; the negated
    // test sends NaN to 0.
    auto edge = [](float v, int limit) {
        float e = std::round(v);
        return !(e > 0) ? 0 : e >= limit ? limit : static_cast<int>(e);
    };
    // The flipped y swaps the two corners, so the smaller and larger of each pair are picked anew.
    int x0 = edge(std::min(a.x, b.x), s->width), x1 = edge(std::max(a.x, b.x), s->width);
    int y0 = edge(std::min(a.y, b.y), s->height), y1 = edge(std::max(a.y, b.y), s->height);
    if (!s->clips.empty()) {
        const SDL_Rect& top = s->clips.back();
        x0 = std::max(x0, top.x);
        y0 = std::max(y0, top.y);
        x1 = std::min(x1, top.x + top.w);
        y1 = std::min(y1, top.y + top.h);
    }
    // Clips are stored already cut to the one below, so popping just drops the top. Where they do
    // not meet, as 0..100 and 150..200, the size becomes 0 instead of -50, and drawQuad skips
    // everything inside.
    s->clips.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    applySurface();
}

void SdlRenderer::popClip() {
    Surface* s = current();
    if (!s || s->clips.empty()) return;
    s->clips.pop_back();
    applySurface();
}

void SdlRenderer::pushTarget(Texture2D* target, bool clear, const Color4B& clearColor) {
    if (surfaces_.empty() || !target || target->getWidth() <= 0 || target->getHeight() <= 0) {
        // Nothing to draw into: keep the stack balanced with a surface that drops everything.
        Surface none;
        none.clips.push_back({0, 0, 0, 0});
        // Before the first frame nothing is pushed, and popTarget then does nothing either.
        if (!surfaces_.empty()) surfaces_.push_back(none);
        return;
    }
    Uploaded* up = upload(*target, true);
    Surface s;
    s.width = target->getWidth();
    s.height = target->getHeight();
    // One world unit is one pixel in a target, with y flipped: at a height of 64, world y 10 is
    // row 54.
    s.worldToPixel = {1, 0, 0, -1, 0, static_cast<float>(s.height)};
    if (!up) {
        s.clips.push_back({0, 0, 0, 0});
        surfaces_.push_back(s);
        return;
    }
    // The surface holds a reference until popTarget has written the pixels back, even if the
    // caller lets go earlier.
    target->retain();
    s.texture = target;
    s.sdlTexture = up->texture;
    surfaces_.push_back(s);
    applySurface();
    if (clear) {
        // The clear colour is premultiplied to match what is blended over it: red 200 at alpha 128
        // is stored as 100.
        float a = clearColor.a / 255.0f;
        SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(clearColor.r * a),
                               static_cast<Uint8>(clearColor.g * a),
                               static_cast<Uint8>(clearColor.b * a), clearColor.a);
        SDL_RenderClear(renderer_);
    } else {
        // What is drawn on top blends as premultiplied colour.
        std::vector<uint8_t> px = target->getPixels();
        // This works on a copy, so the picture's own pixels in memory stay plain until the target
        // is closed.
        for (size_t i = 0; i < px.size(); i += 4) {
            for (int k = 0; k < 3; ++k)
                px[i + k] = static_cast<uint8_t>(px[i + k] * px[i + 3] / 255);
        }
        SDL_UpdateTexture(up->texture, nullptr, px.data(), s.width * 4);
    }
}

void SdlRenderer::popTarget() {
    // The window surface at the bottom is not a target and stays.
    if (surfaces_.size() < 2) return;
    Surface s = surfaces_.back();
    if (s.texture) {
        // Back into memory as plain colour, and up again as such: the target is then drawn
        // like any other picture.
        std::vector<uint8_t>& px = s.texture->mutablePixels();
        // Reading takes from SDL's current target, so it has to happen before the surface is
        // popped and the one below is selected.
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(),
                                 s.width * 4) == 0) {
            for (size_t i = 0; i < px.size(); i += 4) {
                uint8_t a = px[i + 3];
                for (int k = 0; k < 3; ++k) {
                    // Undoes the premultiplying: 100 at alpha 128 becomes 100 * 255 / 128 = 199.
                    // Alpha 0 would divide by zero and becomes black, and a channel above its
                    // alpha is capped at 255.
                    px[i + k] =
                        a == 0 ? 0 : static_cast<uint8_t>(std::min(255, px[i + k] * 255 / a));
                }
            }
        }
        s.texture->markChanged();
        SDL_UpdateTexture(s.sdlTexture, nullptr, px.data(), s.width * 4);
        // The new pixels were just sent, so recording the version keeps upload() from sending them
        // again.
        s.texture->backendCache().version = s.texture->getVersion();
        // This may be the last reference, so the texture is not touched after it.
        s.texture->release();
    }
    surfaces_.pop_back();
    applySurface();
}

void SdlRenderer::drawQuad(const pw::QuadCommand& quad) {
    Surface* s = current();
    if (!s) return;
    if (!s->clips.empty() && (s->clips.back().w <= 0 || s->clips.back().h <= 0)) return;
    const pw::Rect& r = quad.rect;
    // Written as a negated test so that a NaN size is rejected too.
    if (!(r.size.width > 0) || !(r.size.height > 0)) return;
    AffineTransform m = s->worldToPixel * quad.transform;
    // The larger world y comes first because it is the top edge on screen.
    Vec2 p[4] = {m.apply(Vec2(r.getMinX(), r.getMaxY())), m.apply(Vec2(r.getMaxX(), r.getMaxY())),
                 m.apply(Vec2(r.getMinX(), r.getMinY())), m.apply(Vec2(r.getMaxX(), r.getMinY()))};
    for (const Vec2& v : p) {
        if (!finite(v) || std::fabs(v.x) > kFarAway || std::fabs(v.y) > kFarAway) return;
    }

    Uploaded* up = nullptr;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    if (quad.texture) {
        const Texture2D& t = *quad.texture;
        // A target cannot be drawn into itself, since SDL would read and write the same texture.
        if (t.getWidth() <= 0 || t.getHeight() <= 0 || !(quad.texRect.size.width > 0) ||
            !(quad.texRect.size.height > 0) || quad.texture == s->texture)
            return;
        up = upload(t, false);
        if (!up) return;
        // Texture coordinates are fractions of the picture: x from 32 to 64 in a width of 128
        // gives 0.25 to 0.5.
        u0 = quad.texRect.getMinX() / t.getWidth();
        u1 = quad.texRect.getMaxX() / t.getWidth();
        v0 = quad.texRect.getMinY() / t.getHeight();  // the top row of the picture
        v1 = quad.texRect.getMaxY() / t.getHeight();
        // Flipping swaps the texture coordinates and leaves the corners, so the quad keeps its
        // place.
        if (quad.flipX) std::swap(u0, u1);
        if (quad.flipY) std::swap(v0, v1);
    }
    const Color4B& c = quad.color;
    SDL_Color colour{c.r, c.g, c.b, c.a};
    // Corners: top-left, top-right, bottom-left, bottom-right of the picture.
    SDL_Vertex vertices[4] = {
        {{p[0].x, p[0].y}, colour, {u0, v0}},
        {{p[1].x, p[1].y}, colour, {u1, v0}},
        {{p[2].x, p[2].y}, colour, {u0, v1}},
        {{p[3].x, p[3].y}, colour, {u1, v1}},
    };
    // Two triangles share the diagonal from top-right to bottom-left.
    const int indices[6] = {0, 1, 2, 2, 1, 3};
    if (up) {
        // SDL takes the blend mode from the texture when there is one and from the renderer
        // otherwise, so each branch sets its own.
        SDL_SetTextureBlendMode(up->texture, blendMode(quad.blend));
        SDL_RenderGeometry(renderer_, up->texture, vertices, 4, indices, 6);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, blendMode(quad.blend));
        SDL_RenderGeometry(renderer_, nullptr, vertices, 4, indices, 6);
    }
}

Texture2D* SdlRenderer::readFrame() const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
    Texture2D* shot = Texture2D::create(w, h);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    // Null selects the window for reading; the target in use before is put back even when the
    // reading fails.
    SDL_SetRenderTarget(renderer_, nullptr);
    int ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32,
                                  shot->mutablePixels().data(), w * 4);
    SDL_SetRenderTarget(renderer_, previous);
    if (ok != 0) return nullptr;
    // The window has no transparency of its own.
    auto& px = shot->mutablePixels();
    // Starts at the first alpha byte and steps from pixel to pixel.
    for (size_t i = 3; i < px.size(); i += 4)
        px[i] = 255;
    shot->markChanged();
    return shot;
}
