#pragma once
// The prop purchase popup: one prop (items 0 to 4) or one refill bottle (items 5 and above,
// bottle item - 5) sold for gold, 1 to 10 at a time. When gold is short the buy button opens
// the shop's gold tab instead. The popup stays open for further purchases.

#include "game/economy/EconomyPopup.h"

class BuyPropUI : public EconomyPopup {
public:
    static constexpr int kMaxQuantity = 10;

    static BuyPropUI* create(int item);
    virtual bool init(int item);
    void display(float delay) override;
    virtual void playRemoveAnim();
    void closeBtnClick(pw::Ref* sender);

    void refreshPrice();
    void updateCoin();
    void addBtnCallBack(pw::Ref* sender);
    void subBtnCallBack(pw::Ref* sender);
    void buyBtnClick(pw::Ref* sender);
    void removeAnimEnd() {}

    int getItem() const { return item_; }
    int getUnitPrice() const { return unitPrice_; }
    int getQuantity() const { return quantity_; }
    bool hasBought() const { return bought_; }
    bool isClosing() const { return closing_; }

protected:
    void close() override { closeBtnClick(nullptr); }

private:
    bool isBottle() const { return item_ >= 5; }
    void setPriceColour();

    int item_ = 0;
    int unitPrice_ = 0;
    int quantity_ = 1;
    bool bought_ = false;   // a purchase was made
    bool closing_ = false;  // the popup is leaving: its buttons do nothing
};
