// Writing the particle effects as property lists, with their textures.
#include "tools/artgen/Particles.h"

#include <cstdio>

#include "tools/artgen/Bubbles.h"

namespace artgen {
namespace {

// The trailing slash matters, because effect names are appended directly.
const std::string kDir = "res/particle/";

// Appends one key and its <real> value. snprintf cuts a pair that does not fit in buf, which would
// lose the closing tag; the longest name used here, finishParticleSizeVariance, has 26 characters
// and fits.
void key(std::string& out, const char* name, float value) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "    <key>%s</key>\n    <real>%g</real>\n", name, double(value));
    out += buf;
}

// The argument's type picks the overload and so the XML tag: 0 writes an <integer>, 0.0f a <real>.
// A plain double such as 0.0 would be ambiguous and not compile.
void key(std::string& out, const char* name, int value) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "    <key>%s</key>\n    <integer>%d</integer>\n", name, value);
    out += buf;
}

// Writes eight keys, a value and a variance for each channel. Prefix "startColor" gives
// startColorRed, then startColorRedVariance, and so on to Alpha.
void colour(std::string& out, const char* prefix, const Color& c, const Color& var) {
    const char* parts[] = {"Red", "Green", "Blue", "Alpha"};
    const float values[] = {c.r, c.g, c.b, c.a};
    const float vars[] = {var.r, var.g, var.b, var.a};
    for (int i = 0; i < 4; ++i) {
        std::string name = std::string(prefix) + parts[i];
        key(out, name.c_str(), values[i]);
        key(out, (name + "Variance").c_str(), vars[i]);
    }
}

// A quick burst in every direction, falling a little: a bubble popping.
Emitter popBurst(const std::string& name, const Color& c) {
    Emitter e;
    e.path = kDir + name + ".plist";
    e.texture = "dot.png";
    // Cap, rate and duration belong together: 180 per second for 0.1 s emits exactly these 18
    // particles.
    e.maxParticles = 18;
    e.duration = 0.1f;
    e.emissionRate = 180;
    e.life = 0.5f;
    e.lifeVar = 0.15f;
    e.angle = 90;
    // 90 plus or minus 180 degrees covers the full circle, so the base angle has no visible
    // effect.
    e.angleVar = 180;
    e.speed = 170;
    e.speedVar = 60;
    e.gravityY = -320;
    e.start = Color(c.r, c.g, c.b, 1);
    e.startVar = Color(0.08f, 0.08f, 0.08f, 0);
    // Same colour as the start with alpha 0, so the particles fade without shifting towards
    // another hue.
    e.finish = Color(c.r, c.g, c.b, 0);
    e.startSize = 14;
    e.startSizeVar = 5;
    e.finishSize = 3;
    return e;
}

// A glowing trail left behind a flying shot.
Emitter trail(const std::string& name, const Color& c) {
    Emitter e;
    e.path = kDir + name + ".plist";
    e.texture = "glow.png";
    // The duration stays at -1, so the trail runs until it is stopped. At 80 per second and a
    // longest life of 0.45 s about 36 particles are alive, which stays under this cap.
    e.maxParticles = 40;
    e.emissionRate = 80;
    e.life = 0.35f;
    e.lifeVar = 0.1f;
    e.angleVar = 180;
    e.speed = 12;
    e.speedVar = 6;
    e.start = Color(c.r, c.g, c.b, 0.85f);
    e.finish = Color(c.r, c.g, c.b, 0);
    e.startSize = 26;
    e.startSizeVar = 4;
    e.finishSize = 6;
    return e;
}

// Pieces of wood thrown out of a wooden bubble.
Emitter woodChips(const std::string& name, int count) {
    Emitter e;
    e.path = kDir + name + ".plist";
    e.texture = "woodchip.png";
    e.maxParticles = count;
    e.duration = 0.1f;
    // Ten times the count over the 0.1 s duration emits all the chips: 8 chips need 80 per second.
    // A change of duration needs a new factor here.
    e.emissionRate = count * 10.0f;
    e.life = 0.7f;
    e.lifeVar = 0.2f;
    e.angleVar = 180;
    e.speed = 150;
    e.speedVar = 50;
    e.gravityY = -600;
    e.start = Color(1, 1, 1, 1);
    e.finish = Color(1, 1, 1, 0);
    e.startSize = 14;
    e.startSizeVar = 4;
    e.finishSize = 10;
    e.spinStartVar = 180;
    e.spinEnd = 360;
    e.spinEndVar = 360;
    // The chips are drawn in white with normal blending, so the texture keeps its own colours;
    // added light would brighten them wherever they overlap.
    e.additive = false;
    return e;
}

}  // namespace

