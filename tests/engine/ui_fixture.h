#pragma once
// Shared fixtures of the widget tests: pictures registered in memory, a bitmap font written to
// the test folder, a renderer that records what it is asked to draw.

#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrame.h"

namespace uitest {

/// A w x h picture of one colour, known to the texture cache as `name`.
inline pw::Texture2D* picture(const std::string& name, int w, int h,
                              pw::Color4B c = pw::Color4B(200, 100, 50, 255)) {
    pw::Texture2D* t = pw::Texture2D::create(w, h, c);
    pw::TextureCache::getInstance()->addTexture(name, t);
    return t;
}

/// A sprite frame `name` of w x h.
inline void frame(const std::string& name, int w, int h) {
    pw::Texture2D* t = pw::Texture2D::create(w, h, pw::Color4B(10, 20, 30, 255));
    pw::SpriteFrameCache::getInstance()->addSpriteFrame(
        pw::SpriteFrame::create(t, pw::Rect(0, 0, float(w), float(h))), name);
}

/// Writes a font with the letters A and B (8 x 10 each, line height 10) into `folder`;
/// returns the .fnt path.
std::string writeFont(const std::string& folder);

struct RecordingRenderer : pw::Renderer {
    void beginFrame(const pw::FrameInfo&) override {}
    void endFrame() override {}
    void drawQuad(const pw::QuadCommand& q) override { quads.push_back(q); }
    void pushClip(const pw::Rect& r) override { clips.push_back(r); }
    void popClip() override { ++pops; }
    void pushTarget(pw::Texture2D*, bool, const pw::Color4B&) override {}
    void popTarget() override {}
    /// World-space box of quad i.
    pw::Rect worldBox(size_t i) const;
    std::vector<pw::QuadCommand> quads;
    std::vector<pw::Rect> clips;
    int pops = 0;
};

}  // namespace uitest
