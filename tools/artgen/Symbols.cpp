// Painting the colour-blind sheet: each bubble colour's symbol drawn over every picture of it.
#include "tools/artgen/Symbols.h"

#include <algorithm>
#include <string>

#include "tools/artgen/Bubbles.h"
#include "tools/artgen/Draw.h"
#include "tools/artgen/Effects.h"
#include "tools/artgen/Palette.h"

namespace artgen {
namespace {

using namespace palette;

const Color kSymbolEdge = rgb(20, 14, 24);

// White with a dark rim: it stands out on light and dark colours alike.
void drawSymbol(Image& img, int colour, float side, float size) {
    Vec c(side / 2, side / 2);
    emblem(img, colourSymbol(colour, c, size), kWhite, kSymbolEdge, std::max(1.5f, side * 0.05f));
}

}  // namespace

Shape colourSymbol(int colour, Vec c, float r) {
    switch (colour) {
        case 1:
            return circle(c, r * 0.72f);
        case 2:
            return polygon({Vec(c.x, c.y - r), Vec(c.x + r * 0.95f, c.y + r * 0.72f),
                            Vec(c.x - r * 0.95f, c.y + r * 0.72f)});
        case 3:
            return roundRect(c.x - r * 0.72f, c.y - r * 0.72f, r * 1.44f, r * 1.44f, r * 0.08f);
        case 4:
            return polygon({Vec(c.x, c.y - r), Vec(c.x + r * 0.75f, c.y), Vec(c.x, c.y + r),
                            Vec(c.x - r * 0.75f, c.y)});
        case 5: {
            float d = r * 0.7f, t = r * 0.24f;
            return unite(capsule(Vec(c.x - d, c.y - d), Vec(c.x + d, c.y + d), t),
                         capsule(Vec(c.x - d, c.y + d), Vec(c.x + d, c.y - d), t));
        }
        case 6:
            return heart(Vec(c.x, c.y + r * 0.05f), r * 1.9f);
        default:
            return roundRect(c.x - r, c.y - r * 0.3f, r * 2, r * 0.6f, r * 0.3f);
    }
}

void addSymbolFrames(std::vector<Frame>& frames) {
    for (int colour = 1; colour <= 7; ++colour) {
        Image ball = paintBubble(colour);
        drawSymbol(ball, colour, float(ball.width()), ball.width() * 0.3f);
        frames.push_back({"bubble_" + std::to_string(colour) + ".png", ball});
    }
    // Colour 7 pops with the burst of colour 2: there is no seventh burst to cover.
    for (int colour = 1; colour <= 6; ++colour) {
        Image burst = popBurst(colour);
        drawSymbol(burst, colour, float(burst.width()), burst.width() * 0.17f);
        frames.push_back({"texiaog_" + std::to_string(colour) + ".png", burst});
    }
}

}  // namespace artgen
