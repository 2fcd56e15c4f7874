// Baking DejaVu glyphs into AngelCode .fnt files with their page pictures.
#include "tools/artgen/BitmapFont.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "tools/artgen/Sheet.h"

namespace artgen {

// Turns a set of characters in one text style into a BMFont text file and the page picture that
// its char lines point into. The characters become a sorted set, each is drawn as a glyph, and the
// glyphs with ink are packed onto the page. The text is then written from the same set, so the
// set, frames, glyphs and rectangle pointers share one index. The list of ASCII and French
// characters is built once, on first use.
const std::string& latinCharacters() {
    static const std::string chars = [] {
        std::string s;
        for (char c = 32; c < 127; ++c)
            s += c;
        s += "\xC2\xA0";  // no-break space, as French punctuation uses it
        s += "àâäçéèêëîïôöùûüÿœæÀÂÄÇÉÈÊËÎÏÔÖÙÛÜŸŒÆ«»€’…°×";
        return s;
    }();
    return chars;
}

bool writeBitmapFont(Output& out, const BitmapFontSpec& spec) {
    StyledFont font(spec.style);
    std::set<uint32_t> wanted;
    // The set drops repeats and sorts the codes. A space is kept even if the face has no glyph for
    // it; other characters the face lacks are left out without an error.
    for (uint32_t cp : codepoints(spec.chars)) {
        if (cp == ' ' || font.hasGlyph(cp)) wanted.insert(cp);
    }
    std::vector<Frame> frames;
    std::vector<StyledGlyph> glyphs;
    for (uint32_t cp : wanted) {
        StyledGlyph g = font.glyph(cp);
        frames.push_back(Frame{std::to_string(cp), g.image});
        glyphs.push_back(std::move(g));
    }
    // Empty glyphs (spaces) take no room on the page.
    std::vector<Frame> inked;
    for (const Frame& f : frames) {
        if (!f.image.empty()) inked.push_back(f);
    }
    int w = 0, h = 0;
    std::vector<FrameRect> rects = packFrames(inked, &w, &h);
    Image page(w, h);
    std::vector<const FrameRect*> rectOf(frames.size(), nullptr);
    // k counts only glyphs with ink, so it follows the order in which inked was filled. A space
    // keeps a null entry, which its char line turns into zero width and height.
    for (size_t i = 0, k = 0; i < frames.size(); ++i) {
        if (frames[i].image.empty()) continue;
        page.draw(frames[i].image, rects[k].x, rects[k].y);
        rectOf[i] = &rects[k++];
    }

    FontMetrics m = font.metrics();
    int margin = font.margin();
    // The line box starts `margin` above the ascender, so that outlines never poke out.
    int base = int(std::lround(m.ascender)) + margin;
    int lineHeight = int(std::lround(m.lineHeight)) + margin;
    // For "res/font/number.fnt" the picture is "res/font/number.png" and the page line says
    // "number.png". Without a slash, rfind gives npos, and adding 1 wraps to 0, which keeps the
    // whole name.
    std::string pageFile = spec.path.substr(0, spec.path.rfind('.')) + ".png";
    std::string pageName = pageFile.substr(pageFile.rfind('/') + 1);

    std::ostringstream fnt;
    fnt << "info face=\"" << spec.style.font.substr(0, spec.style.font.rfind('.'))
        << "\" size=" << int(std::lround(spec.style.size))
        << " bold=0 italic=0 charset=\"\" unicode=1"
        << " stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=2,2 outline="
        << int(std::lround(spec.style.outlineWidth)) << "\n";
    fnt << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << w
        << " scaleH=" << h << " pages=1 packed=0\n";
    fnt << "page id=0 file=\"" << pageName << "\"\n";
    fnt << "chars count=" << frames.size() << "\n";
    size_t i = 0;
    for (uint32_t cp : wanted) {
        const StyledGlyph& g = glyphs[i];
        const FrameRect* r = rectOf[i++];
        fnt << "char id=" << cp << " x=" << (r ? r->x : 0) << " y=" << (r ? r->y : 0)
            << " width=" << (r ? r->w : 0) << " height=" << (r ? r->h : 0) << " xoffset=" << g.left
            << " yoffset=" << (r ? base - g.top : 0) << " xadvance=" << int(std::lround(g.advance))
            << " page=0 chnl=15\n";
    }
    // The pairs are collected first because their count has to precede them.
    std::vector<std::string> kerns;
    for (uint32_t a : wanted) {
        for (uint32_t b : wanted) {
            int k = int(std::lround(font.kerning(a, b)));
            if (k != 0) {
                kerns.push_back("kerning first=" + std::to_string(a) +
                                " second=" + std::to_string(b) + " amount=" + std::to_string(k));
            }
        }
    }
    fnt << "kernings count=" << kerns.size() << "\n";
    for (const std::string& k : kerns)
        fnt << k << "\n";
    // The text is written only if the picture was.
    return out.writePNG(pageFile, page) && out.write(spec.path, fnt.str());
}

}  // namespace artgen
