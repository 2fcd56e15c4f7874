#pragma once
// Skeletal animations (the ".ExportJson" format of docs/formats.md): bones that show
// generated pictures, posed by named movements. Each file gets a sprite sheet of its own
// beside it, named in its "sheets".

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tools/artgen/Output.h"
#include "tools/artgen/Sheet.h"

namespace artgen {

/// One key of a bone's track; unset values (NaN, or display kNoDisplay) are left out.
struct Key {
    static constexpr int kNoDisplay = std::numeric_limits<int>::min();
    int frame = 0;
    float x = NAN, y = NAN, rotation = NAN, scaleX = NAN, scaleY = NAN, opacity = NAN;
    int display = kNoDisplay;

    explicit Key(int f) : frame(f) {}
    Key& at(float px, float py) {
        x = px;
        y = py;
        return *this;
    }
    Key& turn(float degrees) {
        rotation = degrees;
        return *this;
    }
    Key& scale(float s) { return scale(s, s); }
    Key& scale(float sx, float sy) {
        scaleX = sx;
        scaleY = sy;
        return *this;
    }
    Key& alpha(float a) {
        opacity = a;
        return *this;
    }
    Key& show(int d) {
        display = d;
        return *this;
    }
};

struct Track {
    std::string bone;
    std::vector<Key> keys;
};

struct Movement {
    std::string name;
    int duration = 60;
    bool loop = true;
    std::vector<Track> tracks;
    bool tween = true;
};

struct BoneDef {
    std::string name;
    std::string parent;
    float x = 0, y = 0;
    std::vector<std::string> displays;  // frame names; display 0 shows at rest
    float rotation = 0, scale = 1;
    int z = 0;
};

struct ArmatureDef {
    std::string name;
    std::vector<BoneDef> bones;
    std::vector<Movement> movements;
};

struct AnimationFile {
    std::string path;       // e.g. "res/anim/tx_d_jl.ExportJson"
    std::string sheetPath;  // e.g. "res/anim/tx_d_jl.json" (picture beside it, ".png")
    std::vector<Frame> frames;
    std::vector<ArmatureDef> armatures;
};

/// Every animation file the game loads, each made on demand (pictures and all).
struct AnimationRecipe {
    std::string path;
    AnimationFile (*make)();
};
const std::vector<AnimationRecipe>& animationRecipes();

/// The JSON text of one file (its sheet named by file name, beside it).
std::string animationText(const AnimationFile& file);

/// Writes one file with its sheet.
void writeAnimation(Output& out, const AnimationFile& file);

/// Names of the ambient movements of the level map's "tx_daditu_1" animation.
const std::vector<std::string>& mapAmbientMovements();

}  // namespace artgen
