// Painting every bubble, cover, highlight ring and bubble icon.
#include "tools/artgen/Bubbles.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/artgen/Draw.h"
#include "tools/artgen/Palette.h"
#include "tools/artgen/Text.h"

namespace artgen {
namespace {

using namespace palette;

// Paints the bubble pictures from numeric ids and collects them as named frames for a sheet.
// paintBubble makes a square canvas, picks a painter by id and hands it the canvas; the painter
// lays its layers from back to front, so the order of the calls inside it decides what covers
// what. The covers and the highlight ring make their own canvas and stay partly transparent, since
// they are meant to lie over or around a bubble. bubbleTypeIds says which ids get a numbered frame
// and has to be kept in step with paintBubble, where an id without a painter becomes a plain
// silver ball.
const Color kEdge = rgb(40, 24, 40);  // outline of the white symbols

// Painting happens on a canvas of side `s`; all sizes below are fractions of it.
struct Ball {
    Image img;
    Vec c;
    float r;
    float s;
    // The radius stops one pixel short of the canvas edge, which leaves room for soft edges. A
    // side of 56 gives the centre (28, 28) and a radius of 27.
    explicit Ball(int side)
        : img(side, side), c(side / 2.0f, side / 2.0f), r(side / 2.0f - 1), s(float(side)) {}
};

// An edge of 0 or less asks for the default outline, 3.5% of the side but at least 1.2 pixels.
// Side 56 gives 1.96, and the minimum takes over below a side of about 34.
void symbol(Ball& b, const Shape& shape, const Color& face = kWhite, float edge = 0) {
    emblem(b.img, shape, face, kEdge, edge > 0 ? edge : std::max(1.2f, b.s * 0.035f));
}

// Small stars under the symbol, one per grade.
void gradePips(Ball& b, int grade) {
    // The gap of 2.3 radii is wider than a star, so neighbours stay apart by 0.3 of a radius
    // before outlines. The row is centred for every grade: three stars sit at -1, 0 and 1 gaps,
    // two at -0.5 and 0.5.
    float pr = b.s * 0.085f, gap = pr * 2.3f;
    float y = b.c.y + b.r * 0.62f;
    for (int i = 0; i < grade; ++i) {
        float x = b.c.x + (i - (grade - 1) / 2.0f) * gap;
        symbol(b, star(Vec(x, y), pr, pr * 0.45f, 5), kGold, std::max(1.0f, b.s * 0.025f));
    }
}

void colourBall(Ball& b, const Color& base) {
    shinyBall(b.img, b.c, b.r, base);
}

// Shared by the seven-colour bubbles and by the row painter that has no colour of its own.
void rainbowBall(Ball& b) {
    BallLook look;
    look.body = conic(b.c, -90, 0.75f, 1.0f);
    shinyBall(b.img, b.c, b.r, kSilver, look);
}

void water(Ball& b) {
    BallLook look;
    look.opacity = 0.82f;
    shinyBall(b.img, b.c, b.r, rgb(90, 200, 255), look);
    // Two waves across the middle.
    for (int k = 0; k < 2; ++k) {
        std::vector<Vec> pts;
        // The waves run at 0.135 r above and 0.315 r below the centre. Over the 17 points the sine
        // argument goes from 0 to 12.8, so each wave shows about two full periods.
        float y = b.c.y + (k - 0.3f) * b.r * 0.45f;
        for (int i = 0; i <= 16; ++i) {
            float x = b.c.x - b.r * 0.6f + i * b.r * 1.2f / 16;
            pts.push_back(Vec(x, y + std::sin(i * 0.8f) * b.r * 0.1f));
        }
        fill(b.img, polyline(pts, b.s * 0.035f), Color(1, 1, 1, 0.85f));
    }
    fill(b.img, circle(Vec(b.c.x + b.r * 0.35f, b.c.y - b.r * 0.35f), b.r * 0.09f),
         Color(1, 1, 1, 0.8f));
    fill(b.img, circle(Vec(b.c.x + b.r * 0.5f, b.c.y - b.r * 0.05f), b.r * 0.06f),
         Color(1, 1, 1, 0.7f));
}

void energyBomb(Ball& b) {
    shinyBall(b.img, b.c, b.r, rgb(36, 44, 110));
    glow(b.img, circle(b.c, b.r * 0.45f), rgb(80, 220, 255), b.s * 0.12f);
    fill(b.img, star(b.c, b.r * 0.72f, b.r * 0.2f, 8, -90), rgb(140, 240, 255), 1, Blend::Add);
    fill(b.img, circle(b.c, b.r * 0.24f),
         radial(b.c, b.r * 0.26f, {{0, kWhite}, {1, rgb(120, 230, 255)}}));
    // The highlights come last so that the glow, star and core do not paint over them.
    ballHighlights(b.img, b.c, b.r, 0.6f);
}

void stone(Ball& b) {
    // An irregular rock, shaded, with cracks.
    std::vector<Vec> pts;
    // The fixed seed gives the same rock outline on every run.
    Rng rng(10);
    for (int i = 0; i < 14; ++i) {
        pts.push_back(polar(b.c, b.r * rng.range(0.9f, 1.0f), i * 360.0f / 14));
    }
    Shape rock = grow(grow(polygon(pts), -b.s * 0.04f), b.s * 0.04f);
    Vec light(b.c.x - b.r * 0.35f, b.c.y - b.r * 0.35f);
    // The shading lambda captures by value. Using b inside it would copy the whole Ball with its
    // picture, so the centre and radius are taken out first.
    Vec c = b.c;
    float r = b.r;
    fill(b.img, rock, [=](Vec p) {
        // Dividing the coordinates by r ties the grain to the size of the ball, so the pattern is
        // not finer on a larger canvas. The shade t is 0 at the light and would reach 1 at 1.6 r
        // from it; the far rim is about 1.5 r away and stays just short of the darkest tone.
        float n = fractalNoise(p.x * 8 / r, p.y * 8 / r, 7, 3);
        float t = std::clamp(length(p - light) / (r * 1.6f), 0.0f, 1.0f);
        Color base = mix(rgb(190, 190, 184), rgb(92, 92, 96), t);
        return mix(base, darken(base, 0.3f), n * 0.6f);
    });
    stroke(b.img, grow(rock, -0.6f), rgb(60, 60, 64, 0.8f), 1.2f);
    fill(b.img,
         polyline({Vec(c.x - r * 0.2f, c.y - r * 0.7f), Vec(c.x - r * 0.05f, c.y - r * 0.2f),
                   Vec(c.x - r * 0.3f, c.y + r * 0.15f), Vec(c.x - r * 0.1f, c.y + r * 0.55f)},
                  b.s * 0.02f),
         rgb(60, 58, 60, 0.85f));
    fill(b.img,
         polyline({Vec(c.x + r * 0.55f, c.y - r * 0.2f), Vec(c.x + r * 0.2f, c.y + r * 0.05f),
                   Vec(c.x + r * 0.3f, c.y + r * 0.4f)},
                  b.s * 0.018f),
         rgb(60, 58, 60, 0.75f));
    ballHighlights(b.img, c, r, 0.35f);
}

Shape cloudShape(Vec c, float w) {
    // With u a quarter of the width, the circles span from -2 u to 2.05 u, so the cloud is about w
    // wide. Both outer circles and the bar end at 1.2 u below the centre, which gives the cloud a
    // flat base.
    float u = w / 4;
    Shape s = circle(Vec(c.x - u * 1.1f, c.y + u * 0.3f), u * 0.9f);
    s = unite(s, circle(Vec(c.x + u * 0.1f, c.y - u * 0.3f), u * 1.25f));
    s = unite(s, circle(Vec(c.x + u * 1.2f, c.y + u * 0.35f), u * 0.85f));
    s = unite(s, roundRect(c.x - u * 1.9f, c.y + u * 0.1f, u * 3.9f, u * 1.1f, u * 0.55f));
    return s;
}

void colourCloud(Ball& b) {
    BallLook look;
    look.body = conic(b.c, 0, 0.35f, 1.0f);
    shinyBall(b.img, b.c, b.r, kSilver, look);
    symbol(b, cloudShape(Vec(b.c.x, b.c.y + b.r * 0.05f), b.r * 1.3f), kWhite);
    ballHighlights(b.img, b.c, b.r, 0.5f);
}

Shape flameShape(Vec c, float h) {
    // The corners run clockwise from the tip, from s above the centre to 0.95 s below it, so h is
    // nearly the full height before the small grow.
    float s = h / 2;
    return grow(
        polygon({Vec(c.x, c.y - s), Vec(c.x + s * 0.2f, c.y - s * 0.35f),
                 Vec(c.x + s * 0.45f, c.y - s * 0.6f), Vec(c.x + s * 0.6f, c.y + s * 0.2f),
                 Vec(c.x + s * 0.35f, c.y + s * 0.8f), Vec(c.x, c.y + s * 0.95f),
                 Vec(c.x - s * 0.35f, c.y + s * 0.8f), Vec(c.x - s * 0.6f, c.y + s * 0.15f),
                 Vec(c.x - s * 0.35f, c.y - s * 0.45f), Vec(c.x - s * 0.15f, c.y - s * 0.2f)}),
        0.5f);
}

void fireball(Ball& b) {
    shinyBall(b.img, b.c, b.r, rgb(236, 70, 18));
    glow(b.img, circle(b.c, b.r * 0.4f), rgb(255, 200, 60), b.s * 0.1f);
    Vec fc(b.c.x, b.c.y - b.r * 0.05f);
    fill(b.img, flameShape(fc, b.r * 1.5f),
         vertical(fc.y - b.r * 0.75f, fc.y + b.r * 0.7f, rgb(255, 240, 120), rgb(255, 120, 20)));
    // The pale inner flame reaches from 0.2 r above to 0.58 r below fc. That keeps it within the
    // outer flame's height, which runs from 0.75 r above to about 0.71 r below.
    fill(b.img, flameShape(Vec(fc.x, fc.y + b.r * 0.2f), b.r * 0.8f), rgb(255, 252, 210));
    ballHighlights(b.img, b.c, b.r, 0.5f);
}

void bombBody(Ball& b) {
    // The body is smaller and pushed down and to the left to make room for the fuse at the upper
    // right. On a side of 56 the spark sits near (49.6, 6.0) with rays of 5.6 pixels, so it only
    // just fits the canvas. Check this when moving or enlarging anything here.
    Vec c(b.c.x - b.s * 0.03f, b.c.y + b.s * 0.05f);
    float r = b.r * 0.86f;
    // Fuse cap and fuse, then the spark.
    Vec cap = polar(c, r * 0.92f, -48);
    fill(
        b.img,
        roundRect(cap.x - b.s * 0.1f, cap.y - b.s * 0.07f, b.s * 0.2f, b.s * 0.14f, b.s * 0.03f),
        vertical(cap.y - b.s * 0.07f, cap.y + b.s * 0.07f, rgb(200, 200, 210), rgb(110, 110, 120)));
    Vec f1(cap.x + b.s * 0.04f, cap.y - b.s * 0.08f), f2(cap.x + b.s * 0.16f, cap.y - b.s * 0.16f);
    fill(b.img, polyline({f1, Vec(f1.x + b.s * 0.08f, f1.y - b.s * 0.02f), f2}, b.s * 0.025f),
         rgb(150, 110, 60));
    // The body is painted after the cap and fuse so that it hides the inner part of the cap, and
    // before the spark so that the spark stays on top.
    shinyBall(b.img, c, r, rgb(48, 48, 58));
    glow(b.img, circle(f2, b.s * 0.05f), rgb(255, 200, 60), b.s * 0.06f);
    fill(b.img, star(f2, b.s * 0.1f, b.s * 0.04f, 6, 0), rgb(255, 230, 110));
    fill(b.img, circle(f2, b.s * 0.03f), kWhite);
}

void bomb(Ball& b, int grade) {
    bombBody(b);
    if (grade > 0) gradePips(b, grade);
}

void sevenColour(Ball& b, int grade) {
    rainbowBall(b);
    // With a grade the star moves up by a tenth of the radius, to leave space for the pips below
    // it.
    symbol(b, star(Vec(b.c.x, b.c.y - (grade > 0 ? b.r * 0.1f : 0)), b.r * 0.52f, b.r * 0.24f, 5),
           kWhite);
    if (grade > 0) gradePips(b, grade);
}

void ballAdder(Ball& b) {
    colourBall(b, rgb(236, 240, 246));
    symbol(b, plusShape(b.c, b.r * 1.1f, b.r * 0.36f), rgb(60, 190, 70));
}

// Colours 1 to 7 follow bubbleColour; 0 means the rainbow ball.
void rowPainter(Ball& b, int colour) {
    if (colour == 0) {
        rainbowBall(b);
    } else {
        colourBall(b, bubbleColour(colour));
    }
    symbol(b, doubleArrowShape(b.c, b.r * 1.5f, b.r * 0.26f), kWhite);
}

void lineBubble(Ball& b) {
    colourBall(b, rgb(70, 120, 240));
    glow(b.img,
         roundRect(b.c.x - b.r * 0.8f, b.c.y - b.r * 0.12f, b.r * 1.6f, b.r * 0.24f, b.r * 0.1f),
         rgb(160, 220, 255), b.s * 0.06f);
    std::vector<Vec> zig;
    // Seven points run from -0.85 r to 0.85 r. Even ones lie below the middle and odd ones above,
    // so the bolt starts and ends low.
    for (int i = 0; i <= 6; ++i) {
        zig.push_back(Vec(b.c.x - b.r * 0.85f + i * b.r * 1.7f / 6,
                          b.c.y + ((i % 2) ? -1 : 1) * b.r * 0.16f));
    }
    emblem(b.img, polyline(zig, b.s * 0.045f), kWhite, rgb(20, 60, 160), b.s * 0.03f);
}

void wheelHub(Ball& b) {
    Shape gear = gearShape(b.c, b.r, 0, 10);
    // The shadow has to be laid first, since the gear is painted over it and leaves only its lower
    // rim showing.
    shadow(b.img, gear, Vec(0, 1), 1.5f, Color(0, 0, 0, 0.4f));
    fill(b.img, gear,
         radial(Vec(b.c.x - b.r * 0.3f, b.c.y - b.r * 0.3f), b.r * 1.5f,
                {{0, rgb(255, 236, 140)}, {0.5f, rgb(236, 170, 40)}, {1, rgb(150, 90, 20)}}));
    stroke(b.img, gear, rgb(120, 70, 10, 0.8f), 1.2f);
    shinyBall(b.img, b.c, b.r * 0.5f, rgb(220, 40, 90));
}

void rotator(Ball& b) {
    colourBall(b, rgb(40, 186, 170));
    float rr = b.r * 0.52f, t = b.s * 0.08f;
    for (int k = 0; k < 2; ++k) {
        // The arcs run from 20 to 145 and from 200 to 325 degrees. Each arrow tip lies 18 degrees
        // past the end of its arc, at 163 and 343, which leaves 37 degrees free before the next
        // arc begins.
        float a0 = k * 180 + 20, a1 = k * 180 + 145;
        Shape bow = arc(b.c, rr, a0, a1, t);
        Vec tip = polar(b.c, rr, a1 + 18);
        // The base of the head starts 4 degrees before the arc ends. This overlap lets unite join
        // both into one shape, so no outline is drawn between them.
        Vec base1 = polar(b.c, rr + t * 1.2f, a1 - 4), base2 = polar(b.c, rr - t * 1.2f, a1 - 4);
        symbol(b, unite(bow, polygon({base1, tip, base2})), kWhite);
    }
}

void woodGrain(Ball& b, bool cracked) {
    Vec c = b.c;
    float r = b.r;
    Vec light(c.x - r * 0.3f, c.y - r * 0.35f);
    fill(b.img, circle(c, r), [=](Vec p) {
        // The noise changes four times as fast down the ball as across it, which stretches the
        // grain sideways.
        float n = fractalNoise(p.x * 3 / r, p.y * 12 / r, 29, 3);
        // The rings are centred on the bottom edge of the ball. Halving the horizontal distance
        // makes them twice as wide as they are high, and the noise added to the phase makes them
        // waver.
        float rings =
            0.5f +
            0.5f * std::sin((length(Vec((p.x - c.x) * 0.5f, p.y - c.y - r)) / r) * 18 + n * 4);
        float t = std::clamp(length(p - light) / (r * 1.5f), 0.0f, 1.0f);
        Color base = mix(rgb(222, 160, 92), rgb(120, 66, 28), t);
        return mix(base, darken(base, 0.25f), rings * 0.6f);
    });
    stroke(b.img, circle(c, r - 0.6f), rgb(80, 40, 14, 0.8f), 1.4f);
    // Bands of darker wood hold the ball together.
    fill(b.img,
         intersect(circle(c, r - 1), roundRect(c.x - r, c.y - r * 0.12f, 2 * r, r * 0.24f, 1)),
         rgb(100, 54, 20, 0.55f));
    // Both side cracks start at a corner of the main crack, (-0.2, -0.1) and (0.15, 0.3) in radii.
    // Move those corners together, or the branches come loose.
    if (cracked) {
        Color crack = rgb(50, 24, 8);
        fill(b.img,
             polyline({Vec(c.x - r * 0.1f, c.y - r * 0.95f), Vec(c.x + r * 0.05f, c.y - r * 0.45f),
                       Vec(c.x - r * 0.2f, c.y - r * 0.1f), Vec(c.x + r * 0.15f, c.y + r * 0.3f),
                       Vec(c.x - r * 0.05f, c.y + r * 0.9f)},
                      b.s * 0.03f),
             crack);
        fill(b.img,
             polyline({Vec(c.x - r * 0.2f, c.y - r * 0.1f), Vec(c.x - r * 0.6f, c.y + r * 0.05f),
                       Vec(c.x - r * 0.85f, c.y - r * 0.2f)},
                      b.s * 0.022f),
             crack);
        fill(b.img,
             polyline({Vec(c.x + r * 0.15f, c.y + r * 0.3f), Vec(c.x + r * 0.6f, c.y + r * 0.25f)},
                      b.s * 0.02f),
             crack);
    }
    ballHighlights(b.img, c, r, 0.45f);
}

Shape anchorShape(Vec c, float h) {
    float s = h / 2, t = h * 0.09f;
    Shape shaft = roundRect(c.x - t / 2, c.y - s * 0.6f, t, s * 1.5f, t / 2);
    Shape eye = ring(Vec(c.x, c.y - s * 0.75f), s * 0.2f, t);
    Shape bar = roundRect(c.x - s * 0.45f, c.y - s * 0.35f, s * 0.9f, t, t / 2);
    Shape hook = arc(c, s * 0.75f, 25, 155, t);
    // The left tip mirrors the right one: its angles 160, 150 and 180 are 180 minus 20, 30 and 0.
    // A change to one needs the matching change in the other.
    Shape tipL =
        polygon({polar(c, s * 0.95f, 160), polar(c, s * 0.55f, 150), polar(c, s * 0.75f, 180)});
    Shape tipR =
        polygon({polar(c, s * 0.95f, 20), polar(c, s * 0.55f, 30), polar(c, s * 0.75f, 0)});
    // All parts become one shape so that symbol draws a single outline around the anchor and none
    // where the parts meet.
    return unite(unite(unite(shaft, eye), unite(bar, hook)), unite(tipL, tipR));
}

void anchorBubble(Ball& b) {
    colourBall(b, rgb(70, 104, 150));
    symbol(b, anchorShape(Vec(b.c.x, b.c.y + b.r * 0.05f), b.r * 1.35f), kWhite);
}

// size is the radius of one eye, and c lies midway between the two. look slides the pupils
// sideways by 0.3 of a radius per unit; 0, which both callers pass, looks straight ahead.
void eyes(Ball& b, Vec c, float size, float look) {
    for (int k = -1; k <= 1; k += 2) {
        Vec e(c.x + k * size * 1.1f, c.y);
        fill(b.img, circle(e, size), kWhite);
        stroke(b.img, circle(e, size), Color(0, 0, 0, 0.5f), 0.8f);
        fill(b.img, circle(Vec(e.x + look * size * 0.3f, e.y + size * 0.15f), size * 0.52f),
             rgb(20, 20, 30));
        fill(b.img,
             circle(Vec(e.x + look * size * 0.3f - size * 0.2f, e.y - size * 0.1f), size * 0.18f),
             kWhite);
    }
}

void swallower(Ball& b) {
    colourBall(b, rgb(120, 60, 170));
    Vec m(b.c.x, b.c.y + b.r * 0.28f);
    Shape mouth = ellipse(m, b.r * 0.55f, b.r * 0.36f);
    fill(b.img, mouth, rgb(60, 10, 30));
    // The tongue reaches below the mouth, so it is cut to the mouth's shape.
    fill(b.img, intersect(mouth, ellipse(Vec(m.x, m.y + b.r * 0.3f), b.r * 0.35f, b.r * 0.2f)),
         rgb(230, 90, 120));
    // Two teeth.
    for (int k = -1; k <= 1; k += 2) {
        float x = m.x + k * b.r * 0.2f;
        fill(b.img,
             polygon({Vec(x - b.r * 0.1f, m.y - b.r * 0.33f),
                      Vec(x + b.r * 0.1f, m.y - b.r * 0.33f), Vec(x, m.y - b.r * 0.1f)}),
             kWhite);
    }
    eyes(b, Vec(b.c.x, b.c.y - b.r * 0.38f), b.r * 0.2f, 0);
    ballHighlights(b.img, b.c, b.r, 0.4f);
}

void stopper(Ball& b) {
    colourBall(b, rgb(214, 36, 48));
    symbol(b, ring(b.c, b.r * 0.55f, b.r * 0.16f), kWhite);
    symbol(b, roundRect(b.c.x - b.r * 0.5f, b.c.y - b.r * 0.12f, b.r, b.r * 0.24f, b.r * 0.05f),
           kWhite);
}

void ladybug(Ball& b) {
    Vec c = b.c;
    float r = b.r;
    // Head at the top, red wing case with spots.
    shinyBall(b.img, Vec(c.x, c.y - r * 0.55f), r * 0.45f, rgb(30, 30, 36));
    Shape body = circle(Vec(c.x, c.y + r * 0.1f), r * 0.88f);
    shinyBall(b.img, Vec(c.x, c.y + r * 0.1f), r * 0.88f, rgb(228, 30, 30), BallLook{0.9f});
    // The seam is longer than the wing case and is clipped to it.
    fill(b.img, intersect(body, roundRect(c.x - r * 0.04f, c.y - r, r * 0.08f, 2 * r, 0)),
         rgb(30, 20, 20));
    // Positions are in radii from the centre of the wing case, and the vertical ones are scaled by
    // 0.8 when drawn. The outermost spots reach about 0.74 r from that centre, inside its radius
    // of 0.88 r, so they need no clipping.
    const Vec spots[] = {{-0.45f, -0.2f}, {0.45f, -0.2f}, {-0.5f, 0.35f},
                         {0.5f, 0.35f},   {-0.18f, 0.7f}, {0.18f, 0.7f}};
    for (Vec s : spots)
        fill(b.img, circle(Vec(c.x + s.x * r, c.y + 0.1f * r + s.y * r * 0.8f), r * 0.15f),
             rgb(30, 20, 20));
    eyes(b, Vec(c.x, c.y - r * 0.68f), r * 0.13f, 0);
    ballHighlights(b.img, Vec(c.x, c.y + r * 0.1f), r * 0.88f, 0.7f);
}

void lightning(Ball& b, int grade) {
    colourBall(b, rgb(255, 190, 30));
    glow(b.img, boltShape(Vec(b.c.x, b.c.y - b.r * 0.08f), b.r * 1.2f), rgb(255, 255, 180),
         b.s * 0.06f);
    symbol(b, boltShape(Vec(b.c.x, b.c.y - b.r * 0.08f), b.r * 1.25f), kWhite);
    if (grade > 0) gradePips(b, grade);
}

Shape questionShape(Vec c, float h) {
    float s = h / 2, t = h * 0.16f;
    // The arc starts at the left, passes over the top and ends at 400 degrees, the same direction
    // as 40. The stem begins at exactly that point, so hook and stem join without a gap.
    Shape hook = arc(Vec(c.x, c.y - s * 0.38f), s * 0.42f, 180, 400, t);
    Shape stem =
        capsule(polar(Vec(c.x, c.y - s * 0.38f), s * 0.42f, 40), Vec(c.x, c.y + s * 0.3f), t / 2);
    Shape dot = circle(Vec(c.x, c.y + s * 0.78f), t * 0.62f);
    return unite(unite(hook, stem), dot);
}

void magic(Ball& b, int grade) {
    Vec c = b.c;
    float r = b.r;
    BallLook look;
    look.body = [c, r](Vec p) {
        float a = std::atan2(p.y - c.y, p.x - c.x);
        float d = length(p - c) / r;
        // The angle is multiplied by 3, giving three arms, and the distance term bends them into a
        // spiral. The factor has to stay a whole number: atan2 jumps by a full turn at the left
        // side, and any other value would show a seam there.
        float swirl = 0.5f + 0.5f * std::sin(a * 3 + d * 7);
        return mix(rgb(110, 30, 200), rgb(230, 90, 255), swirl * (1 - d * 0.4f));
    };
    shinyBall(b.img, c, r, rgb(150, 60, 220), look);
    fill(b.img, star(Vec(c.x + r * 0.52f, c.y - r * 0.3f), r * 0.16f, r * 0.06f, 4, 0), kWhite);
    fill(b.img, star(Vec(c.x - r * 0.55f, c.y + r * 0.2f), r * 0.12f, r * 0.05f, 4, 0), kWhite);
    symbol(b, questionShape(Vec(c.x, c.y - (grade > 0 ? r * 0.12f : 0)), r * 1.05f), kWhite);
    if (grade > 0) gradePips(b, grade);
}

void aimingSight(Ball& b) {
    colourBall(b, rgb(60, 200, 110));
    Color red = rgb(230, 40, 40);
    symbol(b, ring(b.c, b.r * 0.5f, b.r * 0.14f), kWhite);
    for (int k = 0; k < 4; ++k) {
        // Each hair runs from 0.28 r to 0.8 r and so crosses the ring at 0.5 r, leaving the middle
        // open for the red dot.
        Vec a = polar(b.c, b.r * 0.28f, k * 90.0f), e = polar(b.c, b.r * 0.8f, k * 90.0f);
        symbol(b, capsule(a, e, b.r * 0.07f), kWhite);
    }
    fill(b.img, circle(b.c, b.r * 0.13f), red);
}

void extraShots(Ball& b) {
    colourBall(b, rgb(60, 140, 240));
    float mr = b.r * 0.28f;
    shinyBall(b.img, Vec(b.c.x - b.r * 0.3f, b.c.y + b.r * 0.2f), mr, kRed);
    shinyBall(b.img, Vec(b.c.x + b.r * 0.3f, b.c.y + b.r * 0.2f), mr, kYellow);
    shinyBall(b.img, Vec(b.c.x, b.c.y - b.r * 0.28f), mr, kGreen);
    symbol(b, plusShape(Vec(b.c.x + b.r * 0.5f, b.c.y - b.r * 0.5f), b.r * 0.55f, b.r * 0.2f),
           kWhite);
}

// The covers are drawn over a bubble: mostly see-through in the middle.
Image iceCover(int side) {
    Ball b(side);
    Vec c = b.c;
    // The ice reaches half a pixel past the ball's radius to cover its rim. It still fits the
    // canvas, whose half side is one pixel more than b.r.
    float r = b.r + 0.5f;
    std::vector<Vec> pts;
    Rng rng(501);
    // The corners are 40 degrees apart and each shifts by at most 8, so neighbours keep at least
    // 24 degrees between them and the outline cannot cross itself.
    for (int i = 0; i < 9; ++i)
        pts.push_back(polar(c, r * rng.range(0.95f, 1.0f), i * 40.0f + rng.range(-8, 8)));
    Shape shell = polygon(pts);
    fill(b.img, shell,
         radial(Vec(c.x - r * 0.3f, c.y - r * 0.3f), r * 1.5f,
                {{0, rgb(240, 252, 255, 0.75f)},
                 {0.55f, rgb(170, 225, 255, 0.5f)},
                 {1, rgb(110, 180, 240, 0.75f)}}));
    stroke(b.img, shell, rgb(235, 250, 255, 0.95f), 1.5f);
    // Facets.
    for (size_t i = 0; i < pts.size(); i += 2) {
        fill(b.img,
             capsule(pts[i], Vec(c.x + (pts[i].x - c.x) * 0.35f, c.y + (pts[i].y - c.y) * 0.35f),
                     0.6f),
             rgb(255, 255, 255, 0.7f));
    }
    fill(b.img,
         polygon({Vec(c.x - r * 0.6f, c.y - r * 0.3f), Vec(c.x - r * 0.3f, c.y - r * 0.65f),
                  Vec(c.x - r * 0.15f, c.y - r * 0.55f), Vec(c.x - r * 0.5f, c.y - r * 0.15f)}),
         rgb(255, 255, 255, 0.8f));
    return b.img;
}

Image changeCover(int side) {
    Ball b(side);
    BallLook look;
    look.body = conic(b.c, 30, 0.55f, 1.0f);
    // Half opacity lets the colour of the bubble below show through.
    look.opacity = 0.5f;
    shinyBall(b.img, b.c, b.r, kSilver, look);
    fill(b.img, ring(b.c, b.r - 1.5f, 3), conic(b.c, 0, 0.8f, 1.0f));
    for (int k = 0; k < 3; ++k) {
        Vec p = polar(b.c, b.r * 0.62f, -60 + k * 120.0f);
        fill(b.img, star(p, b.r * 0.18f, b.r * 0.06f, 4, 0), kWhite);
    }
    return b.img;
}

Image shotsCover(int side) {
    Ball b(side);
    // A cage of gold bars with a "+2" tag.
    fill(b.img, ring(b.c, b.r - 1.5f, 3), rgb(255, 200, 60));
    for (int k = -1; k <= 1; ++k) {
        float x = b.c.x + k * b.r * 0.5f;
        // Half the length of the bar's chord, less one pixel to keep its ends inside the rim. With
        // r at 27 the outer bars are 13.5 from the centre, so h is about 23.4 - 1 = 22.4. The max
        // keeps the root valid if a bar is ever placed beyond the rim.
        float h = std::sqrt(std::max(0.0f, b.r * b.r - (x - b.c.x) * (x - b.c.x))) - 1;
        fill(b.img, roundRect(x - 1.2f, b.c.y - h, 2.4f, 2 * h, 1), rgb(255, 210, 80, 0.9f));
    }
    stroke(b.img, circle(b.c, b.r - 0.5f), rgb(150, 90, 10), 1);
    TextStyle st = titleStyle(side * 0.36f, rgb(30, 90, 20));
    st.top = rgb(200, 255, 140);
    st.bottom = rgb(70, 200, 50);
    drawText(b.img, "+2", st, Vec(b.c.x, b.c.y + b.r * 0.45f));
    return b.img;
}

Image highlightRing(int side) {
    Image img(side, side);
    Vec c(side / 2.0f, side / 2.0f);
    // Unlike Ball, the ring uses the full half side. It needs no margin because its alpha has
    // dropped to 0 at the edge. On a side of 56 it is brightest 22.4 pixels from the centre.
    float r = side / 2.0f;
    fill(img, circle(c, r),
         radial(c, r,
                {{0, Color(1, 1, 1, 0)},
                 {0.62f, Color(1, 1, 1, 0.1f)},
                 {0.8f, Color(1, 1, 1, 0.95f)},
                 {0.88f, Color(1, 1, 0.85f, 0.75f)},
                 {1, Color(1, 1, 0.7f, 0)}}));
    return img;
}

}  // namespace

// Gives 45 ids: 1 to 32 without 25 and 26, then 52, three grades in each of four hundreds, and
// 2001 and 2002. The list is built on the first call and shared by reference afterwards.
const std::vector<int>& bubbleTypeIds() {
    static const std::vector<int> ids = [] {
        std::vector<int> v;
        for (int i = 1; i <= 32; ++i) {
            if (i != 25 && i != 26) v.push_back(i);
        }
        v.push_back(52);
        for (int base : {200, 300, 400, 500}) {
            for (int g = 1; g <= 3; ++g)
                v.push_back(base + g);
        }
        v.push_back(2001);
        v.push_back(2002);
        return v;
    }();
    return ids;
}

// Any number outside 1 to 7 gives silver.
Color bubbleColour(int colour) {
    switch (colour) {
        case 1:
            return kBlue;
        case 2:
            return kRed;
        case 3:
            return kYellow;
        case 4:
            return kPurple;
        case 5:
            return kGreen;
        case 6:
            return kPink;
        case 7:
            return kOrange;
        default:
            return kSilver;
    }
}

Image paintBubble(int id, int side) {
    // 501 and 502 are first of all the ice and the changing cover laid over a field bubble,
    // which must stay visible through them; 503 keeps the magic bubble's look.
    if (id == 501) return iceCover(side);
    if (id == 502) return changeCover(side);
    Ball b(side);
    // Ranges turn an id into a colour or grade by subtraction: 18 is the row painter of colour 2,
    // and 302 is a bomb of grade 2. Ids just outside a range, such as 204, fall through to the
    // switch and its silver default.
    if (id >= 1 && id <= 7) {
        colourBall(b, bubbleColour(id));
    } else if (id >= 17 && id <= 23) {
        rowPainter(b, id - 16);
    } else if (id >= 201 && id <= 203) {
        sevenColour(b, id - 200);
    } else if (id >= 301 && id <= 303) {
        bomb(b, id - 300);
    } else if (id >= 401 && id <= 403) {
        lightning(b, id - 400);
    } else if (id == 503) {
        magic(b, 3);
    } else {
        switch (id) {
            case 8:
                water(b);
                break;
            case 9:
                energyBomb(b);
                break;
            case 10:
                stone(b);
                break;
            case 11:
                colourCloud(b);
                break;
            case 12:
                fireball(b);
                break;
            case 13:
                bomb(b, 0);
                break;
            case 14:
                sevenColour(b, 0);
                break;
            case 15:
                ballAdder(b);
                break;
            case 16:
                rowPainter(b, 0);
                break;
            case 24:
                lineBubble(b);
                break;
            case 27:
                wheelHub(b);
                break;
            case 28:
                rotator(b);
                break;
            case 29:
                woodGrain(b, false);
                break;
            case 30:
                anchorBubble(b);
                break;
            case 31:
                swallower(b);
                break;
            case 32:
                stopper(b);
                break;
            case 52:
                ladybug(b);
                break;
            case 2001:
                aimingSight(b);
                break;
            case 2002:
                extraShots(b);
                break;
            // Also the path for id 0, which addBubbleFrames uses for "bubble_0.png".
            default:
                colourBall(b, kSilver);
                break;
        }
    }
    return b.img;
}

// Appends to the list and leaves frames already in it alone.
void addBubbleFrames(std::vector<Frame>& frames) {
    frames.push_back({"bubble_0.png", paintBubble(0)});
    for (int id : bubbleTypeIds())
        frames.push_back({"bubble_" + std::to_string(id) + ".png", paintBubble(id)});
    // The cracked wood has no id of its own, as paintBubble paints 29 whole, so it is painted here
    // directly.
    Ball cracked(kBubbleSide);
    woodGrain(cracked, true);
    frames.push_back({"Bubble_29a.png", cracked.img});
    frames.push_back({"cover_ice.png", iceCover(kBubbleSide)});
    frames.push_back({"cover_change.png", changeCover(kBubbleSide)});
    frames.push_back({"cover_shots.png", shotsCover(kBubbleSide)});
    // The ring has its own fixed side of 56 and does not follow kBubbleSide.
    frames.push_back({"baiguang.png", highlightRing(56)});
}

}  // namespace artgen
