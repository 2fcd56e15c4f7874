#pragma once
// What a popup offers the tutorial overlay that covers it: the point a step highlights and
// the action a step's accepted touch stands for (the level start popup, the stamina popup).

#include "engine/base/Types.h"

class kvTutorialTarget {
public:
    virtual ~kvTutorialTarget() = default;
    /// The world position step `id` points at; (0, 0) for a step the popup does not know.
    virtual pw::Vec2 getTutorialPoint(int id) = 0;
    /// An accepted touch of step `id`.
    virtual void onTutorialTouch(int id) = 0;
};
