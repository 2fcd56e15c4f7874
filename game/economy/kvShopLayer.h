#pragma once
// The shop: a gift tab (tab 1: the gift packs, the starter pack while it is on offer) and a
// gold tab (tab 2: a free gold pack for a rewarded video and the gold packs). Choosing a pack
// grants it at once through the main control's pack grant.

#include "game/economy/EconomyPopup.h"

namespace pw::ui {
class ListView;
}

class kvShopLayer : public EconomyPopup {
public:
    enum { STATE_CREATED = 0, STATE_IDLE = 1, STATE_WAIT_VIDEO = 3 };

    static kvShopLayer* create(int tab);
    virtual bool init(int tab);
    void display(float delay) override;
    void closeCallBack(pw::Ref* sender);
    void update(float dt) override;

    /// Selects tab 1 (gift packs) or 2 (gold).
    void setShopIndex(int tab);
    int getShopIndex() const { return tab_; }
    int getShopState() const { return shopState_; }
    int getDisplayState() const { return displayState_; }
    pw::ui::ListView* getGoldList() const;
    pw::ui::ListView* getGiftList() const;
    /// The list row showing gold pack `pack` / gift pack `pack`, or null.
    pw::Node* goldRow(int pack) const;
    pw::Node* giftRow(int pack) const;

    /// The bought-gold motion on the row of gold pack `pack`.
    void showBuyCoinSprite(int pack);
    /// The bought-gift motion on the row of gift pack `pack`; the starter row leaves after it.
    void showBuyGiftSprite(int pack);
    void refreshGoldShop();
    void refreshGiftShop();

    void goldBuyCallBack(pw::Ref* sender);
    void giftBuyCallBack(pw::Ref* sender);

protected:
    void close() override { closeCallBack(nullptr); }
    void onEnter() override;

private:
    void initGoldShop();
    void initGiftShop();
    void tabCallBack(pw::Ref* sender);
    void downArrowCallBack(pw::Ref* sender);
    void showDownArrow();

    pw::Node* goldPanel_ = nullptr;  // "gemShop"
    pw::Node* giftPanel_ = nullptr;  // "giftShop"
    int tab_ = 0;
    int displayState_ = 1;  // 1 created, 2 shown, 0 closing
    int shopState_ = STATE_CREATED;
    bool videoRow_ = false;    // the free video row is in the gold list
    bool starterRow_ = false;  // the starter pack's row is in the gift list
    float giftTabY_ = 0;       // the gift tab's place in the layout
};
