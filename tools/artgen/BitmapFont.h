#pragma once
// Bitmap fonts baked from the DejaVu fonts into AngelCode BMFont text files (.fnt) with one
// page picture beside each.

#include <string>

#include "tools/artgen/Output.h"
#include "tools/artgen/Text.h"

namespace artgen {

struct BitmapFontSpec {
    std::string path;  // e.g. "res/font/number.fnt"; the page is the same name with ".png"
    TextStyle style;
    std::string chars;  // UTF-8; every character that the font's face has is baked
};

/// Printable ASCII plus the letters and marks French text needs.
const std::string& latinCharacters();

bool writeBitmapFont(Output& out, const BitmapFontSpec& spec);

}  // namespace artgen
