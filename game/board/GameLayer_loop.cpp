// The per-frame step of the play screen: the states a level passes through, from the level
// start popup to the finish, and the frame's work on shots, bubbles, scores and creatures.

#include <algorithm>

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/app/kvMainControl.h"
#include "game/app/qzGameSound.h"
#include "game/board/Bubble.h"
#include "game/board/GameLayer.h"
#include "game/bridge/qzGameAdControl.h"
#include "game/data/GameConfig.h"
#include "game/screens/kvPopupLayer.h"

namespace {

// The longest frame the step takes: a slower frame is played as this one.
constexpr float kMaxFrame = 0.1f;
constexpr float kGoalWait = 2.f;
constexpr float kReadyWait = 1.4f;
constexpr float kWinPopWait = 3.5f;
constexpr float kWinPopStep = 0.05f;
constexpr float kWinPopDelay = 1.f;
constexpr float kFinishDelay = 1.3f;

}  // namespace

void GameLayer::update(float dt) {
    dt = std::min(dt, kMaxFrame);
    if (paused) return;

    targetCheck();
    int command = checkDeadLine();
    noteState();
    bool goOn = stepState(dt, command);
    noteState();
    if (!goOn || finished) return;
    updateMoveBubble(dt);
    drawLine(dt);
    updateFieldBubbles(dt);
    updateLandedBubble(dt);
    updateStarsLoadingbar(dt);
    updateEmptyStars(dt);
    updateLittleCats(dt);
    updateFireworks(dt);
    updateAnchorBB(dt);
    noteState();
}

// A tall level's rows out of reach of the field are left alone. During the board entry the
// entry itself has put every view within reach in place (no field bubble has a body until the
// entry ends). During play a bubble far above the field has no body either (bodies are given on
// the field only, and taken away from bubbles that the field's moves carry out of it), so its
// frame would only copy its home position to its views; they catch up when its row comes within
// reach again and stand out of sight until then. Wheel levels, and the states around the entry
// and the finish, visit every bubble.
void GameLayer::updateFieldBubbles(float dt) {
    int first = 0;
    if (playMode != 1) {
        if (gameState == STATE_BOARD_IN) return;
        if (gameState == STATE_PLAY || gameState == STATE_TUTORIAL) first = firstLiveKey();
    }
    for (size_t key = static_cast<size_t>(first); key < bubbleMap.size(); ++key) {
        if (bubble* b = bubbleMap[key]) b->update(dt);
    }
}

int GameLayer::firstLiveKey() const {
    if (mapCols <= 0) return 0;
    const float limit = mapRect.getMaxY() + kOutOfReach;
    // Rows stand one below the other, so the rows out of reach are the first ones: find the
    // first row within reach by halving.
    int lo = 0, hi = static_cast<int>(bubbleMap.size()) / mapCols;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        const bubble* b = bubbleMap[static_cast<size_t>(mid * mapCols)];
        if (!b) return 0;  // a board being rebuilt: visit everything
        if (b->homePosition.y > limit) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo * mapCols;
}

void GameLayer::noteState() {
    if (stateTrail.empty() || stateTrail.back() != gameState) stateTrail.push_back(gameState);
}

