#pragma once
// Text widgets: the shared base that draws a line (or lines) of bitmap-font text inside the
// widget, and `Text`, a label with a font name and a font size. Fonts are AngelCode .fnt files;
// a font name that is not a .fnt file uses the default text font.

#include <string>

#include "engine/scene/Label.h"
#include "engine/ui/Widget.h"

namespace pw::ui {

class TextBase : public Widget {
public:
    ~TextBase() override;
    void setString(const std::string& text);
    const std::string& getString() const;
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const { return alignment_; }
    /// The font the text is drawn with (empty when none could be loaded).
    const std::string& getFontFile() const { return fontFile_; }

    void draw(Renderer* renderer, const AffineTransform& transform) override;

protected:
    TextBase();
    /// Loads a .fnt file (looked up in the layout folder first); false (and a log line) when
    /// it cannot be loaded, in which case the text keeps its string and draws nothing.
    bool loadFont(const std::string& fntFile);
    /// The font's line height in design units (0 without a font).
    float fontLineHeight() const;
    void setTextScale(float scale);
    void copySpecialProperties(const Widget* model) override;
    Size getAutoSize() const override;

private:
    Label* label_;
    std::string fontFile_;
    float textScale_ = 1;
    TextHAlignment alignment_ = TextHAlignment::LEFT;
};

class Text : public TextBase {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    /// The font used when a text names no .fnt file.
    static void setDefaultFontFile(const std::string& fntFile);
    static const std::string& getDefaultFontFile();

    void setFontName(const std::string& name);
    const std::string& getFontName() const { return fontName_; }
    /// Height of a line in design units; the font is scaled to it (0: the font's own size).
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }

protected:
    Widget* createCloneInstance() const override { return Text::create(); }
    void copySpecialProperties(const Widget* model) override;

private:
    void applyFont();
    std::string fontName_;
    float fontSize_ = 0;  // 0: the font's own size
};

}  // namespace pw::ui
