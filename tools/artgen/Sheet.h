#pragma once
// Sprite sheets: many named frames packed into one picture, with the JSON frame map the
// engine's sprite-frame cache reads ({"frames": {name: {"frame", "sourceSize"}}, "meta":
// {"image"}}).

#include <string>
#include <vector>

#include "tools/artgen/Image.h"
#include "tools/artgen/Output.h"

namespace artgen {

struct Frame {
    std::string name;
    Image image;
};

struct FrameRect {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
};

/// Places the frames (shelf packing, tallest first, 2 pixels apart) and returns the rects in
/// the order of `frames`; `width`/`height` receive the picture's size.
std::vector<FrameRect> packFrames(const std::vector<Frame>& frames, int* width, int* height);

/// Writes `sheetPath` (e.g. "res/sheets/bubbles.json") and its picture beside it (same name,
/// ".png"). Frame names must be unique.
bool writeSheet(Output& out, const std::string& sheetPath, const std::vector<Frame>& frames);

}  // namespace artgen
