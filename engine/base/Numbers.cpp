// Checked conversions for numbers read from files.

#include "engine/base/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace pw {

float fileNumber(double d, float fallback) {
    // Clamping alone would let NaN through, so non-finite values leave first.
    if (!std::isfinite(d)) return fallback;
    return static_cast<float>(std::clamp(d, -kMaxFileNumber, kMaxFileNumber));
}

std::optional<int64_t> fileInteger(double d, int64_t lo, int64_t hi) {
    // 3.0 passes, while 3.5 is refused rather than rounded.
    if (!std::isfinite(d) || d != std::trunc(d)) return std::nullopt;
    if (d < static_cast<double>(lo) || d > static_cast<double>(hi)) return std::nullopt;
    return static_cast<int64_t>(d);
}

std::optional<double> parseFileNumber(const std::string& text) {
    const char* s = text.c_str();
    char* end = nullptr;
    double d = std::strtod(s, &end);
    // Without digits end stays at s, and trailing text stops it early, so "" and "12px" are both
    // refused.
    if (end == s || *end != '\0') return std::nullopt;
    return d;
}

}  // namespace pw
