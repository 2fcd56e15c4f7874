#pragma once
// Units and collision categories of the play screen's physics world, and the world that
// bubble objects reach.

#include <box2d/box2d.h>

#include "engine/base/Types.h"

/// Metres per design unit: 20 design units make one metre.
constexpr float PIXEL_METER_RADIO = 0.05f;

/// The world of the current play screen; null when there is none.
extern b2World* gWorld;

inline b2Vec2 toMeters(const pw::Vec2& p) {
    return {p.x * PIXEL_METER_RADIO, p.y * PIXEL_METER_RADIO};
}
inline pw::Vec2 toPoints(const b2Vec2& p) {
    return {p.x / PIXEL_METER_RADIO, p.y / PIXEL_METER_RADIO};
}

/// Collision categories and masks.
namespace Collision {
constexpr uint16 FIELD = 0x0001;  // field bubbles, and walls in standard levels
constexpr uint16 SHOT = 0x1000;   // flying shots, bonus bubbles, walls in wheel levels
constexpr uint16 ALL = 0xFFFF;
constexpr uint16 SHOTS_ONLY = 0xF000;  // a mask that meets shots and never field bubbles
}  // namespace Collision
