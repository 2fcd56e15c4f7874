// Painting the interface sheets: the common kit, the play screen, the words and the level map.
#include "tools/artgen/Interface.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "tools/artgen/Bubbles.h"
#include "tools/artgen/Draw.h"
#include "tools/artgen/Effects.h"
#include "tools/artgen/Icons.h"
#include "tools/artgen/Palette.h"

namespace artgen {
namespace {

using namespace palette;

// The picture is 4 pixels taller than wide to hold the dark base disc below the button. Pressing
// moves the centre down 2 pixels while the base stays put, so the base shows 1 pixel below the rim
// instead of 3, and the button looks pushed in.
Image roundButton(int side, const ButtonColours& c, Glyph g, bool pressed = false) {
    Image img(side, side + 4);
    float s = float(side);
    Vec centre(s / 2, s / 2 + (pressed ? 3 : 1));
    fill(img, circle(Vec(s / 2, s / 2 + 4), s / 2 - 1), darken(c.rim, 0.2f));
    fill(img, circle(centre, s / 2 - 1), c.rim);
    fill(img, circle(centre, s / 2 - 3),
         radial(Vec(centre.x, centre.y - s * 0.2f), s * 0.6f, {{0, c.top}, {1, c.bottom}}));
    // The gloss ellipse is cut to the button's face so that its highlight cannot spill onto the
    // rim.
    fill(img,
         intersect(circle(centre, s / 2 - 5),
                   ellipse(Vec(centre.x, centre.y - s * 0.22f), s * 0.36f, s * 0.22f)),
         vertical(centre.y - s * 0.45f, centre.y, Color(1, 1, 1, 0.5f), Color(1, 1, 1, 0.05f)));
    // Drawn around the shifted centre, so the symbol moves with the face when pressed.
    drawGlyph(img, g, centre, s * 0.52f);
    return img;
}

// The corner radius follows the height: 68 gives about 28.6, a little less than the half that
// would make a full pill.
Image wideButton(int w, int h, const ButtonColours& c, bool pressed) {
    Image img(w, h);
    buttonFace(img, 0, 0, float(w), float(h), h * 0.42f, c, pressed);
    return img;
}

// The picture is 12 pixels larger each way than the panel asked for: popupPanel(420, 520) is 432
// by 532. The panel sits at (6, 4), leaving 6 pixels at each side, 4 above and 8 below.
Image popupPanel(int w, int h) {
    Image img(w + 12, h + 12);
    panel(img, 6, 4, float(w), float(h), 26, kCream, kCreamShade, kWood, 9);
    return img;
}

// Two boxes laid over each other make the sunken look. The lighter one starts 3 pixels below the
// darker one's top but 2 pixels in from its other sides, so the dark edge is thickest at the top.
Image insetPanel(int w, int h) {
    Image img(w, h);
    Shape box = roundRect(1, 1, w - 2.0f, h - 2.0f, 14);
    fill(img, box, rgb(236, 206, 160));
    fill(img, roundRect(3, 4, w - 6.0f, h - 7.0f, 12),
         vertical(4, h - 3.0f, rgb(248, 228, 190), rgb(255, 242, 214)));
    return img;
}

Image titleRibbon(int w, int h, const Color& colour) {
    Image img(w, h);
    float W = float(w), H = float(h);
    // Ends folded behind the band.
    for (int k = -1; k <= 1; k += 2) {
        // k is -1 for the left tail and 1 for the right. Subtracting k times a width moves inwards
        // at both ends, so one list of points serves both; the last point cuts the notch.
        float x = k < 0 ? 0 : W;
        Shape tail = polygon({Vec(x, H * 0.3f), Vec(x - k * W * 0.16f, H * 0.3f),
                              Vec(x - k * W * 0.16f, H * 0.95f), Vec(x, H * 0.95f),
                              Vec(x - k * W * 0.06f, H * 0.62f)});
        fill(img, tail, darken(colour, 0.3f));
    }
    // The band starts at 8% of the width while the tails reach 16%, so it hides their inner ends.
    // It ends at 80% of the height and the tails at 95%, which lets them hang below. Tails must
    // therefore be filled before the band.
    Shape band = roundRect(W * 0.08f, H * 0.08f, W * 0.84f, H * 0.72f, H * 0.12f);
    shadow(img, band, Vec(0, 2), 3, kShadow);
    // The outline is a darker copy grown by 2 pixels and filled first; the band then covers all
    // but its edge.
    fill(img, grow(band, 2), darken(colour, 0.45f));
    fill(img, band, vertical(H * 0.08f, H * 0.8f, lighten(colour, 0.25f), colour));
    fill(img, roundRect(W * 0.1f, H * 0.12f, W * 0.8f, H * 0.22f, H * 0.1f), Color(1, 1, 1, 0.25f));
    return img;
}

Image progressTrack(int w, int h) {
    Image img(w, h);
    fill(img, roundRect(0, 0, float(w), float(h), h / 2.0f), rgb(90, 50, 20));
    // The inner radius is 2 less than the outer one, matching the 2 pixel inset, so the border
    // keeps its thickness round the ends.
    fill(img, roundRect(2, 2, w - 4.0f, h - 4.0f, h / 2.0f - 2),
         vertical(2, h - 2.0f, rgb(60, 34, 16), rgb(120, 80, 50)));
    return img;
}

// Sized apart from its track, so the two must be changed together: a 254 by 24 fill centred in a
// 260 by 30 track leaves 3 pixels on each side, and 196 by 16 in 200 by 20 leaves 2.
Image progressFill(int w, int h, const Color& top, const Color& bottom) {
    Image img(w, h);
    fill(img, roundRect(0, 0, float(w), float(h), h / 2.0f), vertical(0, float(h), top, bottom));
    fill(img, roundRect(3, 2, w - 6.0f, h * 0.35f, h * 0.2f), Color(1, 1, 1, 0.45f));
    return img;
}

Image tab(int w, int h, bool on) {
    Image img(w, h);
    Color face = on ? kCream : rgb(214, 160, 100);
    // The shape runs 16 pixels past the bottom with a corner radius of 16, so the lower corners
    // start curving just where the picture ends and the tab's foot stays square.
    Shape s = roundRect(0, 0, float(w), h + 16.0f, 16);
    fill(img, s, on ? kWood : kWoodDark);
    // The same trick for the face: it ends at h + 12 with radius 12, so its sides are straight
    // down to the picture's last row too.
    fill(img, roundRect(4, 4, w - 8.0f, h + 8.0f, 12),
         vertical(4, float(h), lighten(face, 0.1f), face));
    return img;
}

Image itemSlot(int side) {
    Image img(side, side);
    float s = float(side);
    Shape box = roundRect(2, 2, s - 4, s - 4, s * 0.2f);
    fill(img, box, rgb(214, 170, 110));
    // A negative growth shrinks the box, leaving a 3 pixel rim of the darker colour around the
    // face.
    fill(
        img, grow(box, -3),
        radial(Vec(s / 2, s * 0.4f), s * 0.7f, {{0, rgb(255, 250, 235)}, {1, rgb(246, 220, 176)}}));
    return img;
}

Image badge(int w, int h, const Color& colour) {
    Image img(w, h);
    // The radius is half the box's own height, (h - 2) / 2, which makes the ends full half
    // circles.
    Shape b = roundRect(1, 1, w - 2.0f, h - 2.0f, h / 2.0f - 1);
    fill(img, b, darken(colour, 0.45f));
    fill(img, grow(b, -1.5f), vertical(2, h - 2.0f, lighten(colour, 0.25f), colour));
    return img;
}

Image redPlus(int side) {
    Image img(side, side);
    float s = float(side);
    Vec c(s / 2, s / 2);
    fill(img, circle(c, s / 2 - 1), rgb(140, 10, 10));
    fill(img, circle(c, s / 2 - 2.5f),
         radial(Vec(c.x, c.y - s * 0.2f), s * 0.6f,
                {{0, rgb(255, 110, 100)}, {1, rgb(210, 30, 30)}}));
    fill(img, plusShape(c, s * 0.56f, s * 0.18f), kWhite);
    return img;
}

// A bubble picture on a soft light, for props and icons.
Image glowingBubble(int typeId, int side) {
    Image img(side, side);
    Image glowImg = softGlow(side, 0.1f);
    // The glow serves as a shape: silhouette() keeps its alpha, scaled by 0.6, and gives it a warm
    // colour.
    img.draw(glowImg.silhouette(Color(1, 0.95f, 0.7f, 0.6f)), 0, 0);
    Image ball = paintBubble(typeId, int(side * 0.8f));
    // Centred by the size of the picture that came back rather than the size asked for, so the two
    // need not agree.
    img.draw(ball, (side - ball.width()) / 2, (side - ball.height()) / 2);
    return img;
}

Image luckyWheel(int side) {
    Image img(side, side);
    float s = float(side);
    Vec c(s / 2, s / 2);
    // The 4 pixels kept free around the disc leave space for its shadow, which is shifted down by
    // 4.
    float r = s / 2 - 4;
    shadow(img, circle(c, r), Vec(0, 4), 5, kShadow);
    fill(img, circle(c, r), vertical(0, s, rgb(255, 214, 90), rgb(200, 120, 20)));
    // One colour for each of the eight slots drawn by the loop below; the two counts must stay
    // equal.
    const Color slots[] = {rgb(255, 90, 90),  rgb(255, 200, 60), rgb(90, 200, 90),
                           rgb(80, 170, 255), rgb(255, 130, 60), rgb(200, 110, 255),
                           rgb(60, 210, 200), rgb(255, 120, 190)};
    for (int i = 0; i < 8; ++i) {
        // Slot i spans 45 i to 45 (i + 1) degrees clockwise from the top.
        float a0 = -90 + i * 45.0f, a1 = a0 + 45;
        // A slot is a fan: the hub first, then 13 points along the rim. At 12 steps of 3.75
        // degrees the straight edges pass for an arc.
        std::vector<Vec> pts{c};
        for (int k = 0; k <= 12; ++k)
            pts.push_back(polar(c, r * 0.88f, a0 + (a1 - a0) * k / 12));
        Color col = slots[i];
        fill(img, polygon(pts), radial(c, r * 0.9f, {{0, lighten(col, 0.4f)}, {1, col}}));
        fill(img, capsule(c, polar(c, r * 0.88f, a0), 1.2f), rgb(255, 250, 230));
    }
    // The slots end at 0.88 r, and this ring, centred on 0.9 r, covers their outer edge where it
    // meets the golden rim.
    fill(img, ring(c, r * 0.9f, s * 0.03f), rgb(255, 245, 200));
    return img;
}

// The golden ring around the wheel that carries its lamps.
Image wheelFrame(int side) {
    // The frame is a filled disc, so the wheel has to be laid on top of it. At the sizes used
    // below, the disc's radius is 390 / 2 - 3 = 192 and the wheel's 340 / 2 - 4 = 166, which
    // leaves a band 26 pixels wide.
    Image img(side, side);
    float s = float(side);
    Vec c(s / 2, s / 2);
    shadow(img, circle(c, s / 2 - 3), Vec(0, 5), 6, kShadow);
    fill(img, circle(c, s / 2 - 3), rgb(150, 60, 20));
    fill(img, circle(c, s / 2 - 6),
         radial(Vec(c.x, c.y - s * 0.3f), s * 0.7f,
                {{0, rgb(255, 220, 110)}, {1, rgb(220, 120, 30)}}));
    // The thin line has radius 175 in the 390 pixel frame, just outside a centred wheel's 166.
    fill(img, ring(c, s / 2 - 20, 3), rgb(255, 245, 200, 0.8f));
    return img;
}

// One lamp of the ring, lit.
Image lamp(int side) {
    Image img(side, side);
    float s = float(side);
    Vec c(s / 2, s / 2);
    // The glow comes first so that the lamp's solid disc, slightly larger than the circle that
    // glows, lies over its middle.
    glow(img, circle(c, s * 0.22f), rgb(255, 250, 190), s * 0.25f);
    fill(img, circle(c, s * 0.26f),
         radial(Vec(c.x - 1, c.y - 1), s * 0.3f, {{0, kWhite}, {1, rgb(255, 220, 90)}}));
    return img;
}

// A golden wash: over a claimed day's card it marks it taken, beneath today's icon it lights
// the card.
Image cardWash(int w, int h) {
    Image img(w, h);
    // Made to lie on a dayCard of the same w and h: it stays 1 pixel inside the card's left, right
    // and top edges and 3 above its bottom. Changing the margins of one means changing the other.
    Shape card = roundRect(3, 3, w - 6.0f, h - 10.0f, 10);
    fill(img, card, rgb(255, 214, 90, 0.5f));
    return img;
}

Image wheelPointer(int w, int h) {
    Image img(w, h);
    float W = float(w), H = float(h);
    // Head and point are united into one shape, so the shadow and the outline run round the whole
    // pointer without a seam between the two parts.
    Shape p =
        unite(circle(Vec(W / 2, H * 0.3f), W * 0.42f),
              polygon({Vec(W * 0.12f, H * 0.4f), Vec(W * 0.88f, H * 0.4f), Vec(W / 2, H * 0.98f)}));
    shadow(img, p, Vec(0, 2), 3, kShadow);
    fill(img, grow(p, 2), rgb(120, 20, 20));
    fill(img, p,
         radial(Vec(W * 0.4f, H * 0.25f), H * 0.8f,
                {{0, rgb(255, 130, 120)}, {1, rgb(200, 20, 30)}}));
    fill(img, circle(Vec(W / 2, H * 0.3f), W * 0.16f), rgb(255, 230, 120));
    return img;
}

Image hubButton(int side) {
    Image img(side, side);
    float s = float(side);
    Vec c(s / 2, s / 2);
    shadow(img, circle(c, s * 0.45f), Vec(0, 3), 4, kShadow);
    fill(img, circle(c, s * 0.46f), rgb(150, 70, 10));
    fill(img, circle(c, s * 0.42f),
         radial(Vec(c.x, c.y - s * 0.15f), s * 0.5f,
                {{0, rgb(255, 236, 140)}, {1, rgb(230, 140, 20)}}));
    // The shine is added after the fills because later painting would cover it; its radius matches
    // the golden face, not the dark rim.
    ballHighlights(img, c, s * 0.42f, 0.5f);
    return img;
}

Image dayCard(int w, int h, const Color& top, const Color& bottom) {
    Image img(w, h);
    panel(img, 2, 2, w - 4.0f, h - 6.0f, 12, top, bottom, kWood, 4, false);
    return img;
}

Image comboCross(int side) {
    Image img(side, side);
    TextStyle st = goldStyle(side * 0.95f);
    // The bytes are the multiplication sign in UTF-8. Written as escapes, they do not depend on
    // the encoding of the source file.
    drawText(img, "\xC3\x97", st, Vec(side / 2.0f, side / 2.0f));
    return img;
}

Image plusNumber(const std::string& text, float size, const Color& top, const Color& bottom,
                 const Color& edge) {
    // titleStyle supplies everything but the two fill colours, which are replaced afterwards. The
    // picture takes the size of the rendered text, so the caller sets the type size and not the
    // width.
    TextStyle st = titleStyle(size, edge);
    st.top = top;
    st.bottom = bottom;
    return renderText(text, st);
}

Image swapHint(int w, int h) {
    Image img(w, h);
    float W = float(w), H = float(h);
    // Seven points going round an arrow that points down: the shaft down to 45% of the height, the
    // shoulders out to 8% and 92% of the width, and the tip 3 pixels above the bottom edge, with
    // room for the outline.
    Shape arrow = polygon({Vec(W * 0.32f, 2), Vec(W * 0.68f, 2), Vec(W * 0.68f, H * 0.45f),
                           Vec(W * 0.92f, H * 0.45f), Vec(W / 2, H - 3), Vec(W * 0.08f, H * 0.45f),
                           Vec(W * 0.32f, H * 0.45f)});
    emblem(img, arrow, vertical(0, H, rgb(255, 250, 160), rgb(255, 170, 20)), rgb(150, 60, 0), 2);
    return img;
}

// Two curved arrows chasing each other round the next bubble's seat: tap to swap.
Image swapRing(int side) {
    Image img(side, side);
    float s = float(side);
    Vec c(s / 2, s / 2);
    float r = s * 0.4f, t = s * 0.1f;
    Shape arrows;
    for (int i = 0; i < 2; ++i) {
        // The arrows are half a turn apart. The first bow runs from 20 to 140 degrees and its tip
        // reaches 166; the second starts at 200, leaving a gap of 34 degrees. A longer bow or head
        // eats into that gap.
        float a0 = 20 + 180.f * i, a1 = a0 + 120;
        Shape bow = arc(c, r, a0, a1, t);
        // The head at the arc's end, pointing on round the circle.
        Vec tip = polar(c, r, a1 + 26);
        // The base of the head reaches 1.25 t to either side of the bow's centre line, so it is
        // 2.5 t wide.
        Shape head = polygon({polar(c, r - t * 1.25f, a1), polar(c, r + t * 1.25f, a1), tip});
        Shape both = unite(bow, head);
        // The first pass assigns instead of uniting, so the default-made Shape takes no part in
        // the result.
        arrows = i ? unite(arrows, both) : both;
    }
    emblem(img, arrows, vertical(0, s, rgb(255, 250, 160), rgb(255, 170, 20)), rgb(150, 60, 0), 2);
    return img;
}

// The pin that hangs over each top cell still to clear: a glowing arrow pointing down.
Image topRowPin(int w, int h) {
    Image img(w, h);
    float W = float(w), H = float(h);
    // Painted before the arrow so that the light shows around it and not over it.
    glow(img, circle(Vec(W / 2, H * 0.55f), W * 0.3f), rgb(255, 240, 150), W * 0.2f);
    Shape arrow = polygon({Vec(W * 0.34f, 3), Vec(W * 0.66f, 3), Vec(W * 0.66f, H * 0.42f),
                           Vec(W * 0.9f, H * 0.42f), Vec(W / 2, H - 3), Vec(W * 0.1f, H * 0.42f),
                           Vec(W * 0.34f, H * 0.42f)});
    emblem(img, arrow, vertical(0, H, rgb(255, 255, 190), rgb(255, 160, 10)), rgb(140, 40, 0), 2);
    return img;
}

Image boardPanel(int w, int h) {
    Image img(w, h);
    // The panel leaves 3 pixels free at the left, right and top and 5 at the bottom.
    panel(img, 3, 3, w - 6.0f, h - 8.0f, 18, rgb(255, 236, 190), rgb(250, 206, 130), kWood, 6);
    return img;
}

Image winBanner(int w, int h) {
    Image img(w, h);
    float W = float(w), H = float(h);
    glow(img, ellipse(Vec(W / 2, H / 2), W * 0.42f, H * 0.3f), rgb(255, 230, 120), H * 0.15f);
    // The ribbon is made 90% as high as the banner and set 12% down, which frees the top for the
    // stars. Any row that falls below the picture is clipped by draw().
    img.draw(titleRibbon(w, int(H * 0.9f), rgb(230, 50, 60)), 0, int(H * 0.12f));
    for (int i = 0; i < 5; ++i) {
        // The stars are spread from 15% to 85% of the width in steps of 17.5%. Odd ones hang
        // lower: in a banner 104 high the centres alternate between about y = 11 and y = 18.
        Vec p(W * (0.15f + 0.175f * i), H * (i % 2 ? 0.12f : 0.05f) + 6);
        fill(img, star(p, 7, 3, 5), rgb(255, 230, 90));
    }
    return img;
}

Image sightBadge(int side) {
    Image img(side, side);
    float s = float(side);
    Vec c(s / 2, s / 2);
    // Both stops are pale yellow and the outer one has alpha 0, so the light fades out at the
    // circle's edge without a visible rim.
    fill(img, circle(c, s * 0.48f),
         radial(c, s * 0.48f, {{0, rgb(255, 255, 220, 0.5f)}, {1, rgb(255, 240, 160, 0)}}));
    Image ball = paintBubble(2001, int(s * 0.62f));
    img.draw(ball, (side - ball.width()) / 2, (side - ball.height()) / 2);
    // Dotted guide line bouncing off to the upper right.
    for (int i = 0; i < 5; ++i) {
        // x grows and y shrinks by the same 5% of the side, so the dots climb at 45 degrees. With
        // a side of 160 they run from (112, 40) to (144, 8).
        Vec p(c.x + s * 0.2f + i * s * 0.05f, c.y - s * 0.25f - i * s * 0.05f);
        fill(img, circle(p, s * 0.018f), kWhite);
    }
    return img;
}

Image topBoard(int w, int h) {
    Image img(w, h);
    float W = float(w), H = float(h);
    // The band starts 20 pixels outside the left, right and top edges, so those borders are cut
    // off and the board seems to run off the screen. Its lower edge lies at H - 2, which leaves
    // the shadow little room.
    Shape band = roundRect(-20, -20, W + 40, H + 18, 30);
    shadow(img, band, Vec(0, 3), 5, kShadow);
    fill(img, band, vertical(0, H, rgb(120, 70, 200), rgb(70, 40, 150)));
    // The strip spans H - 12 to H - 2 and so ends exactly at the band's lower edge.
    fill(img, roundRect(-20, H - 12, W + 40, 10, 5), rgb(255, 200, 80));
    fill(img, roundRect(-20, -20, W + 40, H * 0.5f + 20, 30), Color(1, 1, 1, 0.12f));
    return img;
}

Image bottomPanel(int w, int h) {
    Image img(w, h);
    float W = float(w), H = float(h);
    // The mirror of topBoard: the sides and the bottom lie outside the picture, and the upper edge
    // is at y = 10. The free rows above it hold the shadow, which is therefore shifted up by 3.
    Shape band = roundRect(-20, 10, W + 40, H + 20, 34);
    shadow(img, band, Vec(0, -3), 5, kShadow);
    fill(img, band, vertical(10, H, rgb(120, 70, 200), rgb(60, 30, 130)));
    fill(img, roundRect(-20, 10, W + 40, 8, 4), rgb(255, 200, 80));
    return img;
}

Image deadLine(int w, int h) {
    Image img(w, h);
    // Each 16 pixel cell holds a 10 pixel dash with 2 pixels before it and 4 after, so the gaps
    // are 6. A width that is a multiple of 16, such as 480 with its 30 dashes, ends on a whole
    // cell.
    for (int x = 0; x < w; x += 16) {
        fill(img, roundRect(float(x) + 2, h / 2.0f - 2, 10, 4, 2), rgb(255, 80, 80, 0.9f));
    }
    return img;
}

// Paints one map button. The disc is built as in roundButton: a soft shadow, a dark rim and a
// shaded face, with the centre 2 pixels lower when pressed. State 2 swaps the gold for grey, and
// the two states share all other steps.
Image levelButton(int side, int targetType, int state) {
    // state 0 normal, 1 pressed, 2 disabled (locked)
    Image img(side, side + 6);
    float s = float(side);
    Vec c(s / 2, s / 2 + (state == 1 ? 3 : 1));
    Color face = state == 2 ? rgb(170, 170, 180) : rgb(255, 214, 90);
    Color faceDark = state == 2 ? rgb(110, 110, 120) : rgb(230, 130, 20);
    fill(img, circle(Vec(s / 2, s / 2 + 5), s / 2 - 2), Color(0, 0, 0, 0.3f), 3);
    fill(img, circle(c, s / 2 - 2), darken(faceDark, 0.4f));
    fill(img, circle(c, s / 2 - 5),
         radial(Vec(c.x, c.y - s * 0.2f), s * 0.6f, {{0, lighten(face, 0.3f)}, {1, faceDark}}));
    if (state == 1) fill(img, circle(c, s / 2 - 5), Color(0, 0, 0, 0.12f));
    // The goal's small bubble sits at the lower right.
    if (targetType > 0) {
        // Targets 50 and 51 are not painted under their own numbers: bubbles 8 and 3 stand for
        // them. Other positive values go to paintBubble unchanged, so they must be ids it can
        // paint. A target of 0 gets no small bubble.
        Image mini = paintBubble(targetType == 50   ? 8
                                 : targetType == 51 ? 3
                                                    : targetType,
                                 int(s * 0.38f));
        img.draw(mini, int(s * 0.62f), int(s * 0.58f), state == 2 ? 0.5f : 1.0f);
    }
    // The shine goes on after the small bubble, with the radius of the face, so it can fall across
    // both.
    ballHighlights(img, c, s / 2 - 5, 0.5f);
    return img;
}

// The random numbers all come from an Rng made with `seed`, in a fixed order: the shift, then the
// radius of each puff. Adding, dropping or reordering a draw changes the clouds that existing
// seeds give.
Image cloud(int w, int h, unsigned seed) {
    Image img(w, h);
    float W = float(w), H = float(h);
    Rng rng(seed);
    Shape s = roundRect(W * 0.08f, H * 0.5f, W * 0.84f, H * 0.42f, H * 0.21f);
    for (int i = 0; i < 4; ++i) {
        float x = W * (0.22f + 0.19f * i) + rng.range(-4, 4);
        float r = H * rng.range(0.24f, 0.4f);
        // The centre rises by 0.4 r, so larger puffs stand higher. A radius of 0.4 H puts the top
        // at 0.02 H, just inside the picture; one of 0.24 H puts it near 0.24 H.
        s = unite(s, circle(Vec(x, H * 0.58f - r * 0.4f), r));
    }
    shadow(img, s, Vec(0, 4), 5, Color(0.3f, 0.4f, 0.6f, 0.25f));
    fill(img, s, vertical(0, H, kWhite, rgb(220, 234, 250)));
    return img;
}

// The bank of cloud hanging from the top of the map over the levels still to come.
Image cloudBank(int w, int h, unsigned seed) {
    Image img(w, h);
    float W = float(w), H = float(h);
    Rng rng(seed);
    // A square-cornered slab wider than the picture fills the top without a gap, and the puffs
    // below give it an uneven lower edge.
    Shape s = roundRect(-20, 0, W + 40, H * 0.55f, 0);
    for (int i = 0; i <= 8; ++i) {
        float r = H * rng.range(0.2f, 0.32f);
        // Nine puffs, one at each eighth of the width from edge to edge, moved by up to 12 pixels.
        // Their lowest points fall between 0.74 H and about 0.82 H, which leaves the rows beneath
        // for the shadow.
        s = unite(s, circle(Vec(W * i / 8.0f + rng.range(-12, 12), H * 0.6f - r * 0.3f), r));
    }
    shadow(img, s, Vec(0, 6), 8, Color(0.3f, 0.4f, 0.6f, 0.3f));
    fill(img, s, vertical(0, H, kWhite, rgb(214, 230, 250)));
    return img;
}

Image arcMarker(int w, int h) {
    Image img(w, h);
    float W = float(w), H = float(h);
    // Disc and point form one shape, as in wheelPointer, so the grown copy beneath gives a single
    // outline 2 pixels wide.
    Shape pin =
        unite(circle(Vec(W / 2, H * 0.36f), W * 0.42f),
              polygon({Vec(W * 0.14f, H * 0.5f), Vec(W * 0.86f, H * 0.5f), Vec(W / 2, H - 2)}));
    shadow(img, pin, Vec(0, 2), 3, kShadow);
    fill(img, grow(pin, 2), rgb(120, 20, 40));
    fill(img, pin,
         radial(Vec(W * 0.4f, H * 0.3f), H * 0.8f,
                {{0, rgb(255, 130, 150)}, {1, rgb(220, 30, 70)}}));
    fill(img, circle(Vec(W / 2, H * 0.36f), W * 0.2f), kWhite);
    return img;
}

// French puts a space before ! ? : and ; that must not break away from the word.
std::vector<std::string> frenchSpacing(std::vector<std::string> lines) {
    for (std::string& l : lines) {
        for (size_t at = l.find(' '); at != std::string::npos; at = l.find(' ', at + 1)) {
            // The length check comes first so that a space at the end of the line does not read
            // past it. In a line like the one for target_1, the spaces between words stay ordinary
            // and the one before the exclamation mark is replaced.
            if (at + 1 < l.size() && std::string("!?:;").find(l[at + 1]) != std::string::npos) {
                // The two bytes are the no-break space in UTF-8, so the line grows by one byte.
                // The search goes on from at + 1, inside the new character, which holds no
                // ordinary space.
                l.replace(at, 1, "\xC2\xA0");
            }
        }
    }
    return lines;
}

}  // namespace

// Renders every line, shrinks them all together until the widest fits, then stacks them centred.
// Lines are not wrapped; the caller has split them already. A maxWidth of 0 or less turns the
// shrinking off, and an empty list gives a 1 by 1 transparent picture.
Image renderLines(const std::vector<std::string>& lines, const TextStyle& style, float maxWidth) {
    std::vector<Image> pics;
    int w = 1, h = 0;
    TextStyle st = style;
    // Shrink the type until the widest line fits.
    for (int attempt = 0; attempt < 12; ++attempt) {
        pics.clear();
        w = 1;
        for (const std::string& l : lines) {
            pics.push_back(renderText(l, st));
            w = std::max(w, pics.back().width());
        }
        if (w <= maxWidth || maxWidth <= 0) break;
        st.size *= 0.92f;
        // The outline shrinks with the letters but not below 1 pixel, where it would begin to
        // vanish.
        st.outlineWidth = std::max(1.0f, st.outlineWidth * 0.92f);
    }
    // The distance from the top of one line to the top of the next: type of size 22 gives a step
    // of 25.
    int lineStep = int(std::lround(st.size * 1.12f));
    // The empty case is split off because size() - 1 on an empty vector would wrap round to a huge
    // number. Otherwise the height is one step for each line after the first plus the last line's
    // own height.
    h = pics.empty() ? 1 : pics.back().height() + lineStep * int(pics.size() - 1);
    Image out(w, h);
    for (size_t i = 0; i < pics.size(); ++i) {
        // w is at least as wide as each line, so the offset cannot be negative. Pictures taller
        // than the step overlap, and the later line is laid over the earlier one.
        out.draw(pics[i], (w - pics[i].width()) / 2, int(i) * lineStep);
    }
    return out;
}

// Each entry gives the file stem, the English lines, the French lines, the type size and the look,
// which addWordFrames reads as 1 gold, 2 body and anything else title. The table is built on the
// first call and shared afterwards, so the reference stays good. Stems become file names and have
// to be unique.
const std::vector<WordPicture>& wordPictures() {
    static const std::vector<WordPicture> words = {
        {"ReadyGo_ready", {"Ready?"}, {"Prêts ?"}, 72, 1},
        {"ReadyGo_go", {"Go!"}, {"Partez !"}, 88, 1},
        {"left10", {"Only 10", "shots left!"}, {"Plus que", "10 tirs !"}, 22, 0},
        {"zttx_YouWin", {"You win!"}, {"Gagné !"}, 54, 1},
        {"target_1", {"Free the little ones!"}, {"Libère les petits !"}, 28, 0},
        {"target_2", {"Clear the top row!"}, {"Vide la rangée du haut !"}, 28, 0},
        {"target_3", {"Catch the ladybugs!"}, {"Attrape les coccinelles !"}, 28, 0},
        {"target_4", {"Reach the goal!"}, {"Atteins l'objectif !"}, 28, 0},
        {"freeprop", {"FREE"}, {"GRATUIT"}, 16, 0},
        {"vediobtnfree", {"FREE"}, {"GRATUIT"}, 18, 0},
        {"tili_tishi", {"Next life in"}, {"Prochaine vie dans"}, 20, 2},
        {"luckytitle", {"Lucky Wheel"}, {"Roue de la chance"}, 40, 1},
        {"shop_set", {"Gift packs"}, {"Packs cadeaux"}, 24, 0},
        {"shop_gold", {"Gold"}, {"Or"}, 24, 0},
        // The gift packs' names, as the configurations give them.
        {"Gift_title1", {"Starter Gift"}, {"Cadeau de bienvenue"}, 34, 1},
        {"Gift_title2", {"Booster Box"}, {"Boîte de bonus"}, 34, 1},
        {"Gift_title3", {"Super Gift"}, {"Super cadeau"}, 34, 1},
        {"lh_sale2", {"SALE"}, {"PROMO"}, 18, 0},
        {"ZPTB_AN", {"SPIN"}, {"TOURNER"}, 18, 0},
        {"anniu_get", {"Get it"}, {"Prendre"}, 28, 0},
        {"tuichu_tishi",
         {"Leave this level?", "The life you spent is lost."},
         {"Quitter le niveau ?", "La vie utilisée est perdue."},
         22,
         2},
        {"tuichu_quit", {"Quit"}, {"Quitter"}, 28, 0},
        {"tuichu_replay", {"Replay"}, {"Rejouer"}, 28, 0},
        {"commingsoon", {"Coming soon"}, {"Bientôt"}, 30, 0},
        {"shop_noads", {"NO ADS"}, {"SANS PUB"}, 16, 0},
        {"zi_best", {"Best"}, {"Record"}, 22, 0},
    };
    return words;
}

void addWordFrames(std::vector<Frame>& frames) {
    for (const WordPicture& w : wordPictures()) {
        TextStyle st = w.look == 1   ? goldStyle(w.size)
                       : w.look == 2 ? bodyStyle(w.size)
                                     : titleStyle(w.size);
        // The limit grows with the type: size 28 allows 392 pixels. Each language is fitted on its
        // own, so a long French line may come out smaller than its English twin.
        float maxWidth = w.size * 14;
        frames.push_back({w.stem + "_EN.png", renderLines(w.english, st, maxWidth)});
        // French spacing is applied here, on a copy, so the table keeps plain spaces and English
        // lines are left alone.
        frames.push_back({w.stem + "_FR.png", renderLines(frenchSpacing(w.french), st, maxWidth)});
    }
}

// Appends the shared kit to `frames` as pairs of file name and picture, without touching what is
// there. The names are the keys by which the pictures are saved and found, so changing one means
// changing its users too; sizes are in pixels.
void addCommonFrames(std::vector<Frame>& frames) {
    // Holds a pointer to a palette entry, not a copy, so a change to the palette reaches every
    // button that uses it.
    struct Named {
        const char* name;
        const ButtonColours* colours;
    };
    const Named wide[] = {{"common/anniu_1", &kButtonGreen},
                          {"common/anniu_2", &kButtonOrange},
                          {"common/anniu_4", &kButtonBlue},
                          {"common/anniu_5", &kButtonRed},
                          {"common/anniu_6", &kButtonPurple}};
    // Each colour gives two frames, the plain name for the resting button and the same name with
    // _down for the pressed one. The grey button further down gets no pressed picture.
    for (const Named& n : wide) {
        frames.push_back({std::string(n.name) + ".png", wideButton(180, 68, *n.colours, false)});
        frames.push_back(
            {std::string(n.name) + "_down.png", wideButton(180, 68, *n.colours, true)});
    }
    frames.push_back({"common/anniu_3.png", wideButton(180, 68, kButtonGrey, false)});
    frames.push_back({"common/anniu_small_1.png", wideButton(120, 52, kButtonGreen, false)});
    frames.push_back({"common/anniu_small_1_down.png", wideButton(120, 52, kButtonGreen, true)});
    frames.push_back({"common/anniu_small_2.png", wideButton(120, 52, kButtonOrange, false)});
    frames.push_back({"common/anniu_small_2_down.png", wideButton(120, 52, kButtonOrange, true)});
    frames.push_back({"common/anniu_small_3.png", wideButton(120, 52, kButtonGrey, false)});

    // Links a file name to a colour set and a symbol. A new round button needs one more row in the
    // table and nothing else, as the loop after it makes both of its states.
    struct Round {
        const char* name;
        const ButtonColours* colours;
        Glyph glyph;
    };
    const Round round[] = {
        {"common/btn_close", &kButtonRed, Glyph::Close},
        {"common/btn_back", &kButtonOrange, Glyph::Back},
        {"common/btn_play", &kButtonGreen, Glyph::Play},
        {"common/btn_pause", &kButtonOrange, Glyph::Pause},
        {"common/btn_music_on", &kButtonBlue, Glyph::MusicOn},
        {"common/btn_music_off", &kButtonGrey, Glyph::MusicOff},
        {"common/btn_sound_on", &kButtonBlue, Glyph::SoundOn},
        {"common/btn_sound_off", &kButtonGrey, Glyph::SoundOff},
        {"common/btn_symbols_on", &kButtonBlue, Glyph::SymbolsOn},
        {"common/btn_symbols_off", &kButtonGrey, Glyph::SymbolsOff},
        {"common/btn_retry", &kButtonGreen, Glyph::Retry},
        {"common/btn_home", &kButtonBlue, Glyph::Home},
        {"common/btn_next", &kButtonGreen, Glyph::Next},
        {"common/btn_menu", &kButtonOrange, Glyph::Menu},
        {"common/btn_plus", &kButtonGreen, Glyph::Plus},
        {"common/btn_minus", &kButtonOrange, Glyph::Minus},
        {"common/btn_video", &kButtonPurple, Glyph::Video},
        {"common/btn_shop", &kButtonOrange, Glyph::Shop},
        {"common/btn_gift", &kButtonRed, Glyph::Gift},
        {"common/btn_wheel", &kButtonPurple, Glyph::Wheel},
        {"common/btn_leaderboard", &kButtonBlue, Glyph::Trophy},
        {"common/btn_settings", &kButtonBlue, Glyph::Settings},
        {"common/btn_share", &kButtonGreen, Glyph::Share},
        {"common/btn_info", &kButtonBlue, Glyph::Info},
        {"common/btn_like", &kButtonRed, Glyph::Like},
        {"common/btn_social", &kButtonBlue, Glyph::Social},
        {"common/btn_players", &kButtonGreen, Glyph::Players},
        {"common/btn_players_off", &kButtonGrey, Glyph::Players},
    };
    for (const Round& r : round) {
        // A 64 pixel button makes a frame 64 wide and 68 high, because roundButton adds rows for
        // the base disc. Both states share that size, so swapping them does not move the button.
        frames.push_back({std::string(r.name) + ".png", roundButton(64, *r.colours, r.glyph)});
        frames.push_back(
            {std::string(r.name) + "_down.png", roundButton(64, *r.colours, r.glyph, true)});
    }
    frames.push_back({"common/btn_plus_small.png", roundButton(36, kButtonGreen, Glyph::Plus)});

    frames.push_back({"common/panel.png", popupPanel(420, 520)});
    frames.push_back({"common/panel_small.png", popupPanel(380, 300)});
    frames.push_back({"common/panel_wide.png", popupPanel(440, 360)});
    frames.push_back({"common/panel_inner.png", insetPanel(360, 130)});
    frames.push_back({"common/panel_inner_small.png", insetPanel(170, 110)});
    frames.push_back({"common/title_ribbon.png", titleRibbon(340, 76, rgb(236, 80, 60))});
    frames.push_back({"common/title_ribbon_blue.png", titleRibbon(340, 76, rgb(60, 140, 236))});
    // Track and fills form a set: the fills are 6 pixels smaller each way, which leaves a 3 pixel
    // border when they are centred on the track.
    frames.push_back({"common/bar_bg.png", progressTrack(260, 30)});
    frames.push_back(
        {"common/bar_fill.png", progressFill(254, 24, rgb(140, 240, 90), rgb(40, 170, 40))});
    frames.push_back(
        {"common/bar_fill_gold.png", progressFill(254, 24, rgb(255, 240, 120), rgb(240, 150, 20))});
    frames.push_back({"common/tab_on.png", tab(150, 56, true)});
    frames.push_back({"common/tab_off.png", tab(150, 56, false)});
    frames.push_back({"common/item_slot.png", itemSlot(96)});
    frames.push_back({"common/badge_green.png", badge(56, 26, rgb(60, 180, 60))});
    frames.push_back({"common/badge_red.png", badge(56, 26, rgb(220, 50, 40))});
    frames.push_back({"common/badge_blue.png", badge(56, 26, rgb(40, 120, 220))});
    frames.push_back({"common/count_bar.png", badge(150, 40, rgb(80, 40, 130))});

    frames.push_back({"common/gold.png", coinIcon(40)});
    frames.push_back({"common/gold_small.png", coinIcon(26)});
    frames.push_back({"common/gem.png", gemIcon(40)});
    frames.push_back({"common/heart.png", heartIcon(40)});
    frames.push_back({"common/heart_unlimited.png", heartIcon(40, true)});
    frames.push_back({"tiliUI/xin_tc.png", heartIcon(64)});
    frames.push_back({"common/star_on.png", starIcon(48, true)});
    frames.push_back({"common/star_off.png", starIcon(48, false)});
    frames.push_back({"common/star_big_on.png", starIcon(96, true)});
    frames.push_back({"common/star_big_off.png", starIcon(96, false)});
    frames.push_back({"common/lock.png", lockIcon(40)});
    frames.push_back({"common/tick.png", tickIcon(40)});
    frames.push_back({"common/clock.png", clockIcon(40)});
    frames.push_back({"common/video.png", roundButton(44, kButtonPurple, Glyph::Video)});
    frames.push_back({"yy.png", shadowOval(60, 20)});
    frames.push_back({"jinbixiang.png", chestIcon(150, 130, true)});
    frames.push_back({"common/chest_closed.png", chestIcon(110, 96, false)});
    frames.push_back({"adsReward/mfldj_shouzhi.png", fingerIcon(64, 76)});

    // Catalogue pictures, by the names the game configuration gives them: gold packs (0 is
    // the free video pack), refill bottles, the gold and stamina of gifts and daily rewards,
    // and the props.
    for (int i = 0; i <= 4; ++i) {
        frames.push_back({"shop_gold_" + std::to_string(i) + ".png", goldPileIcon(80, i + 1)});
    }
    // The same shift by one: files 0 to 2 show bottle sizes 1 to 3, the full range bottleIcon
    // takes.
    for (int i = 0; i <= 2; ++i) {
        frames.push_back({"tili_bottle_" + std::to_string(i) + ".png", bottleIcon(72, i + 1)});
    }
    frames.push_back({"gift_gold.png", goldPileIcon(72, 3)});
    frames.push_back({"daily_gold.png", goldPileIcon(72, 2)});
    frames.push_back({"daily_tili.png", heartIcon(72, true)});
    // Pairs a file name with the bubble type painted for it. The loop after the next one paints
    // these five types again under numbered names, along with type 9, which has no named picture.
    const std::pair<const char*, int> props[] = {{"aimingsight", 2001},
                                                 {"addbubble10", 2002},
                                                 {"sevencolor", 14},
                                                 {"fireball", 12},
                                                 {"lightning", 401}};
    for (const auto& [name, id] : props) {
        frames.push_back({std::string(name) + ".png", glowingBubble(id, 72)});
    }
    // The same by bubble type, for the play screen's prop bar.
    for (int id : {9, 12, 14, 401, 2001, 2002}) {
        frames.push_back({"prop_" + std::to_string(id) + ".png", glowingBubble(id, 72)});
    }
    frames.push_back({"icon_gift_1.png", giftIcon(80, rgb(80, 170, 255), rgb(255, 220, 70))});
    frames.push_back({"icon_gift_2.png", giftIcon(80, rgb(240, 70, 90), rgb(255, 230, 90))});
    frames.push_back({"icon_gift_3.png", giftIcon(80, rgb(170, 90, 240), rgb(120, 240, 140))});

    frames.push_back({"luckywheel/wheel.png", luckyWheel(340)});
    frames.push_back({"luckywheel/pointer.png", wheelPointer(48, 64)});
    frames.push_back({"luckywheel/hub.png", hubButton(96)});
    frames.push_back({"luckywheel/frame.png", wheelFrame(390)});
    frames.push_back({"luckywheel/lamp.png", lamp(22)});
    // The washes repeat the sizes of the day cards they cover, 100 by 120 and 210 by 120. Resize
    // them together, or the wash no longer fits its card.
    frames.push_back({"daily/masking.png", cardWash(100, 120)});
    frames.push_back({"daily/masking7.png", cardWash(210, 120)});
    frames.push_back({"daily/day.png", dayCard(100, 120, kCream, kCreamShade)});
    frames.push_back(
        {"daily/day_today.png", dayCard(100, 120, rgb(255, 250, 200), rgb(255, 220, 110))});
    frames.push_back(
        {"daily/day_done.png", dayCard(100, 120, rgb(220, 220, 210), rgb(190, 190, 180))});
    frames.push_back({"daily/day7.png", dayCard(210, 120, rgb(255, 240, 250), rgb(250, 200, 230))});
}

// Appends the play screen's pictures. Most helpers are shared with the common kit and differ here
// in size or colour, so a change to one of them, such as itemSlot or badge, shows in both sheets.
void addGameFrames(std::vector<Frame>& frames) {
    frames.push_back({"X2.png", comboCross(48)});
    frames.push_back({"COMBO_2.png", renderText("COMBO", goldStyle(34))});
    frames.push_back({"swap_point.png", swapHint(40, 52)});
    frames.push_back({"leftboard.png", boardPanel(124, 104)});
    // Carries the same stem as one of the word pictures, but those end in _EN or _FR, so the names
    // do not clash: this one is the banner and those are the lettering.
    frames.push_back({"zttx_YouWin.png", winBanner(334, 104)});
    frames.push_back({"zheshe_2.png", sightBadge(160)});
    frames.push_back({"dh_boss1_7.png",
                      plusNumber("+2", 34, rgb(200, 255, 140), rgb(60, 190, 40), rgb(20, 80, 20))});
    frames.push_back({"jiafapaopao_2.png",
                      plusNumber("+2", 44, rgb(200, 255, 140), rgb(60, 190, 40), rgb(20, 80, 20))});
    frames.push_back({"fuhuo_10.png", plusNumber("+10", 44, rgb(255, 250, 170), rgb(255, 170, 20),
                                                 rgb(140, 50, 10))});
    frames.push_back({"Game/bg_xx.png", starIcon(40, true)});
    frames.push_back({"Game/bg_xx_off.png", starIcon(40, false)});
    frames.push_back({"hongsejia.png", redPlus(26)});
    frames.push_back({"startGame/liwudaojukszd.png", badge(34, 24, rgb(40, 150, 230))});
    frames.push_back({"game/top_board.png", topBoard(480, 110)});
    frames.push_back({"game/bottom_panel.png", bottomPanel(480, 150)});
    frames.push_back({"game/dead_line.png", deadLine(480, 8)});
    frames.push_back({"game/target_slot.png", itemSlot(64)});
    frames.push_back({"game/swap_ring.png", swapRing(72)});
    frames.push_back({"game/toprow_pin.png", topRowPin(24, 28)});
    frames.push_back({"game/complete.png", tickIcon(36)});
    // The score and energy fills are 4 pixels smaller each way than their tracks, which leaves a 2
    // pixel border when centred.
    frames.push_back({"game/score_bar_bg.png", progressTrack(200, 20)});
    frames.push_back(
        {"game/score_bar_fill.png", progressFill(196, 16, rgb(255, 240, 120), rgb(240, 150, 20))});
    frames.push_back({"game/energy_bar_bg.png", progressTrack(120, 18)});
    frames.push_back(
        {"game/energy_bar_fill.png", progressFill(116, 14, rgb(140, 240, 255), rgb(30, 140, 240))});
    frames.push_back({"game/prop_frame.png", itemSlot(70)});
    frames.push_back({"game/shots_bg.png", badge(80, 40, rgb(60, 30, 110))});
    frames.push_back({"game/guide_dot.png", softGlow(14, 0.5f)});
}

void addMapFrames(std::vector<Frame>& frames) {
    // Targets that need a button whether or not a bubble type has the same number. 0 makes a
    // button without a small bubble.
    const int targets[] = {0, 27, 50, 51, 52};
    std::vector<int> kinds(std::begin(targets), std::end(targets));
    for (int id : bubbleTypeIds()) {
        // Skips ids already listed, so no file name is produced twice. The search covers the
        // growing list, which also catches an id that bubbleTypeIds() might repeat.
        if (std::find(kinds.begin(), kinds.end(), id) == kinds.end()) kinds.push_back(id);
    }
    for (int t : kinds) {
        // The file suffix is the state plus one: _01 is normal, _02 pressed and _03 locked. Target
        // 27 when locked is therefore dt_target27_03.png.
        for (int state = 0; state < 3; ++state) {
            frames.push_back(
                {"dt_target" + std::to_string(t) + "_0" + std::to_string(state + 1) + ".png",
                 levelButton(72, t, state)});
        }
    }
    // Size and seed both follow i, so the three clouds differ in outline as well as scale: the
    // first is 150 by 78 with seed 41, the third 210 by 94 with seed 43.
    for (int i = 1; i <= 3; ++i)
        frames.push_back(
            {"yun" + std::to_string(i) + ".png", cloud(120 + 30 * i, 70 + 8 * i, 40 + i)});
    frames.push_back({"map/marker.png", arcMarker(44, 56)});
    frames.push_back({"map/cloud_bank.png", cloudBank(520, 240, 77)});
    frames.push_back({"map/gift_box.png", giftIcon(64, rgb(240, 70, 90), rgb(255, 230, 90))});
    frames.push_back({"map/gift_box_open.png", chestIcon(70, 60, true)});
    frames.push_back({"map/star_small.png", starIcon(20, true)});
    frames.push_back({"map/star_small_off.png", starIcon(20, false)});
    // The play screen's board again, 20 pixels lower in height; its gold strip keeps the same 10
    // pixels because it is measured from the bottom edge.
    frames.push_back({"map/top_bar.png", topBoard(480, 90)});
}

}  // namespace artgen
