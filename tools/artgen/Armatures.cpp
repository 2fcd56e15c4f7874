// Generating the skeletal animation files, each with its own sprite sheet.
#include "tools/artgen/Armatures.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <stdexcept>

#include "tools/artgen/Bubbles.h"
#include "tools/artgen/Draw.h"
#include "tools/artgen/Effects.h"
#include "tools/artgen/Icons.h"
#include "tools/artgen/Palette.h"
#include "tools/artgen/Text.h"

namespace artgen {
namespace {

using namespace palette;

// ---- writing ---------------------------------------------------------------------------

std::string num(float v) {
    // Rounds to three decimals, and %g then drops trailing zeros: 8.6523 becomes 8.652 and 1.0
    // becomes 1. This keeps float noise out of the file, so 0.95f is written as 0.95.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(std::round(v * 1000) / 1000));
    return buf;
}

// Escapes the quote and the backslash. Control characters pass through unchanged and would make
// the JSON invalid, so names must not contain them.
std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Writes the attributes that were set on the key and leaves out the rest. NaN marks an unset
// number, so a position or opacity of 0 counts as set and is written. kNoDisplay must differ from
// -1, since hidden() relies on -1 reaching the file: its key becomes frame 0 with display -1 and
// nothing else.
std::string keyText(const Key& k) {
    std::string out = "{\"frame\": " + std::to_string(k.frame);
    auto add = [&](const char* name, float v) {
        if (!std::isnan(v)) out += std::string(", \"") + name + "\": " + num(v);
    };
    add("x", k.x);
    add("y", k.y);
    add("rotation", k.rotation);
    add("scaleX", k.scaleX);
    add("scaleY", k.scaleY);
    add("opacity", k.opacity);
    if (k.display != Key::kNoDisplay) out += ", \"display\": " + std::to_string(k.display);
    return out + "}";
}

// ---- the file being built --------------------------------------------------------------

// Collects frames (named "<file>/<part>.png") and armatures for one file.
struct Builder {
    // The result a recipe returns, filled through pic() and armature().
    AnimationFile file;
    std::string prefix;
    // The frame names already in file.frames, so that a shared picture is stored once.
    std::set<std::string> names;

