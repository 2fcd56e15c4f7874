// Stamina: recovery counted from the stored base with its half-point storage, spending and
// refusing, a clock set back, unlimited periods, and what the screens read from it.

#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "engine/platform/UserDefault.h"
#include "game/app/kvMainControl.h"
#include "game/bridge/qzGameRecordingHost.h"
#include "game/data/GameConfig.h"
#include "game/data/StoreKeys.h"
#include "game/economy/TiliStatus.h"
#include "tests/support/Harness.h"

namespace {

constexpr int64_t kStart = 1767225600;

// The game booted with a ceiling of 600 seconds and 60 seconds per point.
struct StaminaGame {
    StaminaGame() {
        root.write("res/gameconfig_EN",
                   R"({"defaultWidth": 480, "defaultHeight": 800, "TotalLevel": 1,
                       "MaxTiliNum": 600, "OneTiliNum": 60})");
        pwtest::Harness::Options o;
        o.resourceRoot = root.path();
        o.clock = kStart;
        harness = std::make_unique<pwtest::Harness>(o);
        harness->bootGame();
        control = kvMainControl::getInst();
        config = GameConfig::getInst();
    }
    // Stamina `seconds` counted from now.
    void setTili(int seconds) {
        config->currentTiliNum = seconds;
        config->lastUseTiliTime = pw::Clock::now();
    }
    int stored(const char* key) {
        return pw::UserDefault::getInstance()->getIntegerForKey(key, -1);
    }

    pwtest::TempDir root;
    std::unique_ptr<pwtest::Harness> harness;
    kvMainControl* control = nullptr;
    GameConfig* config = nullptr;
};

}  // namespace

TEST(Stamina, RecoveryStoresItsBaseOnlyEveryHalfPointOrAtTheCeiling) {
    struct Case {
        int start;       // stamina at the base
        int wait;        // seconds later
        int want;        // getCurTiliNum
        bool baseMoves;  // the stored base moves to now
    };
    const Case cases[] = {
        {300, 20, 320, false},  // under half a point: counted, not stored
        {300, 29, 329, false},
        {300, 30, 330, true},  // half a point: stored
        {300, 40, 340, true},
        {590, 20, 600, true},  // reaches the ceiling: stored however short the wait
        {300, 3600, 600, true},
    };
    for (const Case& c : cases) {
        StaminaGame g;
        SCOPED_TRACE(testing::Message() << c.start << " + " << c.wait);
        g.setTili(c.start);
        pw::Clock::advance(c.wait);
        EXPECT_EQ(g.control->getCurTiliNum(), c.want);
        EXPECT_EQ(g.config->lastUseTiliTime, c.baseMoves ? pw::Clock::now() : kStart);
        EXPECT_EQ(g.config->currentTiliNum, c.baseMoves ? c.want : c.start);
        if (c.baseMoves) {
            EXPECT_EQ(g.stored(StoreKey::kCurrentTiliNum), c.want);
            EXPECT_EQ(g.stored(StoreKey::kLastUseTiliTime), pw::Clock::now());
        }
    }
}

TEST(Stamina, AtTheCeilingNothingIsTouched) {
    StaminaGame g;
    g.config->currentTiliNum = 600;
    g.config->lastUseTiliTime = kStart - 5000;
    pw::Clock::advance(100);
    EXPECT_EQ(g.control->getCurTiliNum(), 600);
    EXPECT_EQ(g.config->lastUseTiliTime, kStart - 5000);
}

TEST(Stamina, ShortWaitsAddUpFromTheSameBase) {
    StaminaGame g;
    g.setTili(300);
    for (int i = 0; i < 3; ++i) {
        pw::Clock::advance(10);
        g.control->getCurTiliNum();
    }
    // Three reads 10 s apart: 30 s from the base, now stored.
    EXPECT_EQ(g.config->currentTiliNum, 330);
}

TEST(Stamina, SpendingRefusesWhenShortAndChangesNothing) {
    StaminaGame g;
    EXPECT_EQ(g.control->levelStartTiliCost(), 300);
    g.setTili(250);
    g.config->lastTiliCost = 77;
    g.harness->host().clear();
    EXPECT_FALSE(g.control->useTili(300));
    EXPECT_EQ(g.config->currentTiliNum, 250);
    EXPECT_EQ(g.config->lastTiliCost, 77);

    g.setTili(600);
    EXPECT_TRUE(g.control->useTili(300));
    EXPECT_EQ(g.control->getCurTiliNum(), 300);
    EXPECT_EQ(g.config->lastTiliCost, 300);
    EXPECT_EQ(g.stored(StoreKey::kCurrentTiliNum), 300);
    EXPECT_TRUE(g.harness->host().messagesTo("onStatisticsEvent").empty());
    // Below five points after a spend: the host hears that stamina ran out.
    EXPECT_TRUE(g.control->useTili(60));
    auto events = g.harness->host().messagesTo("onStatisticsEvent");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].text.find("TRACK_USEOUT_TILI"), std::string::npos);
}

