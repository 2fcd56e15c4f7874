// The image widget: one picture from a sprite frame or a file.
#include "engine/ui/ImageView.h"

namespace pw::ui {

// Starts with ignoreSize_ on, so a widget built by create() follows its picture until told
// otherwise.
ImageView::ImageView() {
    anchorPoint_ = Vec2(0.5f, 0.5f);
    ignoreSize_ = true;
}

ImageView* ImageView::create() {
    return createAutoreleased<ImageView>();
}

ImageView* ImageView::create(const std::string& name, TextureResType type) {
    ImageView* image = create();
    image->loadTexture(name, type);
    return image;
}

void ImageView::loadTexture(const std::string& name, TextureResType type) {
    picture_.load(name, type);
    // Has to come after the load, because getAutoSize() reports the size of the picture held at
    // that moment.
    updateContentSize();
}

void ImageView::copySpecialProperties(const Widget* model) {
    // The cast is unchecked, so the model must be an ImageView, as createCloneInstance() produces.
    picture_ = static_cast<const ImageView*>(model)->picture_;
}

void ImageView::draw(Renderer* renderer, const AffineTransform& transform) {
    picture_.draw(renderer, transform, Rect(0, 0, contentSize_.width, contentSize_.height),
                  Color4B(displayedColor_, displayedOpacity_));
}

}  // namespace pw::ui
