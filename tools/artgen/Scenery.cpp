/*
 * Paints the full-screen backgrounds, the map tiles and the logo in code, and hands them to an
 * Output or a frame list. Small painters such as hills(), tree() and pond() each draw one element
 * onto an image, and the picture functions call them from back to front, so the order of calls
 * decides what covers what. Random placement comes from Rng objects with fixed seeds, which repeat
 * the same sequence on each run; adding or removing a draw shifts everything placed later from the
 * same generator. Map tiles take their colours, seed and kind of scenery from the kThemes table.
 */
#include "tools/artgen/Scenery.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/artgen/Bubbles.h"
#include "tools/artgen/Draw.h"
#include "tools/artgen/Palette.h"
#include "tools/artgen/Text.h"

namespace artgen {
namespace {

using namespace palette;

// Size of the full-screen pictures in pixels. Map tiles share the width but choose their own
// height.
constexpr int kW = 480, kH = 800;

void sky(Image& img, const Color& top, const Color& bottom) {
    fill(img, roundRect(0, 0, float(img.width()), float(img.height()), 0),
         vertical(0, float(img.height()), top, bottom));
}

// Fourteen wedges, each 10 degrees wide and about 25.7 degrees apart, leave gaps of sky between
// them. The paint reaches alpha 0 at radius r, which hides the wedges' outer ends. The sun's disc
// comes last to cover the point where they meet.
void sunRays(Image& img, Vec c, float r, float alpha) {
    for (int i = 0; i < 14; ++i) {
        float a = i * 360.0f / 14;
        fill(img, polygon({c, polar(c, r, a - 5), polar(c, r, a + 5)}),
             radial(c, r, {{0, Color(1, 1, 0.9f, alpha)}, {1, Color(1, 1, 0.9f, 0)}}), 2);
    }
    fill(img, circle(c, r * 0.16f),
         radial(c, r * 0.16f,
                {{0, Color(1, 1, 0.95f, 1)},
                 {0.7f, Color(1, 0.97f, 0.75f, 0.9f)},
                 {1, Color(1, 0.95f, 0.6f, 0)}}),
         2);
}

// c.y is the top of the flat base and w the full width. In units of u = w / 4, the base and all
// three puffs end at c.y + 0.9u, which gives a level underside; the highest puff reaches c.y -
// 1.3u, where the gradient starts.
void cloudAt(Image& img, Vec c, float w, float alpha) {
    float u = w / 4;
    Shape s = roundRect(c.x - u * 2, c.y, u * 4, u * 0.9f, u * 0.45f);
    s = unite(s, circle(Vec(c.x - u, c.y + u * 0.1f), u * 0.8f));
    s = unite(s, circle(Vec(c.x + u * 0.2f, c.y - u * 0.2f), u * 1.1f));
    s = unite(s, circle(Vec(c.x + u * 1.25f, c.y + u * 0.2f), u * 0.7f));
    // Painted before the cloud and slightly lower, so it shows mainly as a bluish rim underneath.
    fill(img, translate(s, Vec(0, u * 0.2f)), Color(0.55f, 0.65f, 0.85f, alpha * 0.35f), 3);
    fill(img, s,
         vertical(c.y - u * 1.3f, c.y + u, Color(1, 1, 1, alpha), Color(0.9f, 0.94f, 1, alpha)),
         1.5f);
}

// A band of rolling hills whose top follows a few sine waves.
void hills(Image& img, float baseY, float amp, const Color& top, const Color& bottom,
           unsigned seed) {
    Rng rng(seed);
    float f1 = rng.range(0.008f, 0.014f), f2 = rng.range(0.02f, 0.03f), p1 = rng.range(0, 6),
          p2 = rng.range(0, 6);
    Shape s;
    // The wave weights 0.7 and 0.3 add up to 1, so crests rise at most amp above baseY. The box
    // goes to 1.6 amp to leave room for the soft edge: with baseY 600 and amp 30, crests stop at
    // 570 and the box starts at 552.
    s.x0 = 0, s.x1 = float(img.width()), s.y0 = baseY - amp * 1.6f, s.y1 = float(img.height());
    s.sdf = [=](Vec p) {
        float h = baseY - amp * (std::sin(p.x * f1 + p1) * 0.7f + std::sin(p.x * f2 + p2) * 0.3f);
        // Negative below the hill line, which makes the ground the inside. This is the vertical
        // distance, not the shortest one, so it suits gentle slopes only; steep waves would get a
        // distorted edge.
        return h - p.y;
    };
    fill(
        img, s,
        [=](Vec p) {
            float n = fractalNoise(p.x / 40, p.y / 40, seed, 3);
            // The gradient runs from the highest possible crest to the bottom of the image; noise
            // then darkens it in patches, by at most half of the 0.15 step.
            Color c =
                mix(top, bottom,
                    std::clamp((p.y - (baseY - amp)) / (img.height() - baseY + amp), 0.0f, 1.0f));
            return mix(c, darken(c, 0.15f), n * 0.5f);
        },
        1.5f);
}

void floatingBubbles(Image& img, unsigned seed, int count, float yMax) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // uniform() lies below 1, so this picks 1 to 6: 0.5 gives 3, then colour 4. The % 6 keeps
        // the index in range should rounding ever reach 6.
        int colour = 1 + int(rng.uniform() * 6) % 6;
        float r = rng.range(10, 26);
        // yMax limits the centres, so a bubble can hang below it by its radius, up to 26 pixels.
        Vec c(rng.range(0, float(img.width())), rng.range(0, yMax));
        BallLook look;
        look.opacity = rng.range(0.35f, 0.7f);
        shinyBall(img, c, r, bubbleColour(colour), look);
    }
}

