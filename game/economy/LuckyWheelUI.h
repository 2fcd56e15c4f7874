#pragma once
// The lucky wheel: eight slots, a free spin a day for a rewarded video and paid spins whose
// price and odds rise with each paid spin of the day. The wheel turns six full turns and the
// drawn slot's angle, then the slot's prize is granted and shown on a panel that closes itself.

#include "game/economy/EconomyPopup.h"

class LuckyWheelUI : public EconomyPopup {
public:
    static LuckyWheelUI* create();
    bool init() override;

    void display(float delay) override;
    /// The daily reset: a new UTC day brings the free spin back and the price down to 10.
    void refreshLuckWheelTime();
    void refreshPrice();
    void luckyBtnClick(pw::Ref* sender);
    /// Draws a slot on the row of `priceIndex` (0 the free spin) and turns the wheel to it.
    void spinWheel(int priceIndex);
    void update(float dt) override;
    /// The wheel has stopped: the drawn slot's prize is granted and shown.
    void rewardItems();
    void rewardCloseCallBack(pw::Ref* sender);
    void closeRewardItem();
    void closeBtnClick(pw::Ref* sender);
    void playRemoveAnim();
    void removeAnimEnd() {}

    int getDrawnSlot() const { return drawnSlot_; }
    bool isSpinning() const { return spinning_; }
    bool isClosing() const { return closing_; }

protected:
    uint8_t backgroundOpacity() const override { return 200; }
    /// The back key closes the wheel, except while it turns (its prize is not granted yet).
    void close() override { closeBtnClick(nullptr); }

private:
    void setButtonsTouchable(bool on);

    int drawnSlot_ = -1;
    bool spinning_ = false;
    bool waitingVideo_ = false;  // this wheel asked for the video now being watched
    bool closing_ = false;
    pw::Node* darkLayer_ = nullptr;
    pw::Node* rewardIcon_ = nullptr;
    int rewardKind_ = 0;
};
