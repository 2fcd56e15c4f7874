/*
 * Builds each scene in the same pattern: a factory makes the main layer, the margins in autoFit_
 * place it, and the scene takes it as a child. A factory may return null, which leaves the scene
 * without that layer. The play and map scenes set up the screen fit first, while the start scene
 * uses the margins as it finds them.
 */
#include "game/app/MainControl.h"

#include "engine/platform/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/kvLoadingLayer.h"
#include "game/app/qzGameSound.h"
#include "game/board/kvGameLayer.h"
#include "game/bridge/qzGameAdControl.h"
#include "game/data/GameConfig.h"
#include "game/economy/kvSelectLayer.h"
#include "game/screens/kvPopupLayer.h"
#include "game/screens/kvStartScene.h"

void MainControl::addBackground(pw::Scene* scene, const char* file) {
    pw::Sprite* picture = pw::Sprite::create(file);
    // A picture that did not load leaves the sprite without a texture; the scene then goes on
    // without a background.
    if (!picture->getTexture()) return;
    kvLoadingLayer::stretchToFrame(picture);
    scene->addChild(picture);
}

pw::Scene* MainControl::createStartScene() {
    pw::Scene* scene = pw::Scene::create();
    addBackground(scene, "res/start_bg.png");
    if (pw::Layer* layer = createStartLayer()) {
        // The default factory makes a plain layer, which has no display() to call.
        if (auto* start = dynamic_cast<kvStartScene*>(layer)) start->display();
        layer->setPosition(autoFit_->marginX, autoFit_->marginY);
        scene->addChild(layer, 1, PopupTag::kStartLayer);
    }
    return scene;
}

pw::Scene* MainControl::createGameScene() {
    computeScreenFit();
    if (qzGameAdControl* ads = qzGameAdControl::getInst()) ads->setBannerVisible(true);
    pw::AudioEngine::getInstance()->stopBackgroundMusic();
    std::string playMusic;
    // The play music is the second entry of the list; with fewer than two entries the name stays
    // empty.
    if (config_ && config_->bgSoundPath.size() >= 2) playMusic = config_->bgSoundPath[1];
    qzGameSound::selectMusic(playMusic);

    pw::Scene* scene = pw::Scene::create();
    lastScene_ = scene;
    addBackground(scene, "res/changjing_1.png");
    kvGameLayer* layer = createGameLayer();
    // Stored before display() and startGame(), so code they run can already find the play screen
    // through gameLayer_.
    gameLayer_ = layer;
    if (layer) {
        layer->setPosition(autoFit_->marginX, autoFit_->marginY);
        scene->addChild(layer);
        layer->display();
        layer->startGame();
    }
    return scene;
}

pw::Scene* MainControl::creatGameEditorScene() {
    return nullptr;
}

pw::Scene* MainControl::createChooseScene() {
    if (qzGameAdControl* ads = qzGameAdControl::getInst()) ads->setBannerVisible(true);
    pw::Director* director = pw::Director::getInstance();
    pw::Size frame = director->getFrameSize();
    float dw = designSize().width;
    *autoFit_ = AutoFit();
    // Keeps the design width and gives the height the frame's proportions, so NO_BORDER has
    // nothing to crop: a width of 480 on a 1080 x 2400 frame gives a height of about 1067.
    director->setDesignResolutionSize(dw, frame.height * dw / frame.width,
                                      pw::ResolutionPolicy::NO_BORDER);
    pw::Scene* scene = pw::Scene::create();
    if (pw::Layer* layer = createSelectLayer()) {
        layer->setPosition(autoFit_->marginX, autoFit_->marginY);
        scene->addChild(layer, 0, PopupTag::kLevelMap);
    }
    if (isDailyRewardDue()) addDailyRewardUI(scene, 0.2f);
    return scene;
}

kvGameLayer* MainControl::createGameLayer() {
    return kvGameLayer::create();
}
kvGameLayer* MainControl::createGameEditorLayer() {
    return nullptr;
}
pw::Layer* MainControl::createStartLayer() {
    return pw::Layer::create();
}
pw::Layer* MainControl::createSelectLayer() {
    return kvSelectLayer::create();
}
