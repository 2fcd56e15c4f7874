#pragma once
// This game's main control: its configuration and its own play screen.

#include "game/app/MainControl.h"

class GameMainControl : public MainControl {
public:
    GameConfig* createConfig() override;
    kvPopupLayer* createFinishLayer() override;
    kvGameLayer* createGameLayer() override;
    kvPopupLayer* createTutorialUI(pw::Node* layer, int type, bool flag) override;
    kvGameLayer* createGameEditorLayer() override;
    pw::Layer* createStartLayer() override;
    kvPopupLayer* createTiliUI() override;
};
