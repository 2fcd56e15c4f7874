// The lucky wheel in the running game: paid spins take their rising price and grant the drawn
// slot, the free video spin comes once a UTC day, short gold opens a gift pack, and the wheel
// cannot be closed while it turns.

#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "engine/platform/UserDefault.h"
#include "game/board/GameLayer_goal.h"
#include "game/bridge/qzGameAdTypes.h"
#include "game/bridge/qzGameRecordingHost.h"
#include "game/economy/LuckyWheelUI.h"
#include "game/economy/kvGiftLayer.h"
#include "tests/game/economy_fixture.h"

namespace {

using namespace econtest;

LuckyWheelUI* wheel() {
    return popup<LuckyWheelUI>(126);
}

LuckyWheelUI* openWheel(pwtest::Harness& h) {
    kvMainControl::getInst()->addLuckyWheelUI();
    h.stepSeconds(0.5f);
    return wheel();
}

// What the player holds of a slot's prize kind.
int held(const LuckyWheelData& slot) {
    if (slot.kind == REWARD_GOLD) return gold();
    if (slot.kind == REWARD_PROP) return config().getPropByIndex(slot.id)->count;
    return config().getTiliBottleNum(slot.id);
}

std::string shownPrice() {
    return playscreen::getText(economy::find(wheel(), "pricenum"));
}

class LuckyWheel : public ::testing::Test {
protected:
    void SetUp() override {
        boot(h);
        h.host().setAdState(2, 0);  // no video: every spin is paid
    }
    pwtest::Harness h{gameOptions(kStart)};
};

TEST_F(LuckyWheel, PaidSpinsTakeTheRisingPriceAndGrantTheDrawnSlot) {
    ASSERT_NE(openWheel(h), nullptr);
    EXPECT_EQ(shownPrice(), "10");
    const int prices[] = {10, 20, 30, 40, 50, 50};
    for (int spin = 0; spin < 6; ++spin) {
        SCOPED_TRACE(spin);
        setGold(500);
        ASSERT_TRUE(tapIn(h, wheel(), "luckyBtn"));
        ASSERT_TRUE(wheel()->isSpinning());
        EXPECT_EQ(gold(), 500 - prices[spin]);
        const LuckyWheelData slot = *config().getLuckyWheelData(wheel()->getDrawnSlot());
        const int before = held(slot);
        h.stepSeconds(3.8f);
        ASSERT_FALSE(wheel()->isSpinning());
        EXPECT_EQ(held(slot), before + slot.amount);
        EXPECT_EQ(h.storedInt("luckyWheelIndex"), spin + 2);
        ASSERT_TRUE(tapIn(h, wheel(), "touchlayer"));
        h.stepSeconds(0.6f);
    }
    EXPECT_EQ(shownPrice(), "50");
    std::vector<std::string> spins;
    for (const qzGameHostMessage& m : h.host().messagesTo("onStatisticsEvent"))
        if (m.text.find("TRACK_BUY_SPIN") != std::string::npos) spins.push_back(m.text);
    ASSERT_EQ(spins.size(), 6u);
    EXPECT_NE(spins[0].find("Spin_1"), std::string::npos);
    EXPECT_NE(spins[5].find("Spin_6"), std::string::npos);
}

TEST_F(LuckyWheel, TheWheelStaysOpenWhileItTurnsAndGrantsItsPrize) {
    ASSERT_NE(openWheel(h), nullptr);
    setGold(100);
    ASSERT_TRUE(tapIn(h, wheel(), "luckyBtn"));
    const LuckyWheelData slot = *config().getLuckyWheelData(wheel()->getDrawnSlot());
    const int before = held(slot);
    h.stepSeconds(1);
    EXPECT_TRUE(h.pressBack());  // taken by the wheel, which keeps turning
    tapIn(h, wheel(), "closeBtn");
    wheel()->closeBtnClick(nullptr);
    h.stepSeconds(0.5f);
    ASSERT_NE(wheel(), nullptr);
    EXPECT_FALSE(wheel()->isClosing());
    h.stepSeconds(2.2f);
    EXPECT_EQ(held(slot), before + slot.amount);
    h.stepSeconds(2.5f);  // the prize panel closes by itself
    EXPECT_EQ(economy::find(wheel(), "darkLayer"), nullptr);
    EXPECT_TRUE(h.pressBack());
    EXPECT_TRUE(h.stepUntil([] { return wheel() == nullptr; }, 60));
}

TEST_F(LuckyWheel, ShortGoldOpensTheGiftPackAndSpendsNothing) {
    for (bool starter : {true, false}) {
        SCOPED_TRACE(starter);
        config().hasStartGift = starter;
        config().luckyWheelIndex = 2;  // spun once today already: 20 gold
        config().lastSpinTime = kStart;
        ASSERT_NE(openWheel(h), nullptr);
        setGold(15);
        ASSERT_TRUE(tapIn(h, wheel(), "luckyBtn"));
        EXPECT_FALSE(wheel()->isSpinning());
        EXPECT_EQ(gold(), 15);
        auto* gift = popup<kvGiftLayer>(125);
        ASSERT_NE(gift, nullptr);
        EXPECT_EQ(gift->getPack(), starter ? 0 : 2);
        gift->removeFromParent();
        wheel()->removeFromParent();
        h.step();
    }
}

TEST_F(LuckyWheel, TheFreeVideoSpinComesOnceAUtcDay) {
    h.host().setAdState(2, 1);
    ASSERT_NE(openWheel(h), nullptr);
    setGold(100);
    ASSERT_TRUE(tapIn(h, wheel(), "luckyBtn"));
    EXPECT_EQ(config().rewardVideoPlace, 4);
    EXPECT_FALSE(wheel()->isSpinning());
    tapIn(h, wheel(), "luckyBtn");  // while the video plays: nothing more
    std::vector<qzGameHostMessage> asked = h.host().messagesTo("onAdEvent");
    EXPECT_EQ(std::count_if(asked.begin(), asked.end(),
                            [](const qzGameHostMessage& m) { return m.code == REWARD_VIDEO; }),
              1);
    videoWatched();
    h.step();
    EXPECT_TRUE(wheel()->isSpinning());
    EXPECT_EQ(gold(), 100);
    EXPECT_FALSE(h.storedBool("luckyWheelFree", true));
    EXPECT_EQ(h.storedInt("luckyWheelIndex", 1), 1);  // the free spin is no paid step
    h.stepSeconds(4);
    tapIn(h, wheel(), "touchlayer");
    h.stepSeconds(1);
    EXPECT_EQ(shownPrice(), "10");
    EXPECT_FALSE(economy::find(wheel(), "free")->isVisible());
    wheel()->closeBtnClick(nullptr);
    h.stepSeconds(1);

    // The same day of the next month is a new day: the free spin and the price come back.
    config().luckyWheelIndex = 4;
    pw::Clock::setFixed(kStart + 31 * kDay);
    ASSERT_NE(openWheel(h), nullptr);
    EXPECT_TRUE(config().luckyWheelFree);
    EXPECT_EQ(config().luckyWheelIndex, 1);
    EXPECT_TRUE(economy::find(wheel(), "free")->isVisible());
    wheel()->removeFromParent();

    // A clock set back to an earlier day resets nothing.
    config().luckyWheelIndex = 3;
    config().luckyWheelFree = false;
    pw::Clock::setFixed(kStart - 5 * kDay);
    ASSERT_NE(openWheel(h), nullptr);
    EXPECT_FALSE(config().luckyWheelFree);
    EXPECT_EQ(shownPrice(), "30");
}

}  // namespace
