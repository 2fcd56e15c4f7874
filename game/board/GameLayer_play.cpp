// The play screen's set-up and life: its layout and widgets, the back key, a level's set-up,
// pause and resume, restart, the next level and the revive's continue.

#include <cstdio>
#include <ctime>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/AutoFit.h"
#include "game/app/kvMainControl.h"
#include "game/app/kvPopupLayer.h"
#include "game/app/qzGameSound.h"
#include "game/board/BoardEffects.h"
#include "game/board/GameData.h"
#include "game/board/GameLayer.h"
#include "game/bridge/qzGameAdControl.h"
#include "game/data/GameConfig.h"
#include "game/data/LevelData.h"
#include "game/data/LevelLayout.h"
#include "game/data/StoreKeys.h"
#include "game/screens/kvPauseLayer.h"

namespace {

constexpr int kLayoutZ = 20;
constexpr int kTopBoardZ = 39;
constexpr const char* kClickSound = "res/music/click.wav";

// The local calendar day of a time, as one comparable number.
int localDay(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    return (local.tm_year + 1900) * 1000 + local.tm_yday;
}

void sendEvent(const char* name, const std::string& value, int v1 = 0, int v2 = 0) {
    if (qzGameAdControl* ads = qzGameAdControl::getInst())
        ads->onStatisticsEvent(name, value.c_str(), v1, v2);
}

std::string levelText(const char* format, int n) {
    char text[48];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

}  // namespace

const std::vector<std::string>& GameLayer::playAnimationFiles() {
    static const std::vector<std::string> files = {
        "res/anim/tx_jcq_mkl.ExportJson",
        "res/bubbleanim/tx_tz.ExportJson",
        "res/bubbleanim/tx_feichongz.ExportJson",
        "res/bubbleanim/tx_zw.ExportJson",
        "res/anim/tx_d_jl.ExportJson",
        "res/anim/tx_x_jl.ExportJson",
        "res/anim/tx_daojusc.ExportJson",
        "res/bubbleanim/huoyan.ExportJson",
        "res/bubbleanim/caihong.ExportJson",
        "res/bubbleanim/lightning.ExportJson",
        "res/bubbleanim/tx_jineng_baoza.ExportJson",
        "res/anim/tx_jm_yanhuo.ExportJson",
        "res/bubbleanim/fuyun1.ExportJson",
        "res/anim/fasheqiG1.ExportJson",
        "res/anim/fasheqiG2.ExportJson",
        "res/anim/bodong.ExportJson",
        "res/anim/tx_mz_xn.ExportJson",
        "res/bubbleanim/ci.ExportJson",
        "res/bubbleanim/fenlie.ExportJson",
        "res/bubbleanim/danhang.ExportJson",
        "res/bubbleanim/shitou.ExportJson",
        "res/bubbleanim/suijiranse.ExportJson",
        "res/bubbleanim/zhuanpan.ExportJson",
        "res/anim/win_sl.ExportJson",
        "res/bubbleanim/fx_lightball.ExportJson",
        "res/bubbleanim/bingdong.ExportJson",
        "res/bubbleanim/tx_qiu.ExportJson",
        "res/bubbleanim/tx_sd_qiu.ExportJson",
        "res/bubbleanim/bianhuan.ExportJson",
        "res/bubbleanim/jiafapaopao.ExportJson",
        "res/anim/engerycollect.ExportJson",
        "res/anim/energyburst.ExportJson",
        "res/anim/tx_daoju_xd.ExportJson",
    };
    return files;
}

const char* GameLayer::languageSuffix() {
    return pw::Director::getInstance()->getCurrentLanguage() == pw::LanguageType::FRENCH ? "_FR"
                                                                                         : "_EN";
}

pw::Node* GameLayer::findWidget(pw::Node* root, const std::string& name) {
    if (!root) return nullptr;
    for (pw::Node* child : root->getChildren()) {
        if (child->getName() == name) return child;
    }
    for (pw::Node* child : root->getChildren()) {
        if (pw::Node* found = findWidget(child, name)) return found;
    }
    return nullptr;
}

pw::Node* GameLayer::getPlayWidget(const std::string& name) const {
    if (pw::Node* found = findWidget(playLayout, name)) return found;
    // Widgets moved out of the layout onto the play screen (the top board, the launcher).
    return findWidget(const_cast<GameLayer*>(this), name);
}

void GameLayer::initPlayScreen() {
    playLayout = loadPlayLayout();
    if (playLayout) addChild(playLayout, kLayoutZ);

    for (const std::string& file : playAnimationFiles())
        loadAnimationFile(file);
    std::string words = std::string("res/anim/texiaozi") + languageSuffix();
    loadAnimationFile(words + ".ExportJson");

    topBoard = findWidget(playLayout, "floor");
    if (topBoard) {
        topBoard->retain();
        topBoard->removeFromParent();
        addChild(topBoard, kTopBoardZ);
        topBoard->release();
        if (pw::Node* pauseBtn = findWidget(topBoard, "pauseBtn")) {
            onWidgetClick(pauseBtn, [this] { pauseBtnClick(nullptr, 2); });
        }
    }
    bottomPanel = findWidget(playLayout, "bgbottom");
    energyButton = findWidget(bottomPanel, "energyding");
    if (energyButton) energyButton->setVisible(false);
    shotsLabel = findWidget(bottomPanel, "lastbbtable");
    seatWidget = findWidget(bottomPanel, "seat1");
    scoreLabel = findWidget(topBoard, "scoreLabel");
    targetCounterGroup = findWidget(topBoard, "cat_numberui");
    targetCounter = findWidget(targetCounterGroup, "save_cat_num");
    starBar = findWidget(topBoard, "scoreloadingbar");
    goalBanner = findWidget(playLayout, "targetboard");
    if (pw::Node* restartBtn = findWidget(playLayout, "restartBtn")) {
        onWidgetClick(restartBtn, [this] { restartBtnClick(nullptr, 2); });
    }
    if (pw::Node* menuBtn = findWidget(playLayout, "menuBtn")) {
        onWidgetClick(menuBtn, [this] { mainMenuBtnClick(nullptr, 2); });
    }

    topLineNode = pw::Node::create();
    topLineNode->setName("topLine");
    addChild(topLineNode, 20);
}

void GameLayer::onEnter() {
    kvGameLayer::onEnter();
    // The touch listeners first: setting them up replaces every listener of this screen.
    registerTouchListeners();
    // The back key: the pause button's behaviour, delivered to the top-most listener first.
    backKeyListener = pw::EventListenerKeyboard::create();
    backKeyListener->onKeyReleased = [this](pw::KeyCode key, pw::Event* event) {
        if (key == pw::KeyCode::KEY_BACK && onBackKey() && event) event->stopPropagation();
    };
    backKeyListener->onKeyPressed = [this](pw::KeyCode key, pw::Event* event) {
        if (onPlayKey(key) && event) event->stopPropagation();
    };
    pw::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        backKeyListener, this);
    if (updateScheduled) scheduleUpdate();
}

