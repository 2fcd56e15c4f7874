#pragma once
// Wall-clock time in whole seconds since the epoch. Tests fix it to a value of their choice.

#include <cstdint>
#include <optional>

namespace pw {

class Clock {
public:
    /// Seconds since the epoch: the fixed value when one is set, else the system time.
    static int64_t now();
    /// Fixes now() to `seconds`; std::nullopt returns to the system time.
    static void setFixed(std::optional<int64_t> seconds);
    /// Moves a fixed clock on by `seconds` (no effect on the system time).
    static void advance(int64_t seconds);
};

}  // namespace pw
