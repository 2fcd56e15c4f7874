#pragma once
// A widget that shows one picture: a sprite frame or a picture file.

#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace pw::ui {

class ImageView : public Widget {
public:
    ImageView();
    static ImageView* create();
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::LOCAL);

    /// Shows a picture; a missing one leaves the image empty (and logs).
    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const Picture& getPicture() const { return picture_; }

    void draw(Renderer* renderer, const AffineTransform& transform) override;

protected:
    Widget* createCloneInstance() const override { return ImageView::create(); }
    void copySpecialProperties(const Widget* model) override;
    Size getAutoSize() const override { return picture_.getSize(); }

private:
    Picture picture_;
};

}  // namespace pw::ui
