// Laying out and drawing bitmap-font text: lines, alignment, kerning.
#include "engine/scene/Label.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/scene/BMFont.h"

namespace pw {

Label* Label::create() {
    return createAutoreleased<Label>();
}

bool Label::init() {
    anchorPoint_ = Vec2(0.5f, 0.5f);
    return true;
}

// Alignment and text are set directly, so the text is laid out just once, when the font is set. If
// the font can't be loaded the label is still returned, with no glyphs and an empty size.
Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text,
                               TextHAlignment alignment) {
    Label* label = create();
    label->alignment_ = alignment;
    label->text_ = text;
    label->setBMFontFilePath(fntFile);
    return label;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

// A failed load also drops the previous font, so the label goes blank and the result is false.
bool Label::setBMFontFilePath(const std::string& fntFile) {
    fontFile_ = fntFile;
    font_ = BMFontCache::get(fntFile);
    layout();
    return font_ != nullptr;
}

void Label::setAlignment(TextHAlignment alignment) {
    alignment_ = alignment;
    layout();
}

void Label::setAdditionalKerning(float space) {
    extraKerning_ = space;
    layout();
}

// Runs in two passes: the first measures each line, the second places its glyphs, since alignment
// needs the widest line. Both must move x by the same rule, or the measured widths would not fit
// the placed glyphs. Anything that changes text, font, alignment or spacing has to call this
// again.
void Label::layout() {
    glyphs_.clear();
    if (!font_) {
        setContentSize(Size());
        return;
    }
    std::vector<uint32_t> cps = decodeUtf8(text_);
    // Split into lines, measure each, then place them from the top.
    std::vector<std::vector<uint32_t>> lines(1);
    for (uint32_t cp : cps) {
        if (cp == '\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(cp);
        }
    }
    const float lineHeight = font_->getLineHeight();
    std::vector<float> widths;
    for (const auto& line : lines) {
        float x = 0, right = 0;
        for (size_t i = 0; i < line.size(); ++i) {
            const BMGlyph* g = font_->glyph(line[i]);
            // A character the font lacks takes no space and draws nothing.
            if (!g) continue;
            right = std::max(right, x + g->xOffset + g->rect.size.width);
            x += g->xAdvance + extraKerning_;
            if (i + 1 < line.size()) x += font_->kerning(line[i], line[i + 1]);
            // Leaves out the extra spacing after the last glyph. Two glyphs with advance 10, width
            // 8, no offset and extra 2 give right = 10, then 22, not 24.
            right = std::max(right, x - extraKerning_);
        }
        widths.push_back(right);
    }
    float width = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
    // There is at least one line, so an empty text still has the height of one line.
    float height = lineHeight * static_cast<float>(lines.size());
    for (size_t l = 0; l < lines.size(); ++l) {
        float x = 0;
        // With a widest line of 100, a line of 60 starts at 20 when centred and at 40 when
        // right-aligned.
        if (alignment_ == TextHAlignment::CENTER) x = (width - widths[l]) / 2;
        if (alignment_ == TextHAlignment::RIGHT) x = width - widths[l];
        // y points up, so the first line has the highest top: with two lines of 30, the tops are
        // 60 and 30.
        float top = height - lineHeight * static_cast<float>(l);
        const auto& line = lines[l];
        for (size_t i = 0; i < line.size(); ++i) {
            const BMGlyph* g = font_->glyph(line[i]);
            if (!g) continue;
            PlacedGlyph pg;
            pg.page = g->page;
            pg.src = g->rect;
            // yOffset counts down from the line top, while the rectangle starts at its lower edge.
            // A top of 60, offset 5 and height 20 give y = 35.
            pg.dst = Rect(x + g->xOffset, top - g->yOffset - g->rect.size.height,
                          g->rect.size.width, g->rect.size.height);
            // Glyphs without a picture area, such as a typical space, get no quad but still move x
            // below.
            if (pg.src.size.width > 0 && pg.src.size.height > 0) glyphs_.push_back(pg);
            x += g->xAdvance + extraKerning_;
            if (i + 1 < line.size()) x += font_->kerning(line[i], line[i + 1]);
        }
    }
    setContentSize(Size(width, height));
}

void Label::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer || !font_) return;
    // Colour and opacity are read at draw time, so changing them needs no new layout.
    Color4B color(displayedColor_, displayedOpacity_);
    for (const PlacedGlyph& g : glyphs_) {
        Texture2D* page = font_->page(g.page);
        // Glyphs on a page without a texture are skipped; the rest of the text still draws.
        if (!page) continue;
        QuadCommand q;
        q.texture = page;
        q.texRect = g.src;
        q.rect = g.dst;
        q.transform = transform;
        q.color = color;
        renderer->drawQuad(q);
    }
}

}  // namespace pw