void flowers(Image& img, unsigned seed, int count, float y0, float y1) {
    Rng rng(seed);
    const Color petals[] = {rgb(255, 120, 160), rgb(255, 230, 90), kWhite, rgb(180, 140, 255)};
    for (int i = 0; i < count; ++i) {
        Vec c(rng.range(0, float(img.width())), rng.range(y0, y1));
        float r = rng.range(3, 6);
        Color col = petals[i % 4];
        for (int k = 0; k < 5; ++k)
            fill(img, circle(polar(c, r, k * 72.0f), r * 0.7f), col);
        // Drawn after the petals to cover their inner ends.
        fill(img, circle(c, r * 0.55f), rgb(255, 190, 40));
    }
}

// Works in two passes: the first renders and measures each letter, because the image size must be
// known before the second can draw them.
Image logo(float size) {
    // Each letter a different bubble colour, bold and outlined, dancing a little.
    const char* letters[] = {"P", "i", "p", "w", "i", "c", "k"};
    std::vector<Image> pics;
    std::vector<int> steps;
    int w = 0, h = 0;
    for (int i = 0; i < 7; ++i) {
        TextStyle st = titleStyle(size, rgb(60, 20, 70));
        // Six colours for seven letters, so the last letter repeats the first one's colour.
        Color c = bubbleColour(i % 6 + 1);
        st.top = lighten(c, 0.55f);
        st.bottom = c;
        st.outlineWidth = size * 0.11f;
        int margin = StyledFont(st).margin();
        pics.push_back(renderText(letters[i], st));
        // Letters overlap by their margins, so that outlines touch.
        steps.push_back(pics.back().width() - 2 * margin - int(st.outlineWidth * 0.5f));
        w += steps.back();
        h = std::max(h, pics.back().height());
    }
    // The last letter has nothing overlapping it, so its step is replaced by its full width;
    // otherwise its right side would be cut off.
    w += pics.back().width() - steps.back();
    Image out(w, h + int(size * 0.1f));
    int x = 0;
    for (int i = 0; i < 7; ++i) {
        // Letters are aligned at the bottom, and every second one sits lower by a tenth of the
        // size. At size 80 that is 8 pixels, the same amount added to the image height.
        int y = (i % 2 ? int(size * 0.1f) : 0) + (h - pics[i].height());
        out.draw(pics[i], x, y);
        x += steps[i];
    }
    return out;
}

