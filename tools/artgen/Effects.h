#pragma once
// Light and motion: pop bursts, flashes, lightning, paint streaks, glows, rays, and the
// textures particle effects are drawn with.

#include <vector>

#include "tools/artgen/Output.h"
#include "tools/artgen/Sheet.h"

namespace artgen {

/// The effect frames: "texiaog_1.png" .. "texiaog_6.png" (pop bursts per colour),
/// "sandian_0..2.png" (row flash), "lightning_0..2.png", "ransetexiao_0/1.png" (paint
/// streak), "starCircle.png", "adsReward/unlockguang.png" (rays) and a few more.
void addEffectFrames(std::vector<Frame>& frames);

/// The pop burst of bubble colour 1 to 7.
Image popBurst(int colour);

/// Particle textures as loose pictures in res/particle/ (see docs/formats.md for the list).
void writeParticleTextures(Output& out);

/// Soft round glow of the given side, white (particles and effects tint it).
Image softGlow(int side, float core = 0.2f);
/// Rays of light around a bright centre, fading outwards.
Image rays(int side, const Color& colour, int count);
/// A four-pointed sparkle, white.
Image sparkle(int side);

}  // namespace artgen
