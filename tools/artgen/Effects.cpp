// Painting the effect pictures: bursts, flashes, lightning, streaks, glows and particle textures.
#include "tools/artgen/Effects.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/artgen/Bubbles.h"
#include "tools/artgen/Draw.h"
#include "tools/artgen/Palette.h"

namespace artgen {
namespace {

using namespace palette;

// A splash of droplets and a star of light in the bubble's colour.
Image popBurst(const Color& base, unsigned seed) {
    // Randomness for the spray comes from one seeded stream in a fixed order: first the turn of
    // the star, then angle, distance and radius for each droplet. An extra draw in between would
    // change the droplets after it.
    const int side = 72;
    Image img(side, side);
    Vec c(side / 2.0f, side / 2.0f);
    Rng rng(seed);
    fill(img, circle(c, 30),
         radial(c, 30,
                {{0, withAlpha(lighten(base, 0.7f), 0.9f)},
                 {0.5f, withAlpha(base, 0.35f)},
                 {1, withAlpha(base, 0)}}));
    // Eight points repeat after 360 / 8 = 45 degrees, so a turn between 0 and 45 already covers
    // each distinct position of the star.
    fill(img, star(c, 30, 9, 8, rng.range(0, 45)), withAlpha(lighten(base, 0.4f), 0.75f), 1.5f,
         Blend::Add);
    for (int i = 0; i < 10; ++i) {
        // Droplets sit 36 degrees apart with up to 10 degrees of jitter, so neighbours keep at
        // least 16 degrees between them. The farthest reaches 31 + 4.2 = 35.2 from the centre,
        // just inside the half side of 36.
        float a = i * 36 + rng.range(-10, 10);
        float d = rng.range(20, 31);
        float r = rng.range(2.0f, 4.2f);
        Vec p = polar(c, d, a);
        fill(img, circle(p, r),
             radial(Vec(p.x - r * 0.3f, p.y - r * 0.3f), r * 1.3f,
                    {{0, lighten(base, 0.6f)}, {1, base}}));
    }
    fill(img, circle(c, 8), radial(c, 8, {{0, kWhite}, {1, Color(1, 1, 1, 0)}}), 1, Blend::Add);
    return img;
}

// A jagged bolt from left to right across a box, with glow.
Image bolt(int w, int h, unsigned seed, int segments, float thickness) {
    Image img(w, h);
    Rng rng(seed);
    std::vector<Vec> pts;
    // Both ends count, so 16 segments give 17 points. The number of segments is also a divisor
    // below and must be at least 1.
    for (int i = 0; i <= segments; ++i) {
        float x = w * float(i) / segments;
        // The first and last points stay at mid height so that the bolt meets both sides there.
        // With h = 56 the points between stray by up to 16.8, from 11.2 to 44.8.
        float y = h / 2.0f + (i == 0 || i == segments ? 0 : rng.range(-h * 0.3f, h * 0.3f));
        pts.push_back(Vec(x, y));
    }
    Shape line = polyline(pts, thickness);
    // Painted from wide to narrow: the halo, a pale blue casing, then the white core. Another
    // order would bury the core.
    glow(img, grow(line, thickness), rgb(120, 190, 255), h * 0.18f);
    fill(img, grow(line, thickness * 0.6f), rgb(170, 220, 255, 0.9f));
    fill(img, line, kWhite);
    // A few side branches.
    for (int i = 1; i < segments; i += 2) {
        // Branches start at the odd inner points: 16 segments give eight of them, 7 segments give
        // three. Their sideways range leans right, along the bolt.
        Vec a = pts[i];
        Vec b(a.x + rng.range(-w * 0.05f, w * 0.08f), a.y + rng.range(-h * 0.35f, h * 0.35f));
        fill(img, capsule(a, b, thickness * 0.4f), rgb(220, 240, 255, 0.9f));
    }
    return img;
}

Image streakBody() {
    // The tail of a paint streak, white so that it takes the tint; bright at its head (right).
    Image img(128, 28);
    // Radii 64 and 10 around (64, 14) use the full width but leave 4 pixels free above and below
    // for the soft edge.
    Shape s = ellipse(Vec(64, 14), 64, 10);
    fill(img, s,
         linear(Vec(0, 0), Vec(128, 0),
                {{0, Color(1, 1, 1, 0)}, {0.7f, Color(1, 1, 1, 0.7f)}, {1, Color(1, 1, 1, 0.95f)}}),
         3);
    // This thin core spans x = 80 - 48 = 32 to 128, the same range as its gradient, so it starts
    // at nothing and is brightest at the head.
    fill(img, ellipse(Vec(80, 14), 48, 3),
         linear(Vec(32, 0), Vec(128, 0), {{0, Color(1, 1, 1, 0)}, {1, kWhite}}), 1.5f, Blend::Add);
    return img;
}

Image starCircle() {
    const int side = 96;
    Image img(side, side);
    Vec c(side / 2.0f, side / 2.0f);
    // The stops are fractions of 48, at radii of about 29.8, 37.9 and 45.6, which puts the
    // brightest point on the ring's own radius of 38. Change the ring and these have to move too.
    fill(img, ring(c, 38, 8),
         radial(c, 48,
                {{0.62f, Color(1, 1, 0.8f, 0)},
                 {0.79f, Color(1, 0.95f, 0.6f, 0.95f)},
                 {0.95f, Color(1, 0.85f, 0.3f, 0)}}),
         2);
    for (int i = 0; i < 8; ++i) {
        Vec p = polar(c, 38, i * 45.0f);
        fill(img, star(p, 7, 2.5f, 4, 0), kWhite, 1, Blend::Add);
    }
    return img;
}

Image smokePuff(int side, unsigned seed) {
    Image img(side, side);
    Vec c(side / 2.0f, side / 2.0f);
    float r = side / 2.0f - 1;
    // Noise coordinates are scaled by 6 / side, so the puff shows the same amount of detail at any
    // side. The side must be above 2 or r, a divisor here, is not positive.
    fill(img, circle(c, r), [=](Vec p) {
        float n = fractalNoise(p.x * 6 / side, p.y * 6 / side, seed, 3);
        float d = length(p - c) / r;
        // The fade stays at full strength until d = 0.375, where (1 - 0.375) * 1.6 = 1, then drops
        // to 0 at the rim. Noise thins it: n = 0 leaves 55 percent, n = 1 leaves it whole.
        float a = std::clamp((1 - d) * 1.6f, 0.0f, 1.0f) * (0.55f + 0.45f * n);
        return Color(1, 1, 1, a);
    });
    return img;
}

Image woodChip(int side) {
    Image img(side, side);
    float s = float(side);
    Shape chip = polygon({Vec(s * 0.1f, s * 0.35f), Vec(s * 0.7f, s * 0.1f),
                          Vec(s * 0.92f, s * 0.55f), Vec(s * 0.35f, s * 0.9f)});
    fill(img, chip, vertical(0, s, rgb(230, 170, 100), rgb(140, 80, 32)));
    stroke(img, chip, rgb(90, 46, 16), 1);
    return img;
}

Image shard(int side) {
    Image img(side, side);
    float s = float(side);
    Shape sh = polygon({Vec(s * 0.5f, s * 0.05f), Vec(s * 0.85f, s * 0.6f),
                        Vec(s * 0.45f, s * 0.95f), Vec(s * 0.2f, s * 0.45f)});
    fill(img, sh, vertical(0, s, rgb(245, 252, 255, 0.95f), rgb(140, 200, 245, 0.8f)));
    stroke(img, sh, rgb(255, 255, 255), 1);
    return img;
}

Image coinFace(int side) {
    Image img(side, side);
    Vec c(side / 2.0f, side / 2.0f);
    float r = side / 2.0f - 1;
    // The light sits up and to the left, so the far rim is about 1.42 r away from it. The gradient
    // runs to 1.6 r, which keeps that rim slightly short of the darkest gold.
    fill(img, circle(c, r),
         radial(Vec(c.x - r * 0.3f, c.y - r * 0.3f), r * 1.6f,
                {{0, rgb(255, 245, 160)}, {0.5f, kGold}, {1, kGoldDark}}));
    stroke(img, circle(c, r * 0.72f), withAlpha(kGoldDark, 0.8f), std::max(1.0f, r * 0.12f));
    ballHighlights(img, c, r, 0.6f);
    return img;
}

Image flameTongue(int side) {
    Image img(side, side);
    // The centre is below the middle, yet the flame fits: for side 32 it is at 17.6 with a radius
    // of 13.44, from about 4.2 to 31.
    Vec c(side / 2.0f, side * 0.55f);
    float r = side * 0.42f;
    fill(img, ellipse(c, r * 0.7f, r),
         radial(c, r,
                {{0, Color(1, 1, 0.85f, 1)},
                 {0.4f, Color(1, 0.75f, 0.2f, 0.85f)},
                 {1, Color(1, 0.3f, 0, 0)}}),
         2);
    return img;
}

}  // namespace

Image rays(int side, const Color& colour, int count) {
    Image img(side, side);
    Vec c(side / 2.0f, side / 2.0f);
    float r = side / 2.0f;
    for (int i = 0; i < count; ++i) {
        float a = i * 360.0f / count;
        // Each ray is 14 degrees wide. Sixteen rays are 22.5 degrees apart and leave gaps of 8.5;
        // from 26 rays on they overlap.
        Shape ray = polygon({c, polar(c, r, a - 7), polar(c, r, a + 7)});
        fill(img, ray,
             radial(c, r,
                    {{0, withAlpha(colour, 0.9f)},
                     {0.55f, withAlpha(colour, 0.45f)},
                     {1, withAlpha(colour, 0)}}),
             1.5f);
    }
    fill(img, circle(c, r * 0.45f),
         radial(c, r * 0.45f, {{0, withAlpha(kWhite, 0.9f)}, {1, withAlpha(colour, 0)}}), 1,
         Blend::Add);
    return img;
}

Image softGlow(int side, float core) {
    Image img(side, side);
    Vec c(side / 2.0f, side / 2.0f);
    float r = side / 2.0f;
    // The stops must stay in rising order, so core belongs between 0 and 0.55.
    fill(img, circle(c, r),
         radial(c, r,
                {{0, kWhite},
                 {core, Color(1, 1, 1, 0.85f)},
                 {0.55f, Color(1, 1, 1, 0.25f)},
                 {1, Color(1, 1, 1, 0)}}));
    return img;
}

Image sparkle(int side) {
    Image img(side, side);
    Vec c(side / 2.0f, side / 2.0f);
    float r = side / 2.0f;
    fill(img, circle(c, r * 0.5f),
         radial(c, r * 0.5f, {{0, Color(1, 1, 1, 0.8f)}, {1, Color(1, 1, 1, 0)}}));
    fill(img, star(c, r * 0.98f, r * 0.12f, 4, -90),
         radial(c, r, {{0, kWhite}, {1, Color(1, 1, 1, 0.2f)}}), 1, Blend::Add);
    return img;
}

Image popBurst(int colour) {
    // The seed depends on the colour alone, so a colour keeps its spray from run to run while
    // different colours get different ones.
    return popBurst(bubbleColour(colour), 100 + colour);
}

void addEffectFrames(std::vector<Frame>& frames) {
    for (int colour = 1; colour <= 6; ++colour)
        frames.push_back({"texiaog_" + std::to_string(colour) + ".png", popBurst(colour)});
    // Each picture has its own seed, so the three frames of a set differ in shape and flicker when
    // shown in turn.
    for (int i = 0; i < 3; ++i) {
        frames.push_back(
            {"sandian_" + std::to_string(i) + ".png", bolt(480, 56, 300 + i, 16, 2.2f)});
        frames.push_back(
            {"lightning_" + std::to_string(i) + ".png", bolt(200, 40, 400 + i, 7, 2.0f)});
    }
    frames.push_back({"ransetexiao_0.png", softGlow(40, 0.3f)});
    frames.push_back({"ransetexiao_1.png", streakBody()});
    frames.push_back({"starCircle.png", starCircle()});
    frames.push_back({"adsReward/unlockguang.png", rays(256, rgb(255, 236, 150), 16)});
    frames.push_back({"effect_glow.png", softGlow(64)});
    frames.push_back({"effect_sparkle.png", sparkle(48)});
}

void writeParticleTextures(Output& out) {
    const std::string dir = "res/particle/";
    out.writePNG(dir + "glow.png", softGlow(64));
    out.writePNG(dir + "spark.png", sparkle(32));
    Image starImg(32, 32);
    fill(starImg, star(Vec(16, 16), 15, 6.5f, 5),
         radial(Vec(16, 16), 16, {{0, kWhite}, {1, rgb(255, 230, 140)}}));
    out.writePNG(dir + "star.png", starImg);
    out.writePNG(dir + "smoke.png", smokePuff(64, 77));
    out.writePNG(dir + "woodchip.png", woodChip(16));
    out.writePNG(dir + "iceshard.png", shard(16));
    out.writePNG(dir + "coin.png", coinFace(24));
    out.writePNG(dir + "flame.png", flameTongue(32));
    Image dot(12, 12);
    // The gradient ends at 6 but the circle at 5.5, so a trace of white remains at the edge and
    // the small dot keeps its roundness.
    fill(dot, circle(Vec(6, 6), 5.5f),
         radial(Vec(6, 6), 6, {{0, kWhite}, {0.6f, Color(1, 1, 1, 0.9f)}, {1, Color(1, 1, 1, 0)}}));
    out.writePNG(dir + "dot.png", dot);
}

}  // namespace artgen