void GameLayer::onExit() {
    unscheduleUpdate();
    kvGameLayer::onExit();
}

void GameLayer::startGame() {
    kvMainControl* mc = kvMainControl::getInst();
    GameConfig* config = GameConfig::getInst();

    // 1. A clean screen and board. Delayed calls of the level before (points and energy on
    // their way, its finish) end here.
    ++levelSerial;
    levelOver = false;
    reviveOfferOpen = false;
    stopAllActions();
    unschedule("collectEnergyTX");
    resetFlags();
    if (physicsWorld) physicsWorld->SetGravity(b2Vec2(0, 0));
    GameData::getInstance()->resetData();
    resetScoring();
    resetProps();
    clearMap();
    if (bottomPanel) bottomPanel->setVisible(false);
    removeLauncherCreature();
    unschedule("finishLevel");

    // 2. Where the field's top is on this screen.
    placeForScreenFit();
    if (topBoard) {
        topBoard->stopAllActions();
        topBoard->setPosition(topBoard->getPositionX(),
                              boardTopY + topBoard->getContentSize().height);
    }

    // 3. The loop's own values.
    gameState = STATE_START_POPUP;
    stateTrail.clear();
    stateTimer = 0;
    fieldScrollTimer = 0;
    fieldScrollSpeed = 0;
    reviveCount = 0;
    finishResult = FINISH_NONE;
    eraseWait = 0;
    fireworkTimer = 0;
    tutorialIndex = -1;
    shotClockRunning = false;
    playTime = 0;
    playTimeLimit = 10000000.f;
    playMode = 0;
    missCount = 0;
    popped = false;
    lastRound = RoundRecord();
    anchorKeys.clear();
    GameData::getInstance()->resetCombos();
    if (mc) mc->setAdsRewardProp(-1);
    if (config) config->rewardVideoPlace = 0;
    // A video answer left over from before this level grants nothing here.
    if (qzGameAdControl* ads = qzGameAdControl::getInst()) ads->setRewardAdStatus(-1, 1);

    // 4. The level. One that cannot be laid out is never played (nor won): back to the map.
    levelIndex = config ? config->currentLevel : 0;
    std::string layoutProblem =
        levelLayoutProblem(config ? config->getLevelData(levelIndex) : nullptr,
                           config ? config->col : 0, config ? config->getBubbleRadius() : 0.f);
    if (!layoutProblem.empty()) {
        pw::logWarn("level %d cannot be played: %s", levelIndex + 1, layoutProblem.c_str());
        // Once this screen runs: the scene that is bringing it in has not arrived yet.
        scheduleOnce(
            [](float) {
                if (kvMainControl* main = kvMainControl::getInst())
                    main->toChooseScene(false, false);
            },
            0, "refuseLevel");
        return;
    }
    // Each level plays from a seed of its own, so that its replay can start from it again.
    unsigned levelSeed = ReplayRecorder::takeSeed();
    pw::seedGameRandom(levelSeed);
    replay.start(levelIndex, levelSeed);
    if (config && config->maxLevel < 5) {
        gameState = STATE_GOAL_IN;
        config->clearPropChoose();
        if (mc) mc->useTili(mc->levelStartTiliCost());
    }
    levelData = config ? config->getLevelData(levelIndex) : nullptr;
    shotsLeft = levelData ? levelData->shootNumber : 0;
    shotsFired = 0;

    // 5. Statistics: the level start, and once a day the counts of the day before.
    sendEvent("TRACK_START_LEVEL", levelText("Level_%d", levelIndex + 1));
    if (config) {
        pw::UserDefault* store = pw::UserDefault::getInstance();
        int64_t now = pw::Clock::now();
        if (localDay(now) != localDay(config->lastLevelTime) && config->dailyLevelCnt > 0) {
            sendEvent("TRACK_DAILY_LEVEL", levelText("DailyLevelCount_%d", config->dailyLevelCnt));
            sendEvent("TRACK_DAILY_TILI", levelText("DailyTiliCount_%d", config->dailyTiliCnt));
            config->dailyLevelCnt = 0;
            config->dailyTiliCnt = 0;
            store->setIntegerForKey(StoreKey::kDailyLevelCnt, 0);
            store->setIntegerForKey(StoreKey::kDailyTiliCnt, 0);
        }
        config->lastLevelTime = now;
        store->setIntegerForKey(StoreKey::kLastLevelTime, static_cast<int>(now));
        ++config->dailyLevelCnt;
        store->setIntegerForKey(StoreKey::kDailyLevelCnt, config->dailyLevelCnt);
    }

    // 6. Texts and pictures of the level.
    showLevelTexts();
    initTargetBoard();

    // 7. The kind of level.
    if (levelData && levelData->gameType == 1) playMode = 1;
    if (shotsLabel) shotsLabel->setVisible(true);

    // 8. The board and the world.
    float radius = config ? config->getBubbleRadius() : 0.f;
    initializeBubbleMap(pw::Rect(0, 200, 480, boardTopY - 200), 2 * radius);
    topLineNode->setPosition(0, mapRect.getMaxY());
    topLineNode->setVisible(true);
    resetWorld();

    // 9. Go.
    unscheduleUpdate();
    scheduleUpdate();
    updateScheduled = true;
    if (revivePanel) revivePanel->setVisible(false);
    initTarget();
}

