#pragma once
// The colour-blind look: each of the seven bubble colours carries a symbol of its own outline
// (dot, triangle, square, diamond, cross, heart, bar), drawn over every picture that shows a
// colour. The frames keep the plain pictures' names, so the game loads this sheet over the
// plain ones to switch the symbols on, and the plain sheets again to switch them off.

#include <vector>

#include "tools/artgen/Paint.h"
#include "tools/artgen/Sheet.h"

namespace artgen {

/// The symbol of colour 1 to 7 around `c`, about `r` from the centre to its edge.
Shape colourSymbol(int colour, Vec c, float r);

/// "bubble_1.png" .. "bubble_7.png" and "texiaog_1.png" .. "texiaog_6.png" with symbols.
void addSymbolFrames(std::vector<Frame>& frames);

}  // namespace artgen
