#pragma once
// What every screen that shows stamina shows: the points, the ceiling, the wait to the next
// point and the unlimited period left, read from the main control at one moment.

#include <string>

struct TiliStatus {
    int seconds = 0;        // stamina, in seconds of recovery time
    int points = 0;         // whole stamina points
    int maxPoints = 0;      // points at the ceiling
    int nextPointIn = 0;    // seconds to the next point; 0 when full
    int unlimitedLeft = 0;  // seconds of unlimited stamina left; 0 when none runs
    bool full = false;

    /// The stamina of the running game now (all zero without a main control).
    static TiliStatus current();
    /// The same from plain values (`oneTili` seconds per point, `maxTili` the ceiling).
    static TiliStatus of(int seconds, int oneTili, int maxTili, int unlimitedLeft);

    /// "M:SS" of a wait in seconds (119 reads "1:59"); negative waits read "0:00".
    static std::string clockText(int seconds);
};
