// The text widgets' shared drawing of bitmap-font text, and the Text label.
#include "engine/ui/Text.h"

#include "engine/scene/BMFont.h"
#include "engine/ui/Picture.h"

namespace pw::ui {
namespace {
std::string gDefaultFont;

// The length test comes first because the unsigned subtraction would wrap for a string shorter
// than the suffix.
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}
}  // namespace

// --- TextBase -----------------------------------------------------------------------------

TextBase::TextBase() : label_(Label::create()) {
    // The label is held by reference and not added as a child: draw places it and visits it by
    // hand.
    label_->retain();
    label_->setAnchorPoint(Vec2());
    anchorPoint_ = Vec2(0.5f, 0.5f);
    ignoreSize_ = true;
}

TextBase::~TextBase() {
    label_->release();
}

void TextBase::setString(const std::string& text) {
    label_->setString(text);
    updateContentSize();
}

const std::string& TextBase::getString() const {
    return label_->getString();
}

void TextBase::setTextHorizontalAlignment(TextHAlignment alignment) {
    alignment_ = alignment;
    label_->setAlignment(alignment);
}

bool TextBase::loadFont(const std::string& fntFile) {
    // Cleared first, so an empty name or a failed load leaves no font, and with it a zero size and
    // nothing drawn. The name is stored unresolved, so a clone looks it up in the layout folder
    // again.
    fontFile_.clear();
    if (!fntFile.empty() && label_->setBMFontFilePath(resolveLayoutPath(fntFile))) {
        fontFile_ = fntFile;
    }
    updateContentSize();
    return !fontFile_.empty();
}

// Gives 0 when there is no font, which applyFont takes as a reason to use scale 1.
float TextBase::fontLineHeight() const {
    if (fontFile_.empty()) return 0;
    auto font = BMFontCache::get(label_->getBMFontFilePath());
    return font ? font->getLineHeight() : 0;
}

void TextBase::setTextScale(float scale) {
    textScale_ = scale;
    updateContentSize();
}

Size TextBase::getAutoSize() const {
    if (fontFile_.empty()) return Size();
    const Size& s = label_->getContentSize();
    return Size(s.width * textScale_, s.height * textScale_);
}

void TextBase::copySpecialProperties(const Widget* model) {
    auto* text = static_cast<const TextBase*>(model);
    setTextHorizontalAlignment(text->alignment_);
    loadFont(text->fontFile_);
    textScale_ = text->textScale_;
    // Comes last because it measures the text, which needs the font and the scale already in
    // place.
    setString(text->getString());
}

void TextBase::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer || fontFile_.empty()) return;
    // Inside a fixed size the text is aligned across and centred up and down.
    Size text = getAutoSize();
    float x = 0, y = 0;
    // With automatic size the box fits the text and no offset is needed. In a fixed box of 200 by
    // 40, text of 120 by 20 sits at x 40 when centred or 80 when right-aligned, and at y 10. Text
    // larger than the box gets negative offsets and sticks out.
    if (!ignoreSize_) {
        if (alignment_ == TextHAlignment::CENTER) x = (contentSize_.width - text.width) / 2;
        if (alignment_ == TextHAlignment::RIGHT) x = contentSize_.width - text.width;
        y = (contentSize_.height - text.height) / 2;
    }
    label_->setPosition(x, y);
    label_->setScale(textScale_);
    // Colour and opacity are handed over on each draw, since the label has no parent to take them
    // from.
    label_->setColor(displayedColor_);
    label_->visit(renderer, transform, displayedOpacity_);
}

// --- Text ---------------------------------------------------------------------------------

Text* Text::create() {
    return createAutoreleased<Text>();
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* label = create();
    // Set directly and before setFontName, whose applyFont reads it, so the font is applied only
    // once.
    label->fontSize_ = fontSize;
    label->setFontName(fontName);
    label->setString(text);
    return label;
}

void Text::setDefaultFontFile(const std::string& fntFile) {
    gDefaultFont = fntFile;
}

const std::string& Text::getDefaultFontFile() {
    return gDefaultFont;
}

void Text::setFontName(const std::string& name) {
    fontName_ = name;
    applyFont();
}

void Text::setFontSize(float size) {
    fontSize_ = size;
    applyFont();
}

void Text::applyFont() {
    const std::string& file = endsWith(fontName_, ".fnt") ? fontName_ : gDefaultFont;
    if (file != getFontFile()) loadFont(file);
    float line = fontLineHeight();
    setTextScale(line > 0 && fontSize_ > 0 ? fontSize_ / line : 1);
}

void Text::copySpecialProperties(const Widget* model) {
    TextBase::copySpecialProperties(model);
    auto* text = static_cast<const Text*>(model);
    // Assigned without applyFont: the base has already copied the loaded font and the scale, so
    // the clone matches its model even if the default font has changed since.
    fontName_ = text->fontName_;
    fontSize_ = text->fontSize_;
}

}  // namespace pw::ui
