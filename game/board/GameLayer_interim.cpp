// Plain versions of the launcher, the shot, matching, falling and the goal steps that the play
// loop calls, so that a level can be played from end to end before their own files exist.
// Each one goes when the file of its concern lands with the full behaviour.

#include <cmath>
#include <cstdlib>

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/app/kvMainControl.h"
#include "game/board/BoardPhysics.h"
#include "game/board/Bubble.h"
#include "game/board/GameData.h"
#include "game/board/GameLayer.h"
#include "game/bridge/qzGameAdControl.h"
#include "game/data/LevelData.h"

namespace {

constexpr int kLauncherZ = 38;
constexpr float kShotImpulse = 900.f * PIXEL_METER_RADIO;

bubble* makeLauncherBubble(pw::Node* parent, int type, const pw::Vec2& at, float scale) {
    bubble* b = bubble::create(type, kLauncherZ, 0, at, MOVE_ACTION);
    if (b && b->sprite) {
        b->sprite->setScale(scale);
        parent->addChild(b->sprite, kLauncherZ);
    }
    return b;
}

void destroy(bubble*& b) {
    if (!b) return;
    b->removeAll();
    b->release();
    b = nullptr;
}

}  // namespace

// ---- launcher supply -------------------------------------------------------------------------

int GameLayer::getRandomShootBubble() {
    std::vector<int> colours;
    getBubbleTypeList(colours, FILTER_COLOR);
    if (colours.empty()) return 1;
    return colours[static_cast<size_t>(std::rand()) % colours.size()];
}

void GameLayer::reloadGun() {
    if (nextBubble) {
        destroy(shootBubble);
        shootBubble = nextBubble;
        nextBubble = nullptr;
        shootBubble->homePosition = gunPosition;
        shootBubble->drawPosition = gunPosition;
        if (shootBubble->sprite) {
            shootBubble->sprite->setPosition(gunPosition);
            shootBubble->sprite->setScale(1);
        }
    } else if (shotsLeft >= 2) {
        destroy(shootBubble);
        shootBubble = makeLauncherBubble(this, getRandomShootBubble(), gunPosition, 1);
    }
}

void GameLayer::loadNewBubble(bool anyColour) {
    if (nextBubble || shotsLeft < 2) return;
    int type = anyColour ? std::rand() % 5 + 1 : getRandomShootBubble();
    nextBubble = makeLauncherBubble(this, type, getSeatPosition(), 0.8f);
}

void GameLayer::resetShoot() {
    if (shootBubble && !checkBubbleIsMapHave(shootBubble->type) &&
        getBubblesNumber(FILTER_COLOR) > 0) {
        destroy(shootBubble);
        reloadGun();
    }
    --shotsLeft;
    if (shotsLabel) setWidgetText(shotsLabel, std::to_string(shotsLeft));
    loadNewBubble(false);
}

void GameLayer::swap(pw::Ref*, int event) {
    if (event != 2 || !shootBubble || !nextBubble) return;
    std::swap(shootBubble, nextBubble);
    shootBubble->homePosition = shootBubble->drawPosition = gunPosition;
    nextBubble->homePosition = nextBubble->drawPosition = getSeatPosition();
    if (shootBubble->sprite) shootBubble->sprite->setPosition(gunPosition);
    if (nextBubble->sprite) nextBubble->sprite->setPosition(getSeatPosition());
}

pw::Vec2 GameLayer::getSeatPosition() const {
    return seatWidget ? seatWidget->convertToWorldSpaceAR(pw::Vec2()) : pw::Vec2(150, 72);
}

// ---- aiming and firing -----------------------------------------------------------------------