    // The folder and stem decide all the names. "res/bubbleanim/" with "shitou" gives
    // shitou.ExportJson and shitou.json in that folder, and frames such as "shitou/chip0.png". The
    // prefix keeps equal part names in different files apart. words() replaces the sheet path
    // afterwards.
    Builder(const std::string& folder, const std::string& stem) {
        file.path = folder + stem + ".ExportJson";
        file.sheetPath = folder + stem + ".json";
        prefix = stem + "/";
    }
    // Adds a picture once and returns its frame name.
    std::string pic(const std::string& part, const Image& img) {
        // The part name alone decides whether a picture is new. A second call with the same part
        // returns the same frame name and ignores its image, so two different drawings need two
        // part names. Recipes use this to let several bones share a picture, as the left and right
        // paws do.
        std::string name = prefix + part + ".png";
        if (names.insert(name).second) file.frames.push_back({name, img});
        return name;
    }
    ArmatureDef& armature(const std::string& name) {
        // The reference points into the vector, so a second call could move the armatures and
        // leave the first reference dangling. The recipes here call this once each and finish with
        // the reference before they return the file.
        file.armatures.push_back(ArmatureDef{name, {}, {}});
        return file.armatures.back();
    }
};

BoneDef bone(const std::string& name, std::vector<std::string> displays, float x = 0, float y = 0,
             const std::string& parent = "") {
    // The order of the displays matters, because show(n) in a key picks the n-th one counted from
    // 0. An empty list makes a bone without a picture, which serves as a place to attach something
    // else. A parent must already have been added, or writeAnimation throws.
    BoneDef b;
    b.name = name;
    b.parent = parent;
    b.x = x;
    b.y = y;
    b.displays = std::move(displays);
    return b;
}

Movement move(const std::string& name, int duration, bool loop, std::vector<Track> tracks) {
    // The duration is in frames, and animationText() declares 60 frames a second, so 120 lasts 2
    // seconds. No key of the tracks may lie beyond it.
    Movement m;
    m.name = name;
    m.duration = duration;
    m.loop = loop;
    m.tracks = std::move(tracks);
    return m;
}

// A bone that breathes: scale 1 -> s -> 1 over the movement.
Track pulse(const std::string& b, int d, float s, float a0 = NAN, float a1 = NAN) {
    // The last key repeats the first, so the movement loops without a jump. Opacity is written
    // only when a0 is given, and a1 must then be given too, or the middle key would carry none.
    // For example, 60 frames with 1.2, 140 and 255 gives scale 1 and opacity 140 at frame 0, 1.2
    // and 255 at 30, and the first values again at 60.
    Key k0(0), k1(d / 2), k2(d);
    k0.scale(1);
    k1.scale(s);
    k2.scale(1);
    if (!std::isnan(a0)) {
        k0.alpha(a0);
        k1.alpha(a1);
        k2.alpha(a0);
    }
    return Track{b, {k0, k1, k2}};
}

Track spin(const std::string& b, int d, float degrees) {
    // In a looping movement the angle jumps from its last value back to 0. The picture must look
    // the same after that turn, which a full 360 guarantees.
    return Track{b, {Key(0).turn(0), Key(d).turn(degrees)}};
}

Track bob(const std::string& b, int d, float dy) {
    // Returns to its starting position, so it can loop.
    return Track{b, {Key(0).at(0, 0), Key(d / 2).at(0, dy), Key(d).at(0, 0)}};
}

// Grows from `s0` to `s1` while fading from full to nothing: flashes and bursts.
Track burst(const std::string& b, int d, float s0, float s1, int hold = 0) {
    // The middle key holds the opacity at 255 until `hold`, and the fade starts from there. It is
    // placed at frame 1 or later so that it does not fall on the first key. With d = 36 and hold =
    // 8, a bone stays opaque up to frame 8 and is gone at 36. d must not be less than hold, or the
    // keys would be out of order. s0 may be larger than s1, which makes the bone shrink.
    return Track{b,
                 {Key(0).scale(s0).alpha(255), Key(std::max(1, hold)).alpha(255),
                  Key(d).scale(s1).alpha(0)}};
}

Track hidden(const std::string& b) {
    // Display -1 stands for no picture. A movement gives this track to the bones it does not want
    // seen, and a movement that uses such a bone selects its picture again with show(0).
    return Track{b, {Key(0).show(-1)}};
}

// ---- pictures --------------------------------------------------------------------------

Image tinted(const Image& white, const Color& c) {
    return white.silhouette(c);
}

Image ringImage(int side, const Color& c, float thickness) {
    Image img(side, side);
    Vec m(side / 2.0f, side / 2.0f);
    // The radius is pulled in by the thickness and 2 more pixels to leave room for the glow inside
    // the image: side 76 with thickness 3 gives 38 - 3 - 2 = 33. A thinner, brighter ring is then
    // laid over the glow.
    float r = side / 2.0f - thickness - 2;
    glow(img, ring(m, r, thickness), c, thickness);
    fill(img, ring(m, r, thickness * 0.5f), withAlpha(lighten(c, 0.5f), 0.9f));
    return img;
}

Image rainbowRing(int side) {
    Image img(side, side);
    Vec m(side / 2.0f, side / 2.0f);
    fill(img, ring(m, side / 2.0f - 4, 3), conic(m, 0, 0.8f, 1.0f), 1.5f);
    return img;
}

Image dashedRing(int side, const Color& c) {
    Image img(side, side);
    Vec m(side / 2.0f, side / 2.0f);
    // Twelve dashes of 18 degrees start 30 degrees apart, leaving gaps of 12. The ring therefore
    // looks the same after a turn of any multiple of 30, and the movements that spin it in a loop
    // depend on that.
    for (int i = 0; i < 12; ++i) {
        float a = i * 30.0f;
        fill(img, arc(m, side / 2.0f - 4, a, a + 18, 3), c);
    }
    return img;
}

Image glint(int w, int h) {
    // A soft slanted streak of light for sweeping across a surface.
    Image img(w, h);
    // The white fades to fully transparent at half the height, so the streak has no hard ends.
    fill(img, ellipse(Vec(w / 2.0f, h / 2.0f), w * 0.18f, h * 0.5f, 20),
         radial(Vec(w / 2.0f, h / 2.0f), h * 0.5f,
                {{0, Color(1, 1, 1, 0.85f)}, {1, Color(1, 1, 1, 0)}}),
         2);
    return img;
}

Image flame(int w, int h) {
    Image img(w, h);
    float W = float(w), H = float(h);
    // A drop made of an ellipse and a triangle whose tip is near y = 1, since image y grows
    // downwards. The inner flame repeats the shape at a smaller size, and both gradients are more
    // transparent towards the tip.
    Shape outer =
        unite(ellipse(Vec(W / 2, H * 0.68f), W * 0.4f, H * 0.3f),
              polygon({Vec(W * 0.12f, H * 0.66f), Vec(W / 2, 1), Vec(W * 0.88f, H * 0.66f)}));
    fill(img, outer, vertical(0, H, rgb(255, 120, 20, 0.2f), rgb(255, 90, 10, 0.95f)), 2);
    Shape inner =
        unite(ellipse(Vec(W / 2, H * 0.74f), W * 0.22f, H * 0.18f),
              polygon({Vec(W * 0.3f, H * 0.72f), Vec(W / 2, H * 0.3f), Vec(W * 0.7f, H * 0.72f)}));
    fill(img, inner, vertical(H * 0.3f, H, rgb(255, 250, 180, 0.6f), rgb(255, 220, 80)), 2);
    return img;
}

Image cloudPuff(int w, int h, unsigned seed) {
    Image img(w, h);
    Rng rng(seed);
    float W = float(w), H = float(h);
    // A flat ellipse forms the base, and three circles at 28, 50 and 72 percent of the width form
    // the bumps. The seed chooses the circle sizes, so different seeds give different clouds.
    Shape s = ellipse(Vec(W / 2, H * 0.6f), W * 0.45f, H * 0.3f);
    for (int i = 0; i < 3; ++i) {
        s = unite(s, circle(Vec(W * (0.28f + 0.22f * i), H * 0.48f), H * rng.range(0.25f, 0.36f)));
    }
    fill(img, s, vertical(0, H, Color(1, 1, 1, 0.95f), rgb(214, 228, 246, 0.9f)), 1.5f);
    return img;
}

Image shardPic(int side, const Color& c, unsigned seed) {
    Image img(side, side);
    Rng rng(seed);
    float s = float(side);
    std::vector<Vec> pts;
    for (int i = 0; i < 5; ++i) {
        // The five corners lie 72 degrees apart with up to 15 degrees of jitter each way.
        // Neighbours thus stay at least 72 - 30 = 42 degrees apart and keep their order, so the
        // outline never crosses itself. The radius stops at 0.48 of the side, just inside the
        // image.
        pts.push_back(
            polar(Vec(s / 2, s / 2), s * rng.range(0.25f, 0.48f), i * 72 + rng.range(-15, 15)));
    }
    Shape sh = polygon(pts);
    fill(img, sh, vertical(0, s, lighten(c, 0.5f), c));
    stroke(img, sh, darken(c, 0.35f), 1);
    return img;
}

// ---- creatures -------------------------------------------------------------------------

enum class Mood { Open, Blink, Happy, Sad, Surprised, Angry, Cheer };

struct CritterLook {
    // Looks are built with positional braces, so the order of the fields matters. Most callers
    // give the three colours and keep the ears; smallCreature() also sets the two flags to swap
    // ears for antennae.
    Color body, belly, ear;
    bool ears = true;
    bool antennae = false;
};

// A round critter filling a w x h box: ears, body, belly, feet and a face in a mood.
Image critter(int w, int h, const CritterLook& look, Mood mood) {
    Image img(w, h);
    float W = float(w), H = float(h);
    // The body sits a little below the middle to leave room for what stands on the head. In a
    // 64-pixel box the centre is at y = 35.84 and ry is 25.6, so an antenna tip lies at 3.84 with
    // radius 3.2 and just fits. All the parts are fractions of the box, so the same code serves 56
    // to 150 pixels.
    Vec c(W / 2, H * 0.56f);
    float rx = W * 0.42f, ry = H * 0.4f;
    if (look.ears) {
        // k is -1 for the left side and 1 for the right; the loops below mirror their parts in the
        // same way.
        for (int k = -1; k <= 1; k += 2) {
            Vec e(c.x + k * rx * 0.62f, c.y - ry * 0.82f);
            fill(img, ellipse(e, rx * 0.26f, ry * 0.3f, k * 25.0f), darken(look.body, 0.25f));
            fill(img, ellipse(e, rx * 0.15f, ry * 0.18f, k * 25.0f), look.ear);
        }
    }
    if (look.antennae) {
        for (int k = -1; k <= 1; k += 2) {
            Vec tip(c.x + k * rx * 0.5f, c.y - ry * 1.25f);
            fill(img, capsule(Vec(c.x + k * rx * 0.2f, c.y - ry * 0.8f), tip, W * 0.02f), kInk);
            fill(img, circle(tip, W * 0.05f), kInk);
        }
    }
    // The painting order does the layering. Ears, antennae and feet are already down or come
    // before the body, which covers their inner ends. The outline is the same shape grown by 1.5
    // pixels and painted darker underneath.
    Shape body = ellipse(c, rx, ry);
    shadow(img, body, Vec(0, 3), 4, kShadow);
    for (int k = -1; k <= 1; k += 2) {
        fill(img, ellipse(Vec(c.x + k * rx * 0.5f, c.y + ry * 0.92f), rx * 0.3f, ry * 0.14f),
             darken(look.body, 0.3f));
    }
    fill(img, grow(body, 1.5f), darken(look.body, 0.45f));
    fill(img, body,
         radial(Vec(c.x - rx * 0.3f, c.y - ry * 0.4f), rx * 1.6f,
                {{0, lighten(look.body, 0.35f)}, {1, darken(look.body, 0.15f)}}));
    fill(img, ellipse(Vec(c.x, c.y + ry * 0.35f), rx * 0.62f, ry * 0.5f), look.belly);

    // Face.
    Vec le(c.x - rx * 0.36f, c.y - ry * 0.2f), re(c.x + rx * 0.36f, c.y - ry * 0.2f);
    float er = rx * 0.17f;
    auto openEye = [&](Vec p, float scale) {
        fill(img, ellipse(p, er * scale, er * 1.2f * scale), kWhite);
        fill(img, circle(Vec(p.x + er * 0.15f, p.y + er * 0.15f), er * 0.62f * scale),
             rgb(40, 24, 16));
        fill(img, circle(Vec(p.x - er * 0.1f, p.y - er * 0.25f), er * 0.25f * scale), kWhite);
    };
    auto lidEye = [&](Vec p, bool up) {
        // A curve: up for happy (^), down for closed.
        float a0 = up ? 200 : 20, a1 = up ? 340 : 160;
        fill(img, arc(Vec(p.x, p.y + (up ? er * 0.5f : -er * 0.4f)), er * 0.9f, a0, a1, er * 0.28f),
             rgb(40, 24, 16));
    };
    Color mouth = rgb(120, 30, 30);
    switch (mood) {
        case Mood::Open:
        case Mood::Angry:
        case Mood::Surprised:
            // The three moods share the open eye, and only Surprised enlarges it, by a fifth.
            openEye(le, mood == Mood::Surprised ? 1.2f : 1);
            openEye(re, mood == Mood::Surprised ? 1.2f : 1);
            break;
        case Mood::Blink:
            lidEye(le, false);
            lidEye(re, false);
            break;
        case Mood::Happy:
        case Mood::Cheer:
            lidEye(le, true);
            lidEye(re, true);
            break;
        case Mood::Sad:
            openEye(le, 0.85f);
            openEye(re, 0.85f);
            for (int k = -1; k <= 1; k += 2) {
                Vec p = k < 0 ? le : re;
                fill(img,
                     capsule(Vec(p.x - er * 0.9f * k, p.y - er * 1.5f),
                             Vec(p.x + er * 0.6f * k, p.y - er * 2.0f), er * 0.16f),
                     rgb(40, 24, 16));
            }
            break;
    }
    if (mood == Mood::Angry) {
        for (int k = -1; k <= 1; k += 2) {
            Vec p = k < 0 ? le : re;
            fill(img,
                 capsule(Vec(p.x - er * 0.9f * k, p.y - er * 2.0f),
                         Vec(p.x + er * 0.8f * k, p.y - er * 1.3f), er * 0.2f),
                 rgb(40, 24, 16));
        }
    }
    // Cheeks.
    for (int k = -1; k <= 1; k += 2) {
        fill(img, ellipse(Vec(c.x + k * rx * 0.6f, c.y + ry * 0.05f), er * 0.8f, er * 0.45f),
             rgb(255, 120, 130, 0.55f), 2);
    }
    Vec m(c.x, c.y + ry * 0.12f);
    switch (mood) {
        // The rectangle starts at the height of the circle's centre, so the intersection keeps the
        // lower half: an open, laughing mouth. Happy and Cheer take the same branches throughout,
        // so for one look they give the same picture.
        case Mood::Happy:
        case Mood::Cheer:
            fill(img,
                 intersect(circle(Vec(m.x, m.y - er * 0.3f), er * 1.1f),
                           roundRect(m.x - er * 2, m.y - er * 0.3f, er * 4, er * 2, 0)),
                 mouth);
            fill(img, ellipse(Vec(m.x, m.y + er * 0.5f), er * 0.5f, er * 0.25f),
                 rgb(255, 120, 120));
            break;
        case Mood::Sad:
            fill(img, arc(Vec(m.x, m.y + er * 0.9f), er * 0.8f, 200, 340, er * 0.25f), mouth);
            break;
        case Mood::Surprised:
            fill(img, ellipse(m, er * 0.45f, er * 0.6f), mouth);
            break;
        case Mood::Angry:
            fill(img,
                 capsule(Vec(m.x - er * 0.6f, m.y + er * 0.2f),
                         Vec(m.x + er * 0.6f, m.y + er * 0.2f), er * 0.2f),
                 mouth);
            break;
        // Open and Blink end up here and get a light smile.
        default:
            fill(img, arc(Vec(m.x, m.y - er * 0.2f), er * 0.6f, 20, 160, er * 0.22f), mouth);
            break;
    }
    return img;
}

Image paw(int side, const Color& c) {
    Image img(side, side);
    float s = float(side);
    Shape p = ellipse(Vec(s / 2, s / 2), s * 0.4f, s * 0.3f);
    fill(img, grow(p, 1.2f), darken(c, 0.45f));
    fill(img, p,
         radial(Vec(s * 0.4f, s * 0.4f), s * 0.6f, {{0, lighten(c, 0.3f)}, {1, darken(c, 0.1f)}}));
    return img;
}

Image tear(int side) {
    Image img(side, side);
    float s = float(side);
    // A circle with a triangle on top, its tip near the upper edge, so the drop hangs the right
    // way up without any rotation.
    Shape t = unite(
        circle(Vec(s / 2, s * 0.62f), s * 0.3f),
        polygon({Vec(s * 0.22f, s * 0.56f), Vec(s / 2, s * 0.05f), Vec(s * 0.78f, s * 0.56f)}));
    fill(img, t, vertical(0, s, rgb(200, 240, 255), rgb(70, 170, 250)));
    return img;
}

// ---- the bubble animations -------------------------------------------------------------

const int kBall = kBubbleSide;

// A decoration over a bubble: one bone with a picture and a looping "wait".
AnimationFile decorated(const std::string& stem, const Image& img,
                        std::function<Track(const std::string&)> wait, int duration) {
    // The caller passes a function from bone name to track, so the bone's name is decided in this
    // one place. The duration must reach the last key of that track; both callers use the same
    // number for the two.
    Builder b("res/bubbleanim/", stem);
    ArmatureDef& a = b.armature(stem);
    a.bones.push_back(bone("fx", {b.pic("fx", img)}));
    a.movements.push_back(move("wait", duration, true, {wait("fx")}));
    return b.file;
}

AnimationFile energyBall() {
    Builder b("res/bubbleanim/", "tx_qiu");
    ArmatureDef& a = b.armature("tx_qiu");
    a.bones.push_back(
        bone("glow", {b.pic("glow", tinted(softGlow(72, 0.2f), rgb(120, 220, 255, 0.8f)))}));
    a.bones.push_back(bone("ball", {b.pic("ball", paintBubble(9))}));
    a.bones.push_back(bone("spark", {b.pic("spark", sparkle(30))}, -9, -9));
    // The spark ends its turn at 90 degrees and starts again from 0, so its picture has to look
    // the same after a quarter turn. Its opacity dips to 60 in the middle, while the glow is
    // brightest at that moment.
    a.movements.push_back(move("wait", 60, true,
                               {pulse("glow", 60, 1.2f, 140, 255), pulse("ball", 60, 1.04f),
                                Track{"spark",
                                      {Key(0).turn(0).alpha(255), Key(30).turn(45).alpha(60),
                                       Key(60).turn(90).alpha(255)}}}));
    return b.file;
}

AnimationFile stone() {
    Builder b("res/bubbleanim/", "shitou");
    ArmatureDef& a = b.armature("shitou");
    Color grey = rgb(150, 146, 140);
    a.bones.push_back(bone("glint", {b.pic("glint", glint(20, 40))}, -30, 0));
    for (int i = 0; i < 4; ++i) {
        a.bones.push_back(bone("chip" + std::to_string(i),
                               {b.pic("chip" + std::to_string(i), shardPic(14, grey, 60 + i))}));
    }
    a.bones.push_back(
        bone("dust", {b.pic("dust", tinted(softGlow(48, 0.35f), rgb(200, 190, 170, 0.8f)))}));
    // The chips and the dust belong to the hit and break movements. This list of hidden tracks is
    // the common start for movements in which they must not show.
    std::vector<Track> rest;
    for (int i = 0; i < 4; ++i)
        rest.push_back(hidden("chip" + std::to_string(i)));
    rest.push_back(hidden("dust"));
    std::vector<Track> wait = rest;
    // The glint stays transparent for the first 100 of 130 frames, flares up at 110 and is gone at
    // 130. The stone therefore rests for more than a second and a half between gleams. The key at
    // 110 sets only the opacity.
    wait.push_back(Track{"glint",
                         {Key(0).at(-30, 0).alpha(0), Key(100).at(-30, 0).alpha(0),
                          Key(110).alpha(255), Key(130).at(30, 0).alpha(0)}});
    a.movements.push_back(move("wait", 130, true, wait));
    std::vector<Track> hit = {
        hidden("glint"),
        hidden("chip0"),
        hidden("chip1"),
        hidden("chip2"),
        hidden("chip3"),
        Track{"dust", {Key(0).show(0).scale(0.4f).alpha(220), Key(18).scale(1.1f).alpha(0)}}};
    a.movements.push_back(move("hit", 18, false, hit));
    std::vector<Track> brk = {
        hidden("glint"),
        Track{"dust", {Key(0).show(0).scale(0.5f).alpha(255), Key(24).scale(1.4f).alpha(0)}}};
    // The chips leave at 45, 135, 225 and 315 degrees and end 40 units out, lowered by 20 as if
    // they were falling. In the animations y grows upwards, unlike in the pictures. The first
    // chip, for example, ends near (28, 8) instead of (28, 28).
    for (int i = 0; i < 4; ++i) {
        float ang = 45 + 90 * i;
        Vec to = polar(Vec(0, 0), 40, ang);
        brk.push_back(Track{"chip" + std::to_string(i),
                            {Key(0).show(0).at(0, 0).turn(0).alpha(255),
                             Key(24).at(to.x, to.y - 20).turn(200).alpha(0)}});
    }
    a.movements.push_back(move("break", 24, false, brk));
    return b.file;
}

AnimationFile cloudCover() {
    Builder b("res/bubbleanim/", "fuyun1");
    ArmatureDef& a = b.armature("fuyun1");
    a.bones.push_back(bone("puffA", {b.pic("puffA", cloudPuff(40, 24, 5))}, -6, -8));
    a.bones.push_back(bone("puffB", {b.pic("puffB", cloudPuff(32, 20, 9))}, 8, 6));
    // The two puffs drift in opposite directions and are back at their first position at frame
    // 120, so the loop shows no jump.
    a.movements.push_back(
        move("wait", 120, true,
             {Track{"puffA", {Key(0).at(0, 0), Key(60).at(4, 1), Key(120).at(0, 0)}},
              Track{"puffB", {Key(0).at(0, 0), Key(60).at(-4, -1), Key(120).at(0, 0)}}}));
    return b.file;
}

AnimationFile fireballFlame() {
    Builder b("res/bubbleanim/", "huoyan");
    ArmatureDef& a = b.armature("huoyan");
    a.bones.push_back(bone("flame", {b.pic("flame", flame(40, 52))}, 0, 14));
    a.bones.push_back(
        bone("glow", {b.pic("glow", tinted(softGlow(64, 0.2f), rgb(255, 150, 40, 0.6f)))}));
    // The flame's opacity goes 230, 255, 210, 230 with uneven stretching, which reads as flicker.
    // The last key equals the first, because at 24 frames the loop repeats more than twice a
    // second and a jump would show.
    a.movements.push_back(
        move("wait", 24, true,
             {Track{"flame",
                    {Key(0).scale(1, 1).alpha(230), Key(8).scale(1.06f, 1.15f).alpha(255),
                     Key(16).scale(0.96f, 1.05f).alpha(210), Key(24).scale(1, 1).alpha(230)}},
              pulse("glow", 24, 1.1f, 160, 230)}));
    return b.file;
}

AnimationFile rainbowSpin() {
    Builder b("res/bubbleanim/", "caihong");
    ArmatureDef& a = b.armature("caihong");
    a.bones.push_back(bone("ring", {b.pic("ring", rainbowRing(56))}));
    a.bones.push_back(bone("spark", {b.pic("spark", sparkle(20))}, 12, 12));
    // The ring makes one full turn per loop. The spark is fully transparent at both ends, so its
    // restart cannot be seen.
    a.movements.push_back(move(
        "wait", 120, true,
        {spin("ring", 120, 360), Track{"spark",
                                       {Key(0).alpha(0).scale(0.5f), Key(60).alpha(255).scale(1),
                                        Key(120).alpha(0).scale(0.5f)}}}));
    return b.file;
}

AnimationFile lineGlint() {
    Builder b("res/bubbleanim/", "danhang");
    ArmatureDef& a = b.armature("danhang");
    a.bones.push_back(
        bone("beam", {b.pic("beam", tinted(softGlow(48, 0.4f), rgb(170, 220, 255, 0.9f)))}));
    // A round glow becomes a beam through unequal scaling: at frame 30 the 48-pixel picture
    // measures about 67 by 12.
    a.movements.push_back(
        move("wait", 60, true,
             {Track{"beam",
                    {Key(0).scale(0.6f, 0.2f).alpha(0), Key(30).scale(1.4f, 0.25f).alpha(230),
                     Key(60).scale(0.6f, 0.2f).alpha(0)}}}));
    return b.file;
}

AnimationFile hubCreature() {
    // The creature sitting in the wheel's hub.
    Builder b("res/bubbleanim/", "tx_zw");
    ArmatureDef& a = b.armature("tx_zw");
    CritterLook look{rgb(255, 170, 60), rgb(255, 236, 190), rgb(255, 140, 150)};
    const int W = 60, H = 60;
    a.bones.push_back(
        bone("halo", {b.pic("halo", tinted(softGlow(80, 0.3f), rgb(255, 240, 160, 0.7f)))}));
    // The keys below refer to these pictures by position: 0 open, 1 blink, 2 sad, 3 angry, 4
    // happy. A new one should go at the end, or the show() numbers have to change.
    a.bones.push_back(bone("body", {b.pic("open", critter(W, H, look, Mood::Open)),
                                    b.pic("blink", critter(W, H, look, Mood::Blink)),
                                    b.pic("sad", critter(W, H, look, Mood::Sad)),
                                    b.pic("angry", critter(W, H, look, Mood::Angry)),
                                    b.pic("happy", critter(W, H, look, Mood::Happy))}));
    // The tear hangs on the body, so it follows the body's rocking and hops. The body must come
    // first in the list for that.
    a.bones.push_back(bone("tear", {b.pic("tear", tear(12))}, 14, 2, "body"));
    auto blinkWait = [](int d) {
        // Shuts the eyes for the six frames from d - 10 to d - 4. For 120 frames that is 110 to
        // 116, a tenth of a second, and the open picture is back before the loop restarts.
        return Track{"body", {Key(0).show(0), Key(d - 10).show(1), Key(d - 4).show(0)}};
    };
    a.movements.push_back(move(
        "wait", 120, true, {blinkWait(120), hidden("tear"), pulse("halo", 120, 1.08f, 150, 220)}));
    // Pops up from 0.6 of the size, overshoots to 1.15, dips to 0.95 and settles at 1.
    a.movements.push_back(move("wait1", 40, false,
                               {Track{"body",
                                      {Key(0).show(4).scale(0.6f), Key(14).scale(1.15f),
                                       Key(26).scale(0.95f), Key(40).scale(1)}},
                                hidden("tear")}));
    // The body rocks by smaller and smaller angles while the tear falls 14 units and fades out at
    // frame 40, 20 frames before the end.
    a.movements.push_back(
        move("lost", 60, false,
             {Track{"body",
                    {Key(0).show(2).turn(0), Key(15).turn(-8), Key(30).turn(8), Key(45).turn(-4),
                     Key(60).turn(0)}},
              Track{"tear", {Key(0).show(0).at(0, 0).alpha(255), Key(40).at(0, -14).alpha(0)}}}));
    // The shaking is a shift of 2 units to either side every 5 frames up to frame 20, followed by
    // a slower return to the middle.
    a.movements.push_back(move("angry", 40, false,
                               {Track{"body",
                                      {Key(0).show(3).at(0, 0), Key(5).at(-2, 0), Key(10).at(2, 0),
                                       Key(15).at(-2, 0), Key(20).at(2, 0), Key(40).at(0, 0)}},
                                hidden("tear")}));
    a.movements.push_back(
        move("win", 40, false,
             {Track{"body",
                    {Key(0).show(4).at(0, 0), Key(12).at(0, 10).scale(1.1f, 0.95f),
                     Key(24).at(0, 0).scale(0.95f, 1.05f), Key(40).scale(1)}},
              hidden("tear")}));
    a.movements.push_back(move(
        "dj", 60, true,
        {Track{"body", {Key(0).show(4).scale(1), Key(30).scale(1.04f, 0.97f), Key(60).scale(1)}},
         hidden("tear")}));
    a.movements.push_back(move(
        "hit", 20, false,
        {Track{"body",
               {Key(0).show(2).scale(0.9f, 1.1f), Key(10).scale(1.08f, 0.92f), Key(20).scale(1)}},
         hidden("tear")}));
    return b.file;
}

AnimationFile gearSpin() {
    Builder b("res/bubbleanim/", "zhuanpan");
    ArmatureDef& a = b.armature("zhuanpan");
    Image gear(40, 40);
    // The disc cut from the centre is transparent, so what lies behind the gear shows through the
    // hole.
    fill(gear, subtract(gearShape(Vec(20, 20), 18, 14, 8), circle(Vec(20, 20), 7)),
         withAlpha(rgb(255, 240, 200), 0.55f));
    a.bones.push_back(bone("gear", {b.pic("gear", gear)}));
    a.movements.push_back(move("wait", 180, true, {spin("gear", 180, 360)}));
    return b.file;
}

AnimationFile anchorBubble() {
    Builder b("res/bubbleanim/", "ci");
    ArmatureDef& a = b.armature("ci");
    a.bones.push_back(bone("glint", {b.pic("glint", glint(18, 40))}, -28, 0));
    a.bones.push_back(bone("ball", {b.pic("ball", paintBubble(30))}));
    for (int i = 0; i < 5; ++i) {
        a.bones.push_back(
            bone("piece" + std::to_string(i),
                 {b.pic("piece" + std::to_string(i), shardPic(14, rgb(90, 110, 140), 80 + i))}));
    }
    // The ball and the pieces take part only in the break movement, so the other two start from
    // this list and add nothing but the glint.
    std::vector<Track> quiet = {hidden("ball")};
    for (int i = 0; i < 5; ++i)
        quiet.push_back(hidden("piece" + std::to_string(i)));
    std::vector<Track> wait = quiet;
    wait.push_back(Track{"glint",
                         {Key(0).at(-28, 0).alpha(0), Key(90).at(-28, 0).alpha(0),
                          Key(100).alpha(220), Key(120).at(28, 0).alpha(0)}});
    a.movements.push_back(move("wait", 120, true, wait));
    std::vector<Track> hit = quiet;
    hit.push_back(Track{"glint", {Key(0).at(0, 0).scale(2, 1).alpha(255), Key(16).alpha(0)}});
    a.movements.push_back(move("hit", 16, false, hit));
    // In the break movement the ball swells to 1.2 and then shrinks and fades by frame 16, while
    // the pieces keep flying until frame 30. The movement has to last as long as the pieces.
    std::vector<Track> brk = {hidden("glint"),
                              Track{"ball",
                                    {Key(0).show(0).scale(1).alpha(255), Key(8).scale(1.2f),
                                     Key(16).scale(0.6f).alpha(0)}}};
    for (int i = 0; i < 5; ++i) {
        // The five pieces spread 72 degrees apart to a distance of 42 and end 24 lower. The first
        // one, at angle 0, finishes at (42, -24).
        Vec to = polar(Vec(0, 0), 42, i * 72.0f);
        brk.push_back(Track{"piece" + std::to_string(i),
                            {Key(0).show(0).at(0, 0).alpha(255).turn(0),
                             Key(30).at(to.x, to.y - 24).alpha(0).turn(240)}});
    }
    a.movements.push_back(move("break", 30, false, brk));
    return b.file;
}

AnimationFile swallower() {
    Builder b("res/bubbleanim/", "tx_sd_qiu");
    ArmatureDef& a = b.armature("tx_sd_qiu");
    Image lids(48, 48);
    fill(lids, ellipse(Vec(17, 16), 7, 3), rgb(90, 40, 120));
    fill(lids, ellipse(Vec(31, 16), 7, 3), rgb(90, 40, 120));
    a.bones.push_back(bone("lids", {b.pic("lids", lids)}));
    // The lids are shown from frame 140 to 146 only, which gives a blink of a tenth of a second
    // every 2.5 seconds. The hit movement keeps them down for its whole 20 frames.
    a.movements.push_back(
        move("wait", 150, true,
             {Track{"lids", {Key(0).show(-1), Key(140).show(0), Key(146).show(-1)}}}));
    a.movements.push_back(
        move("hit", 20, false, {Track{"lids", {Key(0).show(0), Key(20).show(-1)}}}));
    return b.file;
}

AnimationFile ladybug() {
    Builder b("res/bubbleanim/", "tx_feichongz");
    ArmatureDef& a = b.armature("tx_feichongz");
    const int S = 48;
    // The three pictures have the same canvas size and are drawn around the same centre, so bones
    // placed at (0, 0) line up without any offsets.
    Image body(S, S), wingL(S, S), wingR(S, S);
    Vec c(S / 2.0f, S / 2.0f + 2);
    fill(body, circle(Vec(c.x, c.y - 14), 9), rgb(40, 30, 30));
    fill(body, circle(Vec(c.x - 4, c.y - 16), 2.5f), kWhite);
    fill(body, circle(Vec(c.x + 4, c.y - 16), 2.5f), kWhite);
    fill(body, ellipse(c, 16, 17), rgb(40, 30, 30));
    for (int k = 0; k < 2; ++k) {
        Image& w = k ? wingR : wingL;
        float dir = k ? 1.0f : -1.0f;
        // Each wing is the body ellipse cut by a rectangle that stops half a pixel short of the
        // middle. This leaves a dark line one pixel wide between the wings. The left rectangle
        // runs from c.x - 17 to c.x - 0.5 and the right one from c.x + 0.5 to c.x + 17.
        Shape half = intersect(ellipse(c, 16, 17),
                               roundRect(k ? c.x + 0.5f : c.x - 17, c.y - 18, 16.5f, 36, 0));
        fill(w, half,
             radial(Vec(c.x + dir * 5, c.y - 6), 20,
                    {{0, rgb(255, 110, 90)}, {1, rgb(200, 20, 20)}}));
        for (Vec d : {Vec(6, -6), Vec(9, 5), Vec(4, 11)})
            fill(w, circle(Vec(c.x + dir * d.x, c.y + d.y), 3), rgb(30, 20, 20));
        fill(w, ellipse(Vec(c.x + dir * 6, c.y - 10), 4, 2.2f, dir * 30), Color(1, 1, 1, 0.55f));
    }
    a.bones.push_back(bone("body", {b.pic("body", body)}));
    // The wings hang on the body, so moving the body alone makes the whole insect bob. The
    // "ladybug" movement also turns the wings by 6 degrees in opposite directions; "wait" only
    // bobs.
    a.bones.push_back(bone("wingL", {b.pic("wingL", wingL)}, 0, 0, "body"));
    a.bones.push_back(bone("wingR", {b.pic("wingR", wingR)}, 0, 0, "body"));
    a.movements.push_back(move(
        "ladybug", 30, true,
        {bob("body", 30, 2), Track{"wingL", {Key(0).turn(0), Key(15).turn(-6), Key(30).turn(0)}},
         Track{"wingR", {Key(0).turn(0), Key(15).turn(6), Key(30).turn(0)}}}));
    a.movements.push_back(move("wait", 90, true, {bob("body", 90, 1)}));
    return b.file;
}

AnimationFile lightningFlicker() {
    Builder b("res/bubbleanim/", "lightning");
    ArmatureDef& a = b.armature("lightning");
    a.bones.push_back(
        bone("glow", {b.pic("glow", tinted(softGlow(60, 0.2f), rgb(255, 240, 120, 0.7f)))}));
    // Two uneven flashes fall in the first 20 frames, and the second half stays dim. Without that
    // pause the 40-frame loop would look like a steady pulse.
    a.movements.push_back(
        move("wait", 40, true,
             {Track{"glow",
                    {Key(0).alpha(60), Key(4).alpha(230), Key(8).alpha(80), Key(12).alpha(200),
                     Key(20).alpha(60), Key(40).alpha(60)}}}));
    return b.file;
}

AnimationFile ice() {
    Builder b("res/bubbleanim/", "bingdong");
    ArmatureDef& a = b.armature("bingdong");
    a.bones.push_back(bone("glint", {b.pic("glint", glint(16, 36))}, -26, 0));
    for (int i = 0; i < 6; ++i) {
        a.bones.push_back(
            bone("shard" + std::to_string(i),
                 {b.pic("shard" + std::to_string(i), shardPic(16, rgb(170, 220, 250), 40 + i))}));
    }
    // The shards appear only when the ice breaks. The wait and hit movements start from these
    // hidden tracks.
    std::vector<Track> quiet;
    for (int i = 0; i < 6; ++i)
        quiet.push_back(hidden("shard" + std::to_string(i)));
    std::vector<Track> wait = quiet;
    wait.push_back(Track{"glint",
                         {Key(0).at(-26, 0).alpha(0), Key(70).at(-26, 0).alpha(0),
                          Key(80).alpha(255), Key(100).at(26, 0).alpha(0)}});
    a.movements.push_back(move("wait", 100, true, wait));
    std::vector<Track> hit = quiet;
    hit.push_back(Track{"glint", {Key(0).at(0, 0).scale(2.5f, 1.2f).alpha(255), Key(14).alpha(0)}});
    a.movements.push_back(move("hit", 14, false, hit));
    std::vector<Track> brk = {hidden("glint")};
    for (int i = 0; i < 6; ++i) {
        // The six shards leave 60 degrees apart, turned by 15 so that none goes straight sideways
        // or straight up. They travel 46 units and end 30 lower. Odd ones spin one way and even
        // ones the other, so the burst does not look like one rotating picture.
        Vec to = polar(Vec(0, 0), 46, i * 60.0f + 15);
        brk.push_back(Track{"shard" + std::to_string(i),
                            {Key(0).show(0).at(0, 0).alpha(255).turn(0),
                             Key(28).at(to.x, to.y - 30).alpha(0).turn(i % 2 ? 180.0f : -180.0f)}});
    }
    a.movements.push_back(move("break", 28, false, brk));
    return b.file;
}

AnimationFile changingCover() {
    Builder b("res/bubbleanim/", "bianhuan");
    ArmatureDef& a = b.armature("bianhuan");
    a.bones.push_back(bone("ring", {b.pic("ring", dashedRing(56, withAlpha(kWhite, 0.8f)))}));
    a.bones.push_back(bone("flash", {b.pic("flash", softGlow(64, 0.3f))}));
    a.bones.push_back(bone("puff", {b.pic("puff", cloudPuff(48, 32, 21))}));
    // The dashed ring repeats every 30 degrees. The full turn here and the half turn of the next
    // movement therefore both end on the look they began with, and the two can follow each other
    // without a jump. The change turns five times as fast: 7.5 degrees a frame against 1.5.
    a.movements.push_back(
        move("wait", 240, true, {spin("ring", 240, -360), hidden("flash"), hidden("puff")}));
    a.movements.push_back(
        move("bianhua", 24, false,
             {spin("ring", 24, -180),
              Track{"flash", {Key(0).show(0).scale(0.4f).alpha(255), Key(24).scale(1.3f).alpha(0)}},
              hidden("puff")}));
    a.movements.push_back(move(
        "break", 24, false,
        {hidden("ring"), hidden("flash"),
         Track{"puff", {Key(0).show(0).scale(0.6f).alpha(255), Key(24).scale(1.5f).alpha(0)}}}));
    return b.file;
}

AnimationFile lightBall() {
    // The flash where a shot lands, and the shimmer of the magic bubble.
    Builder b("res/bubbleanim/", "fx_lightball");
    ArmatureDef& a = b.armature("fx_lightball");
    a.bones.push_back(
        bone("rays", {b.pic("rays", tinted(softGlow(72, 0.15f), rgb(255, 255, 230)))}));
    a.bones.push_back(bone("star", {b.pic("star", sparkle(56))}));
    a.movements.push_back(move(
        "flash", 18, false,
        {burst("rays", 18, 0.5f, 1.3f),
         Track{"star",
               {Key(0).scale(0.3f).turn(0).alpha(255), Key(18).scale(1.2f).turn(45).alpha(0)}}}));
    // The glow and the star brighten together at frame 45 and stay faint, so this suits lying over
    // another picture. As the star ends at 90 degrees, it must look the same after a quarter turn.
    a.movements.push_back(
        move("wait", 90, true,
             {pulse("rays", 90, 1.1f, 70, 150),
              Track{"star",
                    {Key(0).scale(0.6f).turn(0).alpha(120), Key(45).scale(0.7f).turn(45).alpha(200),
                     Key(90).scale(0.6f).turn(90).alpha(120)}}}));
    return b.file;
}

AnimationFile addBubbles() {
    Builder b("res/bubbleanim/", "jiafapaopao");
    ArmatureDef& a = b.armature("jiafapaopao");
    a.bones.push_back(bone("spark", {b.pic("spark", sparkle(24))}, 12, 12));
    // The spark is fully transparent at frames 0 and 60, which hides the jump from 90 degrees back
    // to 0.
    a.movements.push_back(
        move("wait", 60, true,
             {Track{"spark",
                    {Key(0).scale(0.4f).alpha(0).turn(0), Key(30).scale(1).alpha(255).turn(45),
                     Key(60).scale(0.4f).alpha(0).turn(90)}}}));
    return b.file;
}

AnimationFile trappedCreature() {
    Builder b("res/bubbleanim/", "tx_tz");
    ArmatureDef& a = b.armature("tx_tz");
    CritterLook look{rgb(140, 200, 255), rgb(235, 246, 255), rgb(255, 160, 190)};
    const int W = 56, H = 56;
    // Here 3 is the happy picture, whereas in hubCreature() 3 is the angry one. Tracks cannot be
    // copied between the two without changing their show() numbers.
    a.bones.push_back(bone("body", {b.pic("open", critter(W, H, look, Mood::Open)),
                                    b.pic("blink", critter(W, H, look, Mood::Blink)),
                                    b.pic("sad", critter(W, H, look, Mood::Sad)),
                                    b.pic("happy", critter(W, H, look, Mood::Cheer))}));
    a.bones.push_back(bone("tear", {b.pic("tear", tear(12))}, 12, 0, "body"));
    // The squash peaks at frame 50, and the eyes close from 86 to 92. The body is back at scale 1
    // at frame 100, where the loop starts again.
    a.movements.push_back(move("wait", 100, true,
                               {Track{"body",
                                      {Key(0).show(0).scale(1), Key(50).scale(1.03f, 0.97f),
                                       Key(86).show(1), Key(92).show(0), Key(100).scale(1)}},
                                hidden("tear")}));
    a.movements.push_back(
        move("lost", 60, false,
             {Track{"body",
                    {Key(0).show(2).turn(0), Key(20).turn(-6), Key(40).turn(6), Key(60).turn(0)}},
              Track{"tear", {Key(0).show(0).at(0, 0).alpha(255), Key(44).at(0, -14).alpha(0)}}}));
    a.movements.push_back(
        move("win", 36, false,
             {Track{"body",
                    {Key(0).show(3).at(0, 0).scale(1), Key(10).at(0, 12).scale(0.95f, 1.08f),
                     Key(22).at(0, 0).scale(1.08f, 0.94f), Key(36).scale(1)}},
              hidden("tear")}));
    a.movements.push_back(move(
        "dj", 60, true,
        {Track{"body", {Key(0).show(3), Key(30).at(0, 4), Key(60).at(0, 0)}}, hidden("tear")}));
    return b.file;
}

AnimationFile bombBlast() {
    Builder b("res/bubbleanim/", "tx_jineng_baoza");
    ArmatureDef& a = b.armature("tx_jineng_baoza");
    a.bones.push_back(
        bone("smoke", {b.pic("smoke", tinted(softGlow(120, 0.3f), rgb(120, 110, 100, 0.8f)))}));
    a.bones.push_back(
        bone("fire", {b.pic("fire", tinted(softGlow(120, 0.25f), rgb(255, 170, 50)))}));
    a.bones.push_back(bone("core", {b.pic("core", softGlow(80, 0.4f))}));
    a.bones.push_back(bone("star", {b.pic("star", tinted(sparkle(120), rgb(255, 240, 180)))}));
    // The layers end one after another: the core at 14, the star at 18, the fire at 24 and the
    // smoke at 36. The movement lasts as long as the smoke, and the holds of 4 and 8 frames keep
    // fire and smoke solid before they fade.
    a.movements.push_back(move(
        "baozha", 36, false,
        {burst("smoke", 36, 0.5f, 2.2f, 8), burst("fire", 24, 0.4f, 2.0f, 4),
         burst("core", 14, 0.6f, 1.6f),
         Track{"star",
               {Key(0).scale(0.4f).turn(0).alpha(255), Key(18).scale(1.8f).turn(30).alpha(0)}}}));
    return b.file;
}

// ---- screen animations -----------------------------------------------------------------

// A one-off flash: rays turning and a glow, both growing and fading, with sparkles thrown out.
AnimationFile flashEffect(const std::string& stem, const std::string& movement, const Color& colour,
                          int side, int duration, bool loop = false) {
    Builder b("res/anim/", stem);
    ArmatureDef& a = b.armature(stem);
    a.bones.push_back(bone("rays", {b.pic("rays", rays(side, colour, 14))}));
    a.bones.push_back(
        bone("glow", {b.pic("glow", tinted(softGlow(side / 2, 0.3f), lighten(colour, 0.5f)))}));
    // This bone carries the shared spark picture and stays hidden for the whole movement. The
    // visible sparks are the numbered bones added below, which reuse the same frame because pic()
    // stores it once.
    a.bones.push_back(bone("spark", {b.pic("spark", sparkle(side / 5))}));
    std::vector<Track> tracks;
    if (loop) {
        tracks = {spin("rays", duration, 90), pulse("glow", duration, 1.15f, 160, 255)};
    } else {
        tracks = {
            Track{"rays",
                  {Key(0).scale(0.3f).turn(0).alpha(255), Key(duration / 2).scale(1).alpha(230),
                   Key(duration).scale(1.2f).turn(60).alpha(0)}},
            burst("glow", duration * 2 / 3, 0.4f, 1.4f, 4)};
    }
    const int sparks = 6;
    for (int i = 0; i < sparks; ++i) {
        std::string n = "spark" + std::to_string(i);
        a.bones.push_back(bone(n, {b.pic("spark", sparkle(side / 5))}));
        Vec to = polar(Vec(0, 0), side * 0.45f, i * 60.0f + 30);
        // In a loop the sparks start one after another: with 240 frames they begin at 0, 40, 80,
        // 120, 160 and 200. In a single flash they all start at once.
        int t0 = loop ? (duration * i) / sparks : 0;
        Track t{n, {Key(0).at(0, 0).scale(0.3f).alpha(0)}};
        // Keeps a late spark small and transparent at the centre until its turn; without this key
        // it would start to fade in from frame 0. For t0 = 0 the first key already does this, and
        // a second one on the same frame is avoided.
        if (t0 > 0) t.keys.push_back(Key(t0).at(0, 0).scale(0.3f).alpha(0));
        // The spark appears within 4 frames, then flies out and fades over half the duration. Both
        // frames are capped at the duration because writeAnimation rejects later keys. In the
        // 240-frame loop the last spark starts at 200, so its flight is cut from 120 frames to 40.
        // The duration should be at least 8, or the key at t0 + 4 would come after the next one.
        t.keys.push_back(Key(std::min(duration, t0 + 4)).alpha(255));
        t.keys.push_back(
            Key(std::min(duration, t0 + duration / 2)).at(to.x, to.y).scale(1).alpha(0));
        tracks.push_back(t);
    }
    tracks.push_back(hidden("spark"));
    a.movements.push_back(move(movement, duration, loop, tracks));
    return b.file;
}

// A ring of light that turns and breathes: selections and highlights.
AnimationFile ringEffect(const std::string& stem, const std::string& movement, const Color& colour,
                         int side) {
    Builder b("res/anim/", stem);
    ArmatureDef& a = b.armature(stem);
    a.bones.push_back(
        bone("glow", {b.pic("glow", tinted(softGlow(side, 0.5f), withAlpha(colour, 0.5f)))}));
    a.bones.push_back(bone("ring", {b.pic("ring", dashedRing(side, lighten(colour, 0.4f)))}));
    // 120 degrees is four steps of the dashed ring, so the loop restarts on the same look although
    // the ring makes only a third of a turn.
    a.movements.push_back(
        move(movement, 90, true, {spin("ring", 90, 120), pulse("glow", 90, 1.12f, 140, 240)}));
    return b.file;
}

CritterLook launcherLook() {
    // Shared by launcherCreature() and finishCharacter(), so that the same creature keeps its
    // colours on both screens.
    return CritterLook{rgb(255, 150, 60), rgb(255, 238, 200), rgb(255, 130, 140)};
}

AnimationFile launcherCreature() {
    Builder b("res/anim/", "tx_d_jl");
    ArmatureDef& a = b.armature("tx_d_jl");
    const CritterLook look = launcherLook();
    const int W = 110, H = 110;
    // Positions used by show() below: 0 open, 1 blink, 2 happy, 3 sad, 4 surprised, 5 cheer.
    a.bones.push_back(bone("body",
                           {b.pic("open", critter(W, H, look, Mood::Open)),
                            b.pic("blink", critter(W, H, look, Mood::Blink)),
                            b.pic("happy", critter(W, H, look, Mood::Happy)),
                            b.pic("sad", critter(W, H, look, Mood::Sad)),
                            b.pic("surprised", critter(W, H, look, Mood::Surprised)),
                            b.pic("cheer", critter(W, H, look, Mood::Cheer))},
                           0, 0));
    // Both paws ask for the part "paw", so the sheet holds it once. They hang on the body and
    // follow its hops.
    a.bones.push_back(bone("pawL", {b.pic("paw", paw(26, look.body))}, -40, -18, "body"));
    a.bones.push_back(bone("pawR", {b.pic("paw", paw(26, look.body))}, 40, -18, "body"));
    a.bones.push_back(bone("tear", {b.pic("tear", tear(16))}, 26, 4, "body"));
    // Where the charge-up effect is attached.
    a.bones.push_back(bone("xunengtexiao", {}, 0, 10, "body"));

    // Builds one stroke for both paws: up by `lift` at half of d, with mirrored turns of 20
    // degrees, then back. A negative lift lowers them, which the sad movements use. d may be
    // shorter than the movement: with paws(16, 20) in a movement of 40 frames, the paws are back
    // at rest after frame 20.
    auto paws = [](float lift, int d) {
        return std::vector<Track>{Track{"pawL",
                                        {Key(0).at(0, 0).turn(0), Key(d / 2).at(0, lift).turn(-20),
                                         Key(d).at(0, 0).turn(0)}},
                                  Track{"pawR",
                                        {Key(0).at(0, 0).turn(0), Key(d / 2).at(0, lift).turn(20),
                                         Key(d).at(0, 0).turn(0)}}};
    };
    // Joins two track lists. Both are taken by value, so the caller's lists stay unchanged.
    auto with = [](std::vector<Track> a1, std::vector<Track> a2) {
        a1.insert(a1.end(), a2.begin(), a2.end());
        return a1;
    };
    a.movements.push_back(move("wait", 120, true,
                               with({Track{"body",
                                           {Key(0).show(0).scale(1), Key(60).scale(1.02f, 0.98f),
                                            Key(108).show(1), Key(114).show(0), Key(120).scale(1)}},
                                     hidden("tear")},
                                    paws(2, 120))));
    a.movements.push_back(
        move("p_dj_happy", 40, false,
             with({Track{"body",
                         {Key(0).show(2).at(0, 0), Key(10).at(0, 14).scale(0.96f, 1.06f),
                          Key(20).at(0, 0).scale(1.05f, 0.95f), Key(30).at(0, 8),
                          Key(40).at(0, 0).scale(1)}},
                   hidden("tear")},
                  paws(16, 20))));
    a.movements.push_back(move(
        "p_dj_sad", 50, false,
        with({Track{"body",
                    {Key(0).show(3).scale(1), Key(20).scale(1.03f, 0.94f), Key(50).scale(1)}},
              Track{"tear", {Key(0).show(0).at(0, 0).alpha(255), Key(40).at(0, -20).alpha(0)}}},
             paws(-4, 50))));
    // The face is surprised during the shot and open again on the last frame, at scale 1, which is
    // also how "wait" begins.
    a.movements.push_back(move("p_dj_shoot", 20, false,
                               with({Track{"body",
                                           {Key(0).show(4).scale(1), Key(6).scale(1.06f, 0.92f),
                                            Key(20).show(0).scale(1)}},
                                     hidden("tear")},
                                    paws(10, 20))));
    a.movements.push_back(
        move("p_dj_upsee", 50, false,
             with({Track{"body",
                         {Key(0).show(4).at(0, 0), Key(12).at(0, 6).scale(0.97f, 1.04f),
                          Key(38).at(0, 6), Key(50).at(0, 0).scale(1)}},
                   hidden("tear")},
                  paws(8, 50))));
    // Ends on the sad face, upright and squashed to 1.03 by 0.93. The looping "p_dj_shibai_dj"
    // begins in exactly that pose, so it can take over without a visible step. Change both
    // together.
    a.movements.push_back(move(
        "p_dj_shibai", 50, false,
        with({Track{"body",
                    {Key(0).show(3).turn(0), Key(15).turn(-6), Key(30).turn(6),
                     Key(50).turn(0).scale(1.03f, 0.93f)}},
              Track{"tear", {Key(0).show(0).at(0, 0).alpha(255), Key(45).at(0, -22).alpha(0)}}},
             paws(-6, 50))));
    // The tear has faded by frame 60 and stays transparent until 80. Its jump back to the top at
    // the loop point therefore goes unseen.
    a.movements.push_back(move("p_dj_shibai_dj", 80, true,
                               {Track{"body",
                                      {Key(0).show(3).scale(1.03f, 0.93f),
                                       Key(40).scale(1.01f, 0.95f), Key(80).scale(1.03f, 0.93f)}},
                                Track{"tear",
                                      {Key(0).show(0).at(0, 0).alpha(255),
                                       Key(60).at(0, -20).alpha(0), Key(80).alpha(0)}}}));
    // Two hops of 22 units, leaning 8 degrees to one side and then to the other, with level
    // landings at 24 and 48. The paws finish their single stroke by the first landing.
    a.movements.push_back(move(
        "p_dj_shengli", 60, false,
        with({Track{"body",
                    {Key(0).show(5).at(0, 0), Key(12).at(0, 22).turn(-8), Key(24).at(0, 0).turn(0),
                     Key(36).at(0, 22).turn(8), Key(48).at(0, 0).turn(0), Key(60).scale(1)}},
              hidden("tear")},
             paws(30, 24))));
    return b.file;
}

AnimationFile smallCreature() {
    // The little helper holding the energy bar.
    Builder b("res/anim/", "tx_x_jl");
    ArmatureDef& a = b.armature("tx_x_jl");
    // The two flags at the end turn the ears off and the antennae on.
    CritterLook look{rgb(120, 210, 120), rgb(236, 255, 220), rgb(255, 160, 170), false, true};
    const int W = 64, H = 64;
    a.bones.push_back(bone("body", {b.pic("open", critter(W, H, look, Mood::Open)),
                                    b.pic("blink", critter(W, H, look, Mood::Blink)),
                                    b.pic("cheer", critter(W, H, look, Mood::Cheer))}));
    // Has no picture of its own. It marks where the energy bar goes and hangs on the body, so
    // whatever is attached there follows the hops.
    a.bones.push_back(bone("energybar", {}, 28, -6, "body"));
    a.movements.push_back(move("wait", 100, true,
                               {Track{"body",
                                      {Key(0).show(0).at(0, 0), Key(50).at(0, 2), Key(88).show(1),
                                       Key(94).show(0), Key(100).at(0, 0)}}}));
    // Ends with the open face at scale 1, the pose in which "wait" begins.
    a.movements.push_back(
        move("shoot", 30, false,
             {Track{"body",
                    {Key(0).show(2).at(0, 0).scale(1), Key(10).at(0, 12).scale(0.95f, 1.08f),
                     Key(20).at(0, 0).scale(1.06f, 0.94f), Key(30).show(0).scale(1)}}}));
    return b.file;
}

AnimationFile finishCharacter() {
    Builder b("res/anim/", "tx_jsjm");
    ArmatureDef& a = b.armature("tx_jsjm");
    const CritterLook look = launcherLook();
    const int W = 150, H = 150;
    // Here the blink picture is number 3, not 1 as in the other creatures, and the show() calls
    // below count accordingly.
    a.bones.push_back(bone("body", {b.pic("open", critter(W, H, look, Mood::Open)),
                                    b.pic("cheer", critter(W, H, look, Mood::Cheer)),
                                    b.pic("sad", critter(W, H, look, Mood::Sad)),
                                    b.pic("blink", critter(W, H, look, Mood::Blink))}));
    a.bones.push_back(bone("pawL", {b.pic("paw", paw(34, look.body))}, -56, -24, "body"));
    a.bones.push_back(bone("pawR", {b.pic("paw", paw(34, look.body))}, 56, -24, "body"));
    a.bones.push_back(bone("tear", {b.pic("tear", tear(20))}, 34, 6, "body"));
    // Unlike the other creatures' "wait", this one does not loop. It plays once and stops in the
    // rest pose with open eyes at scale 1.
    a.movements.push_back(move("wait", 120, false,
                               {Track{"body",
                                      {Key(0).show(0).scale(1), Key(60).scale(1.02f, 0.98f),
                                       Key(104).show(3), Key(110).show(0), Key(120).scale(1)}},
                                hidden("tear")}));
    // The body jumps 26 units at frame 15 and 14 at frame 45. The paws swing up and outwards on
    // the same frames, so arms and hops stay together.
    a.movements.push_back(move(
        "shengli", 60, false,
        {Track{
             "body",
             {Key(0).show(1).at(0, 0), Key(15).at(0, 26).scale(0.95f, 1.06f),
              Key(30).at(0, 0).scale(1.05f, 0.95f), Key(45).at(0, 14), Key(60).at(0, 0).scale(1)}},
         Track{"pawL",
               {Key(0).at(0, 0).turn(0), Key(15).at(-6, 40).turn(-40), Key(30).at(0, 0).turn(0),
                Key(45).at(-6, 40).turn(-40), Key(60).at(0, 0).turn(0)}},
         Track{"pawR",
               {Key(0).at(0, 0).turn(0), Key(15).at(6, 40).turn(40), Key(30).at(0, 0).turn(0),
                Key(45).at(6, 40).turn(40), Key(60).at(0, 0).turn(0)}},
         hidden("tear")}));
    a.movements.push_back(move("shibai", 80, true,
                               {Track{"body",
                                      {Key(0).show(2).scale(1.03f, 0.94f),
                                       Key(40).scale(1.01f, 0.96f), Key(80).scale(1.03f, 0.94f)}},
                                Track{"tear",
                                      {Key(0).show(0).at(0, 0).alpha(255),
                                       Key(60).at(0, -26).alpha(0), Key(80).alpha(0)}}}));
    return b.file;
}

AnimationFile topRowIcon() {
    // The goal "empty the top row": a row of bubbles with an arrow lifting away.
    Builder b("res/anim/", "zhdxg");
    ArmatureDef& a = b.armature("zhdxg");
    Image row(96, 40);
    for (int i = 0; i < 3; ++i) {
        Image ball = paintBubble(i + 1, 30);
        // Balls of 30 pixels at x = 3, 34 and 65 leave 1 pixel between them. The last one ends at
        // 95 in the 96-pixel picture.
        row.draw(ball, 3 + i * 31, 8);
    }
    Image arrow(40, 44);
    Shape up = polygon(
        {Vec(20, 2), Vec(38, 22), Vec(27, 22), Vec(27, 42), Vec(13, 42), Vec(13, 22), Vec(2, 22)});
    emblem(arrow, up, vertical(0, 44, rgb(255, 250, 160), rgb(255, 170, 20)), rgb(150, 60, 0), 2);
    a.bones.push_back(bone("row", {b.pic("row", row)}, 0, -8));
    a.bones.push_back(bone("arrow", {b.pic("arrow", arrow)}, 0, 18));
    a.movements.push_back(move("wait", 60, true,
                               {Track{"arrow",
                                      {Key(0).at(0, 0).alpha(255), Key(30).at(0, 8).alpha(200),
                                       Key(60).at(0, 0).alpha(255)}}}));
    return b.file;
}

AnimationFile words(const std::string& language) {
    // The praise words, popping in and away.
    const std::string stem = "texiaozi_" + language;
    Builder b("res/anim/", stem);
    // Replaces the default sheet name: for "EN" the sheet is texiaozi_EN0.plist. It must stay in
    // the folder of the animation, because the file names its sheet without a folder. The armature
    // below carries no language, so both language files offer the same armature and movement
    // names.
    b.file.sheetPath = "res/anim/" + stem + "0.plist";
    ArmatureDef& a = b.armature("texiaozi");
    struct Word {
        // Names both the movement and the picture of the word.
        const char* movement;
        const char* english;
        const char* french;
        float size;
    };
    // The bytes C2 A0 are a no-break space in UTF-8, which French typography puts before the
    // exclamation mark.
    const Word list[] = {{"nice", "Nice!", "Bien\xC2\xA0!", 52},
                         {"great", "Great!", "Super\xC2\xA0!", 56},
                         {"perfect", "Perfect!", "Parfait\xC2\xA0!", 58},
                         {"excellent", "Excellent!", "Excellent\xC2\xA0!", 60},
                         {"unbelievable", "Unbelievable!", "Incroyable\xC2\xA0!", 60}};
    std::vector<std::string> displays;
    for (const Word& w : list) {
        TextStyle st = goldStyle(w.size);
        Image pic = renderText(language == "FR" ? w.french : w.english, st);
        // A word wider than 440 pixels is drawn again with a smaller font instead of being scaled,
        // which keeps its edges sharp. Width grows about in line with the font size: size 60 at
        // 520 pixels is redrawn at 60 * 440 / 520, about 50.8.
        if (pic.width() > 440)
            pic = renderText(language == "FR" ? w.french : w.english,
                             goldStyle(w.size * 440 / pic.width()));
        displays.push_back(b.pic(w.movement, pic));
    }
    a.bones.push_back(
        bone("glow", {b.pic("glow", tinted(softGlow(200, 0.3f), rgb(255, 230, 140, 0.7f)))}));
    a.bones.push_back(bone("word", displays));
    // The displays were added in the order of the list, so the index i picks the picture that
    // belongs to the movement. Each word pops in by frame 8, settles at 20, stands until 44 and
    // then rises 30 units while fading, one second in all.
    for (size_t i = 0; i < std::size(list); ++i) {
        a.movements.push_back(
            move(list[i].movement, 60, false,
                 {Track{"word",
                        {Key(0).show(int(i)).scale(0.2f).alpha(0), Key(8).scale(1.2f).alpha(255),
                         Key(14).scale(0.95f), Key(20).scale(1), Key(44).at(0, 0).alpha(255),
                         Key(60).at(0, 30).alpha(0)}},
                  Track{"glow",
                        {Key(0).scale(2, 0.3f).alpha(0), Key(8).scale(2.5f, 0.6f).alpha(200),
                         Key(30).alpha(120), Key(60).alpha(0)}}}));
    }
    return b.file;
}

Image giftBox(int side, bool open) {
    Image img(side, side);
    Image box = open ? chestIcon(side, side * 7 / 8, true)
                     : giftIcon(side, rgb(240, 70, 90), rgb(255, 230, 90));
    // Centred and resting on the bottom edge, so the closed and open boxes share a base line and
    // swapping them does not make the box jump.
    img.draw(box, (side - box.width()) / 2, side - box.height());
    return img;
}

AnimationFile mapGiftBox() {
    Builder b("res/anim/", "tx_baoxiang_dt");
    ArmatureDef& a = b.armature("tx_baoxiang_dt");
    a.bones.push_back(
        bone("glow", {b.pic("glow", tinted(softGlow(110, 0.3f), rgb(255, 230, 120, 0.8f)))}));
    // Display 0 is the closed box and 1 the open one. The swap comes at frame 46, right after the
    // squash at 40, and the glow starts to rise at 44, so the change of picture is hidden in the
    // motion.
    a.bones.push_back(
        bone("box", {b.pic("closed", giftBox(72, false)), b.pic("open", giftBox(72, true))}));
    // Frame 0 looks shut, frame 60 open; the box shakes, bursts open and glows.
    a.movements.push_back(move(
        "giftbox", 80, false,
        {Track{"box",
               {Key(0).show(0).turn(0).scale(1), Key(8).turn(-8), Key(16).turn(8), Key(24).turn(-8),
                Key(32).turn(8), Key(40).turn(0).scale(1.1f, 0.9f),
                Key(46).show(1).scale(0.9f, 1.12f), Key(54).scale(1.05f), Key(60).scale(1),
                Key(80).scale(1)}},
         Track{
             "glow",
             {Key(0).alpha(0).scale(0.5f), Key(44).alpha(0).scale(0.5f),
              Key(54).alpha(255).scale(1.2f), Key(60).alpha(200).scale(1), Key(80).alpha(160)}}}));
    return b.file;
}

AnimationFile giftPack() {
    Builder b("res/anim/", "GiftAnimation");
    ArmatureDef& a = b.armature("GiftAnimation");
    a.bones.push_back(bone("rays", {b.pic("rays", rays(220, rgb(255, 236, 150), 12))}));
    a.bones.push_back(bone("box", {b.pic("box", giftBox(130, false))}));
    a.bones.push_back(bone("spark", {b.pic("spark", sparkle(36))}, 40, 40));
    // The box returns to its first pose at frame 90. The spark has gone by 60 and stays
    // transparent for the last 30 frames, so there is a short rest between twinkles.
    a.movements.push_back(
        move("libao_wait", 90, true,
             {spin("rays", 90, 30),
              Track{"box",
                    {Key(0).at(0, 0).scale(1), Key(45).at(0, 6).scale(1.03f, 0.98f),
                     Key(90).at(0, 0).scale(1)}},
              Track{"spark",
                    {Key(0).scale(0.3f).alpha(0), Key(30).scale(1).alpha(255).turn(45),
                     Key(60).scale(0.3f).alpha(0).turn(90), Key(90).alpha(0)}}}));
    return b.file;
}

AnimationFile mapAmbient() {
    // The level map's living details: one bone per kind; each movement shows its own.
    Builder b("res/anim/", "tx_daditu_1");
    ArmatureDef& a = b.armature("tx_daditu_1");
    // One name serves as bone, picture part and movement. To add a kind, extend this list and give
    // it a branch in both chains below. Without one it falls through to the last case and gets the
    // picture and the motion of the cloud.
    const std::vector<std::string>& kinds = mapAmbientMovements();
    auto pictureOf = [](const std::string& kind) {
        if (kind == "bird") {
            Image img(40, 28);
            fill(img, ellipse(Vec(20, 16), 11, 8), rgb(80, 150, 240));
            fill(img, circle(Vec(29, 11), 6), rgb(80, 150, 240));
            fill(img, polygon({Vec(34, 10), Vec(40, 12), Vec(34, 14)}), rgb(255, 180, 40));
            fill(img, circle(Vec(30, 10), 1.6f), kInk);
            fill(img, ellipse(Vec(16, 10), 9, 5, -30), rgb(150, 200, 255));
            return img;
        }
        if (kind == "butterfly") {
            Image img(36, 30);
            for (int k = -1; k <= 1; k += 2) {
                fill(img, ellipse(Vec(18 + k * 9.0f, 11), 8, 9, k * 20.0f), rgb(255, 140, 200));
                fill(img, ellipse(Vec(18 + k * 7.0f, 22), 6, 6), rgb(255, 200, 90));
            }
            fill(img, capsule(Vec(18, 6), Vec(18, 26), 2), kInk);
            return img;
        }
        if (kind == "fish") {
            Image img(40, 26);
            fill(img, ellipse(Vec(18, 13), 14, 9),
                 vertical(4, 22, rgb(255, 190, 80), rgb(255, 110, 30)));
            fill(img, polygon({Vec(30, 13), Vec(40, 4), Vec(40, 22)}), rgb(255, 120, 40));
            fill(img, circle(Vec(10, 11), 2), kInk);
            return img;
        }
        if (kind == "flower") {
            Image img(32, 32);
            for (int i = 0; i < 5; ++i)
                fill(img, circle(polar(Vec(16, 16), 8, i * 72.0f), 6), rgb(255, 120, 160));
            fill(img, circle(Vec(16, 16), 5), rgb(255, 220, 80));
            return img;
        }
        if (kind == "windmill") {
            Image img(64, 64);
            for (int i = 0; i < 4; ++i) {
                float ang = i * 90.0f;
                fill(img,
                     polygon({Vec(32, 32), polar(Vec(32, 32), 30, ang - 8),
                              polar(Vec(32, 32), 30, ang + 12)}),
                     i % 2 ? rgb(255, 250, 240) : rgb(240, 90, 80));
            }
            fill(img, circle(Vec(32, 32), 4), kWoodDark);
            return img;
        }
        if (kind == "sparkle") return sparkle(40);
        return cloudPuff(80, 44, 7);  // cloud
    };
    for (const std::string& k : kinds)
        a.bones.push_back(bone(k, {b.pic(k, pictureOf(k))}));
    for (const std::string& k : kinds) {
        std::vector<Track> tracks;
        for (const std::string& other : kinds) {
            // The other kinds must be hidden explicitly, because all of them are bones of this one
            // armature.
            if (other != k) tracks.push_back(hidden(other));
        }
        Track t{k, {}};
        // The values for kinds that do not set their own: butterfly, flower and windmill loop over
        // 120 frames.
        int d = 120;
        bool loop = true;
        if (k == "bird") {
            d = 240;
            loop = false;
            // Fades in during the first 20 frames, crosses from x = -60 to 180 and fades out over
            // the last 20. It does not loop, so each flight has to be started anew.
            t.keys = {Key(0).show(0).at(-60, 0).alpha(0),
                      Key(20).alpha(255),
                      Key(60).at(0, 10),
                      Key(120).at(60, 0),
                      Key(180).at(120, 12),
                      Key(220).alpha(255),
                      Key(240).at(180, 4).alpha(0)};
        } else if (k == "butterfly") {
            // Narrowing the picture to 0.3 of its width and widening it again looks like flapping
            // wings. The position returns to (0, 0) at frame 120 for the loop.
            t.keys = {Key(0).show(0).at(0, 0).scale(1, 1), Key(10).scale(0.3f, 1),
                      Key(20).at(6, 6).scale(1, 1),        Key(30).scale(0.3f, 1),
                      Key(40).at(12, 0).scale(1, 1),       Key(60).at(6, -4).scale(0.3f, 1),
                      Key(80).at(0, 4).scale(1, 1),        Key(100).scale(0.3f, 1),
                      Key(120).at(0, 0).scale(1, 1)};
        } else if (k == "fish") {
            d = 90;
            loop = false;
            // A leap: up from y = -20 to 20 at frame 45 and down again, with the tilt going from
            // 40 over 0 to -40 to follow the curve. The fish is transparent at both ends.
            t.keys = {Key(0).show(0).at(-20, -20).turn(40).alpha(0), Key(10).alpha(255),
                      Key(45).at(0, 20).turn(0), Key(80).at(20, -20).turn(-40).alpha(255),
                      Key(90).alpha(0)};
        } else if (k == "flower") {
            t.keys = {Key(0).show(0).turn(-8), Key(60).turn(8), Key(120).turn(-8)};
        } else if (k == "windmill") {
            t.keys = {Key(0).show(0).turn(0), Key(120).turn(360)};
        } else if (k == "sparkle") {
            d = 60;
            loop = false;
            t.keys = {Key(0).show(0).scale(0.2f).alpha(0), Key(30).scale(1).turn(45).alpha(255),
                      Key(60).scale(0.2f).turn(90).alpha(0)};
        } else {
            // Ten seconds to drift 30 units and come back, slow enough that the turning point
            // hardly shows.
            d = 600;
            t.keys = {Key(0).show(0).at(0, 0), Key(300).at(30, 0), Key(600).at(0, 0)};
        }
        tracks.push_back(t);
        a.movements.push_back(move(k, d, loop, tracks));
    }
    return b.file;
}

AnimationFile launcherRing(const std::string& stem, const Color& colour) {
    Builder b("res/anim/", stem);
    ArmatureDef& a = b.armature(stem);
    a.bones.push_back(bone("ring", {b.pic("ring", ringImage(76, colour, 3))}));
    // "wait" breathes in a loop, while "Animation1" is a single ring that grows and vanishes
    // within 24 frames.
    a.movements.push_back(move("wait", 60, true, {pulse("ring", 60, 1.08f, 120, 230)}));
    a.movements.push_back(move("Animation1", 24, false, {burst("ring", 24, 0.8f, 1.5f)}));
    return b.file;
}

AnimationFile ripple() {
    Builder b("res/anim/", "bodong");
    ArmatureDef& a = b.armature("bodong");
    // The two bones share one ring picture, so they differ only in their timing.
    a.bones.push_back(bone("ringA", {b.pic("ring", ringImage(96, rgb(170, 220, 255), 3))}));
    a.bones.push_back(bone("ringB", {b.pic("ring", ringImage(96, rgb(170, 220, 255), 3))}));
    a.movements.push_back(move("Animation1", 40, false,
                               {burst("ringA", 30, 0.3f, 1.2f),
                                Track{"ringB",
                                      {Key(0).scale(0.2f).alpha(0), Key(10).scale(0.3f).alpha(255),
                                       Key(40).scale(1.2f).alpha(0)}}}));
    // The second ring runs half a loop ahead of the first. It starts at scale 0.75, the middle
    // between 0.3 and 1.2, with half opacity, and is gone at frame 30. One frame later it is small
    // and opaque again, and at 60 it reaches its starting values. The jump falls where the ring is
    // transparent, so the waves seem endless.
    a.movements.push_back(
        move("wait", 60, true,
             {burst("ringA", 60, 0.3f, 1.2f),
              Track{"ringB",
                    {Key(0).scale(0.75f).alpha(128), Key(30).scale(1.2f).alpha(0),
                     Key(31).scale(0.3f).alpha(255), Key(60).scale(0.75f).alpha(128)}}}));
    return b.file;
}

AnimationFile chargeAura() {
    Builder b("res/anim/", "tx_mz_xn");
    ArmatureDef& a = b.armature("tx_mz_xn");
    a.bones.push_back(
        bone("aura", {b.pic("aura", tinted(softGlow(120, 0.2f), rgb(140, 220, 255, 0.8f)))}));
    a.bones.push_back(bone("ring", {b.pic("ring", ringImage(110, rgb(120, 200, 255), 3))}));
    // The ring shrinks while the aura grows, so the light seems to be drawn inwards. burst()
    // allows this because its start scale may be the larger one.
    a.movements.push_back(move("Animation1", 30, false,
                               {burst("aura", 30, 0.5f, 1.4f), burst("ring", 30, 1.3f, 0.4f)}));
    a.movements.push_back(
        move("Animation2", 50, false,
             {Track{"aura",
                    {Key(0).scale(0.4f).alpha(0), Key(20).scale(1.1f).alpha(230),
                     Key(50).scale(1.3f).alpha(0)}},
              Track{"ring",
                    {Key(0).scale(1.4f).alpha(0), Key(10).alpha(255),
                     Key(40).scale(0.4f).alpha(180), Key(50).scale(0.2f).alpha(0)}}}));
    return b.file;
}

AnimationFile victory() {
    Builder b("res/anim/", "win_sl");
    ArmatureDef& a = b.armature("win_sl");
    a.bones.push_back(bone("rays", {b.pic("rays", rays(300, rgb(255, 230, 130), 18))}));
    for (int i = 0; i < 3; ++i) {
        // The stars stand at x = -70, 0 and 70, with the middle one 20 units higher.
        a.bones.push_back(bone("star" + std::to_string(i), {b.pic("star", starIcon(56, true))},
                               (i - 1) * 70.0f, i == 1 ? 20.0f : 0.0f));
    }
    std::vector<Track> tracks = {
        Track{"rays",
              {Key(0).scale(0.2f).alpha(0).turn(0), Key(20).scale(1).alpha(255),
               Key(90).turn(40).alpha(200), Key(120).turn(60).alpha(0)}}};
    for (int i = 0; i < 3; ++i) {
        // The stars appear at frames 10, 22 and 34. Each overshoots to 1.3 eight frames later and
        // settles at 1 after fourteen, so the first does so at 18 and 24. The key at t0 keeps a
        // star at size 0 until its turn. The stars are still fully visible at the end, when the
        // rays have faded.
        int t0 = 10 + 12 * i;
        tracks.push_back(Track{"star" + std::to_string(i),
                               {Key(0).scale(0).alpha(0), Key(t0).scale(0).alpha(0),
                                Key(t0 + 8).scale(1.3f).alpha(255), Key(t0 + 14).scale(1),
                                Key(120).scale(1).alpha(255)}});
    }
    a.movements.push_back(move("Animation1", 120, false, tracks));
    return b.file;
}

AnimationFile fireworks() {
    Builder b("res/anim/", "tx_jm_yanhuo");
    ArmatureDef& a = b.armature("tx_jm_yanhuo");
    const Color colours[] = {rgb(255, 120, 120), rgb(255, 220, 90), rgb(140, 220, 255),
                             rgb(200, 140, 255)};
    std::vector<Track> tracks;
    for (int i = 0; i < 12; ++i) {
        std::string n = "spark" + std::to_string(i);
        // Twelve bones share four coloured pictures: bones 0, 4 and 8 use "spark0". The colour is
        // chosen by the same i % 4 as the name, so reusing the stored picture gives the right
        // colour.
        a.bones.push_back(
            bone(n, {b.pic("spark" + std::to_string(i % 4), tinted(sparkle(28), colours[i % 4]))}));
        Vec to = polar(Vec(0, 0), 90, i * 30.0f);
        // The sparks fly 90 units out in 30-degree steps by frame 30, then sink by 30 units and
        // shrink while they fade.
        tracks.push_back(Track{
            n,
            {Key(0).at(0, 0).scale(0.3f).alpha(255), Key(30).at(to.x, to.y).scale(1).alpha(255),
             Key(60).at(to.x, to.y - 30).scale(0.5f).alpha(0)}});
    }
    a.bones.push_back(bone("flash", {b.pic("flash", softGlow(90, 0.3f))}));
    tracks.push_back(burst("flash", 20, 0.3f, 1.5f));
    a.movements.push_back(move("Animation1", 60, false, tracks));
    return b.file;
}

AnimationFile propSelected() {
    // Around a chosen prop in the level start popup.
    Builder b("res/anim/", "tx_daoju_xd");
    ArmatureDef& a = b.armature("tx_daoju_xd");
    a.bones.push_back(bone("rays", {b.pic("rays", rays(130, rgb(255, 236, 150), 10))}));
    a.bones.push_back(bone("ring", {b.pic("ring", ringImage(96, rgb(255, 220, 90), 3))}));
    a.movements.push_back(move("Animation1", 120, true,
                               {spin("rays", 120, 90), pulse("ring", 120, 1.06f, 160, 255)}));
    return b.file;
}

AnimationFile videoButtonShine() {
    Builder b("res/anim/", "tx_anniu2");
    ArmatureDef& a = b.armature("tx_anniu2");
    a.bones.push_back(bone("glint", {b.pic("glint", glint(30, 70))}, -40, 0));
    a.bones.push_back(bone("ring", {b.pic("ring", ringImage(90, rgb(255, 240, 180), 2))}));
    // Both layers stay transparent for the first 80 of the 120 frames, so the button rests for
    // more than a second between shines. The glint comes first, and the ring follows it from frame
    // 90 on.
    a.movements.push_back(
        move("button", 120, true,
             {Track{"glint",
                    {Key(0).at(-40, 0).alpha(0), Key(80).at(-40, 0).alpha(0), Key(88).alpha(255),
                     Key(110).at(40, 0).alpha(0), Key(120).alpha(0)}},
              Track{"ring",
                    {Key(0).scale(0.8f).alpha(0), Key(80).scale(0.8f).alpha(0), Key(90).alpha(220),
                     Key(120).scale(1.3f).alpha(0)}}}));
    return b.file;
}

AnimationFile charger() {
    // Unused by any screen so far: a short sparkle burst kept with the play screen's set.
    return flashEffect("tx_jcq_mkl", "Animation1", rgb(255, 230, 150), 120, 30);
}

AnimationFile energyCollect() {
    // The recipe table below holds functions without arguments, so each use of a general builder
    // needs a small function that fixes its values. The ones that follow do the same.
    return flashEffect("engerycollect", "Animation1", rgb(130, 220, 255), 90, 24);
}
AnimationFile energyBurst() {
    return flashEffect("energyburst", "Animation1", rgb(120, 210, 255), 200, 36);
}
AnimationFile changeShot() {
    return flashEffect("tx_daojusc", "Animation1", rgb(255, 240, 160), 110, 24);
}
AnimationFile giftStars() {
    return flashEffect("rq_libaotx", "Animation1", rgb(255, 230, 120), 200, 40);
}
AnimationFile finishRays() {
    // The one caller that asks for a loop, so the sparks here leave one after another over the 240
    // frames instead of all at once.
    return flashEffect("start_guangquan", "Animation1", rgb(255, 236, 150), 320, 240, true);
}
AnimationFile levelRing() {
    return ringEffect("tx_xuanguan", "Animation1", rgb(255, 230, 120), 96);
}
AnimationFile launcherGlow1() {
    return launcherRing("fasheqiG1", rgb(255, 230, 140));
}
AnimationFile launcherGlow2() {
    return launcherRing("fasheqiG2", rgb(140, 220, 255));
}
AnimationFile wordsEN() {
    return words("EN");
}
AnimationFile wordsFR() {
    return words("FR");
}

AnimationFile decoFenlie() {
    Image plus(28, 28);
    emblem(plus, plusShape(Vec(14, 14), 22, 7), rgb(170, 255, 150), rgb(20, 110, 30), 1.5f);
    // The pulse and the movement both last 50 frames; a pulse longer than the movement would be
    // rejected when the file is written.
    AnimationFile f = decorated(
        "fenlie", plus, [](const std::string& b) { return pulse(b, 50, 1.25f, 160, 255); }, 50);
    return f;
}

AnimationFile decoPainter() {
    return decorated(
        "suijiranse", rainbowRing(54), [](const std::string& b) { return spin(b, 150, -360); },
        150);
}

}  // namespace

const std::vector<std::string>& mapAmbientMovements() {
    // mapAmbient() builds its bones and movements from this list, so a name added here also needs
    // its picture and motion there. The list is created on first use and lives until the program
    // ends, so the returned reference stays valid.
    static const std::vector<std::string> kinds = {"bird",     "butterfly", "fish", "flower",
                                                   "windmill", "sparkle",   "cloud"};
    return kinds;
}

const std::vector<AnimationRecipe>& animationRecipes() {
    // Pairs the path of an animation with the function that builds it. The path must equal the
    // folder and stem which that function hands to Builder. Listing a recipe draws nothing; the
    // pictures are made when its function is called.
    static const std::vector<AnimationRecipe> recipes = {
        {"res/bubbleanim/tx_qiu.ExportJson", energyBall},
        {"res/bubbleanim/shitou.ExportJson", stone},
        {"res/bubbleanim/fuyun1.ExportJson", cloudCover},
        {"res/bubbleanim/huoyan.ExportJson", fireballFlame},
        {"res/bubbleanim/caihong.ExportJson", rainbowSpin},
        {"res/bubbleanim/fenlie.ExportJson", decoFenlie},
        {"res/bubbleanim/suijiranse.ExportJson", decoPainter},
        {"res/bubbleanim/danhang.ExportJson", lineGlint},
        {"res/bubbleanim/tx_zw.ExportJson", hubCreature},
        {"res/bubbleanim/zhuanpan.ExportJson", gearSpin},
        {"res/bubbleanim/ci.ExportJson", anchorBubble},
        {"res/bubbleanim/tx_sd_qiu.ExportJson", swallower},
        {"res/bubbleanim/tx_feichongz.ExportJson", ladybug},
        {"res/bubbleanim/lightning.ExportJson", lightningFlicker},
        {"res/bubbleanim/bingdong.ExportJson", ice},
        {"res/bubbleanim/bianhuan.ExportJson", changingCover},
        {"res/bubbleanim/fx_lightball.ExportJson", lightBall},
        {"res/bubbleanim/jiafapaopao.ExportJson", addBubbles},
        {"res/bubbleanim/tx_tz.ExportJson", trappedCreature},
        {"res/bubbleanim/tx_jineng_baoza.ExportJson", bombBlast},
        {"res/anim/tx_jcq_mkl.ExportJson", charger},
        {"res/anim/tx_d_jl.ExportJson", launcherCreature},
        {"res/anim/tx_x_jl.ExportJson", smallCreature},
        {"res/anim/tx_daojusc.ExportJson", changeShot},
        {"res/anim/tx_jm_yanhuo.ExportJson", fireworks},
        {"res/anim/fasheqiG1.ExportJson", launcherGlow1},
        {"res/anim/fasheqiG2.ExportJson", launcherGlow2},
        {"res/anim/bodong.ExportJson", ripple},
        {"res/anim/tx_mz_xn.ExportJson", chargeAura},
        {"res/anim/win_sl.ExportJson", victory},
        {"res/anim/engerycollect.ExportJson", energyCollect},
        {"res/anim/energyburst.ExportJson", energyBurst},
        {"res/anim/tx_daoju_xd.ExportJson", propSelected},
        {"res/anim/texiaozi_EN.ExportJson", wordsEN},
        {"res/anim/texiaozi_FR.ExportJson", wordsFR},
        {"res/anim/zhdxg.ExportJson", topRowIcon},
        {"res/anim/tx_xuanguan.ExportJson", levelRing},
        {"res/anim/tx_daditu_1.ExportJson", mapAmbient},
        {"res/anim/tx_anniu2.ExportJson", videoButtonShine},
        {"res/anim/tx_baoxiang_dt.ExportJson", mapGiftBox},
        {"res/anim/GiftAnimation.ExportJson", giftPack},
        {"res/anim/rq_libaotx.ExportJson", giftStars},
        {"res/anim/start_guangquan.ExportJson", finishRays},
        {"res/anim/tx_jsjm.ExportJson", finishCharacter},
    };
    return recipes;
}

std::string animationText(const AnimationFile& file) {
    // Only the file name goes into the text, so the sheet has to lie in the same folder as the
    // animation: "res/anim/texiaozi_EN0.plist" is written as "texiaozi_EN0.plist".
    std::string sheet = file.sheetPath.substr(file.sheetPath.rfind('/') + 1);
    std::string out = "{\n  \"version\": 1,\n  \"frameRate\": 60,\n  \"sheets\": [" +
                      quoted(sheet) + "],\n  \"armatures\": [";
    for (size_t ai = 0; ai < file.armatures.size(); ++ai) {
        const ArmatureDef& a = file.armatures[ai];
        // The separator goes in front of each element but the first. That leaves no comma after
        // the last one, which JSON forbids, and an empty list still comes out valid. The inner
        // loops follow the same pattern.
        out += ai ? ",\n" : "\n";
        out += "    {\"name\": " + quoted(a.name) + ",\n     \"bones\": [";
        for (size_t bi = 0; bi < a.bones.size(); ++bi) {
            const BoneDef& b = a.bones[bi];
            out += bi ? ",\n" : "\n";
            out += "       {\"name\": " + quoted(b.name) + ", \"parent\": " + quoted(b.parent) +
                   ", \"position\": [" + num(b.x) + ", " + num(b.y) +
                   "], \"rotation\": " + num(b.rotation) + ", \"scale\": " + num(b.scale) +
                   ", \"zOrder\": " + std::to_string(b.z) + ", \"displays\": [";
            for (size_t d = 0; d < b.displays.size(); ++d)
                out += (d ? ", " : "") + quoted(b.displays[d]);
            out += "]}";
        }
        out += "],\n     \"movements\": [";
        for (size_t mi = 0; mi < a.movements.size(); ++mi) {
            const Movement& m = a.movements[mi];
            out += mi ? ",\n" : "\n";
            out += "       {\"name\": " + quoted(m.name) +
                   ", \"duration\": " + std::to_string(m.duration) +
                   ", \"loop\": " + (m.loop ? "true" : "false") +
                   ", \"tween\": " + (m.tween ? "true" : "false") + ", \"bones\": {";
            // The tracks become members of an object keyed by bone name, so a movement must not
            // hold two tracks for one bone.
            for (size_t ti = 0; ti < m.tracks.size(); ++ti) {
                const Track& t = m.tracks[ti];
                out += (ti ? ",\n         " : "\n         ") + quoted(t.bone) + ": [";
                for (size_t k = 0; k < t.keys.size(); ++k)
                    out += (k ? ", " : "") + keyText(t.keys[k]);
                out += "]";
            }
            out += "}}";
        }
        out += "]}";
    }
    out += "\n  ]\n}\n";
    return out;
}

void writeAnimation(Output& out, const AnimationFile& file) {
    // Bones and keys must name what exists: a slip here would only show up as a log line in
    // the game.
    for (const ArmatureDef& a : file.armatures) {
        // Both sets are built anew for each armature, so bone names need to be unique only within
        // their own armature.
        std::set<std::string> bones, frames;
        for (const Frame& f : file.frames)
            frames.insert(f.name);
        for (const BoneDef& b : a.bones) {
            // The set holds the bones met so far, so a parent must come earlier in the list. This
            // also rules out cycles and a bone that names itself as its parent.
            if (!b.parent.empty() && !bones.count(b.parent))
                throw std::runtime_error(a.name + ": bone " + b.name + " before its parent");
            if (!bones.insert(b.name).second)
                throw std::runtime_error(a.name + ": bone " + b.name + " twice");
            for (const std::string& d : b.displays) {
                if (!frames.count(d)) throw std::runtime_error(a.name + ": no picture " + d);
            }
        }
        for (const Movement& m : a.movements) {
            for (const Track& t : m.tracks) {
                if (!bones.count(t.bone))
                    throw std::runtime_error(a.name + "/" + m.name + ": no bone " + t.bone);
                // Starting at -1 lets a track begin at frame 0. Frames may repeat but not go back,
                // and a key may lie exactly on the last frame: with a duration of 24, frame 24
                // passes and 25 throws.
                int last = -1;
                for (const Key& k : t.keys) {
                    if (k.frame < last || k.frame > m.duration)
                        throw std::runtime_error(a.name + "/" + m.name + ": key out of order");
                    last = k.frame;
                }
            }
        }
    }
    // All the checks come before the first write, so a mistake in a recipe throws before either
    // file is written.
    writeSheet(out, file.sheetPath, file.frames);
    out.write(file.path, animationText(file));
}

}  // namespace artgen
