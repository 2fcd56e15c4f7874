#pragma once
// Straight-line blend used by the actions: exactly `from` at t = 0 and exactly `to` at t = 1,
// so an action always ends on the value it was given; t outside [0, 1] extrapolates (eases
// that overshoot rely on it).

namespace pw {

template <typename T>
T interpolate(const T& from, const T& to, float t) {
    return from * (1 - t) + to * t;
}

}  // namespace pw
