#pragma once
// Painting recipes that several pictures share: shiny balls, outlined emblems, rounded
// panels and buttons.

#include "tools/artgen/Image.h"
#include "tools/artgen/Paint.h"
#include "tools/artgen/Palette.h"

namespace artgen {

struct BallLook {
    float gloss = 1;       // strength of the highlights
    float opacity = 1;     // glass-like balls are a little see-through
    bool rim = true;       // a dark edge line
    Paint body = nullptr;  // replaces the shaded colour when set (rainbow balls)
};

/// A shaded ball: light from the top left, a rim, a soft reflected light at the bottom and a
/// specular highlight.
void shinyBall(Image& img, Vec c, float r, const Color& base, const BallLook& look = {});
/// Only the highlights of a ball (over a painted body).
void ballHighlights(Image& img, Vec c, float r, float strength);

/// A symbol: the shape filled with `face`, edged with `edge`, with a little drop shadow.
void emblem(Image& img, const Shape& shape, const Paint& face, const Color& edge, float edgeWidth);
inline void emblem(Image& img, const Shape& shape, const Color& face, const Color& edge,
                   float edgeWidth) {
    emblem(img, shape, solid(face), edge, edgeWidth);
}

/// A rounded panel: rim, face gradient, inner light line and drop shadow. The box is the
/// outer edge of the rim.
void panel(Image& img, float x, float y, float w, float h, float radius, const Color& face,
           const Color& faceBottom, const Color& rim, float rimWidth, bool dropShadow = true);
/// A glossy rounded button face filling the box.
void buttonFace(Image& img, float x, float y, float w, float h, float radius,
                const palette::ButtonColours& c, bool pressed = false);

/// The lightning bolt used by lightning bubbles and icons, fitting a box of the given height.
Shape boltShape(Vec c, float height);
/// A double-headed horizontal arrow.
Shape doubleArrowShape(Vec c, float width, float thickness);
/// A plus sign.
Shape plusShape(Vec c, float size, float thickness);
/// An eight-petal gear with a hole.
Shape gearShape(Vec c, float outer, float inner, int teeth);

}  // namespace artgen
