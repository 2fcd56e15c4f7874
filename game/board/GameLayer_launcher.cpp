// The launcher's supply: the bubble in the launcher and the next one on the seat beside it,
// the colour of new shots, refilling after each shot, swapping, and props that change them.

#include <cstdlib>
#include <string>

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/armature/Armature.h"
#include "engine/scene/Sprite.h"
#include "game/app/qzGameSound.h"
#include "game/board/BoardEffects.h"
#include "game/board/Bubble.h"
#include "game/board/GameLayer.h"
#include "game/board/ShotRules.h"
#include "game/data/GameConfig.h"
#include "game/data/LevelData.h"

namespace {

constexpr int kLauncherZOrder = 38;
constexpr float kLauncherShotSpeed = 900;
constexpr float kSeatScale = 0.8f;
constexpr int kTouchEnded = 2;  // a completed touch on a button

void destroyLauncherBubble(bubble*& b) {
    if (!b) return;
    b->removeAll();
    b->release();
    b = nullptr;
}

}  // namespace

int GameLayer::getRandomShootBubble() {
    ShotRules::ShotColourContext context;
    getBubbleTypeList(context.colours, FILTER_COLOR);
    if (const GameConfig* config = GameConfig::getInst()) {
        context.furthestLevel = levelData && levelData->id == config->maxLevel;
        context.failCount = config->maxLevelFailCnt;
    }
    if (context.furthestLevel) context.dominantColour = getLastRowBubbleType(FILTER_COLOR, 2);
    return ShotRules::chooseShotColour(context, missCount, shotHistory, [] { return std::rand(); });
}

// A launcher bubble of `type` drawn at `position` on the play screen.
static bubble* makeLauncherBubble(GameLayer* layer, int type, const pw::Vec2& position) {
    bubble* b = bubble::create(type, kLauncherZOrder, 0, position, MOVE_ACTION);
    b->shootSpeed = kLauncherShotSpeed;
    if (b->sprite) {
        layer->addChild(b->sprite, kLauncherZOrder);
        b->sprite->setPosition(position);
    }
    return b;
}

void GameLayer::reloadGun() {
    if (nextBubble) {
        destroyLauncherBubble(shootBubble);
        shootBubble = nextBubble;
        nextBubble = nullptr;
        shootBubble->homePosition = gunPosition;
        shootBubble->moveState = MOVE_ACTION;
        shootBubble->drawPosition = seatPosition;
        if (pw::Sprite* view = shootBubble->sprite) {
            view->stopAllActions();
            view->setPosition(seatPosition);
            view->setScale(1);
            view->setVisible(true);
            view->runAction(pw::Spawn::create(pw::JumpTo::create(0.15f, gunPosition, 30, 1),
                                              pw::ScaleTo::create(0.15f, 1)));
        }
    } else {
        // Once the player has fired, the counter still holds the shot that just left the
        // launcher until it settles, so a new bubble needs two; before the first shot of the
        // level one is enough, or a level of a single shot could never be played.
        if (shotsLeft >= (firedThisLevel ? 2 : 1)) {
            destroyLauncherBubble(shootBubble);
            shootBubble = makeLauncherBubble(this, getRandomShootBubble(), gunPosition);
            if (shootBubble->sprite) shootBubble->sprite->setVisible(true);
        }
    }
    // Rebuilt even when nothing was loaded: an empty launcher shows no guide line.
    loadShootLine();
}

void GameLayer::loadNewBubble(bool anyColour) {
    if (nextBubble || shotsLeft < 2) return;
    int type = anyColour ? std::rand() % 5 + 1 : getRandomShootBubble();
    nextBubble = makeLauncherBubble(this, type, seatPosition);
    if (pw::Sprite* view = nextBubble->sprite) {
        view->setScale(0.1f);
        view->runAction(pw::ScaleTo::create(0.15f, kSeatScale));
    }
}

