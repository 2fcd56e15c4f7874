// The daily rules and the lucky wheel's arithmetic: whole UTC days across day, month and year
// ends and a clock set back; the slot draw against the weight table; turns and prices; stored
// values out of range.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/Clock.h"
#include "engine/platform/UserDefault.h"
#include "game/data/GameConfig.h"
#include "game/economy/EconomyRules.h"
#include "tests/support/Harness.h"

namespace {

constexpr int64_t kDay = 86400;
// 2026-01-31 12:00 UTC, 2026-12-31 23:59:59 UTC.
constexpr int64_t kJan31Noon = 1769860800;
constexpr int64_t kDec31Last = 1798761599;

TEST(EconomyRules, UtcDaysCountFromTheEpochAndRoundDown) {
    EXPECT_EQ(economy::utcDay(0), 0);
    EXPECT_EQ(economy::utcDay(kDay - 1), 0);
    EXPECT_EQ(economy::utcDay(kDay), 1);
    EXPECT_EQ(economy::utcDay(-1), -1);
    EXPECT_EQ(economy::utcDay(kDec31Last + 1) - economy::utcDay(kDec31Last), 1);
}

// getDayReward against the last claim: the answer, and the next day index it leaves.
TEST(EconomyRules, DailyRewardCountsWholeUtcDays) {
    struct Case {
        const char* what;
        int64_t last, now;
        int index;  // next day index before the check
        int want, indexAfter;
    };
    const Case cases[] = {
        {"never claimed", 0, kJan31Noon, 4, 1, 4},
        {"earlier the same day", kJan31Noon - 3600, kJan31Noon, 2, 0, 2},
        {"the same day of the next month", kJan31Noon - 31 * kDay, kJan31Noon, 2, 1, 0},
        {"the same day of the next year", kJan31Noon - 365 * kDay, kJan31Noon, 2, 1, 0},
        {"yesterday, across the month's end", kJan31Noon, kJan31Noon + kDay, 3, 4, 3},
        {"yesterday, across the year's end", kDec31Last, kDec31Last + 1, 1, 2, 1},
        {"one second later, the next day", kJan31Noon + 43199, kJan31Noon + 43200, 0, 1, 0},
        {"yesterday with days 6 and 7 next", kJan31Noon, kJan31Noon + kDay, 5, 1, 5},
        {"yesterday after day 7", kJan31Noon, kJan31Noon + kDay, 6, 1, 6},
        {"two days ago", kJan31Noon, kJan31Noon + 2 * kDay, 3, 1, 0},
        {"clock set back the same day", kJan31Noon, kJan31Noon - 60, 3, 0, 3},
        {"clock set back a day", kJan31Noon, kJan31Noon - kDay, 3, 0, 3},
        {"clock set back a month", kJan31Noon, kJan31Noon - 31 * kDay, 3, 0, 3},
    };
    pwtest::Harness h;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameConfig config;
        config.lastRewardTime = c.last;
        config.lastRewardIndex = c.index;
        pw::UserDefault::getInstance()->setIntegerForKey("lastRewardIndex", c.index);
        pw::Clock::setFixed(c.now);
        EXPECT_EQ(config.getDayReward(), c.want);
        EXPECT_EQ(config.lastRewardIndex, c.indexAfter);
        EXPECT_EQ(h.storedInt("lastRewardIndex"), c.indexAfter);
    }
}

