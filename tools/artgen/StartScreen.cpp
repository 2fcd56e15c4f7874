/*
 * Paints the start screen's button, mascots, grass and leaves from simple shapes and adds them,
 * named, to the caller's list of frames. Each painter works on its own image from back to front,
 * so the order of its fills decides what covers what. They share no state and use no random
 * numbers, so the pictures come out the same on each run. Writing them to disk is left to whoever
 * holds the list.
 */
#include "tools/artgen/StartScreen.h"

#include <cmath>

#include "tools/artgen/Bubbles.h"
#include "tools/artgen/Draw.h"
#include "tools/artgen/Icons.h"
#include "tools/artgen/Palette.h"

namespace artgen {
namespace {

using namespace palette;

// The main button: a big glossy green disc with a gold rim and a play sign.
Image playButton(int side, bool pressed) {
    // The extra pixels leave room for the shadow below the disc and for the pressed disc's move.
    Image img(side + 8, side + 12);
    float s = float(side);
    // When pressed, the disc moves down 3 pixels while its shadow stays put, which makes it look
    // pushed in. Both pictures have the same size, so swapping them does not shift the button.
    Vec c(s / 2 + 4, s / 2 + (pressed ? 7 : 4));
    fill(img, circle(Vec(s / 2 + 4, s / 2 + 10), s / 2), Color(0, 0, 0, 0.25f), 6);
    fill(img, circle(c, s / 2), rgb(176, 100, 20));
    fill(img, circle(c, s / 2 - 3),
         radial(Vec(c.x, c.y - s * 0.3f), s * 0.7f,
                {{0, rgb(255, 240, 140)}, {1, rgb(240, 160, 30)}}));
    fill(img, circle(c, s / 2 - 10), rgb(30, 104, 30));
    fill(img, circle(c, s / 2 - 13),
         radial(Vec(c.x, c.y - s * 0.25f), s * 0.6f,
                {{0, pressed ? rgb(112, 200, 70) : rgb(150, 236, 96)}, {1, rgb(40, 150, 40)}}));
    // Cutting the ellipse with a smaller disc keeps the shine off the rim.
    fill(img,
         intersect(circle(c, s / 2 - 16), ellipse(Vec(c.x, c.y - s * 0.22f), s * 0.34f, s * 0.2f)),
         vertical(c.y - s * 0.42f, c.y, Color(1, 1, 1, 0.55f), Color(1, 1, 1, 0.05f)));
    drawGlyph(img, Glyph::Play, Vec(c.x + s * 0.04f, c.y + s * 0.02f), s * 0.5f);
    return img;
}

// A bubble with a face: two shiny eyes and a smile.
Image mascot(int side, int colour, bool leafHat) {
    // The hat adds a quarter of the side on top: for 120 the image is 150 high and the ball's
    // centre lies at y = 90.
    Image img(side, side + (leafHat ? side / 4 : 0));
    float s = float(side);
    float top = leafHat ? s / 4 : 0;
    Vec c(s / 2, top + s / 2);
    float r = s / 2 - 2;
    shinyBall(img, c, r, bubbleColour(colour));
    // k mirrors the eyes and cheeks, but the pupils shift the same way in both, so the eyes look
    // in one direction.
    for (int k = -1; k <= 1; k += 2) {
        Vec eye(c.x + k * r * 0.32f, c.y - r * 0.05f);
        fill(img, ellipse(eye, r * 0.15f, r * 0.2f), kWhite);
        fill(img, circle(Vec(eye.x + r * 0.03f, eye.y + r * 0.04f), r * 0.09f), rgb(40, 20, 50));
        fill(img, circle(Vec(eye.x + r * 0.06f, eye.y - r * 0.01f), r * 0.035f), kWhite);
        fill(img, ellipse(Vec(c.x + k * r * 0.55f, c.y + r * 0.22f), r * 0.12f, r * 0.07f),
             Color(1, 0.45f, 0.55f, 0.55f));
    }
    fill(img, arc(Vec(c.x, c.y + r * 0.12f), r * 0.24f, 20, 160, r * 0.06f), rgb(60, 20, 40));
    if (leafHat) {
        Vec stem(c.x, top + s * 0.04f);
        fill(img, capsule(stem, Vec(c.x + s * 0.02f, top - s * 0.1f), s * 0.025f), rgb(90, 60, 20));
        for (int k = -1; k <= 1; k += 2) {
            Shape leaf = ellipse(Vec(c.x + k * s * 0.13f, top - s * 0.12f), s * 0.14f, s * 0.06f,
                                 k * -25.0f);
            fill(img, leaf, vertical(top - s * 0.2f, top, rgb(150, 230, 90), rgb(50, 150, 40)));
            stroke(img, leaf, rgb(30, 100, 30), 1.5f);
        }
    }
    return img;
}

// A strip of grass blades, darker at the root, to stand in front of the hills.
Image grass(int w, int h) {
    Image img(w, h);
    fill(img, roundRect(0, h * 0.45f, float(w), h * 0.55f + 1, 0),
         vertical(h * 0.45f, float(h), rgb(80, 170, 50), rgb(40, 110, 30)));
    for (int i = 0; i < w / 4; ++i) {
        float x = i * 4.0f + std::fmod(i * 7.3f, 3.0f);
        // Between 0.35 and 0.6 of the height. Blades stand at 0.6 h, so even the tallest just
        // reaches the top edge without being cut off.
        float tall = h * (0.35f + 0.25f * std::fabs(std::sin(i * 1.7f)));
        float lean = std::sin(i * 0.9f) * 6;
        fill(img,
             polygon({Vec(x - 3, h * 0.6f), Vec(x + lean, h * 0.6f - tall), Vec(x + 3, h * 0.6f)}),
             vertical(h * 0.6f - tall, h * 0.6f, rgb(150, 230, 90), rgb(70, 160, 45)));
    }
    return img;
}

// Big leaves growing from the bottom corners, framing the screen.
Image frontLeaves(int w, int h) {
    Image img(w, h);
    struct Leaf {
        float x, angle, length;
    };
    // Three leaves per corner, the right ones mirroring the left: -60 becomes -120. Negative
    // angles point upwards, and lengths are fractions of the height.
    const Leaf leaves[] = {{20, -60, 0.95f},        {60, -35, 0.8f},
                           {10, -80, 0.7f},         {w - 20.0f, -120, 0.95f},
                           {w - 60.0f, -145, 0.8f}, {w - 10.0f, -100, 0.7f}};
    for (const Leaf& l : leaves) {
        Vec root(l.x, float(h));
        float len = h * l.length;
        // The centre lies half a length from the root, so the ellipse's end touches the bottom
        // edge.
        Vec mid = polar(root, len * 0.5f, l.angle);
        Shape leaf = ellipse(mid, len * 0.5f, len * 0.16f, l.angle);
        fill(img, leaf,
             linear(root, polar(root, len, l.angle),
                    {{0, rgb(40, 120, 40)}, {1, rgb(140, 220, 80)}}));
        stroke(img, leaf, rgb(30, 90, 30), 2);
        fill(img, capsule(root, polar(root, len * 0.9f, l.angle), 1.2f),
             Color(0.85f, 1, 0.7f, 0.6f));
    }
    return img;
}

}  // namespace

// The names are the keys in the sheet's frame map, so they must differ from all others in the
// list: writeSheet refuses duplicates.
void addStartFrames(std::vector<Frame>& frames) {
    frames.push_back({"start/puzzle_btn.png", playButton(150, false)});
    frames.push_back({"start/puzzle_btn_down.png", playButton(150, true)});
    frames.push_back({"start/mascot_small.png", mascot(70, 3, false)});
    frames.push_back({"start/mascot_big.png", mascot(120, 1, true)});
    frames.push_back({"start/grass.png", grass(480, 90)});
    frames.push_back({"start/front_leaf.png", frontLeaves(480, 150)});
}

}  // namespace artgen
