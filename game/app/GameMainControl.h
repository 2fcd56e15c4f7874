/*
 * Plugs this game's classes into the scene building of MainControl by overriding factories alone,
 * so the order in which a scene is put together stays with the base. createSelectLayer() is left
 * as it is, and the level map therefore remains a kvSelectLayer.
 */
#pragma once
// This game's main control: its configuration and its own play screen.

#include "game/app/MainControl.h"

class GameMainControl : public MainControl {
public:
    GameConfig* createConfig() override;
    kvPopupLayer* createFinishLayer() override;
    kvPopupLayer* createStartGameLayer() override;
    kvPopupLayer* createPauseLayer() override;
    kvGameLayer* createGameLayer() override;
    kvPopupLayer* createTutorialUI(pw::Node* layer, int type, bool flag) override;
    kvGameLayer* createGameEditorLayer() override;
    pw::Layer* createStartLayer() override;
    kvPopupLayer* createTiliUI() override;
    kvPopupLayer* createShopLayer(int tab) override;
    kvPopupLayer* createPropUI(int item) override;
    kvPopupLayer* createDailyRewardUI() override;
    kvPopupLayer* createGiftLayer(int pack, int after, int propIndex) override;
    kvPopupLayer* createLuckyWheel() override;
};
