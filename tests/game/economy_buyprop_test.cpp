// The prop purchase popup: the quantity stays within 1 and 10, a purchase spends the total
// and adds the items, short gold opens the shop's gold tab and spends nothing, and a closing
// popup sells nothing.

#include <gtest/gtest.h>

#include "engine/ui/Widget.h"
#include "game/board/GameLayer_goal.h"
#include "game/bridge/qzGameRecordingHost.h"
#include "game/economy/BuyPropUI.h"
#include "game/economy/kvShopLayer.h"
#include "tests/game/economy_fixture.h"

namespace {

using namespace econtest;

BuyPropUI* buyProp() {
    // The popup is looked up by its tag on every call, so the result is null before it opens and
    // again once it has left the scene. No pointer from an earlier step is reused.
    return popup<BuyPropUI>(118);
}

// Each test boots its own game. boot() asserts that the start screen appears, and a fatal failure
// inside SetUp keeps the test body from running.
class BuyProp : public ::testing::Test {
protected:
    void SetUp() override { boot(h); }
    BuyPropUI* open(int item) {
        kvMainControl::getInst()->addBuyPropUI(item);
        h.stepSeconds(1);
        return buyProp();
    }
    // A missing button also counts as not bright, so the quantity test checks each button in both
    // states.
    bool bright(const char* name) {
        auto* w = economy::findAs<pw::ui::Widget>(buyProp(), name);
        return w && w->isBright();
    }
    pwtest::Harness h{gameOptions(kStart)};
};

TEST_F(BuyProp, TheQuantityStaysWithinOneAndTen) {
    ASSERT_NE(open(0), nullptr);
    EXPECT_EQ(buyProp()->getQuantity(), 1);
    EXPECT_FALSE(bright("subBtn"));
    // Nine taps take the quantity from 1 to 10; the other three must change nothing.
    for (int i = 0; i < 12; ++i)
        tapIn(h, buyProp(), "addBtn");
    EXPECT_EQ(buyProp()->getQuantity(), BuyPropUI::kMaxQuantity);
    EXPECT_FALSE(bright("addBtn"));
    EXPECT_TRUE(bright("subBtn"));
    EXPECT_EQ(playscreen::getText(economy::find(buyProp(), "pricenum")),
              std::to_string(10 * config().getPropByIndex(0)->price));
    for (int i = 0; i < 12; ++i)
        tapIn(h, buyProp(), "subBtn");
    EXPECT_EQ(buyProp()->getQuantity(), 1);
    EXPECT_TRUE(bright("addBtn"));
}

TEST_F(BuyProp, ThreeBottlesAtTwentyWithAHundredGoldLeaveForty) {
    setGold(100);
    ASSERT_NE(open(6), nullptr);  // item 6 sells refill bottle 1
    EXPECT_EQ(buyProp()->getUnitPrice(), 20);
    // A change of zero returns the current count, which serves as the baseline for the purchase.
    const int bottles = config().addTiliBottleNum(1, 0);
    // Two taps raise the quantity from 1 to 3, so the total is 3 x 20 = 60 and 100 - 60 = 40 gold
    // remains.
    tapIn(h, buyProp(), "addBtn");
    tapIn(h, buyProp(), "addBtn");
    ASSERT_TRUE(tapIn(h, buyProp(), "buyBtn"));
    EXPECT_EQ(gold(), 40);
    EXPECT_EQ(config().getTiliBottleNum(1), bottles + 3);
    EXPECT_EQ(playscreen::getText(economy::find(buyProp(), "coinnum")), "40");
    EXPECT_TRUE(buyProp()->hasBought());
    // Other statistics events may be recorded as well, so one message holding both the event name
    // and the quantity 3 is enough.
    bool reported = false;
    for (const qzGameHostMessage& m : h.host().messagesTo("onStatisticsEvent"))
        reported |= m.text.find("TRACK_BUY_TILI") != std::string::npos &&
                    m.text.find("\"val1\":\"3\"") != std::string::npos;
    EXPECT_TRUE(reported);
    EXPECT_EQ(running(117), nullptr);
}

TEST_F(BuyProp, ShortGoldOpensTheShopsGoldTabAndSpendsNothing) {
    // The price is changed before the popup opens. One bottle at 30 would fit into 50 gold, but
    // two cost 60, which makes the purchase fall short.
    config().getTiliBottleData(1)->price = 30;
    setGold(50);
    ASSERT_NE(open(6), nullptr);
    tapIn(h, buyProp(), "addBtn");
    pw::Node* price = economy::find(buyProp(), "pricenum");
    EXPECT_EQ(price->getColor(), pw::Color3B(255, 139, 135));
    const int bottles = config().addTiliBottleNum(1, 0);
    ASSERT_TRUE(tapIn(h, buyProp(), "buyBtn"));
    EXPECT_EQ(gold(), 50);
    EXPECT_EQ(config().getTiliBottleNum(1), bottles);
    auto* shop = popup<kvShopLayer>(117);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getShopIndex(), 2);
    tapIn(h, buyProp(), "subBtn");  // under the shop: the touch goes to the shop
    EXPECT_EQ(buyProp()->getQuantity(), 2);
    EXPECT_EQ(price->getColor(), pw::Color3B(255, 139, 135));
}

TEST_F(BuyProp, AClosingPopupSellsNothing) {
    setGold(500);
    ASSERT_NE(open(1), nullptr);
    const int props = config().addPropNumber(1, 0);
    EXPECT_TRUE(h.pressBack());
    EXPECT_TRUE(buyProp()->isClosing());
    // The handler is called directly because the closing popup is still in the scene; this tests
    // its own guard, whatever happens to touches.
    buyProp()->buyBtnClick(nullptr);
    EXPECT_EQ(gold(), 500);
    EXPECT_EQ(config().addPropNumber(1, 0), props);
    EXPECT_TRUE(h.stepUntil([] { return buyProp() == nullptr; }, 60));
}

TEST_F(BuyProp, AnItemOutsideTheCataloguesOpensNothing) {
    // Items from 5 on are bottles (item 6 is bottle 1), so 5 plus the bottle count is the first
    // number past the end: with three bottles, 5 to 7 exist and 8 does not.
    for (int item : {-1, 5 + int(config().tiliBottles.size()), 99})
        EXPECT_EQ(open(item), nullptr) << item;
}

}  // namespace
