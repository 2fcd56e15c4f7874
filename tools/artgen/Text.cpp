// Rendering text with FreeType: gradient fill, outline and soft shadow.
#include "tools/artgen/Text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace artgen {
namespace {

// Text is drawn glyph by glyph: Impl::render gets a coverage bitmap from FreeType, and
// Impl::layers colours it into shadow, outline and fill pictures of one shared size.
// StyledFont::glyph flattens these for a single glyph, while renderText keeps them apart and
// stacks them across a whole line, which drawText and drawTextFit then place. The font folder is
// one setting for the whole process, read when a StyledFont is constructed, so a later change does
// not reach fonts already open.
std::string& folderSetting() {
    static std::string folder = "/usr/share/fonts/truetype/dejavu";
    return folder;
}

// A glyph's three layers, each the size of the glyph's box, in its final colours.
struct Layers {
    // All three stay empty when the glyph has no ink or could not be rendered; callers test fill
    // for that.
    Image shadow, outline, fill;
    int left = 0, top = 0;
    float advance = 0;
};

// Copies a rendered FreeType bitmap as coverage into `dst` at (x, y), in colour c.
void blitCoverage(Image& dst, const FT_Bitmap& bm, int x, int y, const Color& c,
                  const std::function<Color(int row)>& rowColour = nullptr) {
    for (unsigned row = 0; row < bm.rows; ++row) {
        // Rows are pitch bytes apart, which can be more than the width.
        const unsigned char* line = bm.buffer + static_cast<long>(row) * bm.pitch;
        // The callback gets the row in dst, not in the bitmap, so a gradient lines up with the
        // glyph's box.
        Color rc = rowColour ? rowColour(int(y + row)) : c;
        for (unsigned col = 0; col < bm.width; ++col) {
            if (line[col]) dst.blend(x + int(col), y + int(row), rc, line[col] / 255.0f);
        }
    }
}

}  // namespace

void setFontFolder(const std::string& folder) {
    folderSetting() = folder;
}
const std::string& fontFolder() {
    return folderSetting();
}

// Owns the FreeType handles. They start as null so that a setup that fails halfway can still be
// torn down: when the StyledFont constructor throws, this already built member is destroyed all
// the same.
struct StyledFont::Impl {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    FT_Stroker stroker = nullptr;

    ~Impl() {
        // The library goes last, since the stroker and the face were made from it.
        if (stroker) FT_Stroker_Done(stroker);
        if (face) FT_Done_Face(face);
        if (lib) FT_Done_FreeType(lib);
    }

    // Renders glyph `cp` (optionally stroked outwards) to a bitmap glyph; nullptr on failure.
    FT_BitmapGlyph render(uint32_t cp, bool stroked) const {
        // FreeType calls return nonzero on failure. Embedded bitmaps are refused because the
        // stroker needs an outline.
        if (FT_Load_Char(face, cp, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT)) return nullptr;
        FT_Glyph g = nullptr;
        if (FT_Get_Glyph(face->glyph, &g)) return nullptr;
        // On success the stroked glyph replaces g and the old one is freed; on failure g is still
        // the old one and has to be released here. The same holds for the bitmap conversion below.
        if (stroked && FT_Glyph_StrokeBorder(&g, stroker, 0, 1)) {
            FT_Done_Glyph(g);
            return nullptr;
        }
        if (FT_Glyph_To_Bitmap(&g, FT_RENDER_MODE_NORMAL, nullptr, 1)) {
            FT_Done_Glyph(g);
            return nullptr;
        }
        // The caller owns the result and must release it with FT_Done_Glyph.
        return reinterpret_cast<FT_BitmapGlyph>(g);
    }

    Layers layers(uint32_t cp, const TextStyle& st, int margin) const;
};

StyledFont::StyledFont(const TextStyle& style) : impl_(std::make_unique<Impl>()), style_(style) {
    std::string path = fontFolder() + "/" + style.font;
    // Evaluated left to right, so the face is opened only once the library exists.
    if (FT_Init_FreeType(&impl_->lib) || FT_New_Face(impl_->lib, path.c_str(), 0, &impl_->face)) {
        throw std::runtime_error("cannot open font " + path);
    }
    // A width of 0 means the same as the height. Sizes are rounded to whole pixels.
    FT_Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(std::lround(style.size)));
    if (FT_Stroker_New(impl_->lib, &impl_->stroker)) throw std::runtime_error("no stroker");
    // The stroker takes its radius in 64ths of a pixel: an outline of 2 becomes 128 and reaches 2
    // pixels out from the edge.
    FT_Stroker_Set(impl_->stroker, static_cast<FT_Fixed>(style.outlineWidth * 64),
                   FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
}

StyledFont::~StyledFont() = default;

