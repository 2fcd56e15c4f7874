// The arithmetic of the daily rules and the lucky wheel.

#include "game/economy/EconomyRules.h"

namespace economy {

const int kWheelWeights[kWheelRows][kWheelSlots] = {
    {0, 5, 40, 20, 0, 30, 0, 5},    // the free video spin
    {0, 5, 14, 40, 2, 20, 0, 18},   // first paid spin of the day (99: slot 2 takes the rest)
    {2, 20, 3, 25, 10, 5, 5, 30},   // second
    {2, 30, 3, 15, 12, 10, 8, 20},  // third
    {5, 35, 0, 10, 18, 8, 8, 16},   // fourth
    {10, 25, 0, 5, 40, 5, 10, 5},   // fifth and later
};

int64_t utcDay(int64_t seconds) {
    int64_t day = seconds / 86400;
    return seconds % 86400 < 0 ? day - 1 : day;
}

DailyRewardCheck checkDailyReward(int64_t now, int64_t last, int nextIndex) {
    if (last == 0) return {1, false};
    // Whole UTC days since the epoch: the same day of the month in two months is two days.
    const int64_t days = utcDay(now) - utcDay(last);
    if (days == 0) return {0, false};
    if (days == 1) {
        const int64_t r = int64_t{nextIndex} + 1;  // no overflow on a damaged store
        return {r <= 5 ? static_cast<int>(r) : 1, false};
    }
    if (now > last) return {1, true};
    return {0, false};
}

bool isNewWheelDay(int64_t now, int64_t last) {
    return last == 0 || (utcDay(now) != utcDay(last) && now > last);
}

int spinPrice(int priceIndex) {
    if (priceIndex <= 1) return 10;
    if (priceIndex <= 5) return priceIndex * 10;
    return 50;
}

int wheelRow(int priceIndex) {
    return priceIndex >= 0 && priceIndex < kWheelRows ? priceIndex : kWheelRows - 1;
}

int drawWheelSlot(int row, int r) {
    const int* weights = kWheelWeights[wheelRow(row)];
    int sum = 0;
    for (int slot = 0; slot < kWheelSlots; ++slot) {
        sum += weights[slot];
        if (sum > r) return slot;
    }
    return 2;
}

float wheelTurnDegrees(int slot) {
    return 2160.0f + 45.0f * float(7 - slot) + 22.5f;
}

}  // namespace economy
