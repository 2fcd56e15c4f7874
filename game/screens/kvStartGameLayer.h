#pragma once
// The level start popup: the level number, a free booster for a video (at once when no video
// is available), three booster slots bought with gold, notes on the boosters, and the start,
// which spends the stamina of a level start or opens the stamina popup.

#include <vector>

#include "game/screens/kvPopupLayer.h"
#include "game/screens/kvTutorialTarget.h"

namespace pw {
class EventListenerKeyboard;
}

class kvStartGameLayer : public kvPopupLayer, public kvTutorialTarget {
public:
    static kvStartGameLayer* create();
    bool init() override;
    void display(float delay) override;
    virtual void initChooseLay();
    /// "startBtn" and "closeBtn": spends the stamina and leaves, or opens the stamina popup.
    virtual void startGameCallBack();
    /// The back key: handled, a click, the popup stays.
    virtual void closeCallBack();
    void noteCallBack();
    /// The booster notes' way back to the offer.
    void boosterBackCallBack();
    /// The gift box and "getBtn": asks for the video, or grants the booster at once.
    void adsCallBack();
    /// Buys the booster of a slot for this level, or hands it back.
    void propTouchProc(int slot);
    void update(float dt) override;

    pw::Vec2 getTutorialPoint(int kind) override;
    void onTutorialTouch(int id) override;

    /// The booster a video grants when `n` boosters are offered and the draw is `r` (0..99).
    static int pickVideoProp(int n, int r);

    int getVideoProp() const { return videoProp; }
    int getGrantedProp() const { return grantedProp; }
    int getTutorialId() const { return tutorialId; }
    const std::vector<int>& getShownProps() const { return shownProps; }
    const std::vector<bool>& getSelectedSlots() const { return selectedSlots; }
    bool isBoosterShown() const { return boosterShown; }
    /// The start was accepted: the board is sliding out.
    bool isClosing() const { return closing; }

protected:
    void onEnter() override;
    void onExit() override;

private:
    void updateProp();
    void showRewardProp(int prop);
    void addTutorial();
    void fillBoosterNotes();
    pw::Node* slot(int index) const;

    pw::Node* root = nullptr;
    pw::Node* board = nullptr;
    pw::Node* chooseLay = nullptr;
    float visibleHeight = 800;
    bool boosterShown = false;
    int videoProp = 0;
    int grantedProp = -1;
    float pollTimer = 0;
    int tutorialId = 0;
    std::vector<int> shownProps;
    std::vector<bool> selectedSlots;
    bool closing = false;
    pw::EventListenerKeyboard* keyListener = nullptr;
};
