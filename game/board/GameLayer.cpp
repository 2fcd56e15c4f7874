// Creation and destruction of the play screen. The screen owns its board, its bubble lists
// and its physics world; the world goes last, after every body in it has been destroyed.

#include "game/board/GameLayer.h"
#include "game/board/BBWall.h"
#include "game/board/BoardPhysics.h"
#include "game/board/Bubble.h"

GameLayer* GameLayer::create() {
    return pw::createAutoreleased<GameLayer>();
}

GameLayer::GameLayer() = default;

GameLayer::~GameLayer() {
    clearMap();
    // Bonus shots still in flight give their bodies back while their world is there.
    bonusBubbles.clear();
    if (starFlash) {
        starFlash->removeFromParent();
        starFlash->release();
        starFlash = nullptr;
    }
    if (propItemModel) propItemModel->release();
    destroyWorld();
}

bool GameLayer::init() {
    if (!kvGameLayer::init()) return false;
    initPhysicsWorld();
    initPlayScreen();
    return true;
}
