#pragma once
// This game's main control: its configuration and its own play screen.

#include "game/app/MainControl.h"

class GameMainControl : public MainControl {
public:
    GameConfig* createConfig() override;
    kvPopupLayer* createFinishLayer() override;
    kvGameLayer* createGameLayer() override;
    kvGameLayer* createGameEditorLayer() override;
};