FontMetrics StyledFont::metrics() const {
    const FT_Size_Metrics& m = impl_->face->size->metrics;
    FontMetrics out;
    out.ascender = m.ascender / 64.0f;
    // FreeType gives depths below the baseline as negative 64ths of a pixel: -320 becomes 5.
    out.descender = -m.descender / 64.0f;
    out.lineHeight = m.height / 64.0f;
    return out;
}

bool StyledFont::hasGlyph(uint32_t codepoint) const {
    // Index 0 is the font's missing-glyph picture.
    return FT_Get_Char_Index(impl_->face, codepoint) != 0;
}

// The same room is kept on all four sides, so the larger shadow offset counts for each. An outline
// of 2 with a visible shadow of blur 2 and offset (0, 2) gives 2 + 3 + 2, plus 1 spare pixel: 8.
int StyledFont::margin() const {
    float shadowReach = style_.shadow.a > 0
                            ? style_.shadowBlur * 1.5f + std::max(std::fabs(style_.shadowOffset.x),
                                                                  std::fabs(style_.shadowOffset.y))
                            : 0.0f;
    return int(std::ceil(std::max(style_.outlineWidth, 0.0f) + shadowReach)) + 1;
}

Layers StyledFont::Impl::layers(uint32_t cp, const TextStyle& st, int margin) const {
    Layers out;
    FT_BitmapGlyph fillGlyph = render(cp, false);
    if (!fillGlyph) return out;
    // Read from the face's glyph slot, which the next load overwrites.
    out.advance = face->glyph->advance.x / 64.0f;
    bool outlined = st.outlineWidth > 0 && st.outline.a > 0;
    // If stroking fails this is null and the glyph is simply drawn without its outline.
    FT_BitmapGlyph lineGlyph = outlined ? render(cp, true) : nullptr;
    const FT_Bitmap& fb = fillGlyph->bitmap;
    if (fb.width == 0 || fb.rows == 0) {
        FT_Done_Glyph(reinterpret_cast<FT_Glyph>(fillGlyph));
        if (lineGlyph) FT_Done_Glyph(reinterpret_cast<FT_Glyph>(lineGlyph));
        return out;  // a space: an advance and no picture
    }
    // The ink box relative to the pen on the baseline (y down).
    int x0 = fillGlyph->left, y0 = -fillGlyph->top;
    int x1 = x0 + int(fb.width), y1 = y0 + int(fb.rows);
    // The box grows to hold both shapes, as the stroked one reaches further out.
    if (lineGlyph) {
        x0 = std::min(x0, lineGlyph->left);
        y0 = std::min(y0, -lineGlyph->top);
        x1 = std::max(x1, lineGlyph->left + int(lineGlyph->bitmap.width));
        y1 = std::max(y1, -lineGlyph->top + int(lineGlyph->bitmap.rows));
    }
    int w = x1 - x0 + 2 * margin, h = y1 - y0 + 2 * margin;
    out.left = x0 - margin;
    // The baseline's row within the picture. With ink starting 17 rows above the baseline and a
    // margin of 8, top is 25, and place puts that ink at row 25 - 17 = 8, just inside the margin.
    out.top = margin - y0;
    auto place = [&](FT_BitmapGlyph g) {
        return Vec(float(g->left - out.left), float(out.top - g->top));
    };

    // The fill's gradient runs from the cap height down to the baseline.
    float capTop = out.top - st.size * 0.73f, base = float(out.top);
    auto rowColour = [&](int row) {
        // Measured at the middle of the row. Rows above the capitals keep the top colour and
        // descenders the bottom colour; the floor of 1 avoids dividing by almost nothing at tiny
        // sizes.
        float t = std::clamp((row + 0.5f - capTop) / std::max(1.0f, base - capTop), 0.0f, 1.0f);
        return mix(st.top, st.bottom, t);
    };
    out.fill = Image(w, h);
    Vec fp = place(fillGlyph);
    blitCoverage(out.fill, fb, int(fp.x), int(fp.y), st.top, rowColour);
    out.outline = Image(w, h);
    if (lineGlyph) {
        Vec lp = place(lineGlyph);
        blitCoverage(out.outline, lineGlyph->bitmap, int(lp.x), int(lp.y), st.outline);
    }
    if (st.shadow.a > 0) {
        // The shadow is cast by outline and fill together, so it also works for text without an
        // outline.
        Image ink = out.outline;
        ink.draw(out.fill, 0, 0);
        Image shifted(w, h);
        shifted.draw(ink.silhouette(st.shadow), int(std::lround(st.shadowOffset.x)),
                     int(std::lround(st.shadowOffset.y)));
        out.shadow = st.shadowBlur > 0 ? shifted.blurred(st.shadowBlur) : shifted;
    } else {
        // Kept at full size because glyph starts from the shadow and draws the other layers onto
        // it.
        out.shadow = Image(w, h);
    }
    // Released only after drawing, since fb refers to the bitmap inside this glyph.
    FT_Done_Glyph(reinterpret_cast<FT_Glyph>(fillGlyph));
    if (lineGlyph) FT_Done_Glyph(reinterpret_cast<FT_Glyph>(lineGlyph));
    return out;
}