// Both variants share the scenery; `loading` changes the bubble seed and adds the centred logo on
// top.
Image startBackground(bool loading) {
    Image img(kW, kH);
    sky(img, rgb(70, 170, 255), rgb(190, 236, 255));
    sunRays(img, Vec(380, 150), 520, 0.16f);
    cloudAt(img, Vec(110, 120), 150, 0.95f);
    cloudAt(img, Vec(360, 300), 120, 0.85f);
    cloudAt(img, Vec(200, 430), 90, 0.7f);
    floatingBubbles(img, loading ? 21 : 22, 16, 560);
    hills(img, 600, 30, rgb(150, 220, 90), rgb(90, 170, 60), 5);
    hills(img, 680, 26, rgb(110, 200, 70), rgb(50, 140, 40), 6);
    flowers(img, 9, 40, 690, 800);
    if (loading) {
        Image name = logo(80);
        img.draw(name, (kW - name.width()) / 2, 200);
    }
    return img;
}

Image playBackground() {
    Image img(kW, kH);
    sky(img, rgb(60, 50, 140), rgb(150, 200, 255));
    // Big soft circles of light, far away and out of focus, so that bubbles stay readable.
    Rng rng(14);
    for (int i = 0; i < 18; ++i) {
        Vec c(rng.range(0, kW), rng.range(0, kH));
        float r = rng.range(20, 70);
        fill(img, circle(c, r),
             radial(c, r,
                    {{0, Color(1, 1, 1, 0.10f)},
                     {0.8f, Color(1, 1, 1, 0.05f)},
                     {1, Color(1, 1, 1, 0)}}),
             2);
    }
    // Small stars, kept to the top 560 rows, above the hills. They continue the generator of the
    // light circles, so changing the number of circles moves the stars too.
    for (int i = 0; i < 60; ++i) {
        Vec c(rng.range(0, kW), rng.range(0, kH * 0.7f));
        fill(img, circle(c, rng.range(0.6f, 1.6f)), Color(1, 1, 1, rng.range(0.3f, 0.8f)));
    }
    hills(img, 720, 18, rgb(90, 80, 190), rgb(50, 40, 120), 31);
    return img;
}

Image blackCircle() {
    Image img(256, 256);
    Vec c(128, 128);
    // Opaque black up to 0.92 of 127, about 117 pixels, then fading out. The radius of 126 leaves
    // a 2 pixel border inside the image.
    fill(img, circle(c, 126),
         radial(c, 127,
                {{0, Color(0, 0, 0, 1)}, {0.92f, Color(0, 0, 0, 1)}, {1, Color(0, 0, 0, 0)}}),
         2);
    return img;
}

// The map's themes, bottom to top; every tile blends to the same meadow at its top and
// bottom rows so that any two tiles join.
struct Theme {
    Color ground, groundDark, accent;
    // Drives both the ground noise and the placement, so tiles of the same kind still look
    // different.
    unsigned seed;
    int kind;  // 0 meadow, 1 forest, 2 beach, 3 snow, 4 candy
};

// Tile n uses entry n - 1, so the order here is the order on the map.
const Theme kThemes[kMapTiles] = {
    {rgb(120, 200, 80), rgb(80, 160, 50), rgb(255, 200, 80), 1, 0},
    {rgb(110, 190, 80), rgb(60, 140, 50), rgb(255, 130, 160), 2, 1},
    {rgb(236, 214, 150), rgb(210, 180, 110), rgb(70, 180, 230), 3, 2},
    {rgb(120, 200, 90), rgb(70, 150, 60), rgb(255, 230, 90), 4, 0},
    {rgb(100, 170, 80), rgb(50, 120, 50), rgb(200, 120, 255), 5, 1},
    {rgb(230, 240, 255), rgb(180, 200, 230), rgb(120, 180, 255), 6, 3},
    {rgb(255, 200, 220), rgb(240, 150, 190), rgb(140, 220, 255), 7, 4},
    {rgb(130, 205, 90), rgb(80, 160, 60), rgb(255, 170, 60), 8, 0},
    {rgb(236, 220, 160), rgb(200, 176, 110), rgb(60, 170, 220), 9, 2},
};

