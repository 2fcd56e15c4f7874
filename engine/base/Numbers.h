#pragma once
// Checked conversions for numbers read from files. Converting NaN, an infinity or a value past
// the target's range is undefined behaviour in C++, so no number from outside reaches a cast
// unchecked: coordinates, sizes and times are clamped to a range far beyond any real file, and
// whole numbers (ids, indices) outside their range are refused.

#include <cstdint>
#include <optional>
#include <string>

namespace pw {

/// Largest magnitude of a coordinate, size, time or factor read from a file.
constexpr double kMaxFileNumber = 1e7;

/// `d` clamped into [-kMaxFileNumber, kMaxFileNumber]; `fallback` for NaN and infinities.
float fileNumber(double d, float fallback);

/// `d` as a whole number in [lo, hi]; nothing when it is not finite, has a fraction or lies
/// outside.
std::optional<int64_t> fileInteger(double d, int64_t lo, int64_t hi);

/// The whole of `text` as a decimal number (leading spaces allowed); nothing otherwise.
std::optional<double> parseFileNumber(const std::string& text);

}  // namespace pw
