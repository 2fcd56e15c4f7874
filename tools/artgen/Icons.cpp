// Painting the icons: coins, hearts, stars, gifts, chests, bottles and button symbols.
#include "tools/artgen/Icons.h"

#include <algorithm>
#include <cmath>

#include "tools/artgen/Bubbles.h"
#include "tools/artgen/Draw.h"
#include "tools/artgen/Palette.h"
#include "tools/artgen/Symbols.h"
#include "tools/artgen/Text.h"

namespace artgen {
namespace {

using namespace palette;

const Color kGlyphEdge = rgb(40, 30, 40);

// The edge is 6 percent of the size but at least 1.2, so small glyphs keep a visible outline: size
// 40 gets 2.4, size 16 gets 1.2 instead of 0.96. Each call goes through emblem and adds its own
// edge and drop shadow, which is why parts that should look like one piece are united first.
void glyphShape(Image& img, const Shape& s, float size, const Color& face = kWhite) {
    emblem(img, s, face, kGlyphEdge, std::max(1.2f, size * 0.06f));
}

// Here c is the centre of the coin's upper face, not of the whole drawing, because both views add
// a darker copy slightly lower to suggest thickness. Allow for that extra reach below when placing
// a coin near the bottom of a picture.
void coinAt(Image& img, Vec c, float r, bool edgeOn = false) {
    if (edgeOn) {
        // A coin seen from the side, for piles.
        fill(img, ellipse(Vec(c.x, c.y + r * 0.12f), r, r * 0.42f), kGoldDark);
        // The face is squashed to 42 percent of its width. It covers all of the dark ellipse but a
        // crescent of 0.12 r at the bottom, which reads as the coin's side.
        fill(img, ellipse(c, r, r * 0.42f),
             radial(Vec(c.x - r * 0.3f, c.y - r * 0.1f), r * 1.2f,
                    {{0, rgb(255, 246, 170)}, {1, kGold}}));
        stroke(img, ellipse(c, r * 0.7f, r * 0.28f), withAlpha(kGoldDark, 0.7f),
               std::max(0.8f, r * 0.08f));
        return;
    }
    // This disc must come first: the face covers it except for a sliver 0.08 r high below, the
    // thickness of the coin.
    fill(img, circle(Vec(c.x, c.y + r * 0.08f), r), darken(kGoldDark, 0.15f));
    fill(img, circle(c, r),
         radial(Vec(c.x - r * 0.3f, c.y - r * 0.3f), r * 1.6f,
                {{0, rgb(255, 248, 170)}, {0.5f, kGold}, {1, kGoldDark}}));
    // Line widths scale with the radius but have lower limits, because a hairline would all but
    // vanish on a small coin.
    stroke(img, circle(c, r * 0.74f), withAlpha(kGoldDark, 0.85f), std::max(1.0f, r * 0.1f));
    fill(img, star(c, r * 0.42f, r * 0.18f, 5), withAlpha(rgb(255, 250, 200), 0.95f));
    stroke(img, star(c, r * 0.42f, r * 0.18f, 5), withAlpha(kGoldDark, 0.6f),
           std::max(0.6f, r * 0.05f));
    ballHighlights(img, c, r, 0.55f);
}

}  // namespace

Image coinIcon(int side) {
    Image img(side, side);
    // The coin is raised by 2 percent to make room for its thickness. For side 100 the centre is
    // at y = 48 and the radius 46, so the face starts at 2 and the dark disc ends at about 97.7.
    coinAt(img, Vec(side / 2.0f, side / 2.0f - side * 0.02f), side * 0.46f);
    return img;
}

Image gemIcon(int side) {
    Image img(side, side);
    float s = float(side);
    Shape gem =
        polygon({Vec(s * 0.25f, s * 0.2f), Vec(s * 0.75f, s * 0.2f), Vec(s * 0.95f, s * 0.42f),
                 Vec(s * 0.5f, s * 0.92f), Vec(s * 0.05f, s * 0.42f)});
    shadow(img, gem, Vec(0, 1.5f), 2, kShadow);
    fill(img, gem,
         linear(Vec(0, s * 0.2f), Vec(0, s * 0.9f),
                {{0, rgb(140, 255, 230)}, {1, rgb(10, 150, 160)}}));
    // The bright top facet and the lower one painted next share the corners at 0.38 and 0.62 of
    // the width, height 0.42. Move those corners in both polygons or a gap opens between the
    // facets.
    fill(img,
         polygon({Vec(s * 0.25f, s * 0.2f), Vec(s * 0.75f, s * 0.2f), Vec(s * 0.62f, s * 0.42f),
                  Vec(s * 0.38f, s * 0.42f)}),
         rgb(220, 255, 250, 0.8f));
    fill(img,
         polygon({Vec(s * 0.38f, s * 0.42f), Vec(s * 0.62f, s * 0.42f), Vec(s * 0.5f, s * 0.92f)}),
         rgb(60, 220, 210, 0.8f));
    // The outline comes last because the facets touch the gem's edge and would otherwise paint
    // over part of it.
    stroke(img, gem, rgb(10, 90, 100), std::max(1.0f, s * 0.03f));
    return img;
}

Image heartIcon(int side, bool unlimited) {
    Image img(side, side);
    float s = float(side);
    Vec c(s / 2, s * 0.52f);
    Shape h = heart(c, s * 0.9f);
    shadow(img, h, Vec(0, s * 0.03f), s * 0.04f, kShadow);
    // A slightly larger dark heart under the red one leaves a rim of 3 percent of the side
    // showing. Most icons here make their outlines this way, so the dark copy has to be painted
    // before the face.
    fill(img, grow(h, s * 0.03f), rgb(130, 10, 30));
    fill(img, h,
         radial(Vec(c.x - s * 0.15f, c.y - s * 0.2f), s * 0.75f,
                {{0, rgb(255, 140, 150)}, {0.45f, rgb(240, 40, 60)}, {1, rgb(170, 10, 30)}}));
    fill(img, ellipse(Vec(c.x - s * 0.2f, c.y - s * 0.17f), s * 0.12f, s * 0.07f, -35),
         Color(1, 1, 1, 0.85f));
    // The escaped bytes are the UTF-8 form of the infinity sign. It is drawn after the highlight
    // so that the gloss does not cover it.
    if (unlimited)
        drawText(img, "\xE2\x88\x9E", titleStyle(s * 0.5f, rgb(130, 10, 30)),
                 Vec(c.x, c.y - s * 0.02f));
    return img;
}

Image starIcon(int side, bool lit) {
    Image img(side, side);
    float s = float(side);
    Vec c(s / 2, s * 0.53f);
    Shape st = grow(star(c, s * 0.46f, s * 0.21f, 5), -s * 0.02f);
    st = grow(st, s * 0.02f);
    // Both states use the same outline and rim width, so a lit star can replace an unlit one
    // without shifting. The unlit one is partly transparent and has no shadow or highlight, which
    // makes it look like an empty slot.
    if (lit) {
        shadow(img, st, Vec(0, s * 0.03f), s * 0.04f, kShadow);
        fill(img, grow(st, s * 0.035f), rgb(170, 90, 0));
        fill(img, st,
             radial(Vec(c.x - s * 0.1f, c.y - s * 0.15f), s * 0.6f,
                    {{0, rgb(255, 252, 190)}, {0.5f, rgb(255, 210, 40)}, {1, rgb(240, 140, 10)}}));
        fill(img, ellipse(Vec(c.x - s * 0.1f, c.y - s * 0.12f), s * 0.1f, s * 0.05f, -30),
             Color(1, 1, 1, 0.8f));
    } else {
        fill(img, grow(st, s * 0.035f), rgb(90, 70, 60, 0.7f));
        fill(img, st,
             vertical(c.y - s * 0.45f, c.y + s * 0.45f, rgb(170, 160, 150, 0.85f),
                      rgb(120, 110, 100, 0.85f)));
    }
    return img;
}

Image lockIcon(int side) {
    Image img(side, side);
    float s = float(side);
    // Angles run clockwise from the right because y grows downwards, so 180 to 360 is the upper
    // half. The arc ends at x = 0.5 - 0.2 = 0.3 and 0.5 + 0.2 = 0.7, exactly where the two
    // straight legs begin.
    Shape shackle = arc(Vec(s / 2, s * 0.42f), s * 0.2f, 180, 360, s * 0.1f);
    shackle = unite(shackle,
                    unite(capsule(Vec(s * 0.3f, s * 0.42f), Vec(s * 0.3f, s * 0.5f), s * 0.05f),
                          capsule(Vec(s * 0.7f, s * 0.42f), Vec(s * 0.7f, s * 0.5f), s * 0.05f)));
    fill(img, grow(shackle, s * 0.03f), rgb(60, 60, 70));
    fill(img, shackle, vertical(s * 0.2f, s * 0.5f, rgb(230, 230, 240), rgb(140, 140, 150)));
    // The body starts at height 0.45 while the legs run down to 0.5. Painted after the shackle, it
    // hides their ends, so the shackle seems to go into the lock.
    Shape body = roundRect(s * 0.18f, s * 0.45f, s * 0.64f, s * 0.48f, s * 0.08f);
    shadow(img, body, Vec(0, s * 0.03f), s * 0.04f, kShadow);
    fill(img, grow(body, s * 0.03f), rgb(120, 70, 10));
    fill(img, body, vertical(s * 0.45f, s * 0.93f, rgb(255, 220, 90), rgb(220, 140, 20)));
    fill(img,
         unite(circle(Vec(s / 2, s * 0.63f), s * 0.07f),
               roundRect(s * 0.47f, s * 0.63f, s * 0.06f, s * 0.16f, s * 0.02f)),
         rgb(110, 60, 10));
    return img;
}

Image tickIcon(int side) {
    Image img(side, side);
    float s = float(side);
    Shape t =
        polyline({Vec(s * 0.18f, s * 0.52f), Vec(s * 0.42f, s * 0.75f), Vec(s * 0.84f, s * 0.25f)},
                 s * 0.09f);
    emblem(img, t, solid(rgb(90, 220, 60)), rgb(20, 90, 20), s * 0.06f);
    return img;
}

Image giftIcon(int side, const Color& box, const Color& ribbon) {
    Image img(side, side);
    float s = float(side);
    // The body begins at 0.42 and the lid ends at 0.46, so they overlap and no gap shows between
    // them. The lid has to be painted later to lie on top.
    Shape body = roundRect(s * 0.14f, s * 0.42f, s * 0.72f, s * 0.5f, s * 0.05f);
    Shape lid = roundRect(s * 0.08f, s * 0.3f, s * 0.84f, s * 0.16f, s * 0.04f);
    shadow(img, unite(body, lid), Vec(0, s * 0.03f), s * 0.04f, kShadow);
    fill(img, grow(body, s * 0.025f), darken(box, 0.5f));
    fill(img, body, vertical(s * 0.42f, s * 0.92f, box, darken(box, 0.25f)));
    fill(img, roundRect(s * 0.44f, s * 0.42f, s * 0.12f, s * 0.5f, 0), ribbon);
    fill(img, grow(lid, s * 0.025f), darken(box, 0.5f));
    fill(img, lid, vertical(s * 0.3f, s * 0.46f, lighten(box, 0.2f), box));
    // The ribbon is painted in two pieces, one on the body and one on the lid, since the lid would
    // cover a single strip painted earlier. Both use x = 0.44 and width 0.12 so that they line up.
    fill(img, roundRect(s * 0.44f, s * 0.3f, s * 0.12f, s * 0.16f, 0), ribbon);
    // The bow.
    for (int k = -1; k <= 1; k += 2) {
        // With k = -1 and 1 the loops mirror each other around the middle, centred at 0.36 and
        // 0.64 of the width and tilted in opposite directions.
        Shape loop =
            ellipse(Vec(s * 0.5f + k * s * 0.14f, s * 0.22f), s * 0.14f, s * 0.08f, k * -25.0f);
        fill(img, grow(loop, s * 0.02f), darken(ribbon, 0.4f));
        fill(img, loop, lighten(ribbon, 0.1f));
    }
    // The knot goes on last to cover the place where the two loops meet.
    fill(img, circle(Vec(s * 0.5f, s * 0.27f), s * 0.06f), darken(ribbon, 0.1f));
    return img;
}

Image chestIcon(int w, int h, bool open) {
    Image img(w, h);
    float W = float(w), H = float(h);
    Color wood = rgb(170, 90, 40), band = rgb(255, 200, 60);
    Shape body = roundRect(W * 0.08f, H * 0.45f, W * 0.84f, H * 0.5f, W * 0.04f);
    shadow(img, body, Vec(0, 3), 4, kShadow);
    // An open chest needs its lid, glow and coins behind the front, so they are painted before the
    // body. The closed lid overlaps the front instead and is painted at the end.
    if (open) {
        // Lid tipped back, gold heaped above the rim, light rising.
        Shape lid = roundRect(W * 0.1f, H * 0.12f, W * 0.8f, H * 0.28f, W * 0.06f);
        fill(img, grow(lid, 2), darken(wood, 0.5f));
        fill(img, lid, vertical(H * 0.12f, H * 0.4f, darken(wood, 0.3f), darken(wood, 0.1f)));
        glow(img, ellipse(Vec(W / 2, H * 0.45f), W * 0.35f, H * 0.12f), rgb(255, 230, 120),
             H * 0.1f);
        // A fixed seed gives the same heap on each run. Every coin takes two draws, x and then y,
        // so a change in the loop moves the coins that follow.
        Rng rng(7);
        for (int i = 0; i < 14; ++i) {
            // Coin centres lie between 0.36 and 0.5 of the height and the body starts at 0.45, so
            // the front painted later hides the lower coins and the heap seems to rise out of the
            // chest.
            float x = W * rng.range(0.2f, 0.8f), y = H * rng.range(0.36f, 0.5f);
            coinAt(img, Vec(x, y), W * 0.07f, true);
        }
    }
    fill(img, grow(body, 2), darken(wood, 0.55f));
    fill(img, body, vertical(H * 0.45f, H * 0.95f, wood, darken(wood, 0.3f)));
    // The straps cover 0.22 to 0.28 and 0.72 to 0.78 of the width. Each is 0.14 away from its side
    // of the body, which runs from 0.08 to 0.92.
    for (float x : {0.22f, 0.72f})
        fill(img, roundRect(W * x, H * 0.45f, W * 0.06f, H * 0.5f, 1), band);
    fill(img, roundRect(W * 0.08f, H * 0.45f, W * 0.84f, H * 0.07f, 2), band);
    fill(img, roundRect(W * 0.43f, H * 0.5f, W * 0.14f, H * 0.16f, 3),
         vertical(H * 0.5f, H * 0.66f, rgb(255, 236, 130), rgb(210, 140, 20)));
    if (!open) {
        // The closed lid reaches down to 0.48, past the body's top at 0.45, so the two join
        // without a gap.
        Shape lid = roundRect(W * 0.08f, H * 0.22f, W * 0.84f, H * 0.26f, W * 0.08f);
        fill(img, grow(lid, 2), darken(wood, 0.55f));
        fill(img, lid, vertical(H * 0.22f, H * 0.48f, lighten(wood, 0.15f), wood));
        fill(img, roundRect(W * 0.08f, H * 0.4f, W * 0.84f, H * 0.06f, 2), band);
    }
    return img;
}

Image bottleIcon(int side, int size) {
    Image img(side, side);
    float s = float(side);
    // Sizes 1, 2 and 3 scale the bottle by 0.85, 0.95 and 1.05. Anything outside is clamped: 0
    // draws as 1 and 9 as 3.
    float k = 0.75f + 0.1f * std::clamp(size, 1, 3);
    float bw = s * 0.5f * k, bh = s * 0.55f * k;
    // The bottom stays at 0.94 of the side whatever the size, so bottles placed in a row stand on
    // one line and differ in height.
    float cx = s / 2, bottom = s * 0.94f;
    // The neck starts 0.2 k above the body and is 0.25 k tall, so it sinks 0.05 k into it and the
    // union has no seam. For side 100 and size 3 the neck begins at y = 15.25 and the stopper at
    // about 11, still inside the picture.
    Shape flask =
        unite(roundRect(cx - bw / 2, bottom - bh, bw, bh, bw * 0.35f),
              roundRect(cx - bw * 0.2f, bottom - bh - s * 0.2f * k, bw * 0.4f, s * 0.25f * k, 2));
    shadow(img, flask, Vec(0, 1.5f), 2, kShadow);
    fill(img, grow(flask, 1.5f), rgb(40, 60, 90));
    fill(img, flask, rgb(210, 235, 255, 0.85f));
    // The pink potion inside, with a heart on the glass.
    Shape potion = intersect(flask, roundRect(cx - bw, bottom - bh * 0.7f, 2 * bw, bh, 0));
    // The potion is a block wider and deeper than the flask, cut to the flask's shape, so it
    // follows the rounded bottom. Its upper edge sets the level at 70 percent of the body's
    // height.
    fill(img, potion, vertical(bottom - bh * 0.7f, bottom, rgb(255, 120, 170), rgb(210, 30, 90)));
    fill(img, heart(Vec(cx, bottom - bh * 0.35f), bw * 0.55f), Color(1, 1, 1, 0.9f));
    // The stopper begins above the neck and ends a little below its rim. It is also wider, 0.52
    // against 0.4 of the body's width, so it covers the open end.
    fill(img, roundRect(cx - bw * 0.26f, bottom - bh - s * 0.24f * k, bw * 0.52f, s * 0.09f * k, 2),
         rgb(170, 100, 50));
    fill(img, ellipse(Vec(cx - bw * 0.25f, bottom - bh * 0.75f), bw * 0.08f, bh * 0.16f),
         Color(1, 1, 1, 0.8f));
    return img;
}

Image goldPileIcon(int side, int pile) {
    Image img(side, side);
    float s = float(side);
    // Values outside 1 to 6 use the nearest pile, so the coin count and the seed below stay
    // positive.
    pile = std::clamp(pile, 1, 6);
    if (pile >= 5) {
        // A sack of gold behind the coins.
        Shape sack = unite(ellipse(Vec(s / 2, s * 0.6f), s * 0.34f, s * 0.3f),
                           polygon({Vec(s * 0.38f, s * 0.3f), Vec(s * 0.62f, s * 0.3f),
                                    Vec(s * 0.56f, s * 0.4f), Vec(s * 0.44f, s * 0.4f)}));
        fill(img, grow(sack, 1.5f), rgb(90, 50, 20));
        fill(img, sack,
             radial(Vec(s * 0.4f, s * 0.5f), s * 0.5f,
                    {{0, rgb(230, 180, 110)}, {1, rgb(150, 90, 40)}}));
        fill(img, roundRect(s * 0.36f, s * 0.34f, s * 0.28f, s * 0.06f, 2), rgb(230, 60, 50));
        drawText(img, "$", goldStyle(s * 0.3f), Vec(s / 2, s * 0.62f));
    }
    // Pile 1 has 3 coins, pile 2 has 5 and pile 6 has 13. The seed depends on the pile, so each
    // keeps its own arrangement.
    int count = pile * 2 + 1;
    Rng rng(unsigned(pile) * 11);
    for (int i = 0; i < count; ++i) {
        // Despite its name, row picks one of three columns at 0.25, 0.5 and 0.75 of the width. The
        // whole-number division i / 3 gives the layer, each 0.08 higher: coin 4 lands in the
        // middle column at height 0.88 - 0.08 = 0.8. Lower layers are painted first, so higher
        // coins rest on them.
        int row = i % 3;
        float x = s * (0.25f + 0.25f * row) + rng.range(-s * 0.06f, s * 0.06f);
        float y = s * 0.88f - (i / 3) * s * 0.08f;
        coinAt(img, Vec(x, y), s * 0.14f, true);
    }
    // Small piles get an upright coin above the heap. From 5 on, the sack fills that place.
    if (pile <= 4) coinAt(img, Vec(s * 0.62f, s * 0.45f), s * 0.2f);
    return img;
}

Image clockIcon(int side) {
    Image img(side, side);
    float s = float(side);
    Vec c(s / 2, s * 0.53f);
    float r = s * 0.4f;
    shadow(img, circle(c, r), Vec(0, 1.5f), 2, kShadow);
    fill(img, circle(c, r + s * 0.04f), rgb(40, 110, 200));
    fill(img, circle(c, r), vertical(c.y - r, c.y + r, kWhite, rgb(220, 230, 240)));
    // One hand points straight up and the shorter one to the right and slightly down, so the clock
    // shows a little past three. The red hub comes last and covers the joint.
    fill(img, capsule(c, Vec(c.x, c.y - r * 0.65f), s * 0.035f), rgb(40, 40, 50));
    fill(img, capsule(c, Vec(c.x + r * 0.45f, c.y + r * 0.1f), s * 0.035f), rgb(40, 40, 50));
    fill(img, circle(c, s * 0.05f), rgb(220, 40, 40));
    return img;
}

Image fingerIcon(int w, int h) {
    Image img(w, h);
    float W = float(w), H = float(h);
    Color skin = rgb(255, 214, 176), edge = rgb(150, 90, 60);
    // Fist low right, index finger reaching to the upper left.
    Shape fist = roundRect(W * 0.34f, H * 0.42f, W * 0.56f, H * 0.5f, W * 0.2f);
    Shape finger = capsule(Vec(W * 0.26f, H * 0.22f), Vec(W * 0.5f, H * 0.55f), W * 0.1f);
    Shape thumb = capsule(Vec(W * 0.36f, H * 0.62f), Vec(W * 0.55f, H * 0.7f), W * 0.08f);
    Shape cuff = roundRect(W * 0.6f, H * 0.78f, W * 0.36f, H * 0.2f, W * 0.05f);
    // Fist, finger and thumb become one shape before the outline is made. Outlined one by one,
    // they would show edges where they overlap.
    Shape hand = unite(unite(fist, finger), thumb);
    shadow(img, unite(hand, cuff), Vec(2, 3), 3, kShadow);
    // The cuff is painted before the hand so that the hand's lower part and outline lie over it.
    fill(img, grow(cuff, 1.5f), rgb(20, 60, 130));
    fill(img, cuff, vertical(H * 0.78f, H * 0.98f, rgb(90, 160, 250), rgb(40, 100, 210)));
    fill(img, grow(hand, 1.8f), edge);
    fill(img, hand,
         radial(Vec(W * 0.45f, H * 0.45f), W * 0.7f,
                {{0, lighten(skin, 0.2f)}, {1, darken(skin, 0.1f)}}));
    // Three short lines at heights 0.56, 0.66 and 0.76 separate the folded fingers. They are
    // painted over the finished hand, in the outline's colour but fainter.
    for (int k = 0; k < 3; ++k) {
        float y = H * (0.56f + k * 0.1f);
        fill(img, capsule(Vec(W * 0.6f, y), Vec(W * 0.84f, y), 0.7f), withAlpha(edge, 0.7f));
    }
    fill(img, ellipse(Vec(W * 0.25f, H * 0.22f), W * 0.05f, W * 0.035f, -55), rgb(255, 240, 230));
    return img;
}

Image shadowOval(int w, int h) {
    Image img(w, h);
    Vec c(w / 2.0f, h / 2.0f);
    // The paint is a function of the point, as the darkness follows a curve. Both sides must be
    // above 2, or the ellipse has no positive radii.
    fill(
        img, ellipse(c, w / 2.0f - 1, h / 2.0f - 1),
        [c, w](Vec p) {
            // The shadow fades sideways only: 0.55 in the middle, 0.55 * 0.75 = 0.41 halfway out
            // and 0 at the end. The limit of 1 on d keeps the opacity from going below zero.
            float d = std::min(1.0f, std::fabs(p.x - c.x) / (w / 2.0f));
            return Color(0, 0, 0, 0.55f * (1 - d * d));
        },
        3);
    return img;
}

void drawGlyph(Image& img, Glyph g, Vec c, float size) {
    // From here on s is half the glyph's size and offsets are multiples of it from c, so -s to s
    // spans the glyph's box. Numbers in the cases can be compared directly whatever size is asked
    // for.
    float s = size / 2;
    // The helper takes its own centre because the sound glyphs shift the speaker to the left. The
    // shape runs from 0.7 s left of that centre to 0.05 s right of it.
    auto speaker = [&](Vec at) {
        return polygon(
            {Vec(at.x - s * 0.7f, at.y - s * 0.28f), Vec(at.x - s * 0.35f, at.y - s * 0.28f),
             Vec(at.x + s * 0.05f, at.y - s * 0.65f), Vec(at.x + s * 0.05f, at.y + s * 0.65f),
             Vec(at.x - s * 0.35f, at.y + s * 0.28f), Vec(at.x - s * 0.7f, at.y + s * 0.28f)});
    };
    auto note = [&](Vec at) {
        Shape head1 = ellipse(Vec(at.x - s * 0.38f, at.y + s * 0.5f), s * 0.25f, s * 0.19f, -20);
        Shape head2 = ellipse(Vec(at.x + s * 0.42f, at.y + s * 0.35f), s * 0.25f, s * 0.19f, -20);
        // Each stem starts under the beam and ends beside its own head. The second pair is set
        // higher to match the slant of the beam.
        Shape stem1 = roundRect(at.x - s * 0.2f, at.y - s * 0.55f, s * 0.12f, s * 1.1f, 1);
        Shape stem2 = roundRect(at.x + s * 0.6f, at.y - s * 0.7f, s * 0.12f, s * 1.1f, 1);
        Shape beam = polygon(
            {Vec(at.x - s * 0.2f, at.y - s * 0.55f), Vec(at.x + s * 0.72f, at.y - s * 0.72f),
             Vec(at.x + s * 0.72f, at.y - s * 0.45f), Vec(at.x - s * 0.2f, at.y - s * 0.28f)});
        return unite(unite(unite(head1, head2), unite(stem1, stem2)), beam);
    };
    // The bar is shared by the three "off" glyphs. It is drawn by a second glyphShape call after
    // the picture, so it has its own dark edge and stays readable where it crosses white.
    auto slash = [&]() {
        return capsule(Vec(c.x - s * 0.75f, c.y - s * 0.75f), Vec(c.x + s * 0.75f, c.y + s * 0.75f),
                       s * 0.12f);
    };
    // There is no default case: a glyph without a case here leaves the image unchanged.
    switch (g) {
        case Glyph::Close:
            glyphShape(img,
                       unite(capsule(Vec(c.x - s * 0.5f, c.y - s * 0.5f),
                                     Vec(c.x + s * 0.5f, c.y + s * 0.5f), s * 0.16f),
                             capsule(Vec(c.x + s * 0.5f, c.y - s * 0.5f),
                                     Vec(c.x - s * 0.5f, c.y + s * 0.5f), s * 0.16f)),
                       size);
            break;
        case Glyph::Back:
            glyphShape(
                img,
                polygon(
                    {Vec(c.x - s * 0.7f, c.y), Vec(c.x - s * 0.05f, c.y - s * 0.6f),
                     Vec(c.x - s * 0.05f, c.y - s * 0.25f), Vec(c.x + s * 0.65f, c.y - s * 0.25f),
                     Vec(c.x + s * 0.65f, c.y + s * 0.25f), Vec(c.x - s * 0.05f, c.y + s * 0.25f),
                     Vec(c.x - s * 0.05f, c.y + s * 0.6f)}),
                size);
            break;
        case Glyph::Play:
            // The triangle reaches farther right (0.62) than left (0.4) because its weight lies at
            // the flat side. Its balance point is 0.06 s from the centre, so it looks centred.
            glyphShape(img,
                       grow(polygon({Vec(c.x - s * 0.4f, c.y - s * 0.6f), Vec(c.x + s * 0.62f, c.y),
                                     Vec(c.x - s * 0.4f, c.y + s * 0.6f)}),
                            -s * 0.05f),
                       size);
            break;
        case Glyph::Pause:
            glyphShape(
                img,
                unite(roundRect(c.x - s * 0.5f, c.y - s * 0.6f, s * 0.35f, s * 1.2f, s * 0.08f),
                      roundRect(c.x + s * 0.15f, c.y - s * 0.6f, s * 0.35f, s * 1.2f, s * 0.08f)),
                size);
            break;
        case Glyph::MusicOn:
        case Glyph::MusicOff:
            glyphShape(img, note(c), size);
            if (g == Glyph::MusicOff) glyphShape(img, slash(), size, rgb(240, 60, 50));
            break;
        case Glyph::SymbolsOn:
        case Glyph::SymbolsOff: {
            // Three symbols in a row, apart.
            float r = s * 0.27f;
            // Centres are 0.62 s apart and a symbol of radius 0.27 s is 0.54 s wide, which leaves
            // 0.08 s between neighbours. A larger r would make them run together.
            Shape three = unite(colourSymbol(2, Vec(c.x - s * 0.62f, c.y), r),
                                colourSymbol(1, Vec(c.x, c.y), r));
            three = unite(three, colourSymbol(3, Vec(c.x + s * 0.62f, c.y), r * 0.9f));
            glyphShape(img, three, size);
            if (g == Glyph::SymbolsOff) glyphShape(img, slash(), size, rgb(240, 60, 50));
            break;
        }
        case Glyph::SoundOn:
        case Glyph::SoundOff: {
            // Moving the speaker left makes room for the sound waves. The shift stays when they
            // are missing, so the speaker does not jump when the button toggles.
            Vec at(c.x - s * 0.15f, c.y);
            Shape sh = speaker(at);
            if (g == Glyph::SoundOn) {
                // Both waves are centred on the shifted speaker and span 45 degrees up and down on
                // its right side. They join the speaker before it is painted, so all parts share
                // one edge and shadow.
                sh = unite(sh, arc(at, s * 0.45f, -45, 45, s * 0.13f));
                sh = unite(sh, arc(at, s * 0.78f, -45, 45, s * 0.13f));
            }
            glyphShape(img, sh, size);
            if (g == Glyph::SoundOff) glyphShape(img, slash(), size, rgb(240, 60, 50));
            break;
        }
        case Glyph::Retry: {
            // The bow covers 280 degrees and leaves a gap of 80 at the top, from 220 to 300. The
            // arrow head is built around its end at -60 degrees, the same as 300, with its
            // leftmost corner pointing into the gap. Change the angle or radius in both places.
            Shape bow = arc(c, s * 0.55f, -60, 220, s * 0.24f);
            Vec tip = polar(c, s * 0.55f, -60);
            Shape head = polygon({Vec(tip.x - s * 0.32f, tip.y - s * 0.05f),
                                  Vec(tip.x + s * 0.28f, tip.y - s * 0.3f),
                                  Vec(tip.x + s * 0.2f, tip.y + s * 0.35f)});
            glyphShape(img, unite(bow, head), size);
            break;
        }
        case Glyph::Home:
            // The walls start 0.1 s above the roof's lower edge so the two merge. The door runs to
            // 0.75 s, beyond the walls' end at 0.7 s, so the cut is open at the bottom and not a
            // closed window.
            glyphShape(img,
                       unite(polygon({Vec(c.x, c.y - s * 0.75f), Vec(c.x + s * 0.8f, c.y),
                                      Vec(c.x - s * 0.8f, c.y)}),
                             subtract(roundRect(c.x - s * 0.55f, c.y - s * 0.1f, s * 1.1f, s * 0.8f,
                                                s * 0.05f),
                                      roundRect(c.x - s * 0.15f, c.y + s * 0.25f, s * 0.3f,
                                                s * 0.5f, s * 0.05f))),
                       size);
            break;
        case Glyph::Next:
            glyphShape(
                img,
                unite(grow(polygon({Vec(c.x - s * 0.7f, c.y - s * 0.55f), Vec(c.x + s * 0.1f, c.y),
                                    Vec(c.x - s * 0.7f, c.y + s * 0.55f)}),
                           -s * 0.03f),
                      roundRect(c.x + s * 0.25f, c.y - s * 0.55f, s * 0.3f, s * 1.1f, s * 0.06f)),
                size);
            break;
        case Glyph::Menu:
            // The bars are 0.26 s high and start 0.42 s apart, which leaves gaps of 0.16 s. They
            // reach from -0.55 s to 0.55 s and so stay centred.
            glyphShape(
                img,
                unite(
                    unite(
                        roundRect(c.x - s * 0.65f, c.y - s * 0.55f, s * 1.3f, s * 0.26f, s * 0.1f),
                        roundRect(c.x - s * 0.65f, c.y - s * 0.13f, s * 1.3f, s * 0.26f, s * 0.1f)),
                    roundRect(c.x - s * 0.65f, c.y + s * 0.29f, s * 1.3f, s * 0.26f, s * 0.1f)),
                size);
            break;
        case Glyph::Plus:
            glyphShape(img, plusShape(c, s * 1.4f, s * 0.42f), size);
            break;
        case Glyph::Minus:
            // Length 1.4 s and thickness 0.42 s repeat the numbers passed for the plus, so the two
            // buttons match when placed side by side.
            glyphShape(img,
                       roundRect(c.x - s * 0.7f, c.y - s * 0.21f, s * 1.4f, s * 0.42f, s * 0.2f),
                       size);
            break;
        case Glyph::Video:
            glyphShape(
                img,
                unite(roundRect(c.x - s * 0.75f, c.y - s * 0.45f, s * 1.05f, s * 0.9f, s * 0.15f),
                      polygon({Vec(c.x + s * 0.35f, c.y - s * 0.1f),
                               Vec(c.x + s * 0.8f, c.y - s * 0.45f),
                               Vec(c.x + s * 0.8f, c.y + s * 0.45f),
                               Vec(c.x + s * 0.35f, c.y + s * 0.1f)})),
                size);
            break;
        case Glyph::Shop: {
            Shape cart = unite(
                polygon(
                    {Vec(c.x - s * 0.75f, c.y - s * 0.5f), Vec(c.x + s * 0.75f, c.y - s * 0.35f),
                     Vec(c.x + s * 0.55f, c.y + s * 0.25f), Vec(c.x - s * 0.5f, c.y + s * 0.25f)}),
                unite(circle(Vec(c.x - s * 0.35f, c.y + s * 0.55f), s * 0.17f),
                      circle(Vec(c.x + s * 0.35f, c.y + s * 0.55f), s * 0.17f)));
            glyphShape(img, cart, size);
            break;
        }
        case Glyph::Gift:
            glyphShape(
                img,
                unite(roundRect(c.x - s * 0.62f, c.y - s * 0.15f, s * 1.24f, s * 0.8f, s * 0.08f),
                      roundRect(c.x - s * 0.72f, c.y - s * 0.45f, s * 1.44f, s * 0.32f, s * 0.08f)),
                size);
            // The ribbon is a plain fill without an edge, so it looks printed on the box. It runs
            // from the lid's top at -0.45 s to the box's bottom at 0.65 s and has to follow if
            // either moves.
            fill(img, roundRect(c.x - s * 0.1f, c.y - s * 0.45f, s * 0.2f, s * 1.1f, 0),
                 rgb(240, 70, 70));
            glyphShape(
                img,
                unite(ellipse(Vec(c.x - s * 0.28f, c.y - s * 0.62f), s * 0.26f, s * 0.14f, 25),
                      ellipse(Vec(c.x + s * 0.28f, c.y - s * 0.62f), s * 0.26f, s * 0.14f, -25)),
                size, rgb(240, 70, 70));
            break;
        case Glyph::Wheel: {
            // The spokes end at 0.6 s, inside the band of the rim around 0.62 s, so they join it
            // without showing beyond it.
            Shape rim = ring(c, s * 0.62f, s * 0.2f);
            Shape spokes =
                unite(capsule(Vec(c.x - s * 0.6f, c.y), Vec(c.x + s * 0.6f, c.y), s * 0.07f),
                      capsule(Vec(c.x, c.y - s * 0.6f), Vec(c.x, c.y + s * 0.6f), s * 0.07f));
            glyphShape(img, unite(unite(rim, spokes), circle(c, s * 0.16f)), size);
            break;
        }
        case Glyph::Trophy: {
            Shape cup = unite(
                polygon({Vec(c.x - s * 0.55f, c.y - s * 0.7f), Vec(c.x + s * 0.55f, c.y - s * 0.7f),
                         Vec(c.x + s * 0.3f, c.y + s * 0.05f),
                         Vec(c.x - s * 0.3f, c.y + s * 0.05f)}),
                unite(roundRect(c.x - s * 0.1f, c.y, s * 0.2f, s * 0.45f, 1),
                      roundRect(c.x - s * 0.45f, c.y + s * 0.45f, s * 0.9f, s * 0.25f, s * 0.06f)));
            // The handles are half circles around points at the cup's sides: 90 to 270 degrees
            // bulges left, -90 to 90 bulges right. Their inner ends meet the cup, so the union is
            // one piece.
            cup = unite(
                cup,
                unite(arc(Vec(c.x - s * 0.55f, c.y - s * 0.4f), s * 0.25f, 90, 270, s * 0.1f),
                      arc(Vec(c.x + s * 0.55f, c.y - s * 0.4f), s * 0.25f, -90, 90, s * 0.1f)));
            glyphShape(img, cup, size, rgb(255, 210, 60));
            break;
        }
        case Glyph::Settings:
            glyphShape(img, gearShape(c, s * 0.75f, s * 0.28f, 8), size);
            break;
        case Glyph::Share: {
            Vec a(c.x - s * 0.5f, c.y), b(c.x + s * 0.45f, c.y - s * 0.5f),
                d(c.x + s * 0.45f, c.y + s * 0.5f);
            glyphShape(img,
                       unite(unite(unite(circle(a, s * 0.22f), circle(b, s * 0.22f)),
                                   circle(d, s * 0.22f)),
                             unite(capsule(a, b, s * 0.07f), capsule(a, d, s * 0.07f))),
                       size);
            break;
        }
        case Glyph::Info:
            glyphShape(
                img,
                unite(circle(Vec(c.x, c.y - s * 0.55f), s * 0.16f),
                      roundRect(c.x - s * 0.14f, c.y - s * 0.25f, s * 0.28f, s * 0.95f, s * 0.06f)),
                size);
            break;
        case Glyph::Like:
            glyphShape(img, heart(Vec(c.x, c.y + s * 0.05f), s * 1.5f), size, rgb(255, 90, 110));
            break;
        case Glyph::Social: {
            Shape back = unite(circle(Vec(c.x + s * 0.3f, c.y - s * 0.42f), s * 0.24f),
                               ellipse(Vec(c.x + s * 0.3f, c.y + s * 0.35f), s * 0.42f, s * 0.36f));
            Shape front = unite(circle(Vec(c.x - s * 0.25f, c.y - s * 0.3f), s * 0.28f),
                                ellipse(Vec(c.x - s * 0.25f, c.y + s * 0.5f), s * 0.5f, s * 0.4f));
            // The figure behind loses the front figure's outline widened by 0.08 s. That leaves a
            // clear gap between the two, which would otherwise melt into one white blob at small
            // sizes.
            glyphShape(img, subtract(back, grow(front, s * 0.08f)), size);
            glyphShape(img, front, size);
            break;
        }
        case Glyph::Players: {
            Shape pad =
                unite(roundRect(c.x - s * 0.8f, c.y - s * 0.35f, s * 1.6f, s * 0.8f, s * 0.35f),
                      unite(circle(Vec(c.x - s * 0.5f, c.y + s * 0.35f), s * 0.3f),
                            circle(Vec(c.x + s * 0.5f, c.y + s * 0.35f), s * 0.3f)));
            // The two bars share the centre at -0.44 s, 0.02 s and have swapped sides of 0.36 s
            // and 0.12 s, so they form an even cross. Move both together.
            Shape cross =
                unite(roundRect(c.x - s * 0.62f, c.y - s * 0.04f, s * 0.36f, s * 0.12f, 1),
                      roundRect(c.x - s * 0.5f, c.y - s * 0.16f, s * 0.12f, s * 0.36f, 1));
            Shape buttons = unite(circle(Vec(c.x + s * 0.38f, c.y - s * 0.02f), s * 0.09f),
                                  circle(Vec(c.x + s * 0.58f, c.y + s * 0.14f), s * 0.09f));
            // Cross and buttons are cut out of the pad, not painted on it, so what lies behind the
            // glyph shows through them.
            glyphShape(img, subtract(pad, unite(cross, buttons)), size);
            break;
        }
    }
}

}  // namespace artgen
