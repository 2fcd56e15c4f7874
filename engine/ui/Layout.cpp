// The panel widget: background colour or stretched picture, and clipping of children and touches.
#include "engine/ui/Layout.h"

#include <algorithm>

namespace pw::ui {
namespace {
// The world-space box around the node's rectangle.
Rect worldBox(const AffineTransform& t, const Size& size) {
    // All four corners are needed because a rotation can make any of them the extreme one. A 10 by
    // 10 node turned by 45 degrees gives a box about 14.1 wide and high, so the box can be larger
    // than the node.
    Vec2 corners[4] = {t.apply(Vec2(0, 0)), t.apply(Vec2(size.width, 0)),
                       t.apply(Vec2(0, size.height)), t.apply(Vec2(size.width, size.height))};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}
}  // namespace

Layout::Layout() = default;

Layout* Layout::create() {
    return createAutoreleased<Layout>();
}

void Layout::setBackGroundColor(const Color3B& color) {
    bgColor_ = color;
    bgType_ = BackGroundColorType::SOLID;
}

void Layout::setBackGroundImage(const std::string& name, TextureResType type) {
    if (name.empty()) {
        bgImage_.clear();
    } else {
        bgImage_.load(name, type);
    }
}

void Layout::copySpecialProperties(const Widget* model) {
    auto* l = static_cast<const Layout*>(model);
    // The fields are assigned directly because setBackGroundColor() would switch the type to SOLID
    // even for a model whose type is NONE.
    clipping_ = l->clipping_;
    bgType_ = l->bgType_;
    bgColor_ = l->bgColor_;
    bgOpacity_ = l->bgOpacity_;
    bgImage_ = l->bgImage_;
}

void Layout::visit(Renderer* renderer, const AffineTransform& parentTransform,
                   uint8_t parentOpacity) {
    if (!visible_) return;
    // Decided once and kept in a local, so pushClip() and popClip() stay paired even if clipping_
    // changes while the children are visited. Without a renderer the visit still runs, just
    // unclipped.
    bool clip = clipping_ && renderer;
    if (clip)
        renderer->pushClip(worldBox(parentTransform * getNodeToParentTransform(), contentSize_));
    Widget::visit(renderer, parentTransform, parentOpacity);
    if (clip) renderer->popClip();
}

void Layout::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer) return;
    Rect whole(0, 0, contentSize_.width, contentSize_.height);
    if (bgType_ == BackGroundColorType::SOLID && whole.size.width > 0 && whole.size.height > 0) {
        QuadCommand q;
        q.rect = whole;
        q.transform = transform;
        // Scales each channel by the displayed colour in integer arithmetic, rounding down: 200
        // tinted by 128 gives 200 * 128 / 255 = 100.
        Color3B c(bgColor_.r * displayedColor_.r / 255, bgColor_.g * displayedColor_.g / 255,
                  bgColor_.b * displayedColor_.b / 255);
        q.color = Color4B(c, static_cast<uint8_t>(bgOpacity_ * displayedOpacity_ / 255));
        renderer->drawQuad(q);
    }
    // Drawn after the colour quad so that the picture lies over it.
    bgImage_.draw(renderer, transform, whole, Color4B(displayedColor_, displayedOpacity_));
}

}  // namespace pw::ui
