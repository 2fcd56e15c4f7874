#pragma once
// A line (or lines) of text drawn with a bitmap font. A missing font gives an empty label
// that keeps its text (and a log line).

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace pw {

class BMFont;

enum class TextHAlignment { LEFT, CENTER, RIGHT };

class Label : public Node {
public:
    static Label* create();
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment alignment = TextHAlignment::LEFT);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    /// Changes the font (at run time too); false when it cannot be loaded.
    bool setBMFontFilePath(const std::string& fntFile);
    const std::string& getBMFontFilePath() const { return fontFile_; }
    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return alignment_; }
    /// Extra space between letters, in design units.
    void setAdditionalKerning(float space);

    void draw(Renderer* renderer, const AffineTransform& transform) override;

private:
    struct PlacedGlyph {
        int page;
        Rect src;
        Rect dst;  // in node space
    };
    void layout();

    std::string text_;
    std::string fontFile_;
    std::shared_ptr<BMFont> font_;
    TextHAlignment alignment_ = TextHAlignment::LEFT;
    float extraKerning_ = 0;
    std::vector<PlacedGlyph> glyphs_;
};

}  // namespace pw
