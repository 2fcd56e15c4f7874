// The button's pictures, states and title, and its touch handling.
#include "engine/ui/Button.h"

#include "engine/scene/BMFont.h"
#include "engine/ui/Text.h"

namespace pw::ui {
namespace {
// Draws one of three pictures chosen by the widget's bright and highlighted states, with an
// optional title centred over it. Changes to the title's font or size go through applyTitleFont(),
// which sets the label's font and scale and notes in titleFontLoaded_ whether the title can be
// drawn. The title is not a child node: draw() places, colours and visits it itself, after the
// picture.
const Color3B kGreyed(128, 128, 128);

bool isFntName(const std::string& s) {
    // The length test comes first because size() - 4 would wrap around for shorter names.
    return s.size() >= 4 && s.compare(s.size() - 4, 4, ".fnt") == 0;
}
}  // namespace

Button::Button() : title_(Label::create()) {
    // The button keeps a raw pointer, so it holds its own reference until the destructor.
    title_->retain();
    title_->setAnchorPoint(Vec2(0.5f, 0.5f));
    anchorPoint_ = Vec2(0.5f, 0.5f);
    ignoreSize_ = true;
    setTouchEnabled(true);
}

Button::~Button() {
    title_->release();
}

Button* Button::create() {
    return createAutoreleased<Button>();
}

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled, TextureResType type) {
    Button* button = create();
    button->loadTextures(normal, pressed, disabled, type);
    return button;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled, TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    if (name.empty()) {
        normal_.clear();
    } else {
        normal_.load(name, type);
    }
    // The automatic size comes from the normal picture, so loading the pressed or disabled one
    // does not update it.
    updateContentSize();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    if (name.empty()) {
        pressed_.clear();
    } else {
        pressed_.load(name, type);
    }
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    if (name.empty()) {
        disabled_.clear();
    } else {
        disabled_.load(name, type);
    }
}

// Disabled goes before pressed. A button that is not bright and has no disabled picture can still
// show the pressed one while highlighted.
const Picture& Button::getShownPicture() const {
    if (!isBright() && !disabled_.empty()) return disabled_;
    if (isHighlighted() && !pressed_.empty()) return pressed_;
    return normal_;
}

void Button::setTitleText(const std::string& text) {
    title_->setString(text);
    // The font is loaded with the first non-empty text, and tried again on later texts if that
    // failed.
    if (!titleFontLoaded_ && !text.empty()) applyTitleFont();
}

const std::string& Button::getTitleText() const {
    return title_->getString();
}

void Button::setTitleFontName(const std::string& name) {
    titleFont_ = name;
    applyTitleFont();
}

void Button::setTitleFontSize(float size) {
    titleFontSize_ = size;
    applyTitleFont();
}

void Button::applyTitleFont() {
    const std::string& file = isFntName(titleFont_) ? titleFont_ : Text::getDefaultFontFile();
    titleFontLoaded_ = !file.empty() && title_->setBMFontFilePath(resolveLayoutPath(file));
    auto font = titleFontLoaded_ ? BMFontCache::get(title_->getBMFontFilePath()) : nullptr;
    float line = font ? font->getLineHeight() : 0;
    // Scales the label so that a line has the wanted height: size 30 with a line height of 40
    // gives 0.75. Without a font or a size the scale is 1.
    title_->setScale(line > 0 && titleFontSize_ > 0 ? titleFontSize_ / line : 1);
}

void Button::copySpecialProperties(const Widget* model) {
    // The cast is unchecked, so `model` must be a Button.
    auto* b = static_cast<const Button*>(model);
    normal_ = b->normal_;
    pressed_ = b->pressed_;
    disabled_ = b->disabled_;
    titleColor_ = b->titleColor_;
    titleFont_ = b->titleFont_;
    titleFontSize_ = b->titleFontSize_;
    title_->setString(b->getTitleText());
    // Runs after the font name and size are copied, as it reads both. If the model had no font
    // loaded, the copy loads one on its next setTitleText() with text.
    if (b->titleFontLoaded_) applyTitleFont();
}

void Button::draw(Renderer* renderer, const AffineTransform& transform) {
    if (!renderer) return;
    const Picture& shown = getShownPicture();
    Color3B tint = displayedColor_;
    if (!isBright() && disabled_.empty()) {
        // Multiplies each channel by 128/255, so 200 becomes 100. The title keeps its own colour
        // and is not greyed.
        tint =
            Color3B(tint.r * kGreyed.r / 255, tint.g * kGreyed.g / 255, tint.b * kGreyed.b / 255);
    }
    shown.draw(renderer, transform, Rect(0, 0, contentSize_.width, contentSize_.height),
               Color4B(tint, displayedOpacity_));
    if (titleFontLoaded_ && !title_->getString().empty()) {
        // Set on each draw, so the title stays centred when the button's size changes.
        title_->setPosition(contentSize_.width / 2, contentSize_.height / 2);
        title_->setColor(titleColor_);
        title_->visit(renderer, transform, displayedOpacity_);
    }
}

}  // namespace pw::ui
