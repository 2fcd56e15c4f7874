#pragma once
// A panel: a widget that holds other widgets, with an optional background (a colour or a
// stretched picture) and optional clipping of its children and their touches to its rectangle.

#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace pw::ui {

class Layout : public Widget {
public:
    enum class BackGroundColorType { NONE, SOLID };

    Layout();
    static Layout* create();

    void setClippingEnabled(bool clipping) { clipping_ = clipping; }
    bool isClippingEnabled() const { return clipping_; }
    bool isClippingChildren() const override { return clipping_; }

    void setBackGroundColorType(BackGroundColorType type) { bgType_ = type; }
    BackGroundColorType getBackGroundColorType() const { return bgType_; }
    /// Sets the colour and turns the solid background on.
    void setBackGroundColor(const Color3B& color);
    const Color3B& getBackGroundColor() const { return bgColor_; }
    void setBackGroundColorOpacity(uint8_t opacity) { bgOpacity_ = opacity; }
    uint8_t getBackGroundColorOpacity() const { return bgOpacity_; }
    /// A picture stretched over the panel; an empty name removes it.
    void setBackGroundImage(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const Picture& getBackGroundImage() const { return bgImage_; }

    void visit(Renderer* renderer, const AffineTransform& parentTransform,
               uint8_t parentOpacity) override;
    void draw(Renderer* renderer, const AffineTransform& transform) override;

protected:
    Widget* createCloneInstance() const override { return Layout::create(); }
    void copySpecialProperties(const Widget* model) override;

private:
    bool clipping_ = false;
    BackGroundColorType bgType_ = BackGroundColorType::NONE;
    Color3B bgColor_ = Color3B::WHITE;
    uint8_t bgOpacity_ = 255;
    Picture bgImage_;
};

}  // namespace pw::ui
