#pragma once
// A button: normal, pressed and disabled pictures and an optional title. It shows the pressed
// picture while a touch it took is down inside it, and the disabled one while it is not bright
// (the normal picture greyed when there is no disabled picture).

#include "engine/scene/Label.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace pw::ui {

class Button : public Widget {
public:
    Button();
    ~Button() override;
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "",
                          TextureResType type = TextureResType::LOCAL);

    /// Empty names leave that picture empty.
    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled, TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const Picture& getNormalPicture() const { return normal_; }
    const Picture& getPressedPicture() const { return pressed_; }
    const Picture& getDisabledPicture() const { return disabled_; }
    /// The picture drawn now, by state.
    const Picture& getShownPicture() const;

    void setTitleText(const std::string& text);
    const std::string& getTitleText() const;
    void setTitleColor(const Color3B& color) { titleColor_ = color; }
    const Color3B& getTitleColor() const { return titleColor_; }
    /// A .fnt file (the default text font when not a .fnt name).
    void setTitleFontName(const std::string& name);
    const std::string& getTitleFontName() const { return titleFont_; }
    /// Height of a title line in design units (0: the font's own size).
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleFontSize_; }

    void draw(Renderer* renderer, const AffineTransform& transform) override;

protected:
    Widget* createCloneInstance() const override { return Button::create(); }
    void copySpecialProperties(const Widget* model) override;
    Size getAutoSize() const override { return normal_.getSize(); }

private:
    void applyTitleFont();

    Picture normal_, pressed_, disabled_;
    Label* title_;
    std::string titleFont_;
    bool titleFontLoaded_ = false;
    float titleFontSize_ = 0;  // 0: the font's own size
    Color3B titleColor_ = Color3B::WHITE;
};

}  // namespace pw::ui
