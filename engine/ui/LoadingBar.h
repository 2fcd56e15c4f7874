#pragma once
// A bar that shows a percentage of its picture, filling from the left or from the right.

#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace pw::ui {

class LoadingBar : public Widget {
public:
    /// LEFT: the bar grows from its left edge; RIGHT: from its right edge.
    enum class Direction { LEFT, RIGHT };

    LoadingBar();
    static LoadingBar* create();
    static LoadingBar* create(const std::string& name, TextureResType type = TextureResType::LOCAL,
                              float percent = 0);

    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const Picture& getPicture() const { return picture_; }
    /// Clamped to 0..100 (a value that is not a number counts as 0).
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    void draw(Renderer* renderer, const AffineTransform& transform) override;

protected:
    Widget* createCloneInstance() const override { return LoadingBar::create(); }
    void copySpecialProperties(const Widget* model) override;
    Size getAutoSize() const override { return picture_.getSize(); }

private:
    Picture picture_;
    float percent_ = 0;
    Direction direction_ = Direction::LEFT;
};

}  // namespace pw::ui
