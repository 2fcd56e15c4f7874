#include "game/app/GameMainControl.h"

#include "game/board/GameLayer.h"
#include "game/board/Tutorial.h"
#include "game/data/GameConfig.h"
#include "game/economy/BuyTiliUI.h"
#include "game/screens/kvFinishLayer.h"
#include "game/screens/kvStartScene.h"

GameConfig* GameMainControl::createConfig() {
    auto* config = new GameConfig();
    GameConfig::setInst(config);
    config->init();
    return config;
}

kvPopupLayer* GameMainControl::createFinishLayer() {
    return GameFinishLayer::create();
}

kvGameLayer* GameMainControl::createGameLayer() {
    return GameLayer::create();
}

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
