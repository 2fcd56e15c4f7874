#pragma once
// Bitmap fonts in the AngelCode BMFont text format (.fnt): glyph rectangles on one or more
// page pictures, with advances and kerning.

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Types.h"

namespace pw {

class Texture2D;

struct BMGlyph {
    Rect rect;  // on its page, pixels from the top-left
    float xOffset = 0, yOffset = 0, xAdvance = 0;
    int page = 0;
};

class BMFont {
public:
    /// Parses a .fnt file (and loads its pages); nullptr when the file is missing or unusable.
    static std::shared_ptr<BMFont> load(const std::string& fntFile);
    /// Parses .fnt text; page pictures are named relative to `folder`.
    static std::shared_ptr<BMFont> parse(const std::string& text, const std::string& folder);
    ~BMFont();

    float getLineHeight() const { return lineHeight_; }
    float getBase() const { return base_; }
    const BMGlyph* glyph(uint32_t codepoint) const;
    float kerning(uint32_t first, uint32_t second) const;
    /// The page picture (nullptr when it failed to load).
    Texture2D* page(int index) const;

private:
    float lineHeight_ = 0;
    float base_ = 0;
    std::unordered_map<uint32_t, BMGlyph> glyphs_;
    std::map<std::pair<uint32_t, uint32_t>, float> kerning_;
    std::vector<Texture2D*> pages_;
};

/// Fonts by file name, parsed once.
class BMFontCache {
public:
    static std::shared_ptr<BMFont> get(const std::string& fntFile);
    static void clear();
};

/// Decodes UTF-8 into code points (invalid bytes become U+FFFD).
std::vector<uint32_t> decodeUtf8(const std::string& text);

}  // namespace pw