StyledGlyph StyledFont::glyph(uint32_t codepoint) const {
    Layers l = impl_->layers(codepoint, style_, margin());
    StyledGlyph g;
    g.left = l.left;
    g.top = l.top;
    g.advance = l.advance;
    // Without ink only the advance matters, as for a space.
    if (l.fill.empty()) return g;
    g.image = l.shadow;
    g.image.draw(l.outline, 0, 0);
    g.image.draw(l.fill, 0, 0);
    return g;
}

float StyledFont::kerning(uint32_t left, uint32_t right) const {
    if (!FT_HAS_KERNING(impl_->face)) return 0;
    FT_Vector k;
    FT_UInt a = FT_Get_Char_Index(impl_->face, left), b = FT_Get_Char_Index(impl_->face, right);
    // In 64ths of a pixel; a negative value pulls the pair together. A failed lookup counts as no
    // kerning.
    if (FT_Get_Kerning(impl_->face, a, b, FT_KERNING_DEFAULT, &k)) return 0;
    return k.x / 64.0f;
}

std::vector<uint32_t> codepoints(const std::string& utf8) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The lead byte's top bits give the length: 110 for two bytes, 1110 for three; other bytes
        // from 0x80 up count as four. Later bytes are not checked, so the text is expected to be
        // valid UTF-8.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        // Each further byte adds 6 bits: C3 A9 gives 3 * 64 + 41 = 233. The size test stops a
        // sequence cut short from reading past the end.
        for (int k = 1; k < len && i + k < utf8.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

Image renderText(const std::string& utf8, const TextStyle& style, int* baseline) {
    StyledFont font(style);
    int margin = font.margin();
    struct Placed {
        Layers layers;
        int x;
    };
    std::vector<Placed> placed;
    float pen = 0;
    uint32_t prev = 0;
    // These starting values leave a small picture of at least one pixel even when nothing in the
    // text has ink.
    int x0 = 0, x1 = 1, top = 1, bottom = 1;
    std::vector<uint32_t> cps = codepoints(utf8);
    for (uint32_t cp : cps) {
        if (prev) pen += font.kerning(prev, cp);
        Layers l = font.impl_->layers(cp, style, margin);
        // Only the drawn position is rounded; the pen keeps its fraction, so rounding errors do
        // not add up along the line.
        int x = int(std::lround(pen)) + l.left;
        if (!l.fill.empty()) {
            if (placed.empty()) x0 = x, x1 = x, top = l.top, bottom = l.fill.height() - l.top;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x + l.fill.width());
            top = std::max(top, l.top);
            bottom = std::max(bottom, l.fill.height() - l.top);
        }
        pen += l.advance;
        placed.push_back({std::move(l), x});
        prev = cp;
    }
    Image out(std::max(1, x1 - x0), std::max(1, top + bottom));
    // One layer across the whole line before the next, so that a letter's shadow or outline never
    // covers the fill of its neighbour.
    for (int layer = 0; layer < 3; ++layer) {
        for (const Placed& p : placed) {
            const Image& img = layer == 0   ? p.layers.shadow
                               : layer == 1 ? p.layers.outline
                                            : p.layers.fill;
            // Lines up the baselines: with a line top of 25, a glyph whose own top is 20 starts at
            // row 5.
            if (!img.empty()) out.draw(img, p.x - x0, top - p.layers.top);
        }
    }
    if (baseline) *baseline = top;
    return out;
}

void drawText(Image& img, const std::string& utf8, const TextStyle& style, Vec centre) {
    Image t = renderText(utf8, style);
    img.draw(t, int(std::lround(centre.x - t.width() / 2.0f)),
             int(std::lround(centre.y - t.height() / 2.0f)));
}

void drawTextFit(Image& img, const std::string& utf8, const TextStyle& style, Vec centre,
                 float maxWidth) {
    Image t = renderText(utf8, style);
    // The first rendering only measures. Its width includes the margins for outline and shadow.
    if (t.width() <= maxWidth) {
        drawText(img, utf8, style, centre);
        return;
    }
    // Rendering smaller keeps strokes crisp, unlike shrinking the picture.
    TextStyle smaller = style;
    float f = maxWidth / t.width();
    smaller.size *= f;
    // The floor of 1 also lifts a width of 0, but layers still draws no outline when its colour is
    // fully transparent.
    smaller.outlineWidth = std::max(1.0f, style.outlineWidth * f);
    drawText(img, utf8, smaller, centre);
}

}  // namespace artgen