TEST(EconomyRules, TheWheelsDayTurnsOnWholeUtcDays) {
    const struct {
        const char* what;
        int64_t last, now;
        bool want;
    } cases[] = {
        {"never spun", 0, kJan31Noon, true},
        {"earlier the same day", kJan31Noon - 3600, kJan31Noon, false},
        {"the next day", kJan31Noon, kJan31Noon + kDay, true},
        {"across the year's end", kDec31Last, kDec31Last + 1, true},
        {"the same day of the next month", kJan31Noon - 31 * kDay, kJan31Noon, true},
        {"clock set back a day", kJan31Noon, kJan31Noon - kDay, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(economy::isNewWheelDay(c.now, c.last), c.want) << c.what;
}

TEST(EconomyRules, EachRowDrawsItsSlotsByTheirWeights) {
    for (int row = 0; row < economy::kWheelRows; ++row) {
        SCOPED_TRACE(testing::Message() << "row " << row);
        int hits[economy::kWheelSlots] = {};
        for (int r = 0; r < 100; ++r)
            ++hits[economy::drawWheelSlot(row, r)];
        for (int slot = 0; slot < economy::kWheelSlots; ++slot) {
            // Row 1's weights leave one percent over: r = 99 falls to slot 2.
            int want = economy::kWheelWeights[row][slot] + (row == 1 && slot == 2 ? 1 : 0);
            EXPECT_EQ(hits[slot], want) << "slot " << slot;
        }
    }
    EXPECT_EQ(economy::drawWheelSlot(1, 99), 2);
    // The free spin's row never gives slots 0, 4 or 6.
    for (int r = 0; r < 100; ++r) {
        int slot = economy::drawWheelSlot(0, r);
        EXPECT_TRUE(slot != 0 && slot != 4 && slot != 6) << r;
    }
}

TEST(EconomyRules, SpinsRowsAndPricesFollowThePaidSpinsOfTheDay) {
    const struct {
        int index, price, row;
    } cases[] = {{0, 10, 0}, {1, 10, 1}, {2, 20, 2},  {3, 30, 3}, {4, 40, 4},
                 {5, 50, 5}, {6, 50, 5}, {40, 50, 5}, {-2, 10, 5}};
    for (const auto& c : cases) {
        EXPECT_EQ(economy::spinPrice(c.index), c.price) << c.index;
        EXPECT_EQ(economy::wheelRow(c.index), c.row) << c.index;
    }
}

TEST(EconomyRules, TheWheelTurnsSixTurnsAndTheSlotsAngle) {
    for (int slot = 0; slot < economy::kWheelSlots; ++slot) {
        float turn = economy::wheelTurnDegrees(slot);
        EXPECT_FLOAT_EQ(turn, 2160 + 45 * (7 - slot) + 22.5f);
        // Slot s spans 45 s to 45 (s + 1) degrees clockwise from the pointer: the turn stops
        // the pointer on its middle.
        float middle = 45.0f * slot + 22.5f;
        EXPECT_NEAR(std::fmod(middle + turn, 360.0f), 0, 1e-3) << slot;
    }
    EXPECT_FLOAT_EQ(economy::wheelTurnDegrees(3) - 2160, 202.5f);
    EXPECT_FLOAT_EQ(economy::wheelTurnDegrees(7) - 2160, 22.5f);
}

// Stored values outside their range read as their first value at start-up.
TEST(EconomyRules, StoredIndicesOutOfRangeReadAsTheirFirstValue) {
    struct Case {
        int dayIndex, priceIndex, prize;
        int wantDay, wantPrice, wantPrize;
    };
    const Case cases[] = {{9, -3, 7, 0, 1, 0}, {-1, 0, -5, 0, 1, 0}, {6, 4, 2, 6, 4, 2}};
    for (const Case& c : cases) {
        pwtest::Harness h(pwtest::Harness::Options{1, kJan31Noon, PIPWICK_SOURCE_DIR});
        pw::UserDefault* store = pw::UserDefault::getInstance();
        // Claimed today, so that start-up keeps the stored day-7 prize.
        store->setIntegerForKey("lastRewardTime", int(kJan31Noon - 60));
        store->setIntegerForKey("lastRewardIndex", c.dayIndex);
        store->setIntegerForKey("luckyWheelIndex", c.priceIndex);
        store->setIntegerForKey("seventhDayReward", c.prize);
        GameConfig config;
        config.init();
        EXPECT_EQ(config.lastRewardIndex, c.wantDay);
        EXPECT_EQ(config.luckyWheelIndex, c.wantPrice);
        EXPECT_EQ(config.seventhDayReward, c.wantPrize);
    }
}

}  // namespace
