/*
 * Supplies the concrete screens and popups of this game to the main control, which knows them by
 * their base types. Apart from createConfig() and the editor factory, each function makes an
 * object and returns it without placing it. The scene builders in MainControl.cpp call
 * createStartLayer() and createGameLayer(), then position the result and add it to the scene.
 */
#include "game/app/GameMainControl.h"

#include "game/board/GameLayer.h"
#include "game/board/Tutorial.h"
#include "game/data/GameConfig.h"
#include "game/economy/BuyPropUI.h"
#include "game/economy/BuyTiliUI.h"
#include "game/economy/DailyRewardUI.h"
#include "game/economy/LuckyWheelUI.h"
#include "game/economy/kvGiftLayer.h"
#include "game/economy/kvShopLayer.h"
#include "game/screens/kvFinishLayer.h"
#include "game/screens/kvPauseLayer.h"
#include "game/screens/kvStartGameLayer.h"
#include "game/screens/kvStartScene.h"

GameConfig* GameMainControl::createConfig() {
    auto* config = new GameConfig();
    // Installed as the shared instance before init(), so code that init() runs can already reach
    // this object through GameConfig::getInst().
    GameConfig::setInst(config);
    config->init();
    return config;
}

kvPopupLayer* GameMainControl::createFinishLayer() {
    return GameFinishLayer::create();
}

kvPopupLayer* GameMainControl::createStartGameLayer() {
    return kvStartGameLayer::create();
}

kvPopupLayer* GameMainControl::createPauseLayer() {
    return kvPauseLayer::create();
}

kvGameLayer* GameMainControl::createGameLayer() {
    return GameLayer::create();
}

// Null means that there is no level editor here, in line with creatGameEditorScene() of the base,
// which returns no scene either.
kvGameLayer* GameMainControl::createGameEditorLayer() {
    return nullptr;
}

pw::Layer* GameMainControl::createStartLayer() {
    return kvStartScene::create();
}

kvPopupLayer* GameMainControl::createTiliUI() {
    return BuyTiliUI::create();
}

kvPopupLayer* GameMainControl::createTutorialUI(pw::Node* layer, int type, bool flag) {
    return Tutorial::creatWithType(layer, type, flag);
}

kvPopupLayer* GameMainControl::createShopLayer(int tab) {
    return kvShopLayer::create(tab);
}

kvPopupLayer* GameMainControl::createPropUI(int item) {
    return BuyPropUI::create(item);
}

kvPopupLayer* GameMainControl::createDailyRewardUI() {
    return DailyRewardUI::create();
}

kvPopupLayer* GameMainControl::createGiftLayer(int pack, int after, int propIndex) {
    return kvGiftLayer::create(pack, after, propIndex);
}

kvPopupLayer* GameMainControl::createLuckyWheel() {
    return LuckyWheelUI::create();
}
