#pragma once
// The start screen: the first screen after loading and the one every back path leads to. Its
// big button leads into the level game (straight into level 1 on the very first start, the
// level map afterwards); it holds the music and effects switches and the host's social
// buttons, and its back key asks the host to close the game.

#include "engine/scene/Layer.h"
#include "game/app/kvSignListener.h"

namespace pw {
class EventListenerKeyboard;
class Node;
class Ref;
namespace ui {
class Button;
class Widget;
}  // namespace ui
}  // namespace pw

class kvStartScene : public pw::Layer, public kvSignListener {
public:
    static kvStartScene* create();
    bool init() override;
    ~kvStartScene() override;

    /// Shows the switches and the sign-in button as they stand.
    virtual void display();
    void setSign(int value) override;

    // Button handlers (completed touches).
    virtual void chapterCallback() {}
    virtual void menuCloseCallback();
    virtual void puzzleCallback();
    virtual void accradeCallback() {}
    virtual void easyCallback();
    virtual void normalCallback() {}
    virtual void hardCallback() {}
    virtual void clearCallback() {}
    virtual void bgSoundEvent();
    virtual void effectEvent();
    virtual void signCallback();
    virtual void leaderboardCallback();
    virtual void achievementCallback() {}
    virtual void shareCallback();
    virtual void likeCallback();
    virtual void facebookCallback();

    void onEnter() override;
    void onExit() override;

    pw::Node* getRoot() const { return root; }

private:
    void connect(const char* name, void (kvStartScene::*handler)());
    void animate(float visibleHeight);

    pw::Node* root = nullptr;
    pw::ui::Button* musicButton = nullptr;
    pw::ui::Button* effectsButton = nullptr;
    pw::ui::Button* signButton = nullptr;
    pw::EventListenerKeyboard* keyListener = nullptr;
};
