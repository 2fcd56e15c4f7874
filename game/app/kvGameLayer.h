#pragma once
// The base of the play screen: its flags and the operations every play screen offers. The
// game's own play screen, GameLayer, derives from it.

#include "engine/scene/Layer.h"

namespace pw {
class Ref;
}

class kvGameLayer : public pw::Layer {
public:
    static kvGameLayer* create();
    bool init() override;

    virtual void display() {}
    virtual void startGame();
    virtual void nextGame();
    virtual void continuGame(int how);  // contract name: keep the spelling
    virtual void pause(pw::Ref* sender, int event);
    virtual void restart();
    virtual void pauseBtnClick(pw::Ref* sender, int event);
    virtual void restartBtnClick(pw::Ref* sender, int event);
    virtual void mainMenuBtnClick(pw::Ref* sender, int event);
    virtual void refreshRevivePrice() {}
    virtual void refreshPropButton() {}

    bool isPaused() const { return paused; }
    bool isFinished() const { return finished; }
    int getGameState() const { return gameState; }

protected:
    /// Clears the flags and takes the pause and finish popups away.
    void resetFlags();

    bool paused = false;
    bool finished = false;
    bool editor = false;
    int gameState = 0;
};
