// The game's colours and type styles, shared by every painter.
#include "tools/artgen/Palette.h"

#include <algorithm>

namespace artgen::palette {

TextStyle titleStyle(float size, const Color& outline) {
    TextStyle s;
    s.font = "DejaVuSans-Bold.ttf";
    s.size = size;
    s.top = rgb(255, 255, 255);
    s.bottom = rgb(255, 240, 200);
    s.outline = outline;
    // Outline and shadow scale with the text, but floors keep them visible on small text: size 50
    // gives an outline of 4.5, while size 10 would give 0.9 and is raised to 1.5.
    s.outlineWidth = std::max(1.5f, size * 0.09f);
    s.shadow = Color(0, 0, 0, 0.35f);
    s.shadowOffset = Vec(0, std::max(1.0f, size * 0.06f));
    s.shadowBlur = std::max(1.0f, size * 0.05f);
    return s;
}

TextStyle goldStyle(float size) {
    // Keeps titleStyle's size-dependent outline and shadow; only the outline colour and gradient
    // differ.
    TextStyle s = titleStyle(size, rgb(140, 50, 10));
    s.top = rgb(255, 250, 170);
    s.bottom = rgb(255, 170, 20);
    return s;
}

TextStyle bodyStyle(float size) {
    TextStyle s;
    s.font = "DejaVuSans-Bold.ttf";
    s.size = size;
    s.top = kInk;
    s.bottom = kInk;
    return s;
}

}  // namespace artgen::palette