void GameLayer::resetShoot() {
    if (shootBubble && !checkBubbleIsMapHave(shootBubble->type)) {
        std::vector<int> colours;
        getBubbleTypeList(colours, FILTER_COLOR);
        if (!colours.empty()) {
            if (shootBubble->sprite) shootBubble->sprite->setLocalZOrder(kLauncherZOrder);
            shootBubble->playEraseAnim(0, 0);
            shootBubble->release();  // its view stays on the screen for the pop
            shootBubble = nullptr;
            reloadGun();
        }
    }
    shotsLeft -= 1;
    loadNewBubble(false);
    updateShootEndBubble();
}

void GameLayer::swap(pw::Ref*, int event) {
    if (event != kTouchEnded) return;
    replay.swap();
    qzGameSound::playEffect("res/music/swap.mp3");
    showSwapTittle();
    swapBubbles();
}

void GameLayer::swapBubbles() {
    if (!shootBubble || !nextBubble) return;
    shootBubble->removeB2Body();
    nextBubble->removeB2Body();
    std::swap(shootBubble, nextBubble);

    shootBubble->homePosition = gunPosition;
    shootBubble->moveState = MOVE_ACTION;
    if (pw::Sprite* view = shootBubble->sprite) {
        view->stopAllActions();
        view->setVisible(true);
        view->runAction(pw::Spawn::create(pw::JumpTo::create(0.2f, gunPosition, 30, 1),
                                          pw::ScaleTo::create(0.2f, 1)));
    }
    nextBubble->homePosition = seatPosition;
    nextBubble->moveState = MOVE_ACTION;
    if (pw::Sprite* view = nextBubble->sprite) {
        view->stopAllActions();
        view->setVisible(true);
        view->runAction(pw::Spawn::create(pw::JumpTo::create(0.2f, seatPosition, 30, 1),
                                          pw::ScaleTo::create(0.2f, kSeatScale)));
    }
    loadShootLine();
}

// A launcher bubble turned into another kind: it keeps its place and goes on moving with
// its view.
static void changeLauncherBubble(GameLayer* layer, bubble* b, int type, const pw::Vec2& at) {
    b->homePosition = at;
    b->changeBubble(type, 0.2f, layer, nullptr, false, true);
    b->moveState = MOVE_ACTION;
    b->drawPosition = at;
    if (b->sprite) {
        b->sprite->setPosition(at);
        b->sprite->setLocalZOrder(kLauncherZOrder);
    }
}

void GameLayer::changeShootBubble(int type, bool withEffect) {
    if (!shootBubble) return;
    changeLauncherBubble(this, shootBubble, type, gunPosition);
    loadShootLine();
    if (withEffect) {
        if (pw::Node* effect =
                createBubbleAnimation("res/anim/tx_daojusc.ExportJson", "tx_daojusc")) {
            effect->setPosition(gunPosition);
            effect->setScale(1.2f);
            addChild(effect, kLauncherZOrder + 1);
            if (auto* armature = dynamic_cast<pw::Armature*>(effect)) {
                armature->getAnimation()->setMovementEventCallFunc(
                    [](pw::Armature* a, pw::MovementEventType event, const std::string&) {
                        if (event == pw::MovementEventType::COMPLETE)
                            a->runAction(pw::RemoveSelf::create());
                    });
                armature->getAnimation()->play("Animation1", -1, 0);
            }
        }
    }
}

void GameLayer::changeNextBubble(int type) {
    if (!nextBubble) return;
    changeLauncherBubble(this, nextBubble, type, seatPosition);
}

void GameLayer::setBubbleToShootPosition() {
    if (!shootBubble) return;
    shootBubble->drawPosition = shootBubble->homePosition;
    if (pw::Sprite* view = shootBubble->sprite) {
        view->stopAllActions();
        view->setVisible(true);
        view->setScale(1);
        view->setPosition(shootBubble->homePosition);
    }
}

void GameLayer::clearLauncher() {
    destroyLauncherBubble(shootBubble);
    destroyLauncherBubble(nextBubble);
    shotHistory.clear();
}
