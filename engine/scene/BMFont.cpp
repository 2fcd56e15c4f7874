/*
 * Turns .fnt text into glyph, kerning and page tables, and UTF-8 strings into the code points that
 * look them up. A request goes through BMFontCache::get(), which on a miss calls load() to read
 * the file and parse() to fill the font line by line. Each page texture is retained by the font
 * and released by its destructor. The cache shares ownership of fonts with its callers, so
 * clearing it frees only those fonts that nobody else holds.
 */
#include "engine/scene/BMFont.h"

#include <cstdint>
#include <optional>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/base/Numbers.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"

namespace pw {
namespace {

// Reads `key=value` pairs of one .fnt line; values may be quoted.
std::unordered_map<std::string, std::string> fields(const std::string& line) {
    // In "char id=65" the first '=' is at 7 and the space before it at 4, so the key is "id"; the
    // value runs from 8 to the end. The leading tag is skipped because only the word touching '='
    // becomes the key. If a key repeats, the last value stays.
    std::unordered_map<std::string, std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        size_t eq = line.find('=', i);
        if (eq == std::string::npos) break;
        size_t keyStart = line.rfind(' ', eq);
        // A space found before i belongs to text already consumed, so the key then starts at i.
        keyStart = (keyStart == std::string::npos || keyStart < i) ? i : keyStart + 1;
        std::string key = line.substr(keyStart, eq - keyStart);
        size_t v = eq + 1;
        std::string value;
        if (v < line.size() && line[v] == '"') {
            size_t close = line.find('"', v + 1);
            // Without a closing quote the value takes the rest of the line, and i then lands past
            // the end, which ends the loop.
            if (close == std::string::npos) close = line.size();
            value = line.substr(v + 1, close - v - 1);
            i = close + 1;
        } else {
            size_t end = line.find(' ', v);
            if (end == std::string::npos) end = line.size();
            value = line.substr(v, end - v);
            i = end;
        }
        out[key] = value;
    }
    return out;
}

using Fields = std::unordered_map<std::string, std::string>;

// A coordinate or size: 0 when missing or not a number, clamped to the range files may use.
float num(const Fields& f, const char* key) {
    auto it = f.find(key);
    if (it == f.end()) return 0.0f;
    std::optional<double> d = parseFileNumber(it->second);
    return d ? fileNumber(*d, 0.0f) : 0.0f;
}

// A whole number in [lo, hi]; nothing when missing, not a number or outside.
std::optional<int64_t> whole(const Fields& f, const char* key, int64_t lo, int64_t hi) {
    auto it = f.find(key);
    if (it == f.end()) return std::nullopt;
    std::optional<double> d = parseFileNumber(it->second);
    return d ? fileInteger(*d, lo, hi) : std::nullopt;
}

// Bounds the resize in parse(): the highest id, 63, makes a vector of 64 entries, however large
// the number in the file.
constexpr int64_t kMaxPage = 63;
constexpr int64_t kMaxCodepoint = 0x10FFFF;

std::unordered_map<std::string, std::shared_ptr<BMFont>>& fontCache() {
    static std::unordered_map<std::string, std::shared_ptr<BMFont>> cache;
    return cache;
}

}  // namespace

BMFont::~BMFont() {
    // Balances the retain in parse(). Entries are nullptr for ids that had no page line or whose
    // picture did not load.
    for (Texture2D* t : pages_) {
        if (t) t->release();
    }
}

std::shared_ptr<BMFont> BMFont::load(const std::string& fntFile) {
    std::string text = FileUtils::getInstance()->getStringFromFile(fntFile);
    // An empty file is treated like a missing one.
    if (text.empty()) {
        logWarn("bitmap font '%s' not found", fntFile.c_str());
        return nullptr;
    }
    size_t slash = fntFile.rfind('/');
    // Keeps the slash, so "fonts/a.fnt" gives "fonts/" and a page name can be appended directly.
    std::string folder = slash == std::string::npos ? "" : fntFile.substr(0, slash + 1);
    auto font = parse(text, folder);
    if (!font) logWarn("bitmap font '%s' is malformed", fntFile.c_str());
    return font;
}