void GameLayer::showLevelTexts() {
    if (scoreLabel) setWidgetText(scoreLabel, "0");
    if (shotsLabel) setWidgetText(shotsLabel, std::to_string(shotsLeft));
    if (!levelData || !starBar) return;
    // Each star mark sits where the bar's fill stands when its star is earned, so the bar
    // lights a star just as it reaches its mark.
    const int thresholds[3] = {levelData->star1, levelData->star2, levelData->star3};
    float width = starBar->getContentSize().width * starBar->getScaleX();
    float left = starBar->getPositionX() - width * starBar->getAnchorPoint().x;
    for (int i = 0; i < 3; ++i) {
        pw::Node* mark = findWidget(topBoard, "star" + std::to_string(i));
        if (!mark) continue;
        int percent = GameData::starBarPercent(thresholds[i], levelData->star1, levelData->star2,
                                               levelData->star3);
        mark->setPositionX(left + width * static_cast<float>(percent) / 100.f);
    }
}

void GameLayer::restart() {
    updateScheduled = false;
    unscheduleUpdate();
    paused = false;
    startGame();
}

void GameLayer::nextGame() {
    GameConfig* config = GameConfig::getInst();
    if (config && config->maxLevel >= config->currentLevel + 1 &&
        config->currentLevel + 1 < static_cast<int>(config->levels.size())) {
        ++config->currentLevel;
    }
    startGame();
}

