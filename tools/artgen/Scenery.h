#pragma once
// Full-screen pictures: the loading, start and play backgrounds, the level map's tiles, the
// tutorial's round cut-out, and the game's name.

#include "tools/artgen/Output.h"
#include "tools/artgen/Sheet.h"

namespace artgen {

/// "res/loading_bg.png", "res/start_bg.png", "res/changjing_1.png", "res/blackcircle.png".
void writeBackgrounds(Output& out);
/// "res/map/dt_0<n>.png", n from 1 to kMapTiles: 480 x 800 tiles (the last
/// 480 x 837) that join top to bottom.
void writeMapTile(Output& out, int n);
/// The game's name as a picture: "logo.png".
void addLogoFrames(std::vector<Frame>& frames);

constexpr int kMapTiles = 9;

}  // namespace artgen
