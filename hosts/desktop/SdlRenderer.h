#pragma once
// The window's back end: every quad becomes two textured triangles drawn by the SDL renderer
// (hardware where there is one), with clip rectangles and render-target textures. Pictures
// are uploaded once and again only when their version changes.
//
// Drawing into a render target leaves premultiplied colour on the GPU (that is what blending
// into a transparent picture gives); the target is read back and turned into plain RGBA when
// it is done, so that it is a picture like every other one, in memory and on the GPU.

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/render/Renderer.h"

namespace pw {
class Texture2D;
}

class SdlRenderer : public pw::Renderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(const pw::FrameInfo& frame) override;
    void endFrame() override;
    void drawQuad(const pw::QuadCommand& quad) override;
    void pushClip(const pw::Rect& worldRect) override;
    void popClip() override;
    void pushTarget(pw::Texture2D* target, bool clear, const pw::Color4B& clearColor) override;
    void popTarget() override;
    using pw::Renderer::drawQuad;

    /// What the last frame drew into the window (call before presenting); nullptr on
    /// failure. The picture is autoreleased.
    pw::Texture2D* readFrame() const;

private:
    struct Uploaded;  // an SDL texture made from a picture
    struct Surface {
        pw::Texture2D* texture = nullptr;  // nullptr: the window; else a retained target
        SDL_Texture* sdlTexture = nullptr;
        int width = 0, height = 0;
        pw::AffineTransform worldToPixel;
        std::vector<SDL_Rect> clips;  // none: the whole surface
    };

    Uploaded* upload(const pw::Texture2D& texture, bool asTarget);
    void applySurface();
    Surface* current() { return surfaces_.empty() ? nullptr : &surfaces_.back(); }

    SDL_Renderer* renderer_;
    // Uploaded textures die with the SDL renderer; this token tells their cache slots whether
    // it is still there.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::vector<Surface> surfaces_;
};