std::vector<Emitter> particleEffects() {
    std::vector<Emitter> all;
    // Each number is the bubbleColour index for the name beside it. The two lists differ at the
    // end: pops have pink (6), trails have orange (7).
    const std::pair<const char*, int> pops[] = {{"blue", 1},   {"red", 2},   {"yellow", 3},
                                                {"purple", 4}, {"green", 5}, {"pink", 6}};
    for (const auto& [name, colour] : pops) {
        all.push_back(popBurst(std::string("tx_paopaops_") + name, bubbleColour(colour)));
    }
    const std::pair<const char*, int> trails[] = {{"blue", 1},   {"red", 2},   {"yellow", 3},
                                                  {"purple", 4}, {"green", 5}, {"orange", 7}};
    for (const auto& [name, colour] : trails) {
        all.push_back(trail(std::string("tx_jiben_") + name, lighten(bubbleColour(colour), 0.25f)));
    }

    // Fire: the fireball's trail and the lit fuse of a bomb.
    Emitter fire;
    fire.path = kDir + "tx_yanqiu.plist";
    fire.texture = "flame.png";
    // With the longest life of 0.57 s, 70 per second keeps just under 40 flames alive, so raising
    // the rate or life means raising this too.
    fire.maxParticles = 40;
    fire.emissionRate = 70;
    fire.life = 0.45f;
    fire.lifeVar = 0.12f;
    fire.angle = 90;
    // A narrow cone around straight up, from 65 to 115 degrees.
    fire.angleVar = 25;
    fire.speed = 45;
    fire.speedVar = 15;
    fire.start = Color(1, 0.85f, 0.3f, 1);
    fire.finish = Color(0.9f, 0.2f, 0.05f, 0);
    fire.startSize = 24;
    fire.startSizeVar = 6;
    fire.finishSize = 6;
    fire.spreadX = 3;
    fire.spreadY = 3;
    all.push_back(fire);

    all.push_back(woodChips("tx_pp_ps1", 8));
    all.push_back(woodChips("tx_pp_ps2", 16));

    // Energy flying to the energy bar.
    Emitter energy = trail("tx_lz02", Color(0.55f, 0.9f, 1, 1));
    energy.maxParticles = 50;
    energy.emissionRate = 110;
    energy.startSize = 32;
    energy.finishSize = 4;
    energy.life = 0.4f;
    all.push_back(energy);

    // Stars bursting from a lit star.
    Emitter stars;
    stars.path = kDir + "starsflash.plist";
    stars.texture = "star.png";
    stars.maxParticles = 24;
    stars.duration = 0.2f;
    // 120 per second for 0.2 s gives the 24 stars of maxParticles.
    stars.emissionRate = 120;
    stars.life = 0.7f;
    stars.lifeVar = 0.2f;
    stars.angleVar = 180;
    stars.speed = 130;
    stars.speedVar = 40;
    stars.gravityY = -160;
    stars.start = Color(1, 0.95f, 0.6f, 1);
    stars.finish = Color(1, 0.8f, 0.3f, 0);
    stars.startSize = 22;
    stars.startSizeVar = 6;
    stars.finishSize = 4;
    stars.spinEndVar = 360;
    all.push_back(stars);

    // Slow twinkles over a wide area, behind the board and the finish popup.
    Emitter twinkle;
    // A different file from starsflash.plist above: the names differ by one "s" and a capital, so
    // take care when renaming either.
    twinkle.path = kDir + "starFlash.plist";
    twinkle.texture = "spark.png";
    twinkle.maxParticles = 24;
    twinkle.emissionRate = 10;
    twinkle.life = 2.2f;
    twinkle.lifeVar = 0.8f;
    twinkle.angleVar = 180;
    twinkle.speed = 8;
    twinkle.speedVar = 4;
    twinkle.start = Color(1, 1, 0.85f, 0.9f);
    twinkle.finish = Color(1, 1, 1, 0);
    twinkle.startSize = 20;
    twinkle.startSizeVar = 8;
    twinkle.finishSize = 2;
    // Spreads are variances to both sides of the source, so the twinkles fill an area about 400
    // wide and 160 high.
    twinkle.spreadX = 200;
    twinkle.spreadY = 80;
    twinkle.spinEnd = 90;
    all.push_back(twinkle);

    // Coins thrown up out of an opened gift box.
    Emitter coins;
    coins.path = kDir + "tx_jb.plist";
    coins.texture = "coin.png";
    coins.maxParticles = 30;
    coins.duration = 0.6f;
    // 50 per second for 0.6 s gives the 30 coins of maxParticles, so they pour out rather than
    // burst.
    coins.emissionRate = 50;
    coins.life = 1.1f;
    coins.lifeVar = 0.2f;
    coins.angle = 90;
    coins.angleVar = 35;
    coins.speed = 300;
    coins.speedVar = 70;
    coins.gravityY = -700;
    coins.start = Color(1, 1, 1, 1);
    // Coins end their life still partly visible instead of fading out completely.
    coins.finish = Color(1, 1, 1, 0.3f);
    coins.startSize = 22;
    coins.startSizeVar = 4;
    coins.spinStartVar = 180;
    coins.spinEndVar = 540;
    coins.additive = false;
    all.push_back(coins);
    return all;
}

