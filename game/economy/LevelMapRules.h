#pragma once
// The level map's arithmetic, kept apart from its widgets: where the background tiles go,
// how much gold a gift box holds, where a level or box beyond the layout's slots sits, and
// the drag-and-glide of the map page with its clamps.

#include "engine/base/Types.h"

namespace LevelMap {

/// The height of one repeating section of the map: 90 level slots, 8 tiles and a seam.
constexpr float kSectionHeight = 6437.f;
/// Level slots the layout holds per section.
constexpr int kSlotsPerSection = 90;
/// Height of one background tile in design units.
constexpr float kTileHeight = 800.f;

/// One background tile: picture number n of "res/map/dt_0%d.png", its y and z-order.
struct Tile {
    int number;
    float y;
    int zOrder;
};
/// Tile k (0 from the bottom).
Tile tileAt(int k);
/// How many tiles cover a page of this height.
int tileCount(float pageHeight);

/// Gold in gift box n (1-based): 20, 30, then 40 rising by 10 every five boxes.
int giftBoxGold(int n);
/// The last box number the map shows when the layout has no placeholder for it.
int lastGiftBox(int totalLevel);

/// Sections the map animations repeat over for a page of this height.
int animationSections(float pageHeight);

/// The page's drag and glide. Positions are the page's; both axes stay in [minPosition, 0].
class Scroller {
public:
    void setBounds(const pw::Vec2& minPosition) { min_ = minPosition; }
    const pw::Vec2& minPosition() const { return min_; }
    /// Clamps a position of the page into the bounds.
    pw::Vec2 clamp(const pw::Vec2& p) const;

    /// A finger lands: the page's current position becomes the drag origin.
    void touchBegan(const pw::Vec2& pagePosition, const pw::Vec2& touch);
    /// The finger moves: the page wants to follow it.
    void touchMoved(const pw::Vec2& touch);
    /// The finger lifts (or the touch is cancelled): the page glides on.
    void touchEnded() { dragging_ = false; }

    /// One frame of `dt` seconds: the page's new position from its current one.
    pw::Vec2 step(const pw::Vec2& pagePosition, float dt);

    bool dragging() const { return dragging_; }
    float speed() const { return speed_; }
    const pw::Vec2& direction() const { return direction_; }
    const pw::Vec2& dragTarget() const { return target_; }

private:
    pw::Vec2 min_;
    pw::Vec2 origin_, touchStart_, target_, direction_;
    float speed_ = 0;
    bool dragging_ = false;
};

}  // namespace LevelMap
