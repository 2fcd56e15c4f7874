// The loading screen's frame-by-frame loading of the sprite sheets, then the start screen.
#include "game/app/kvLoadingLayer.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/app/ColourSymbols.h"
#include "game/app/kvMainControl.h"
#include "game/data/GameConfig.h"

kvLoadingLayer* kvLoadingLayer::create() {
    return pw::createAutoreleased<kvLoadingLayer>();
}

void kvLoadingLayer::onEnter() {
    pw::Layer::onEnter();
    pw::log("loading scene init");
    scheduleUpdate();
}

void kvLoadingLayer::update(float) {
    if (frameCounter_ <= 5) {
        ++frameCounter_;
        return;
    }
    GameConfig* config = GameConfig::getInst();
    pw::log("loading scene step %d", stepIndex_);
    // A sheet is taken every fifth frame; the frame after the last one finds the end.
    if (config && config->preLoadPlist(stepIndex_)) {
        ++stepIndex_;
    } else {
        ColourSymbols::apply();  // the colour-blind look, over the sheets just loaded
        unscheduleUpdate();
        scheduleOnce(
            [this](float) {
                removeAllChildren();
                if (kvMainControl* mc = kvMainControl::getInst()) mc->toStartScene();
            },
            0, "toStart");
    }
    // The frame that loads counts as the first of the next five: sheets land on frames 7,
    // 12, 17, ... and the end is found five frames after the last sheet.
    frameCounter_ = 2;
}

void kvLoadingLayer::stretchToFrame(pw::Sprite* picture) {
    pw::Director* director = pw::Director::getInstance();
    pw::Size frame = director->getFrameSize();
    pw::Size win = director->getWinSize();
    pw::Size pic = picture->getContentSize();
    picture->setPosition(win.width / 2, win.height / 2);
    if (pic.width <= 0 || pic.height <= 0) return;
    if (pic.width / frame.width > pic.height / frame.height) {
        picture->setScaleY((pic.width / frame.width) * frame.height / pic.height);
    } else {
        picture->setScaleX(frame.width * (pic.height / frame.height) / pic.width);
    }
}
