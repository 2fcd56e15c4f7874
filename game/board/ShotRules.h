#pragma once
// The pure rules behind aiming and the launcher's supply: how the guide line walks the field
// and rebounds off the side walls, how far a point is from a segment, and which colour a new
// shot gets. They know nothing of the play screen; GameLayer feeds them its board.

#include <functional>
#include <vector>

#include "engine/base/Types.h"

namespace ShotRules {

/// The field the guide line walks in: the rectangle of the board, the bubble diameter and the
/// number of columns.
struct GuideField {
    pw::Rect rect;
    float diameter = 0;
    int cols = 0;

    float left() const { return rect.getMinX() + diameter / 2; }
    float right() const { return rect.getMaxX() - diameter / 2; }
    float bottom() const { return rect.getMinY() + diameter / 2; }
    float top() const { return rect.getMaxY() - diameter / 2; }
    /// Whether a bubble centred at `p` lies inside the field, borders included.
    bool contains(const pw::Vec2& p) const {
        return p.x >= left() && p.x <= right() && p.y >= bottom() && p.y <= top();
    }
};

/// The point one step further along the guide line from `from`. A step that leaves the field
/// at a side wall is mirrored back into it and `step.x` turns round. Without `followRebounds`
/// the line is allowed one point past its first rebound (`rebounds` counts from there: pass
/// -1 at the start); with it, the line follows every rebound. A line that would leave at the
/// top, or head downward out of the bottom, stays at `from`.
pw::Vec2 getNextPoint(const GuideField& field, const pw::Vec2& from, pw::Vec2& step,
                      int followRebounds, int& rebounds);

/// The point a finger aims at to fire at `degrees` from the launcher at `gun` (90 straight
/// up): 300 units away along that direction. Keys and scripted shots aim through it, so that
/// the same angle is the same shot whoever fires it.
pw::Vec2 aimPointAt(const pw::Vec2& gun, double degrees);

/// The distance from `c` to the segment from `a` to `b`.
float getPointLineDistance(const pw::Vec2& a, const pw::Vec2& b, const pw::Vec2& c);

/// What the colour of a new shot depends on.
struct ShotColourContext {
    /// The distinct colours on the board, in the order the board lists them.
    std::vector<int> colours;
    /// The level being played is the furthest one the player has reached.
    bool furthestLevel = false;
    /// Failures stored for the furthest level.
    int failCount = 0;
    /// The dominant colour of the rows just above the bottom row, or -1.
    int dominantColour = -1;
};

/// The colour of a new shot: a colour of the board drawn with `draw` (a source of
/// non-negative integers, the game's generator), helped toward the dominant low colour for a
/// player who keeps failing the furthest level (this clears `missCount`), and never the third
/// equal colour in a row while the board has more than one colour. The chosen colour is
/// appended to `history` (the last two shots, oldest first). A board without colours gives 1.
int chooseShotColour(const ShotColourContext& context, int& missCount, std::vector<int>& history,
                     const std::function<int()>& draw);

}  // namespace ShotRules
