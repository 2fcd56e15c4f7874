#pragma once
// The stamina popup: the lives the player has, the wait to the next one, and the three
// refill bottles to use, to earn with a video (bottle 0, once every 120 seconds) or to buy.
// A player short of stamina who has not yet been shown how is first given a free bottle.

#include "game/economy/kvBottleCountView.h"
#include "game/screens/kvPopupLayer.h"

namespace pw {
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Node;
class Ref;
namespace ui {
class Widget;
}
}  // namespace pw

class BuyTiliUI : public kvPopupLayer, public kvBottleCountView {
public:
    /// The seconds between two free bottles for a video.
    static constexpr int kVideoCoolDown = 120;

    static BuyTiliUI* create();
    bool init() override;
    ~BuyTiliUI() override;

    void display(float delay) override;
    virtual void playRemoveAnim();
    virtual void closeBtnClick();
    void dismiss() override { playRemoveAnim(); }

    /// The bottle rows: use, earn or buy, and the counts.
    void refreshTili() override;
    /// The lives, the wait to the next one and the video row's cool-down.
    void refreshRecoverTime();
    void update(float dt) override;
    /// Drinks bottle `i`: its stamina is added and one bottle is gone.
    void useTiliBtnProc(int i);
    /// One more bottle `i` arrived (the video's free bottle).
    void buyTiliAction(int i);
    void playRemoveRwdAnim();

    bool isHintShowing() const { return hintShowing; }
    bool isClosing() const { return closing; }
    pw::Node* getBoard() const { return board; }

    void onEnter() override;
    void onExit() override;

protected:
    uint8_t backgroundOpacity() const override { return 200; }

private:
    void buyBtnClick(int i);
    void useTiliCallBack(int i);
    /// Points a row's and a bottle's button at the use or the buy handler.
    void connectRow(int i, bool use);
    void pop(pw::Node* node);
    float boardRestY() const;
    void showHint();

    pw::Node* root = nullptr;
    pw::Node* board = nullptr;
    pw::Node* buybd = nullptr;
    pw::Node* hint = nullptr;
    float boardHeight = 800;
    float secondClock = 0;
    float recoverTimeX = 0;  // where the wait stands in the layout
    bool hintShowing = false;
    bool fullNoticed = false;
    bool videoRowReenabled = false;
    bool closing = false;
    pw::EventListenerKeyboard* keyListener = nullptr;
    pw::EventListenerTouchOneByOne* touchGuard = nullptr;
};
