#pragma once
// The gift pack popup: one gift pack on its own board. Choosing it grants the pack at once and
// the popup leaves by itself; closing it without a purchase may lead on to the shop's gold tab
// or to the prop purchase popup.

#include "game/economy/EconomyPopup.h"

class kvGiftLayer : public EconomyPopup {
public:
    /// What closing the popup opens next.
    enum { AFTER_NOTHING = 0, AFTER_SHOP = 1, AFTER_BUY_PROP = 2 };

    static kvGiftLayer* create(int pack, int after, int propIndex);
    virtual bool init(int pack, int after, int propIndex);
    void display(float delay) override;
    void closeCallBack(pw::Ref* sender);
    void update(float dt) override;

    void buyCallBack(pw::Ref* sender);
    /// The bought-gift motion; then the popup leaves by itself.
    void showBuyGiftSprite();

    int getPack() const { return pack_; }
    int getDisplayState() const { return displayState_; }

protected:
    void close() override { closeCallBack(nullptr); }
    void onEnter() override;

private:
    /// The board moves out after `delay` and the popup goes `removeAfter` seconds from now.
    void leave(float delay, float removeAfter);

    int pack_ = 0;
    int after_ = AFTER_NOTHING;
    int propIndex_ = 0;
    int displayState_ = 1;  // 1 created, 2 shown, 0 closing
    int buyState_ = 0;      // 0 just created, 1 idle
    bool bought_ = false;
};
