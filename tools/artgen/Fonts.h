#pragma once
// The game's bitmap fonts: numbers for scores, combos, prices and counts, and three fonts of
// letters for layouts.

#include <vector>

#include "tools/artgen/BitmapFont.h"

namespace artgen {

/// Every bitmap font, by the name the game or its layouts ask for.
std::vector<BitmapFontSpec> bitmapFonts();

}  // namespace artgen
