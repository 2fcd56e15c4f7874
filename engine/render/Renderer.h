#pragma once
// The one interface the node tree draws into. Coordinates are design units, y up; a back end
// maps the visible design area onto its pixels.

#include "engine/base/Types.h"

namespace pw {

class Texture2D;

/// ALPHA: source over; ADDITIVE: added light; NONE: replaces; ERASE: takes away what lies
/// below as far as the source is opaque (cutting a window out of an overlay).
enum class BlendFunc { ALPHA, ADDITIVE, NONE, ERASE };

/// One textured (or solid) rectangle of a node.
struct QuadCommand {
    const Texture2D* texture = nullptr;  // nullptr: a solid colour
    Rect texRect;                        // source in texture pixels, origin top-left
    bool flipX = false;
    bool flipY = false;
    Rect rect;                  // destination in node space
    AffineTransform transform;  // node space to world (design units)
    Color4B color;              // tint and opacity
    BlendFunc blend = BlendFunc::ALPHA;
};

/// Where the design area lands: frame size in pixels and the design-to-pixel mapping.
struct FrameInfo {
    Size frameSize;                // pixels
    Size designSize;               // the design resolution
    float scaleX = 1, scaleY = 1;  // pixels per design unit
    Vec2 designOriginInPixels;     // where design (0, 0) lies, in pixels from the bottom-left
    Color4B clearColor = Color4B(0, 0, 0, 255);
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame(const FrameInfo& frame) = 0;
    virtual void endFrame() = 0;
    virtual void drawQuad(const QuadCommand& quad) = 0;
    /// Limits drawing to a rectangle in world space (intersected with the current one).
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;
    /// Draws into `target` (its pixel size; world units map 1:1 to its pixels, y up) until
    /// popTarget(). With `clear`, the target is first filled with `clearColor`.
    virtual void pushTarget(Texture2D* target, bool clear, const Color4B& clearColor) = 0;
    virtual void popTarget() = 0;

    /// Convenience: a quad covering (0, 0)-(size) of the node.
    void drawQuad(const Texture2D* texture, const Rect& texRect, const AffineTransform& transform,
                  const Size& size, const Color4B& color, BlendFunc blend) {
        QuadCommand q;
        q.texture = texture;
        q.texRect = texRect;
        q.rect = Rect(0, 0, size.width, size.height);
        q.transform = transform;
        q.color = color;
        q.blend = blend;
        drawQuad(q);
    }
};

/// Draws nothing; counts what it was asked to draw (tests and headless runs).
class NullRenderer : public Renderer {
public:
    void beginFrame(const FrameInfo&) override {
        ++frames;
        quads = 0;
    }
    void endFrame() override {}
    void drawQuad(const QuadCommand&) override { ++quads; }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    void pushTarget(Texture2D*, bool, const Color4B&) override {}
    void popTarget() override {}
    int frames = 0;
    int quads = 0;
};

}  // namespace pw