void GameLayer::continuGame(int extraShots) {
    finished = false;
    playCatAnim("wait");
    if (!updateScheduled) {
        scheduleUpdate();
        updateScheduled = true;
    }
    shotsLeft += extraShots + 1;
    playBubbleFlyToNumber(extraShots + 1);
    reloadGun();
    resetShoot();
}

void GameLayer::pause(pw::Ref*, int) {
    qzGameSound::playEffect(kClickSound);
    paused = true;
    updateScheduled = false;
}

void GameLayer::resume() {
    paused = false;
    updateScheduled = true;
    // The touch or key that closed the pause must not end as a shot: what is held now is
    // ignored until it is let go.
    touchBeganEarly = true;
    keyAiming = false;
}

bool GameLayer::onBackKey() {
    if (finished) return false;
    kvMainControl* mc = kvMainControl::getInst();
    if (paused) {
        if (mc) mc->removePauseLayer();
        resume();
        return true;
    }
    if (gameState <= STATE_WAIT_POPUP) return false;
    // A pause popup still sliding out from the last resume goes now, so that the new pause
    // gets a popup of its own.
    if (auto* leaving = dynamic_cast<kvPauseLayer*>(
            pw::Director::getInstance()->getRunningSceneChildByTag(PopupTag::kPause));
        leaving && leaving->isLeaving()) {
        leaving->removeFromParent();
    }
    if (mc) mc->addPauseLayer();
    pause(nullptr, 0);
    return true;
}

void GameLayer::pauseBtnClick(pw::Ref*, int event) {
    if (event == 2) onBackKey();
}

void GameLayer::restartBtnClick(pw::Ref*, int event) {
    if (event != 2) return;
    qzGameSound::playEffect(kClickSound);
    if (kvMainControl* mc = kvMainControl::getInst()) {
        mc->removePauseLayer();
        mc->removeFinishLayer();
    }
    restart();
}
