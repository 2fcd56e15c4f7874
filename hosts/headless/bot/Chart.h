#pragma once
// The difficulty chart of a level set: one bar per level, its height the pass rate, split into
// the rates of three, two and one star wins, with the 95 % interval as a whisker. Written as
// SVG text or as a PNG drawn by the game's off-screen renderer.

#include <string>
#include <vector>

#include "hosts/headless/bot/Rating.h"

namespace pipwick::bot {

/// True when `path` names a chart format (ends in .png or .svg).
bool isChartPath(const std::string& path);

/// Writes the chart of `ratings` to `path` (.png or .svg); false with `error` set otherwise.
bool writeChart(const std::string& path, const std::vector<LevelRating>& ratings,
                std::string& error);

}  // namespace pipwick::bot