// Builds the whole property list in memory, one key() or colour() call per entry. Strings are
// inserted without XML escaping, so a texture name must not contain & or <.
std::string plistText(const Emitter& e) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    key(out, "maxParticles", e.maxParticles);
    key(out, "duration", e.duration);
    key(out, "emissionRate", e.emissionRate);
    key(out, "particleLifespan", e.life);
    key(out, "particleLifespanVariance", e.lifeVar);
    key(out, "emitterType", 0);
    key(out, "angle", e.angle);
    key(out, "angleVariance", e.angleVar);
    key(out, "speed", e.speed);
    key(out, "speedVariance", e.speedVar);
    key(out, "gravityx", e.gravityX);
    key(out, "gravityy", e.gravityY);
    // Emitter has no fields for the radial and tangential accelerations, so they are written as
    // zero for every effect.
    key(out, "radialAcceleration", 0.0f);
    key(out, "radialAccelVariance", 0.0f);
    key(out, "tangentialAcceleration", 0.0f);
    key(out, "tangentialAccelVariance", 0.0f);
    colour(out, "startColor", e.start, e.startVar);
    colour(out, "finishColor", e.finish, e.finishVar);
    key(out, "startParticleSize", e.startSize);
    key(out, "startParticleSizeVariance", e.startSizeVar);
    key(out, "finishParticleSize", e.finishSize);
    key(out, "finishParticleSizeVariance", e.finishSizeVar);
    key(out, "rotationStart", e.spinStart);
    key(out, "rotationStartVariance", e.spinStartVar);
    key(out, "rotationEnd", e.spinEnd);
    key(out, "rotationEndVariance", e.spinEndVar);
    key(out, "sourcePositionx", 0.0f);
    key(out, "sourcePositiony", 0.0f);
    key(out, "sourcePositionVariancex", e.spreadX);
    key(out, "sourcePositionVariancey", e.spreadY);
    key(out, "blendFuncSource", 770);
    // Only the destination factor depends on the emitter: 1 for the additive effects, 771 for wood
    // chips and coins, which switch `additive` off.
    key(out, "blendFuncDestination", e.additive ? 1 : 771);
    key(out, "positionType", e.positionType);
    out += "    <key>textureFileName</key>\n    <string>" + e.texture + "</string>\n";
    out += "</dict>\n</plist>\n";
    return out;
}

// Each emitter's path already includes the folder, so it is passed on unchanged.
void writeParticleEffects(Output& out) {
    for (const Emitter& e : particleEffects())
        out.write(e.path, plistText(e));
}

}  // namespace artgen