void GameLayer::registerTouchListeners() {
    pw::EventDispatcher* dispatcher = pw::Director::getInstance()->getEventDispatcher();
    dispatcher->removeEventListenersForTarget(this);
    if (pw::Node* gun = findWidget(bottomPanel, "gun")) {
        gunPosition = gun->convertToWorldSpaceAR(pw::Vec2());
    }
    auto* touches = pw::EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = [this](const std::vector<pw::Touch*>& t, pw::Event*) {
        if (!t.empty() && gameState == STATE_BOARD_IN) skipBoardEntry();
    };
    touches->onTouchesEnded = [this](const std::vector<pw::Touch*>& t, pw::Event*) {
        if (t.empty() || !acceptsShot()) return;
        pw::Vec2 point = t.front()->getLocation();
        if (point.y < 250) return;
        pw::Vec2 dir = point - gunPosition;
        float length = std::sqrt(dir.x * dir.x + dir.y * dir.y);
        if (length <= 0) return;
        bubble* shot = shootBubble;
        shootBubble = nullptr;
        shot->shootDirection = pw::Vec2(dir.x / length, dir.y / length);
        shot->moveState = MOVE_SHOOT;
        shot->addB2Body(false, true);
        if (shot->physicsBody) {
            shot->physicsBody->ApplyLinearImpulseToCenter(
                b2Vec2(shot->shootDirection.x * kShotImpulse * shot->physicsBody->GetMass(),
                       shot->shootDirection.y * kShotImpulse * shot->physicsBody->GetMass()),
                true);
        }
        movingList.push_back(shot);
        shotInFlight = true;
        shotClockRunning = true;
        ++shotsFired;
        reloadGun();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
}

void GameLayer::drawLine(float) {}

void GameLayer::hideLine() {}

void GameLayer::updateMoveBubble(float dt) {
    stepPhysicsWorld(dt);
    for (size_t i = 0; i < movingList.size();) {
        bubble* shot = movingList[i];
        shot->update(dt);
        if (isBubbleInScreen(shot->drawPosition)) {
            ++i;
            continue;
        }
        movingList.erase(movingList.begin() + static_cast<long>(i));
        shot->removeAll();
        shot->release();
        shotInFlight = false;
        resetShoot();
    }
}

void GameLayer::updateLandedBubble(float) {
    if (!eraseList.empty()) {
        doEraseBubble(0, 0, true);
        getSeparateBubble(separateList);
        SeparateBubble();
    }
    std::vector<bubble*> swallowed;
    swallowed.swap(swallowedList);
    for (bubble* shot : swallowed) {
        shot->playEraseAnim(0, 0);
        shot->release();
        shotInFlight = false;
        resetShoot();
    }
    std::vector<bubble*> landed;
    landed.swap(landedList);
    for (bubble* shot : landed) {
        int type = shot->type;
        int key = setBubbleToMap(shot);
        eraseList.clear();
        popped = key >= 0 && getEraseBubbles(key);
        if (popped) {
            GameData::getInstance()->addCombos();
            missCount = 0;
        }
        doEraseBubble(0, 0, true);
        getSeparateBubble(separateList);
        SeparateBubble();
        updateEndRoundBublle(key, type);
        shotInFlight = false;
        resetShoot();
        BubbleMapGridCheck();
    }
}

// ---- matching and separation -----------------------------------------------------------------

bool GameLayer::getEraseBubbles(int key) {
    bubble* b = getBubble(key);
    if (!b || b->type < 1) {
        eraseList.clear();
        return false;
    }
    eraseList.push_back(key);
    if (b->filterType == FILTER_LINE) {
        getOneLineBubble(key, eraseList, 0, FILTER_OCCUPIED);
        eraseStep = 0.05f;
        return true;
    }
    if (b->filterType == FILTER_BOMB) {
        getSixRoundBubble(key, eraseList, 0, FILTER_OCCUPIED);
        eraseStep = 0.015f;
        return true;
    }
    getSixRoundBubble(eraseList, b->type, b->filterType);
    if (eraseList.size() < 3) {
        eraseList.clear();
        return false;
    }
    eraseStep = 0.05f;
    return true;
}

void GameLayer::doEraseBubble(float delay, int kind, bool withScore) {
    float t = delay;
    std::vector<int> keys;
    keys.swap(eraseList);
    GameData* totals = GameData::getInstance();
    for (int key : keys) {
        bubble* b = getBubble(key);
        if (!b || b->type <= 0) continue;
        if (withScore) totals->addScore(totals->getEraseScore());
        bubble* placeholder = bubble::create(0, -5, key, b->homePosition, MOVE_STATIC);
        placeholder->setFilterTypeByState();
        if (b == wheelCentre) wheelCentre = nullptr;
        b->playEraseAnim(t, kind);
        b->release();
        bubbleMap[static_cast<size_t>(key)] = placeholder;
        t += eraseStep;
    }
    fieldScrollTimer = -t;
}

void GameLayer::getSeparateBubble(std::vector<int>& list) {
    std::vector<int> held(anchorKeys);
    for (int key = 0; key < mapCols && key < getCellCount(); ++key) {
        if (bubbleMap[static_cast<size_t>(key)]->type > 0) held.push_back(key);
    }
    getSixRoundBubble(held, 0, FILTER_OCCUPIED);
    std::vector<bool> isHeld(static_cast<size_t>(getCellCount()), false);
    for (int k : held) {
        if (isValidKey(k)) isHeld[static_cast<size_t>(k)] = true;
    }
    int lowest = anchorKeys.empty() ? mapCols : 0;
    for (int key = getCellCount() - 1; key >= lowest; --key) {
        if (bubbleMap[static_cast<size_t>(key)]->type > 0 && !isHeld[static_cast<size_t>(key)])
            list.push_back(key);
    }
}

void GameLayer::SeparateBubble(float) {
    std::vector<int> keys;
    keys.swap(separateList);
    noteRoundDrops(static_cast<int>(keys.size()));
    float stagger = keys.size() <= 3 ? 0.1f : 0.4f / static_cast<float>(keys.size());
    GameData* totals = GameData::getInstance();
    float t = 0;
    for (int key : keys) {
        bubble* b = getBubble(key);
        if (!b || b->type <= 0) continue;
        totals->addScore(totals->getEraseScore());
        bubble* placeholder = bubble::create(0, -5, key, b->homePosition, MOVE_STATIC);
        placeholder->setFilterTypeByState();
        if (b == wheelCentre) wheelCentre = nullptr;
        b->playSeparateAction(t, 450);
        b->release();
        bubbleMap[static_cast<size_t>(key)] = placeholder;
        t += stagger;
    }
}

void GameLayer::updateAnchorBB(float) {
    for (size_t i = 0; i < anchorKeys.size();) {
        const bubble* b = getBubble(anchorKeys[i]);
        if (!b || !checkState(b->type, 0, FILTER_ANCHOR)) {
            anchorKeys.erase(anchorKeys.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

// ---- goals, finish and revive ----------------------------------------------------------------

void GameLayer::initTarget() {
    GameData::getInstance()->setTargetType(levelData ? levelData->targetType1 : 0);
}

void GameLayer::targetCheck() {
    if (gameState != STATE_PLAY || !levelData || levelData->targetNumber1 <= 0) return;
    if (GameData::getInstance()->getTargetNumber() >= levelData->targetNumber1) {
        gameState = STATE_WIN;
        stateTimer = 0;
    }
}

void GameLayer::flyTargetPic(const pw::Vec2&, float) {}

void GameLayer::updateStarsLoadingbar(float) {
    if (scoreLabel) setWidgetText(scoreLabel, std::to_string(GameData::getInstance()->getScore()));
}

void GameLayer::updateEmptyStars(float) {}

void GameLayer::updateLittleCats(float) {}

void GameLayer::showYouWin() {}

void GameLayer::updateShootLastBB(float) {
    // No bonus shots yet: the launcher empties at once.
    for (bubble** b : {&shootBubble, &nextBubble}) {
        if (*b) {
            GameData::getInstance()->addScore(300);
            destroy(*b);
        }
    }
}

void GameLayer::finishLevel(float) {
    finished = true;
    hideLine();
    if (finishResult != FINISH_WON) {
        if (kvMainControl* mc = kvMainControl::getInst()) mc->addFaildTime();
    }
    clearMap();
    destroy(shootBubble);
    destroy(nextBubble);
    if (shotsLabel) shotsLabel->setVisible(false);
    if (topLineNode) topLineNode->setVisible(false);
    if (kvMainControl* mc = kvMainControl::getInst()) mc->addFinishLayer();
    updateScheduled = false;
    unscheduleUpdate();
    if (qzGameAdControl* ads = qzGameAdControl::getInst()) {
        std::string level = "Level_" + std::to_string(levelIndex + 1);
        ads->onStatisticsEvent(
            finishResult == FINISH_WON ? "TRACK_CLEAR_LEVEL" : "TRACK_FAILD_LEVEL", level.c_str(),
            0, 0);
    }
}

void GameLayer::showReviveOffer() {}

void GameLayer::closeContinueUI(pw::Ref*, int event) {
    if (event != 2) return;
    finishResult = FINISH_LOST;
    finishLevel(0);
}

void GameLayer::continuiCallBack(pw::Ref*, int event) {
    if (event != 2) return;
    ++reviveCount;
    continuGame(10);
}

void GameLayer::loadCat(const pw::Vec2&, const pw::Vec2&) {}

void GameLayer::removeTargetList(std::vector<int>& list) {
    int target = levelData ? levelData->targetType1 : -1;
    std::vector<int> kept;
    for (int key : list) {
        const bubble* b = getBubble(key);
        if (!b || b->type != target) kept.push_back(key);
    }
    list.swap(kept);
}

void GameLayer::playBubbleFlyToNumber(int) {}

void GameLayer::showSightProp() {}

bool GameLayer::initTutorial() {
    return false;
}
