// The main control's economy operations: whether a daily reward is due, and the one routine
// that grants gold packs and gift packs, with the refreshes and the remove-ads command.

#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "game/app/kvMainControl.h"
#include "game/board/kvGameLayer.h"
#include "game/bridge/qzGameAdControl.h"
#include "game/data/GameConfig.h"
#include "game/data/Resource.h"
#include "game/data/StoreKeys.h"
#include "game/economy/kvBottleCountView.h"
#include "game/economy/kvGiftLayer.h"
#include "game/economy/kvShopLayer.h"
#include "game/screens/kvPopupLayer.h"

namespace {

template <typename T>
T* runningChild(int tag) {
    return dynamic_cast<T*>(pw::Director::getInstance()->getRunningSceneChildByTag(tag));
}

}  // namespace

int kvMainControl::getDayReward() {
    return config_ ? config_->getDayReward() : 0;
}

void kvMainControl::addOrderGold(int pack) {
    const ProductData* p = config_ ? config_->getProductByIndex(pack) : nullptr;
    if (p && p->gold > 0) Resource::getInstance()->addGold(p->gold);
}

void kvMainControl::refreshPropNumber() {
    if (gameLayer_) gameLayer_->refreshPropButton();
    if (auto* stamina = runningChild<kvBottleCountView>(PopupTag::kBuyTili)) stamina->refreshTili();
}

void kvMainControl::removeAdsForGood() {
    qzGameAdControl* ads = qzGameAdControl::getInst();
    if (ads) ads->removeAds();
    if (config_) config_->setRemoveAdsFlag(true);
    if (ads) ads->setBannerVisible(false);
}

bool kvMainControl::getPurchesAndAddGold(PackKind kind, int pack) {
    if (!config_) return false;
    auto* shop = runningChild<kvShopLayer>(PopupTag::kShop);
    if (kind == PackKind::Gold) {
        const ProductData* p = config_->getProductByIndex(pack);
        if (!p) return false;
        if (shop) shop->showBuyCoinSprite(pack);
        if (p->removeAds == 1) removeAdsForGood();
        refreshPropNumber();
        Resource::getInstance()->addGold(p->gold);
        refreshLevelMapGoldText();
        if (p->tiliSeconds > 0 && p->tiliSeconds >= getCurTiliRewardTime()) {
            grantUnlimitedTili(p->tiliSeconds);
            refreshLevelMapTiliNum();
        }
        return true;
    }

    const GiftPackData* g = config_->getGiftByIndex(pack);
    // The starter gift is granted once; a second press before its row leaves gets nothing.
    if (!g || (pack == 0 && !config_->hasStartGift)) return false;
    int gold = 0;
    for (const GiftItem& item : g->items) {
        if (item.kind == REWARD_GOLD)
            gold += item.amount;
        else if (item.kind == REWARD_PROP)
            config_->addPropNumber(item.id, item.amount);
        else if (item.kind == REWARD_BOTTLE)
            config_->addTiliBottleNum(item.id, item.amount);
    }
    if (pack == 0) {
        config_->hasStartGift = false;
        pw::UserDefault::getInstance()->setBoolForKey(StoreKey::kHasStartGift, false);
    }
    if (shop)
        shop->showBuyGiftSprite(pack);
    else if (auto* popup = runningChild<kvGiftLayer>(PopupTag::kGift))
        popup->showBuyGiftSprite();
    refreshPropNumber();
    if (gold > 0) {
        Resource::getInstance()->addGold(gold);
        refreshLevelMapGoldText();
    }
    return true;
}
