// The loading bar: drawing the filled part of its picture.
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

namespace pw::ui {

LoadingBar::LoadingBar() {
    anchorPoint_ = Vec2(0.5f, 0.5f);
    ignoreSize_ = true;
}

LoadingBar* LoadingBar::create() {
    return createAutoreleased<LoadingBar>();
}

LoadingBar* LoadingBar::create(const std::string& name, TextureResType type, float percent) {
    LoadingBar* bar = create();
    bar->loadTexture(name, type);
    bar->setPercent(percent);
    return bar;
}

void LoadingBar::loadTexture(const std::string& name, TextureResType type) {
    picture_.load(name, type);
    // Run after the load so that the size is worked out with the new picture in place.
    updateContentSize();
}

void LoadingBar::setPercent(float percent) {
    // NaN is caught first because std::clamp would let it through. Other values are limited, so -5
    // becomes 0 and 150 becomes 100.
    percent_ = std::isnan(percent) ? 0 : std::clamp(percent, 0.0f, 100.0f);
}

void LoadingBar::copySpecialProperties(const Widget* model) {
    // Unchecked, so the model must be a LoadingBar.
    auto* bar = static_cast<const LoadingBar*>(model);
    picture_ = bar->picture_;
    percent_ = bar->percent_;
    direction_ = bar->direction_;
}

void LoadingBar::draw(Renderer* renderer, const AffineTransform& transform) {
    // The rectangle is that of the whole bar; the filled share goes separately as a fraction, so
    // 25 percent is passed as 0.25.
    picture_.draw(renderer, transform, Rect(0, 0, contentSize_.width, contentSize_.height),
                  Color4B(displayedColor_, displayedOpacity_), percent_ / 100,
                  direction_ == Direction::RIGHT);
}

}  // namespace pw::ui
