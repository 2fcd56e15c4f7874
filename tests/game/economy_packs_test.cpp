// Pack grants, the shop and the gift pack popup: every gold and gift pack grants its contents
// through the one routine, with and without unlimited stamina running; the starter gift is
// granted once; the shop's rows and free video; where the gift pack popup leads when closed.

#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/ListView.h"
#include "game/bridge/qzGameRecordingHost.h"
#include "game/economy/kvGiftLayer.h"
#include "game/economy/kvShopLayer.h"
#include "tests/game/economy_fixture.h"

namespace {

using namespace econtest;
using Kind = kvMainControl::PackKind;

kvShopLayer* shop() {
    // Null when no shop is open, which the tests also use to see that it has closed.
    return popup<kvShopLayer>(117);
}
kvGiftLayer* giftPopup() {
    return popup<kvGiftLayer>(125);
}

// Sets the unlimited stamina that remains, whatever runs now.
void setUnlimited(int seconds) {
    // Moving the start to the present makes the whole period remain, so the remaining time equals
    // the seconds passed in, however long an earlier grant had been running.
    config().rewardTiliStartTime = pw::Clock::now();
    config().unlimitedTiliSeconds = seconds;
}

// The harness is a member, so every test starts with a newly booted game and no grant carries over
// from another test.
class Packs : public ::testing::Test {
protected:
    void SetUp() override { boot(h); }
    kvMainControl& main() { return *kvMainControl::getInst(); }
    pwtest::Harness h{gameOptions(kStart)};
};

// Gold pack grants, by the unlimited stamina already running: the gold always, the pack's
// unlimited stamina only when it is not shorter than what remains, ads removed by the last.
TEST_F(Packs, GoldPacksGrantGoldAndTheirUnlimitedStaminaWhenNoShorter) {
    for (int running : {0, 2000, 5000}) {
        // Pack 0 is left out because it is the free video row, which the shop test covers.
        for (int pack = 1; pack < int(config().products.size()); ++pack) {
            SCOPED_TRACE(testing::Message() << "pack " << pack << ", running " << running);
            // The product is copied, so the expected amounts stay fixed while the grant runs.
            const ProductData p = *config().getProductByIndex(pack);
            setUnlimited(running);
            const int before = gold();
            ASSERT_TRUE(main().getPurchesAndAddGold(Kind::Gold, pack));
            EXPECT_EQ(gold(), before + p.gold);
            // The longer period wins and the two are never added. With 2000 seconds running, a
            // pack of 1800 leaves 2000, while a pack of 3600 sets 3600.
            const bool grants = p.tiliSeconds > 0 && p.tiliSeconds >= running;
            EXPECT_EQ(main().getCurTiliRewardTime(), grants ? p.tiliSeconds : running);
        }
    }
    EXPECT_FALSE(main().getPurchesAndAddGold(Kind::Gold, 99));
}

TEST_F(Packs, TheRemoveAdsPackRemovesAdsForGood) {
    int pack = -1;
    for (const ProductData& p : config().products)
        if (p.removeAds == 1) pack = p.index;
    // This stops the test when no product removes ads, and keeps pack - 1 from going below zero in
    // the next purchase.
    ASSERT_GT(pack, 0);
    // Messages sent while booting are dropped, so the list compared below comes from these two
    // purchases alone.
    h.host().clear();
    main().getPurchesAndAddGold(Kind::Gold, pack - 1);
    EXPECT_FALSE(config().hasRemoveAds());
    main().getPurchesAndAddGold(Kind::Gold, pack);
    EXPECT_TRUE(h.storedBool("removeAds"));
    std::vector<std::string> commands;
    for (const qzGameHostMessage& m : h.host().messagesTo("onCallFromGame"))
        commands.push_back(m.text);
    // The whole list is compared: the pack before must send no command, and this one must send
    // exactly these two in this order.
    EXPECT_EQ(commands,
              (std::vector<std::string>{R"({"call":"removeAds"})", R"({"call":"hideBanner"})"}));
}

TEST_F(Packs, GiftPacksGrantEveryItemAndTheStarterOnlyOnce) {
    for (int running : {0, 3000}) {
        for (int pack = 0; pack < int(config().giftPacks.size()); ++pack) {
            SCOPED_TRACE(testing::Message() << "pack " << pack << ", running " << running);
            // Granting pack 0 clears this flag, so it is set again for every pack; otherwise the
            // starter would be refused in the second round.
            config().hasStartGift = true;
            setUnlimited(running);
            const GiftPackData g = *config().getGiftByIndex(pack);
            // The expected counts start from the current ones and each item is added in turn, so a
            // pack holding the same item twice would still be checked correctly.
            int wantGold = gold();
            std::vector<int> wantProps, wantBottles;
            for (const PropData& p : config().props)
                wantProps.push_back(p.count);
            for (const TiliBottleData& b : config().tiliBottles)
                wantBottles.push_back(b.count);
            for (const GiftItem& item : g.items) {
                if (item.kind == REWARD_GOLD) wantGold += item.amount;
                if (item.kind == REWARD_PROP) wantProps[size_t(item.id)] += item.amount;
                if (item.kind == REWARD_BOTTLE) wantBottles[size_t(item.id)] += item.amount;
            }
            ASSERT_TRUE(main().getPurchesAndAddGold(Kind::Gift, pack));
            EXPECT_EQ(gold(), wantGold);
            for (size_t i = 0; i < wantProps.size(); ++i)
                EXPECT_EQ(config().props[i].count, wantProps[i]) << "prop " << i;
            for (size_t i = 0; i < wantBottles.size(); ++i)
                EXPECT_EQ(config().tiliBottles[i].count, wantBottles[i]) << "bottle " << i;
            EXPECT_EQ(main().getCurTiliRewardTime(), running);  // gift packs leave stamina be
            // Only pack 0 uses up the starter offer; the other packs must leave it open.
            EXPECT_EQ(config().hasStartGift, pack != 0);
        }
    }
    // The starter gift, taken, grants nothing a second time.
    ASSERT_TRUE(main().getPurchesAndAddGold(Kind::Gift, 0));
    const int before = gold();
    // The loops end on a pack other than 0, so the offer was still open for the grant just above
    // and is closed for this one.
    EXPECT_FALSE(main().getPurchesAndAddGold(Kind::Gift, 0));
    EXPECT_EQ(gold(), before);
    EXPECT_FALSE(h.storedBool("hasStartGift", true));
}

TEST_F(Packs, TheShopsGoldRowsAndItsFreeVideo) {
    main().addShopLayer(2);
    h.stepSeconds(1);
    ASSERT_NE(shop(), nullptr);
    EXPECT_EQ(shop()->getShopIndex(), 2);
    ASSERT_EQ(shop()->getGoldList()->getItems().size(), config().products.size());

    const int before = gold();
    // An ordinary gold row grants within the tap itself, without any wait.
    ASSERT_TRUE(tapIn(h, shop()->goldRow(1), "buyBtn"));
    EXPECT_EQ(gold(), before + config().getProductByIndex(1)->gold);

    ASSERT_TRUE(tapIn(h, shop()->goldRow(0), "buyBtn"));
    EXPECT_EQ(shop()->getShopState(), kvShopLayer::STATE_WAIT_VIDEO);
    tapIn(h, shop()->goldRow(1), "buyBtn");  // ignored while the video plays
    // Gold is read after both taps: the video row has paid nothing yet, and the tap on row 1 must
    // not have bought a second pack.
    const int waiting = gold();
    EXPECT_EQ(waiting, before + config().getProductByIndex(1)->gold);
    // The host's report pays out the free row; one frame later the gold is there and the shop
    // takes purchases again.
    videoWatched();
    h.step();
    EXPECT_EQ(gold(), waiting + config().getProductByIndex(0)->gold);
    EXPECT_EQ(shop()->getShopState(), kvShopLayer::STATE_IDLE);
    EXPECT_EQ(config().rewardVideoPlace, 0);

    EXPECT_TRUE(h.pressBack());
    EXPECT_TRUE(h.stepUntil([] { return shop() == nullptr; }, 60));
}

TEST_F(Packs, WithoutAVideoTheGoldListLeavesOutTheFreeRow) {
    // The ad state is set before the shop opens, so the list is built without the free row.
    h.host().setAdState(2, 0);
    main().addShopLayer(2);
    h.stepSeconds(1);
    ASSERT_EQ(shop()->getGoldList()->getItems().size(), config().products.size() - 1);
    // goldRow takes the pack number, not the position in the list. With row 0 left out, pack 3
    // stands at position 2.
    EXPECT_EQ(shop()->goldRow(3), shop()->getGoldList()->getItem(2));
    EXPECT_EQ(shop()->goldRow(0), nullptr);
}

TEST_F(Packs, TheStarterRowLeavesTheGiftListAfterItsGrant) {
    main().addShopLayer(1);
    h.stepSeconds(1);
    ASSERT_EQ(shop()->getGiftList()->getItems().size(), config().giftPacks.size());
    EXPECT_TRUE(economy::find(shop(), "downarrow")->isVisible());
    ASSERT_TRUE(tapIn(h, shop()->giftRow(0), "buyBtn"));
    EXPECT_FALSE(config().hasStartGift);
    tapIn(h, shop()->giftRow(0), "buyBtn");  // the row is still there: nothing more
    // The row stays in the list for a moment after its grant, so the count is checked only after
    // this wait.
    h.stepSeconds(1.2f);
    EXPECT_EQ(shop()->getGiftList()->getItems().size(), config().giftPacks.size() - 1);
    EXPECT_FALSE(economy::find(shop(), "downarrow")->isVisible());
    // The shop is taken out directly, without its closing steps, so the next lookup by tag can
    // only find the new one.
    shop()->removeFromParent();

    main().addShopLayer(1);  // opened again without the starter gift on offer
    h.stepSeconds(1);
    EXPECT_FALSE(economy::find(shop(), "downarrow")->isVisible());
    EXPECT_EQ(shop()->getGiftList()->getItems().size(), config().giftPacks.size() - 1);
}

TEST_F(Packs, ClosingTheGiftPackPopupLeadsOnOnlyWithoutAPurchase) {
    main().addGiftLayer(0, kvGiftLayer::AFTER_SHOP, 0);
    h.stepSeconds(1);
    ASSERT_NE(giftPopup(), nullptr);
    EXPECT_TRUE(h.pressBack());
    // The shop must be there as soon as the back key is handled, before another frame runs; the
    // gift popup itself is given a second to leave.
    ASSERT_NE(shop(), nullptr);
    EXPECT_EQ(shop()->getShopIndex(), 2);
    h.stepSeconds(1);
    EXPECT_EQ(giftPopup(), nullptr);
    shop()->removeFromParent();

    // Closed without a purchase, this popup would lead on to the purchase popup, tag 118. The
    // steps below buy first and then check that it stays away.
    main().addGiftLayer(1, kvGiftLayer::AFTER_BUY_PROP, 3);
    h.stepSeconds(1);
    const int props = config().addPropNumber(2, 0);
    ASSERT_TRUE(tapIn(h, giftPopup(), "buyBtn"));
    tapIn(h, giftPopup(), "buyBtn");
    // This third attempt calls the handler directly after two taps. All three together may grant
    // the pack only once, hence props + 3 below.
    giftPopup()->buyCallBack(economy::find(giftPopup(), "buyBtn"));
    EXPECT_EQ(config().getPropByIndex(2)->count, props + 3);  // pack 1 holds three of prop 2
    EXPECT_TRUE(h.pressBack());  // the popup is leaving: the purchase popup does not follow
    EXPECT_TRUE(h.stepUntil([] { return giftPopup() == nullptr; }, 120));
    EXPECT_EQ(running(118), nullptr);

    // The starter pack once taken: its popup grants nothing and goes.
    config().hasStartGift = false;
    main().addGiftLayer(0, kvGiftLayer::AFTER_NOTHING, 0);
    h.stepSeconds(1);
    const int before = gold();
    // A true result only means the button was found and tapped; the unchanged gold shows that
    // nothing was granted.
    ASSERT_TRUE(tapIn(h, giftPopup(), "buyBtn"));
    EXPECT_EQ(gold(), before);
    // No back key is pressed here: the tap on the used-up offer must close the popup by itself
    // within 60 steps.
    EXPECT_TRUE(h.stepUntil([] { return giftPopup() == nullptr; }, 60));
}

}  // namespace
