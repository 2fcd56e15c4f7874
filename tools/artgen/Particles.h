#pragma once
// Particle effects as property lists (the keys of docs/formats.md), with their textures in the
// same folder.

#include <string>
#include <vector>

#include "tools/artgen/Image.h"
#include "tools/artgen/Output.h"

namespace artgen {

struct Emitter {
    std::string path;     // e.g. "res/particle/starsflash.plist"
    std::string texture;  // file name next to the .plist
    int maxParticles = 20;
    float duration = -1;  // seconds, -1: for ever
    float emissionRate = 20;
    float life = 1, lifeVar = 0;
    float angle = 90, angleVar = 0;
    float speed = 0, speedVar = 0;
    float gravityX = 0, gravityY = 0;
    Color start = Color(1, 1, 1, 1), startVar = Color(0, 0, 0, 0);
    Color finish = Color(1, 1, 1, 0), finishVar = Color(0, 0, 0, 0);
    float startSize = 16, startSizeVar = 0, finishSize = -1, finishSizeVar = 0;
    float spinStart = 0, spinStartVar = 0, spinEnd = 0, spinEndVar = 0;
    float spreadX = 0, spreadY = 0;
    bool additive = true;
    int positionType = 0;  // 0 free, 1 relative, 2 grouped
};

/// Every particle effect the game names.
std::vector<Emitter> particleEffects();

/// The property-list text of one emitter.
std::string plistText(const Emitter& e);

/// Writes the effects' .plist files.
void writeParticleEffects(Output& out);

}  // namespace artgen
