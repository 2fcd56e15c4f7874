// The play screen base's default operations: start, next, continue, pause and the button taps.
#include "game/app/kvGameLayer.h"

#include "game/app/kvMainControl.h"

kvGameLayer* kvGameLayer::create() { return pw::createAutoreleased<kvGameLayer>(); }

bool kvGameLayer::init() { return pw::Layer::init(); }

void kvGameLayer::resetFlags() {
    paused = false;
    finished = false;
    if (kvMainControl* mc = kvMainControl::getInst()) {
        mc->removePauseLayer();
        mc->removeFinishLayer();
    }
}

void kvGameLayer::startGame() { resetFlags(); }
void kvGameLayer::nextGame() { resetFlags(); }
void kvGameLayer::continuGame(int) { resetFlags(); }
void kvGameLayer::pause(pw::Ref*, int) { resetFlags(); }
void kvGameLayer::restart() { resetFlags(); }
void kvGameLayer::pauseBtnClick(pw::Ref*, int) { resetFlags(); }
void kvGameLayer::restartBtnClick(pw::Ref*, int) { resetFlags(); }

void kvGameLayer::mainMenuBtnClick(pw::Ref*, int) {
    resetFlags();
    if (kvMainControl* mc = kvMainControl::getInst()) mc->toStartScene();
}