TEST(Stamina, BottlesAddUpToTheCeilingAndZeroCostsNothing) {
    StaminaGame g;
    g.setTili(550);
    EXPECT_TRUE(g.control->useTili(-120));
    EXPECT_EQ(g.config->currentTiliNum, 600);

    g.setTili(400);
    int before = g.stored(StoreKey::kCurrentTiliNum);
    EXPECT_TRUE(g.control->useTili(0));
    EXPECT_EQ(g.config->lastTiliCost, 0);
    EXPECT_EQ(g.stored(StoreKey::kCurrentTiliNum), before);  // nothing saved
}

TEST(Stamina, AClockSetBackCountsNothingAndLosesNothing) {
    StaminaGame g;
    g.setTili(300);
    pw::Clock::setFixed(kStart - 3600);
    EXPECT_EQ(g.control->getCurTiliNum(), 300);
    EXPECT_TRUE(g.control->useTili(60));
    EXPECT_EQ(g.config->currentTiliNum, 240);
    EXPECT_EQ(g.config->lastUseTiliTime, kStart);  // the base stays where it was
    // Recovery starts again once the clock passes the base.
    pw::Clock::setFixed(kStart + 60);
    EXPECT_EQ(g.control->getCurTiliNum(), 300);
}

TEST(Stamina, UnlimitedPeriodsReplaceOnlyWithAtLeastWhatRemains) {
    StaminaGame g;
    EXPECT_EQ(g.control->getCurTiliRewardTime(), 0);
    ASSERT_TRUE(g.control->grantUnlimitedTili(1000));
    pw::Clock::advance(100);
    EXPECT_EQ(g.control->getCurTiliRewardTime(), 900);
    EXPECT_EQ(g.control->levelStartTiliCost(), 0);
    EXPECT_FALSE(g.control->grantUnlimitedTili(600));
    EXPECT_EQ(g.control->getCurTiliRewardTime(), 900);
    EXPECT_TRUE(g.control->grantUnlimitedTili(950));
    EXPECT_EQ(g.control->getCurTiliRewardTime(), 950);
    EXPECT_EQ(g.stored(StoreKey::kRewardTiliMinutes), 950);
    EXPECT_EQ(g.stored(StoreKey::kRewardTiliStartTime), pw::Clock::now());

    // A clock set back gives no more than the period; its end clears it.
    pw::Clock::advance(-5000);
    EXPECT_EQ(g.control->getCurTiliRewardTime(), 950);
    pw::Clock::advance(5000 + 950);
    EXPECT_LE(g.control->getCurTiliRewardTime(), 0);
    EXPECT_EQ(g.config->unlimitedTiliSeconds, 0);
    EXPECT_EQ(g.stored(StoreKey::kRewardTiliMinutes), 0);
    EXPECT_EQ(g.control->levelStartTiliCost(), 300);
}

TEST(StaminaStatus, PointsWaitsAndClockTexts) {
    struct Case {
        int seconds, one, max;
        int points, maxPoints, next;
    };
    const Case cases[] = {
        {250, 60, 600, 4, 10, 50}, {600, 60, 600, 10, 10, 0}, {599, 60, 600, 9, 10, 1},
        {0, 60, 600, 0, 10, 60},  // on a point boundary: a whole point away
        {300, 60, 600, 5, 10, 60}, {100, 0, 600, 0, 0, 500},
    };
    for (const Case& c : cases) {
        TiliStatus s = TiliStatus::of(c.seconds, c.one, c.max, 0);
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(s.points, c.points);
        EXPECT_EQ(s.maxPoints, c.maxPoints);
        EXPECT_EQ(s.nextPointIn, c.next);
    }
    EXPECT_EQ(TiliStatus::clockText(119), "1:59");
    EXPECT_EQ(TiliStatus::clockText(3), "0:03");
    EXPECT_EQ(TiliStatus::clockText(-4), "0:00");
}
