// The bitmap-font label widget named by layouts.
#include "engine/ui/TextBMFont.h"

namespace pw::ui {

TextBMFont* TextBMFont::create() {
    return createAutoreleased<TextBMFont>();
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    TextBMFont* label = create();
    label->setFntFile(fntFile);
    label->setString(text);
    return label;
}

void TextBMFont::setFntFile(const std::string& fntFile) {
    loadFont(fntFile);
}

}  // namespace pw::ui
