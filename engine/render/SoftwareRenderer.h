#pragma once
// The off-screen back end: draws into a picture in memory with no display at all. Each pixel
// whose centre falls inside a quad takes the quad's colour (no edge smoothing), so the same
// scene always gives the same pixels. Screenshots in tests and tools are made with it.

#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace pw {

class SoftwareRenderer : public Renderer {
public:
    enum class Filter { NEAREST, LINEAR };

    SoftwareRenderer() = default;
    ~SoftwareRenderer() override;
    SoftwareRenderer(const SoftwareRenderer&) = delete;
    SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

    /// How textures are sampled when they are scaled or turned (LINEAR by default).
    void setFilter(Filter filter) { filter_ = filter; }

    /// Starts a frame of frame.frameSize pixels filled with frame.clearColor.
    void beginFrame(const FrameInfo& frame) override;
    void endFrame() override;
    void drawQuad(const QuadCommand& quad) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    void pushTarget(Texture2D* target, bool clear, const Color4B& clearColor) override;
    void popTarget() override;
    using Renderer::drawQuad;

    /// The picture of the last frame (kept until the next beginFrame); nullptr before any
    /// and after a frame that could not be drawn.
    Texture2D* getFrame() const { return frame_; }
    /// Writes the last frame as a PNG file; false when there is none or it cannot be written.
    bool saveFrame(const std::string& path) const;

private:
    // Pixel rectangle [x0, x1) x [y0, y1), rows counted from the top.
    struct PixelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
    };
    // A picture being drawn into: the frame or a render target.
    struct Surface {
        Texture2D* texture = nullptr;  // nullptr: draws are dropped
        AffineTransform worldToPixel;  // world units to pixel coordinates, y down
        std::vector<PixelRect> clips;  // the last one applies; the first is the whole picture
    };

    Surface* current() { return surfaces_.empty() ? nullptr : &surfaces_.back(); }
    PixelRect toPixelRect(const Surface& surface, const Rect& worldRect) const;

    Filter filter_ = Filter::LINEAR;
    Texture2D* frame_ = nullptr;  // owned
    std::vector<Surface> surfaces_;
};

}  // namespace pw
