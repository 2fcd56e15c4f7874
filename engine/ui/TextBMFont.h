#pragma once
// A label in a bitmap font that the layout names; the font can be replaced at run time.

#include "engine/ui/Text.h"

namespace pw::ui {

class TextBMFont : public TextBase {
public:
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& fntFile);
    /// Changes the font; a missing font keeps the text and draws nothing (and logs).
    void setFntFile(const std::string& fntFile);

protected:
    Widget* createCloneInstance() const override { return TextBMFont::create(); }
};

}  // namespace pw::ui