// The first word of a line selects the table it fills, and lines with other tags are ignored.
// Glyphs store just a page number, so char lines may come before their page line. A bad id skips
// its line, while a bad coordinate becomes 0 and the glyph stays.
std::shared_ptr<BMFont> BMFont::parse(const std::string& text, const std::string& folder) {
    auto font = std::make_shared<BMFont>();
    std::istringstream in(text);
    std::string line;
    bool sawCommon = false;
    while (std::getline(in, line)) {
        // getline() leaves the '\r' of Windows line ends, which would otherwise stick to the last
        // value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string tag = line.substr(0, line.find(' '));
        auto f = fields(line);
        if (tag == "common") {
            font->lineHeight_ = num(f, "lineHeight");
            font->base_ = num(f, "base");
            sawCommon = true;
        } else if (tag == "page") {
            std::optional<int64_t> id = whole(f, "id", 0, kMaxPage);
            if (!id) continue;
            size_t index = static_cast<size_t>(*id);
            // Ids may come in any order: if 2 comes first, the vector gets three entries, with 0
            // and 1 nullptr until their lines are read.
            if (font->pages_.size() <= index) font->pages_.resize(index + 1, nullptr);
            Texture2D* tex = TextureCache::getInstance()->addImage(folder + f["file"]);
            // Retained before the old entry is released, since a repeated id may name the same
            // texture.
            if (tex) tex->retain();
            if (font->pages_[index]) font->pages_[index]->release();
            font->pages_[index] = tex;
        } else if (tag == "char") {
            std::optional<int64_t> id = whole(f, "id", 0, kMaxCodepoint);
            // A missing page is page 0; one that is not a page number drops the glyph.
            std::optional<int64_t> page =
                f.count("page") ? whole(f, "page", 0, kMaxPage) : std::optional<int64_t>(0);
            if (!id || !page) continue;
            BMGlyph g;
            g.rect = Rect(num(f, "x"), num(f, "y"), num(f, "width"), num(f, "height"));
            g.xOffset = num(f, "xoffset");
            g.yOffset = num(f, "yoffset");
            g.xAdvance = num(f, "xadvance");
            g.page = static_cast<int>(*page);
            font->glyphs_[static_cast<uint32_t>(*id)] = g;
        } else if (tag == "kerning") {
            std::optional<int64_t> first = whole(f, "first", 0, kMaxCodepoint);
            std::optional<int64_t> second = whole(f, "second", 0, kMaxCodepoint);
            if (!first || !second) continue;
            // The pair is ordered, so "AV" and "VA" have separate amounts.
            font->kerning_[{static_cast<uint32_t>(*first), static_cast<uint32_t>(*second)}] =
                num(f, "amount");
        }
    }
    // Label stacks lines by this height, so it must be positive. On failure the font is destroyed
    // here and releases the pages it has loaded.
    if (!sawCommon || font->lineHeight_ <= 0) return nullptr;
    return font;
}

// The pointer leads into the font's own table, so the caller must keep the font alive while using
// it.
const BMGlyph* BMFont::glyph(uint32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    return it == glyphs_.end() ? nullptr : &it->second;
}

float BMFont::kerning(uint32_t first, uint32_t second) const {
    auto it = kerning_.find({first, second});
    return it == kerning_.end() ? 0.0f : it->second;
}

Texture2D* BMFont::page(int index) const {
    // A glyph may name a page that no page line defined, so the index is checked here rather than
    // in parse().
    if (index < 0 || static_cast<size_t>(index) >= pages_.size()) return nullptr;
    return pages_[index];
}

std::shared_ptr<BMFont> BMFontCache::get(const std::string& fntFile) {
    auto& cache = fontCache();
    auto it = cache.find(fntFile);
    if (it != cache.end()) return it->second;
    auto font = BMFont::load(fntFile);
    // Failures are not stored, so a later request for the same name tries the file again.
    if (font) cache[fntFile] = font;
    return font;
}

void BMFontCache::clear() {
    fontCache().clear();
}

std::vector<uint32_t> decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned char c = s[i];
        // The high bits of the lead byte give the length: 0xE2 >> 4 is 14, so three bytes. A stray
        // continuation byte matches no pattern and gets 0, as does a lead byte from 0xF8 up.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > n) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte; each continuation byte then adds six. E2 82 AC
        // goes 0x2, 0x82, 0x20AC.
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a bad sequence only the lead byte is skipped, so C3 41 gives U+FFFD and then 'A'
        // instead of losing the letter.
        i += ok ? len : 1;
    }
    return out;
}

}  // namespace pw
