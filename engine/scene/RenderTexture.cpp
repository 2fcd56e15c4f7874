/*
 * Lets nodes be drawn on the CPU into a texture that a child sprite shows. create() checks the
 * size and builds the texture, the sprite and a private renderer. begin() makes the texture that
 * renderer's target, visitNode() draws a branch into it, and end() undoes begin(). The drawing_
 * flag keeps these calls paired, while clear() writes the pixels directly and needs no open frame.
 */
#include "engine/scene/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"

namespace pw {
namespace {
constexpr int kMaxSide = 4096;

uint8_t toByte(float v) {
    // NaN and infinities become 0 before the rounding. Otherwise 0.65 gives 165.75, rounded to
    // 166.
    if (!std::isfinite(v)) return 0;
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}
}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        logWarn("render texture of %dx%d refused", width, height);
        return nullptr;
    }
    auto* rt = new RenderTexture();
    rt->initWithSize(width, height);
    rt->autorelease();
    return rt;
}

bool RenderTexture::initWithSize(int width, int height) {
    texture_ = Texture2D::create(width, height, Color4B(0, 0, 0, 0));
    // This object's own reference, released in the destructor.
    texture_->retain();
    sprite_ = Sprite::createWithTexture(texture_);
    addChild(sprite_);
    renderer_ = std::make_unique<SoftwareRenderer>();
    renderer_->setFilter(SoftwareRenderer::Filter::LINEAR);
    return true;
}

RenderTexture::~RenderTexture() {
    // Closes an open frame first, so the renderer lets go of the target before the texture is
    // released.
    if (drawing_) end();
    if (texture_) texture_->release();
}

void RenderTexture::begin() {
    if (drawing_) {
        logWarn("render texture: begin() while already drawing");
        return;
    }
    FrameInfo frame;
    frame.frameSize = Size(1, 1);
    frame.designSize = Size(1, 1);
    frame.clearColor = Color4B(0, 0, 0, 0);
    renderer_->beginFrame(frame);
    renderer_->pushTarget(texture_, false, Color4B());
    drawing_ = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTexture::clear(float r, float g, float b, float a) {
    Color4B c(toByte(r), toByte(g), toByte(b), toByte(a));
    auto& px = texture_->mutablePixels();
    // Four bytes per pixel, in the order r, g, b, a.
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
        px[i + 3] = c.a;
    }
    texture_->markChanged();
}

void RenderTexture::visitNode(Node* node) {
    if (!node) return;
    if (!drawing_) {
        logWarn("render texture: a node drawn outside begin() / end() is ignored");
        return;
    }
    // Starting from identity and 255 leaves out the transform and opacity of the node's real
    // parents.
    node->visit(renderer_.get(), AffineTransform::identity(), 255);
}

void RenderTexture::end() {
    if (!drawing_) return;
    // Undone in the reverse order of begin(): target first, then frame.
    renderer_->popTarget();
    renderer_->endFrame();
    drawing_ = false;
}

}  // namespace pw