// The action of the current state. States 1 to 3, and state 4 until its last frame, leave
// the rest of the frame alone: nothing is in play yet.
bool GameLayer::stepState(float dt, int command) {
    switch (gameState) {
        case STATE_START_POPUP:
            if (kvMainControl* mc = kvMainControl::getInst()) mc->addStartGameLayer(nullptr, 0);
            gameState = STATE_WAIT_POPUP;
            return false;
        case STATE_WAIT_POPUP:
            if (!pw::Director::getInstance()->getRunningSceneChildByTag(PopupTag::kStartGame)) {
                gameState = STATE_GOAL_IN;
            }
            return false;
        case STATE_GOAL_IN:
            slideGoalBannerIn();
            gameState = STATE_GOAL_SHOW;
            return false;
        case STATE_GOAL_SHOW:
            stateTimer += dt;
            if (stateTimer <= 0) return false;
            flyGoalBannerAway();
            initGameMap();
            loadAllLittleCat();
            gameState = STATE_BOARD_IN;
            return false;
        case STATE_BOARD_IN:
            if (moveUpBubbleMap(dt)) {
                displayBottom();
                gameState = STATE_READY_GO;
            }
            break;
        case STATE_READY_GO:
            playReadyGo();
            stateTimer = 0;
            gameState = STATE_READY_WAIT;
            break;
        case STATE_READY_WAIT:
            stateTimer += dt;
            if (stateTimer >= kReadyWait) {
                if (sightActive) showSightProp();
                GameConfig* config = GameConfig::getInst();
                tutorialIndex = config ? config->checkTutorial(levelIndex) : -1;
                gameState = tutorialIndex < 0 ? STATE_PLAY : STATE_TUTORIAL_START;
            }
            break;
        case STATE_TUTORIAL_START:
            gameState = initTutorial() ? STATE_TUTORIAL : STATE_PLAY;
            break;
        case STATE_TUTORIAL:
            moveDownBubbleMap(dt, command);
            break;
        case STATE_PLAY:
            updateGamePlay(dt, command);
            break;
        case STATE_WIN:
            hideLine();
            showYouWin();
            stateTimer = 0;
            gameState = STATE_WIN_POP;
            break;
        case STATE_WIN_POP:
            stateTimer += dt;
            if (stateTimer >= kWinPopWait) {
                getAllBublle(eraseList);
                eraseStep = kWinPopStep;
                eraseWait = kWinPopDelay + kWinPopStep * static_cast<float>(eraseList.size());
                doEraseBubble(kWinPopDelay, 0, true);
                qzGameSound::playEffect("res/music/yanhua.mp3");
                gameState = STATE_WIN_WAIT;
            }
            break;
        case STATE_WIN_WAIT:
            eraseWait -= dt;
            if (eraseWait <= 0) {
                if (physicsWorld) physicsWorld->SetGravity(b2Vec2(0, -10));
                playCatAnim("p_dj_shengli");
                stateTimer = 0;
                gameState = STATE_SHOOT_LEFT;
            }
            break;
        case STATE_SHOOT_LEFT:
            updateShootLastBB(dt);
            if (bonusBubbles.empty() && !shootBubble && !nextBubble) gameState = STATE_FINISH;
            break;
        case STATE_FINISH:
            if (!finished) {
                finished = true;
                finishResult = FINISH_WON;
                scheduleOnce([this](float) { finishLevel(0); }, kFinishDelay, "finishLevel");
            }
            break;
        default:
            break;
    }
    return true;
}

void GameLayer::updateGamePlay(float dt, int command) {
    if (shotClockRunning) playTime += dt;
    moveDownBubbleMap(dt, command);

    if (!hasBubble(FILTER_OCCUPIED)) {
        gameState = STATE_WIN;
        stateTimer = 0;
        return;
    }
    // Out of shots (or out of time). While the revive is offered the level stays here with
    // `finished` set; the offer is made once.
    if (command >= 1 || finished || shotInFlight) return;
    if (reviveCount > 4) {
        finishResult = FINISH_LOST;
        finishLevel(0);
        return;
    }
    playCatAnim("p_dj_shibai");
    finished = true;
    finishResult = FINISH_LOST;
    offerRevive();
}

void GameLayer::offerRevive() {
    float y = 0.6f * boardTopY;
    if (revivePanel) {
        revivePanel->setVisible(true);
        if (pw::Node* board = findWidget(revivePanel, "addskipViewbg")) {
            board->stopAllActions();
            board->setVisible(true);
            board->setScale(1);
            board->setPosition(board->getPositionX(), y + 400);
            board->runAction(pw::EaseBackOut::create(
                pw::MoveTo::create(0.3f, pw::Vec2(board->getPositionX(), y))));
        }
    }
    qzGameSound::playEffect("res/music/bad.mp3");
    reviveOfferOpen = true;
    showReviveOffer();
}

void GameLayer::slideGoalBannerIn() {
    if (!goalBanner) return;
    goalBanner->stopAllActions();
    goalBanner->setPosition(240, 0.8f * boardTopY);
    goalBanner->runAction(
        pw::Sequence::create(pw::DelayTime::create(0.2f), pw::Show::create(),
                             pw::EaseElasticOut::create(
                                 pw::MoveTo::create(0.2f, pw::Vec2(240, 0.6f * boardTopY)), 0.5f)));
    stateTimer = -kGoalWait;
}

void GameLayer::flyGoalBannerAway() {
    if (goalBanner) {
        float y = 0.68f * boardTopY;
        goalBanner->setPosition(240, y);
        goalBanner->setVisible(true);
        goalBanner->stopAllActions();
        if (pw::Node* icon = findWidget(goalBanner, "targeticon")) {
            flyTargetPic(icon->convertToWorldSpaceAR(pw::Vec2()), 65);
        }
        goalBanner->runAction(pw::Sequence::create(pw::MoveBy::create(0.05f, pw::Vec2(-40, 0)),
                                                   pw::MoveTo::create(0.2f, pw::Vec2(720, y)),
                                                   pw::Hide::create()));
    }
    if (qzGameAdControl* ads = qzGameAdControl::getInst()) {
        ads->hideNativeAd();
        ads->setBannerVisible(true);
    }
}

bool GameLayer::acceptsShot() const {
    // A release fires nothing while the field is moving down.
    return gameState == STATE_PLAY && !paused && !finished && !shotInFlight &&
           shootBubble != nullptr && !isFieldMovingDown();
}

int GameLayer::getShootBubbleType() const {
    return shootBubble ? shootBubble->type : 0;
}
