#pragma once
// Text drawn with FreeType from the DejaVu fonts: filled with a top-to-bottom gradient, with
// an outline and a soft shadow, as the game's titles, buttons and bitmap fonts want it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/artgen/Image.h"
#include "tools/artgen/Paint.h"

namespace artgen {

/// Where the .ttf files are looked for (set once, before any text is drawn).
void setFontFolder(const std::string& folder);
const std::string& fontFolder();

struct TextStyle {
    std::string font = "DejaVuSans-Bold.ttf";
    float size = 24;  // pixels per em
    Color top = Color(1, 1, 1);
    Color bottom = Color(1, 1, 1);
    Color outline = Color(0, 0, 0, 0);
    float outlineWidth = 0;
    Color shadow = Color(0, 0, 0, 0);
    Vec shadowOffset = Vec(0, 2);
    float shadowBlur = 2;
};

/// One glyph drawn in a style: its picture and where it sits relative to the pen on the
/// baseline (left/top of the picture), with the pen's advance.
struct StyledGlyph {
    Image image;
    int left = 0;  // picture's left edge minus the pen position
    int top = 0;   // baseline minus the picture's top edge
    float advance = 0;
};

struct FontMetrics {
    float ascender = 0;   // pixels above the baseline
    float descender = 0;  // pixels below it (positive)
    float lineHeight = 0;
};

class StyledFont {
public:
    /// Opens the style's font; throws std::runtime_error when it cannot be read.
    explicit StyledFont(const TextStyle& style);
    ~StyledFont();
    StyledFont(const StyledFont&) = delete;
    StyledFont& operator=(const StyledFont&) = delete;

    const TextStyle& style() const { return style_; }
    FontMetrics metrics() const;
    bool hasGlyph(uint32_t codepoint) const;
    StyledGlyph glyph(uint32_t codepoint) const;
    float kerning(uint32_t left, uint32_t right) const;
    /// Extra room the outline and shadow need around a glyph's ink.
    int margin() const;

private:
    friend Image renderText(const std::string& utf8, const TextStyle& style, int* baseline);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    TextStyle style_;
};

/// A line of text in a style, cropped to its ink plus margins; `baseline` receives the row
/// of the baseline within the picture.
Image renderText(const std::string& utf8, const TextStyle& style, int* baseline = nullptr);
/// Text drawn centred on `centre` (box centre of its ink).
void drawText(Image& img, const std::string& utf8, const TextStyle& style, Vec centre);
/// Text scaled down, if need be, to fit `maxWidth`, centred on `centre`.
void drawTextFit(Image& img, const std::string& utf8, const TextStyle& style, Vec centre,
                 float maxWidth);

std::vector<uint32_t> codepoints(const std::string& utf8);

}  // namespace artgen