const Color kSeam = rgb(118, 196, 82);

// `base` is the foot of the trunk. The crown reaches about 1.13 times size above it.
void tree(Image& img, Vec base, float size, const Color& leaves) {
    fill(img, ellipse(Vec(base.x, base.y + size * 0.05f), size * 0.4f, size * 0.12f),
         Color(0, 0, 0, 0.2f), 2);
    fill(img, roundRect(base.x - size * 0.08f, base.y - size * 0.5f, size * 0.16f, size * 0.5f, 2),
         rgb(120, 70, 30));
    Vec c(base.x, base.y - size * 0.75f);
    fill(img,
         unite(circle(c, size * 0.38f),
               unite(circle(Vec(c.x - size * 0.25f, c.y + size * 0.15f), size * 0.28f),
                     circle(Vec(c.x + size * 0.25f, c.y + size * 0.15f), size * 0.28f))),
         radial(Vec(c.x - size * 0.15f, c.y - size * 0.15f), size * 0.7f,
                {{0, lighten(leaves, 0.3f)}, {1, darken(leaves, 0.25f)}}));
}

void pine(Image& img, Vec base, float size) {
    fill(img,
         roundRect(base.x - size * 0.06f, base.y - size * 0.25f, size * 0.12f, size * 0.25f, 1),
         rgb(110, 70, 40));
    // Tiers go from the widest at the bottom to the narrowest at the top. Each is 0.4 of size high
    // but starts only 0.25 above the last, so it overlaps the tip below.
    for (int k = 0; k < 3; ++k) {
        float y = base.y - size * (0.2f + 0.25f * k), w = size * (0.42f - 0.1f * k);
        fill(img, polygon({Vec(base.x - w, y), Vec(base.x + w, y), Vec(base.x, y - size * 0.4f)}),
             vertical(y - size * 0.4f, y, rgb(250, 252, 255), rgb(60, 130, 110)));
    }
}

// w is half the pond's width: 70 gives water 140 pixels across, plus the 4 pixel sandy rim painted
// first.
void pond(Image& img, Vec c, float w, const Color& water) {
    Shape p = ellipse(c, w, w * 0.45f);
    fill(img, grow(p, 4), rgb(200, 180, 120));
    fill(img, p, vertical(c.y - w * 0.45f, c.y + w * 0.45f, lighten(water, 0.3f), water));
    fill(img, ellipse(Vec(c.x - w * 0.3f, c.y - w * 0.12f), w * 0.25f, w * 0.05f),
         Color(1, 1, 1, 0.6f));
}

// c is the centre of the sweet, not the foot of the stick as with the trees. The stick is drawn
// first so that the disc hides its upper end.
void candy(Image& img, Vec c, float r, const Color& col) {
    fill(img, roundRect(c.x - 2, c.y, 4, r * 2.2f, 2), kWhite);
    fill(img, circle(c, r), conic(c, 0, 0.35f, 1.0f));
    fill(img, ring(c, r * 0.55f, r * 0.25f), withAlpha(col, 0.8f));
}

