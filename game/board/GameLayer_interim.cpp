// Plain versions of the goal steps that the play loop calls, so that a level can be played
// from end to end before their own files exist.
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

// Carries a level through its goal test, win, loss and revive with the least work, while several
// steps do nothing. targetCheck moves play to STATE_WIN, updateShootLastBB turns the launcher's
// bubbles into points, and finishLevel clears the board, opens the finish popup and stops the
// updates. The launcher's pointers are nulled whenever their bubbles are destroyed, so the steps
// that touch them can run again without harm.
void destroy(bubble*& b) {
    if (!b) return;
    b->removeAll();
    b->release();
    b = nullptr;
}

}  // namespace

// ---- goals, finish and revive ----------------------------------------------------------------

void GameLayer::initTarget() {
    GameData::getInstance()->setTargetType(levelData ? levelData->targetType1 : 0);
}

void GameLayer::targetCheck() {
    // A target number of zero or less means that this check does not win the level.
    if (gameState != STATE_PLAY || !levelData || levelData->targetNumber1 <= 0) return;
    if (GameData::getInstance()->getTargetNumber() >= levelData->targetNumber1) {
        gameState = STATE_WIN;
        // The timer is restarted so that the win state measures its time from zero.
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
        // Two loaded bubbles give 600 points. Since destroy nulls the pointers, later calls add
        // nothing.
        if (*b) {
            GameData::getInstance()->addScore(300);
            destroy(*b);
        }
    }
}

void GameLayer::finishLevel(float) {
    finished = true;
    hideLine();
    // Any result other than a win counts as a failure.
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
    // Set before finishLevel, which reads it to tell a loss from a win.
    finishResult = FINISH_LOST;
    finishLevel(0);
}

void GameLayer::continuiCallBack(pw::Ref*, int event) {
    if (event != 2) return;
    ++reviveCount;
    // Gives ten shots however many revives came before.
    continuGame(10);
}

void GameLayer::loadCat(const pw::Vec2&, const pw::Vec2&) {}

void GameLayer::removeTargetList(std::vector<int>& list) {
    int target = levelData ? levelData->targetType1 : -1;
    std::vector<int> kept;
    for (int key : list) {
        const bubble* b = getBubble(key);
        // Keys without a bubble are kept, and so is the order of the list.
        if (!b || b->type != target) kept.push_back(key);
    }
    list.swap(kept);
}

void GameLayer::playBubbleFlyToNumber(int) {}

void GameLayer::showSightProp() {}

bool GameLayer::initTutorial() {
    // Reports that no tutorial was started.
    return false;
}
