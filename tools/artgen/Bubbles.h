#pragma once
// The bubbles: every bubble type id's picture, the covers laid over bubbles, the highlight
// ring, and the small pictures of bubbles used as icons.

#include <vector>

#include "tools/artgen/Image.h"
#include "tools/artgen/Sheet.h"

namespace artgen {

constexpr int kBubbleSide = 48;  // frame size of a bubble picture (ball diameter 46)

/// Every bubble type id that has a picture, in increasing order.
const std::vector<int>& bubbleTypeIds();
/// Colour of colour bubbles 1 to 7; other ids give the neutral silver.
Color bubbleColour(int colour);
/// The picture of a bubble type id at the given side length (an unknown id gives the plain
/// neutral bubble).
Image paintBubble(int typeId, int side = kBubbleSide);

/// "bubble_<id>.png" for every type id and "bubble_0.png", the wooden bubble's cracked look
/// "Bubble_29a.png", the covers and the highlight "baiguang.png".
void addBubbleFrames(std::vector<Frame>& frames);

}  // namespace artgen
