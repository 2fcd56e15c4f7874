// The full-screen layer and the colour layer.
#include "engine/scene/Layer.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace pw {

Layer* Layer::create() {
    return createAutoreleased<Layer>();
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

LayerColor* LayerColor::create() {
    return createAutoreleased<LayerColor>();
}

// The object starts with the reference from new and is handed to the autorelease pool only once
// initWithColor() succeeds, so a caller that keeps it must retain it or add it to a parent.
LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color)) return static_cast<LayerColor*>(layer->autorelease());
    delete layer;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color, width, height)) {
        return static_cast<LayerColor*>(layer->autorelease());
    }
    delete layer;
    return nullptr;
}

bool LayerColor::init() {
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    // Read once: the layer keeps this size if the window size changes later.
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    setContentSize(Size(width, height));
    // The colour is split in two: Color4B(255, 0, 0, 128) becomes red with opacity 128, so
    // setOpacity() can fade the layer later.
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    // The colour's alpha shades the layer itself (a backdrop); what it holds keeps its own.
    setCascadeOpacityEnabled(false);
    return true;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer) return;
    // The displayed values include what cascades from the parents. There is no texture, so the
    // quad is a plain fill of the content size.
    Color4B c(displayedColor_, displayedOpacity_);
    renderer->drawQuad(nullptr, Rect(0, 0, 0, 0), transform, contentSize_, c, BlendFunc::ALPHA);
}

}  // namespace pw
