#pragma once
// The arithmetic of the daily rules and the lucky wheel, apart from any screen: whole UTC days,
// the spin price by price step, the weight table by spin kind, the slot draw and the turn.

#include <cstdint>

namespace economy {

/// Whole UTC days since the epoch (rounded down, so a time before the epoch is day -1 or less).
int64_t utcDay(int64_t seconds);

/// Whether a daily reward is due at `now` after the last claim at `last` (0: never), with
/// `nextIndex` the day the next claim grants.
struct DailyRewardCheck {
    /// 0 none (claimed earlier today, or the clock is before the last claim); 1 the first claim
    /// ever, after a missed day, and for the days 6, 7 and 1 of a cycle; 2 to 5 otherwise.
    int value = 0;
    /// A whole day or more was missed: the cycle starts again at day 1.
    bool restartCycle = false;
};
DailyRewardCheck checkDailyReward(int64_t now, int64_t last, int nextIndex);

/// Whether the lucky wheel starts a new day at `now` after its last spin at `last` (0: never):
/// the free spin comes back and the price returns to its first step. A clock set back before
/// the last spin starts none.
bool isNewWheelDay(int64_t now, int64_t last);

/// The gold price of a paid spin at price step `priceIndex`: 10 for steps up to 1, ten times
/// the step for 2 to 5, 50 from 6 on.
int spinPrice(int priceIndex);

/// The weight row of a spin: 0 the free video spin, k the k-th paid spin of the day, 5 the
/// fifth and every later one (and any step outside 0 to 5).
int wheelRow(int priceIndex);

constexpr int kWheelSlots = 8;
constexpr int kWheelRows = 6;
/// Percent weights per row and slot. Row 1 sums to 99; the other rows to 100.
extern const int kWheelWeights[kWheelRows][kWheelSlots];

/// The slot that the draw `r` (0 to 99) picks in `row`: the first slot whose running sum of
/// weights exceeds r; slot 2 when r is not below the row's total.
int drawWheelSlot(int row, int r);

/// Degrees the wheel turns clockwise for slot `slot`: six full turns and the slot's angle.
float wheelTurnDegrees(int slot);

}  // namespace economy
