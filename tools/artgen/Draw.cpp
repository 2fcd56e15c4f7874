// Painting recipes shared by many pictures: shiny balls, emblems, rounded panels, buttons.
#include "tools/artgen/Draw.h"

#include <algorithm>
#include <cmath>

namespace artgen {

// Paints balls, emblems, panels and buttons by stacking fills from back to front, so the order of
// the calls decides what stays visible, and builds outlines that callers fill themselves. Sizes in
// the ball recipes are mostly fractions of the radius, so the look scales with the ball. shinyBall
// lays down body, shading and rim, then calls ballHighlights to put the light on top. The light
// comes from the top left with y growing downwards, and the glow on the lower edge is clipped to
// 0.9 of the radius to keep it off the rim.
void ballHighlights(Image& img, Vec c, float r, float strength) {
    // The big soft sheen and the small bright spot of the top-left light.
    Vec sheen(c.x - r * 0.30f, c.y - r * 0.42f);
    fill(img, ellipse(sheen, r * 0.46f, r * 0.28f, -28),
         radial(sheen, r * 0.48f, {{0, Color(1, 1, 1, 0.75f * strength)}, {1, Color(1, 1, 1, 0)}}),
         1.5f);
    Vec spot(c.x - r * 0.42f, c.y - r * 0.48f);
    fill(img, ellipse(spot, r * 0.14f, r * 0.09f, -30), Color(1, 1, 1, 0.95f * strength), 1.2f);
    // Light passing through the ball lands on its lower edge.
    Vec under(c.x + r * 0.12f, c.y + r * 0.62f);
    fill(img, intersect(ellipse(under, r * 0.62f, r * 0.26f, -8), circle(c, r * 0.9f)),
         radial(under, r * 0.62f, {{0, Color(1, 1, 1, 0.30f * strength)}, {1, Color(1, 1, 1, 0)}}),
         2.0f);
}

void shinyBall(Image& img, Vec c, float r, const Color& base, const BallLook& look) {
    // The ball is finished on a layer of its own so that look.opacity fades it as one picture;
    // fading each fill separately would let the lower ones show through.
    Image layer(img.width(), img.height());
    Vec light(c.x - r * 0.3f, c.y - r * 0.35f);
    // Without a body paint the ball is shaded from base. The light point lies about 0.46 r from
    // the centre, so the far edge is about 1.46 r away and the darkest stop lands there.
    Paint body = look.body ? look.body
                           : radial(light, r * 1.45f,
                                    {{0, lighten(base, 0.5f)},
                                     {0.32f, base},
                                     {0.78f, darken(base, 0.25f)},
                                     {1, darken(base, 0.5f)}});
    fill(layer, circle(c, r), body);
    if (look.body) {
        // Shade a painted body like a sphere.
        fill(layer, circle(c, r),
             radial(light, r * 1.5f,
                    {{0, Color(1, 1, 1, 0.25f)},
                     {0.4f, Color(1, 1, 1, 0)},
                     {0.75f, Color(0, 0, 0, 0)},
                     {1, Color(0, 0, 0, 0.35f)}}));
    }
    // The inset of 0.6 is half the stroke width of 1.2, so a line centred on this circle ends at
    // r.
    if (look.rim) stroke(layer, circle(c, r - 0.6f), withAlpha(darken(base, 0.6f), 0.55f), 1.2f);
    ballHighlights(layer, c, r, look.gloss);
    img.draw(layer, 0, 0, look.opacity);
}

// The edge is added outside the shape and the face then covers the middle, leaving a band
// edgeWidth wide. The emblem therefore needs more room than the shape, plus its shadow, which is
// moved down 1.7 for an edgeWidth of 2.
void emblem(Image& img, const Shape& shape, const Paint& face, const Color& edge, float edgeWidth) {
    Shape outer = grow(shape, edgeWidth);
    shadow(img, outer, Vec(0, edgeWidth * 0.6f + 0.5f), edgeWidth * 0.8f + 0.5f,
           Color(0, 0, 0, 0.35f));
    fill(img, outer, edge);
    fill(img, shape, face);
}

// The rectangle includes the rim, while the shadow falls partly outside it. A 100 by 60 panel with
// a rim of 4 keeps a face of 92 by 52.
void panel(Image& img, float x, float y, float w, float h, float radius, const Color& face,
           const Color& faceBottom, const Color& rim, float rimWidth, bool dropShadow) {
    Shape outer = roundRect(x, y, w, h, radius);
    if (dropShadow) shadow(img, outer, Vec(0, 3), 4, palette::kShadow);
    fill(img, outer, vertical(y, y + h, lighten(rim, 0.15f), darken(rim, 0.2f)));
    // Taking the rim width off the radius keeps both corner curves around the same centre, until
    // the minimum of 2 takes over.
    Shape inner = roundRect(x + rimWidth, y + rimWidth, w - 2 * rimWidth, h - 2 * rimWidth,
                            std::max(2.0f, radius - rimWidth));
    fill(img, inner, vertical(y + rimWidth, y + h - rimWidth, face, faceBottom));
    // A thin light line just inside the rim gives the face a raised edge.
    stroke(img, grow(inner, -1.5f), Color(1, 1, 1, 0.55f), 1.2f);
}

// Both states fill the same rectangle. At h = 40 a raised face covers y to y + 37 and leaves 3
// pixels of the darker base as a lip below; a pressed one covers y + 1 to y + 40 and hides the
// base completely.
void buttonFace(Image& img, float x, float y, float w, float h, float radius,
                const palette::ButtonColours& c, bool pressed) {
    float lift = pressed ? 1.0f : 3.0f;
    Shape base = roundRect(x, y + lift, w, h - lift, radius);
    fill(img, base, darken(c.rim, 0.1f));
    float top = pressed ? y + lift : y;
    Shape face = roundRect(x, top, w, h - lift, radius);
    fill(img, face, c.rim);
    // The inset of 2 on every side leaves the rim colour visible as a ring around the gradient.
    Shape inner = roundRect(x + 2, top + 2, w - 4, h - lift - 4, std::max(2.0f, radius - 2));
    Color t = pressed ? darken(c.top, 0.12f) : c.top;
    Color b = pressed ? darken(c.bottom, 0.12f) : c.bottom;
    fill(img, inner, vertical(top + 2, top + h - lift - 2, t, b));
    // The glassy upper half.
    Shape gloss = intersect(
        inner, roundRect(x + 4, top + 3, w - 8, (h - lift) * 0.45f, std::max(2.0f, radius - 4)));
    fill(img, gloss,
         vertical(top + 3, top + 3 + (h - lift) * 0.45f, Color(1, 1, 1, 0.45f),
                  Color(1, 1, 1, 0.08f)));
}

// The bolt is exactly height tall and 0.46 of that wide: a height of 20 spans 10 above and below c
// and 4.6 to each side.
Shape boltShape(Vec c, float height) {
    float s = height / 2;
    return polygon({Vec(c.x + 0.18f * s, c.y - s), Vec(c.x - 0.46f * s, c.y + 0.12f * s),
                    Vec(c.x - 0.02f * s, c.y + 0.12f * s), Vec(c.x - 0.22f * s, c.y + s),
                    Vec(c.x + 0.46f * s, c.y - 0.18f * s), Vec(c.x + 0.04f * s, c.y - 0.18f * s),
                    Vec(c.x + 0.36f * s, c.y - s)});
}

// Width is measured from tip to tip, and the heads grow with thickness. At width 60 and thickness
// 10 each head is 13 long and 22 high, leaving a shaft of 34. Width must exceed 2.6 times
// thickness, or the heads run into each other.
Shape doubleArrowShape(Vec c, float width, float thickness) {
    float hw = width / 2, ht = thickness / 2, head = thickness * 1.1f, headLen = thickness * 1.3f;
    return polygon({Vec(c.x - hw, c.y), Vec(c.x - hw + headLen, c.y - head),
                    Vec(c.x - hw + headLen, c.y - ht), Vec(c.x + hw - headLen, c.y - ht),
                    Vec(c.x + hw - headLen, c.y - head), Vec(c.x + hw, c.y),
                    Vec(c.x + hw - headLen, c.y + head), Vec(c.x + hw - headLen, c.y + ht),
                    Vec(c.x - hw + headLen, c.y + ht), Vec(c.x - hw + headLen, c.y + head)});
}

Shape plusShape(Vec c, float size, float thickness) {
    float h = size / 2, t = thickness / 2;
    return unite(roundRect(c.x - h, c.y - t, size, thickness, t * 0.5f),
                 roundRect(c.x - t, c.y - h, thickness, size, t * 0.5f));
}

Shape gearShape(Vec c, float outer, float inner, int teeth) {
    std::vector<Vec> pts;
    // Each tooth takes four points, two at the outer radius and two at 0.8 of it. With 8 teeth the
    // 32 points are 11.25 degrees apart, so tooth and gap are equally wide in angle.
    for (int i = 0; i < teeth * 4; ++i) {
        float a = i * 360.0f / (teeth * 4);
        float r = (i % 4 == 0 || i % 4 == 1) ? outer : outer * 0.8f;
        pts.push_back(polar(c, r, a));
    }
    // The hole is cut last, so the grow steps do not alter its radius.
    return subtract(grow(grow(polygon(pts), -1), 1), circle(c, inner));
}

}  // namespace artgen
