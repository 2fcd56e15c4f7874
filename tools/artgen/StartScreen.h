#pragma once
// The start screen's own pictures: the big play button, the two bubble mascots and the
// grass and leaves in front.

#include <vector>

#include "tools/artgen/Sheet.h"

namespace artgen {

void addStartFrames(std::vector<Frame>& frames);

}  // namespace artgen
