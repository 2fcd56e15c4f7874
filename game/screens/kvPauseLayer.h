#pragma once
// The pause popup: the level number, the two sound switches, resume, replay and quit. A
// replay or quit before the first shot hands back the stamina of the level start; after it
// a confirmation board asks first and the stamina stays spent.

#include "game/screens/kvPopupLayer.h"

namespace pw {
class Node;
}

class kvPauseLayer : public kvPopupLayer {
public:
    static kvPauseLayer* create();
    bool init() override;
    void display(float delay) override { display(); }
    virtual void display();
    virtual void menuCallback();
    virtual void restartCallback();
    virtual void resumeCallback();
    /// The confirmation's exit ("exitBtn"), or a replay that asks nothing: `tag` 1 quits,
    /// any other replays.
    virtual void exitGameCallBack(int tag);
    virtual void continueGameCallBack();
    virtual void bgSoundEvent();
    virtual void effectEvent();
    /// The back-key action: the board showing leaves and the level resumes.
    void onBackKey();
    /// Leaves without a click, whichever board shows (the play screen's own back key).
    void dismiss() override;

    int getConfirmMode() const { return confirmMode; }
    /// Its board is on its way out: the popup removes itself in a moment.
    bool isLeaving() const { return leaving; }

protected:
    uint8_t backgroundOpacity() const override { return 200; }

private:
    void playPauseRemoveAnim();
    void playHtRemoveAnim();
    /// Takes the popup away at once, re-applies the fit and reports the level as failed.
    void leaveLevel();
    void resumePlay();

    pw::Node* root = nullptr;
    pw::Node* board = nullptr;
    pw::Node* htboard = nullptr;
    pw::Node* musicButton = nullptr;
    pw::Node* effectsButton = nullptr;
    float visibleHeight = 800;
    int confirmMode = 0;
    bool leaving = false;
};
