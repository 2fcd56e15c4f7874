/*
 * Computes the level map's tile layout, gift box gold and page scrolling. The free functions
 * depend on their arguments alone. Scroller keeps state between calls: touches set a target, and
 * step, called each frame, returns the page position to apply.
 */
#include "game/economy/LevelMapRules.h"

#include <algorithm>

namespace LevelMap {

Tile tileAt(int k) {
    // Tiles 1 to 9 once, then 2 to 9 over and over; each repeat of eight starts 37 units
    // higher, the seam the taller ninth tile covers.
    if (k <= 8) return {k + 1, kTileHeight * k, (k + 1) % 2 == 0 ? 1 : 0};
    // k = 9 gives tile 2 at y = 7200 + 37.
    int n = (k - 1) % 8 + 2;
    float y = kTileHeight * k + 37.f * ((k - 1) / 8);
    return {n, y, n % 2 == 0 ? 1 : 0};
}

int tileCount(float pageHeight) {
    // One tile, then another while the count stays below (height + 762) / 800.
    int laid = 1;
    while (laid < (pageHeight + 762.f) / kTileHeight)
        ++laid;
    return laid;
}

int giftBoxGold(int n) {
    if (n <= 1) return 20;
    if (n == 2) return 30;
    // Boxes 3 to 6 hold 40, 7 to 11 hold 50.
    return (n - 2) / 5 * 10 + 40;
}

int lastGiftBox(int totalLevel) {
    return (totalLevel - 10) / 20 + 2;
}

int animationSections(float pageHeight) {
    return static_cast<int>(pageHeight / 6400.f + 1.f);
}

pw::Vec2 Scroller::clamp(const pw::Vec2& p) const {
    // The inner min keeps the lower bound at or below 0, as std::clamp requires.
    return {std::clamp(p.x, std::min(min_.x, 0.f), 0.f), std::clamp(p.y, std::min(min_.y, 0.f), 0.f)};
}

void Scroller::touchBegan(const pw::Vec2& pagePosition, const pw::Vec2& touch) {
    origin_ = target_ = pagePosition;
    touchStart_ = touch;
    dragging_ = true;
}

void Scroller::touchMoved(const pw::Vec2& touch) {
    target_ = clamp(origin_ + (touch - touchStart_));
    dragging_ = true;
}

pw::Vec2 Scroller::step(const pw::Vec2& pagePosition, float dt) {
    if (dragging_) {
        // Dragging builds up the glide's speed, not the page's, which jumps to the target.
        if (speed_ < 500.f) {
            speed_ = 500.f;
        } else if (speed_ < 1000.f) {
            speed_ += 3000.f * dt;
        }
        pw::Vec2 to = target_ - pagePosition;
        // A finger at rest cancels the glide.
        if (to.lengthSquared() == 0.f) {
            speed_ = 0;
            direction_ = pw::Vec2();
        } else {
            direction_ = to.getNormalized();
        }
        return target_;
    }
    if (speed_ <= 0.f) return pagePosition;
    speed_ = std::max(0.f, speed_ - 2000.f * dt);
    return clamp(pagePosition + direction_ * (dt * speed_));
}

}  // namespace LevelMap