Image mapTile(int n) {
    const Theme& t = kThemes[n - 1];
    // The last tile is 37 units taller: the map repeats tiles 2 to 9 every 6437 units, and
    // its extra rows close the seam.
    const float tileH = n == kMapTiles ? 837.f : 800.f;
    Image img(kW, static_cast<int>(tileH));
    Rng rng(t.seed * 97);
    // Ground: the theme's colours in the middle, the shared meadow at the seams.
    fill(img, roundRect(0, 0, kW, tileH, 0), [&](Vec p) {
        float n1 = fractalNoise(p.x / 60, p.y / 60, t.seed, 4);
        float n2 = fractalNoise(p.x / 14, p.y / 14, t.seed + 50, 2);
        // Noise below about 0.17 stays pure ground colour and 1 is fully dark; 0.5 gives a mix of
        // 0.4.
        Color c = mix(t.ground, t.groundDark, std::clamp(n1 * 1.2f - 0.2f, 0.0f, 1.0f));
        c = mix(c, lighten(c, 0.12f), n2 * 0.5f);
        // Distance to the nearer of the top and bottom rows, over 90 pixels: the outermost rows
        // are almost pure kSeam, a row 45 pixels in is half theme, and from 90 on the theme is
        // unmixed. Tiles join only because they all share this colour.
        float edge = std::min(p.y, tileH - p.y) / 90.0f;
        return mix(kSeam, c, std::clamp(edge, 0.0f, 1.0f));
    });
    // Features kept away from the seams.
    for (int i = 0; i < 4; ++i) {
        // Centres stay 140 pixels from the top and bottom, so even the largest circle, radius 50,
        // stops where the seam blending begins. Forest tiles draw nothing here.
        Vec c(rng.range(60, kW - 60), rng.range(140, tileH - 140));
        if (t.kind == 2 || t.kind == 0) {
            pond(img, c, rng.range(40, 70), t.kind == 2 ? rgb(40, 160, 230) : rgb(70, 170, 230));
        } else if (t.kind == 3) {
            fill(img, ellipse(c, rng.range(50, 80), rng.range(20, 30)), rgb(190, 220, 250, 0.8f),
                 6);
        } else if (t.kind == 4) {
            fill(img, circle(c, rng.range(30, 50)), withAlpha(t.accent, 0.35f), 8);
        }
    }
    int items = 26;
    for (int i = 0; i < items; ++i) {
        // The larger distance at the top leaves room for height: a tree of size 60 standing at 110
        // still ends about 42 pixels below the tile's top row.
        Vec base(rng.range(10, kW - 10), rng.range(110, tileH - 60));
        float size = rng.range(36, 60);
        switch (t.kind) {
            case 1:
                tree(img, base, size, i % 3 ? rgb(60, 150, 60) : rgb(40, 120, 70));
                break;
            case 3:
                pine(img, base, size);
                break;
            case 4:
                candy(img, base, size * 0.25f, t.accent);
                break;
            case 2:
                if (i % 3 == 0) {
                    fill(img, star(base, size * 0.18f, size * 0.08f, 5, float(i * 13)),
                         rgb(255, 150, 100));
                } else {
                    fill(img, ellipse(base, size * 0.1f, size * 0.06f, float(i * 20)),
                         rgb(255, 250, 240));
                }
                break;
            default:
                // Meadows stay open: only every fourth of the 26 items becomes a tree, seven in
                // all.
                if (i % 4 == 0) tree(img, base, size, rgb(70, 160, 60));
                break;
        }
    }
    // Meadow and forest only. flowers() makes its own generator from this seed, so the flowers do
    // not depend on the items drawn before.
    if (t.kind <= 1) flowers(img, t.seed + 300, 50, 100, tileH - 100);
    return img;
}

}  // namespace

void writeBackgrounds(Output& out) {
    out.writePNG("res/loading_bg.png", startBackground(true));
    out.writePNG("res/start_bg.png", startBackground(false));
    out.writePNG("res/changjing_1.png", playBackground());
    out.writePNG("res/blackcircle.png", blackCircle());
}

// n runs from 1 to kMapTiles, as mapTile() reads kThemes without a check. The name has a fixed 0
// before the number, so 3 gives dt_03.png.
void writeMapTile(Output& out, int n) {
    out.writePNG("res/map/dt_0" + std::to_string(n) + ".png", mapTile(n));
}

// Renders the logo anew at each size instead of scaling one picture, so outlines and overlaps are
// worked out for that size.
void addLogoFrames(std::vector<Frame>& frames) {
    frames.push_back({"logo.png", logo(84)});
    frames.push_back({"logo_small.png", logo(44)});
}

}  // namespace artgen
