#pragma once
// The skeletal animations and particle effects of the board, in one place: bubble views,
// pops, falls and overlay breaks reach them only through these calls.

#include <string>

#include "engine/base/Types.h"

namespace pw {
class Node;
}

/// Skeletal animation `name`, its data file loaded on first use; null when unavailable.
pw::Node* createBubbleAnimation(const std::string& dataFile, const std::string& name);
/// Plays a movement by name with its own loop setting, or looping when `forceLoop`.
void playBubbleAnimation(pw::Node* animation, const std::string& movement, bool forceLoop);
/// Plays `movement` once, then goes back to "wait" (a stone's shake, a cover's change).
void playBubbleAnimationThenWait(pw::Node* animation, const std::string& movement);
/// Adds animation `name` to `board` at `position`, playing `movement` (empty: its first
/// movement) once; it removes itself when the movement completes, except that "hit" and
/// "bianhua" go on with "wait".
void addPassingAnimation(pw::Node* board, const std::string& name, const std::string& movement,
                         const pw::Vec2& position, int zOrder);
/// Adds the particle effect of `file` to `parent`; it removes itself when its particles are
/// gone. Null when unavailable.
pw::Node* addParticle(pw::Node* parent, const std::string& file, const pw::Vec2& position,
                      int zOrder);
/// Stops emitting; the effect removes itself once its particles are gone.
void stopParticle(pw::Node* effect);
/// The flash of a shot that stops against a bubble: "fx_lightball" on the shot's view, as the
/// child "hitarm", gone when its movement ends.
void addHitFlash(pw::Node* view);
