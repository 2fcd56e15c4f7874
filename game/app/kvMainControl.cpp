#include "game/app/kvMainControl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Text.h"
#include "game/app/GameMainControl.h"
#include "game/app/kvLoadingLayer.h"
#include "game/app/kvSignListener.h"
#include "game/app/qzGameSound.h"
#include "game/board/kvGameLayer.h"
#include "game/bridge/qzGameAdControl.h"
#include "game/bridge/qzGameJava.h"
#include "game/data/GameConfig.h"
#include "game/data/Resource.h"
#include "game/data/StoreKeys.h"
#include "game/economy/kvLevelMapView.h"
#include "game/screens/kvPopupLayer.h"

namespace {
kvMainControl* gMainControl = nullptr;
}

kvMainControl::kvMainControl() : autoFit_(new AutoFit()) {}

kvMainControl::~kvMainControl() {
    qzGameJavaCallControl::getInst()->removeListener(this);
    delete autoFit_;
    // The ad control stays: the host may still call into it from its own threads.
    delete qzGamePluginService::getInst();
    qzGamePluginService::setInst(nullptr);
    Resource::destroyInstance();
    if (GameConfig::getInst() == config_) GameConfig::setInst(nullptr);
    delete config_;
    clearAroundPlayers();
    if (gMainControl == this) gMainControl = nullptr;
}

kvMainControl* kvMainControl::getInst() {
    return gMainControl;
}
void kvMainControl::setInst(kvMainControl* p) {
    gMainControl = p;
}

// --- host call-backs ----------------------------------------------------------------------

void kvMainControl::onJavaCall(int kind, int value, int extra) {
    if (kind != 0) return;
    if (config_) config_->signStatus = value;
    pw::Director* director = pw::Director::getInstance();
    for (int tag : {PopupTag::kFinish, PopupTag::kStartLayer}) {
        if (auto* screen =
                dynamic_cast<kvSignListener*>(director->getRunningSceneChildByTag(tag))) {
            screen->setSign(value);
        }
    }
}

int kvMainControl::onJavaCallLeaderBoard(const char* name, const char* rank, const char* score,
                                         const char* id, int value) {
    pw::log("name = %s\n", name ? name : "");
    auto* player = new kvLeaderBoardPlayer{name ? name : "", rank ? rank : "", score ? score : "",
                                           id ? id : ""};
    aroundPlayers_.push_back(player);
    return 0;
}

void kvMainControl::clearAroundPlayers() {
    for (kvLeaderBoardPlayer* p : aroundPlayers_)
        delete p;
    aroundPlayers_.clear();
}

// --- start-up -----------------------------------------------------------------------------

bool kvMainControl::init() {
    pw::seedGameRandomAtStartup(static_cast<unsigned>(pw::Clock::now()));
    config_ = createConfig();
    computeScreenFit();
    // Texts in layouts that name no bitmap font are drawn in the game's white letters.
    pw::ui::Text::setDefaultFontFile("font/white.fnt");

    kvLoadingLayer* loading = kvLoadingLayer::create();
    pw::Sprite* picture = pw::Sprite::create("res/loading_bg.png");
    if (!picture->getTexture()) {
        initResourse();
        start();
        return true;
    }
    kvLoadingLayer::stretchToFrame(picture);
    loading->addChild(picture, -3);
    pw::Scene* scene = pw::Scene::create();
    scene->addChild(loading);
    pw::Director::getInstance()->runWithScene(scene);
    initResourse();
    return true;
}

void kvMainControl::initResourse() {
    qzGameAdControl* ads = qzGameAdControl::getInst();
    ads->onAdEvent(AD_INIT);
    ads->onAdEvent(AD_LAUNCH);
    if (config_) config_->preLoadPlist();

    qzGameJavaCallControl* calls = qzGameJavaCallControl::getInst();
    if (calls->hasListener(this)) {
        calls->removeListener(this);
    } else {
        calls->addListener(this);
    }

    delete qzGamePluginService::getInst();
    auto* plugins = new qzGamePluginService();
    qzGamePluginService::setInst(plugins);
    plugins->init(static_cast<EPLUGINTYPE>(0));

    qzGameSound& sound = qzGameSound::getInstance();
    pw::UserDefault* store = pw::UserDefault::getInstance();
    sound.bgSound = store->getIntegerForKey("bgSound", 0);
    sound.effectSound = store->getIntegerForKey("effectSound", 0);
    std::string menuMusic;
    if (config_ && !config_->bgSoundPath.empty()) menuMusic = config_->bgSoundPath[0];
    qzGameSound::selectMusic(menuMusic);

    if (config_ && config_->hasRemoveAds()) ads->setBannerVisible(false);
}

void kvMainControl::start() {
    pw::Scene* scene = createStartScene();
    if (scene) pw::Director::getInstance()->runWithScene(scene);
}

void kvMainControl::computeScreenFit() {
    pw::Director* director = pw::Director::getInstance();
    pw::Size frame = director->getFrameSize();
    pw::Size design = designSize();
    float dw = design.width, dh = design.height;
    *autoFit_ = AutoFit::compute(frame.width, frame.height, dw, dh);
    director->setDesignResolutionSize(autoFit_->scale * dw, autoFit_->scale * dh,
                                      pw::ResolutionPolicy::NO_BORDER);
}

pw::Size kvMainControl::designSize() const {
    auto usable = [](float v) { return std::isfinite(v) && v > 0; };
    if (config_ && usable(config_->defaultWidth) && usable(config_->defaultHeight)) {
        return pw::Size(config_->defaultWidth, config_->defaultHeight);
    }
    return pw::Size(480, 800);
}

bool kvMainControl::wpKeyBackClick() {
    if (pw::Director::getInstance()->getRunningSceneChildByTag(PopupTag::kStartLayer)) return false;
    toStartScene();
    return true;
}

// --- scene switches -----------------------------------------------------------------------

pw::Scene* kvMainControl::toStartScene() {
    pw::Scene* scene = createStartScene();
    if (scene) pw::Director::getInstance()->replaceScene(scene);
    return scene;
}

pw::Scene* kvMainControl::toGameScene() {
    pw::Scene* scene = createGameScene();
    if (scene) pw::Director::getInstance()->replaceScene(scene);
    return scene;
}

pw::Scene* kvMainControl::toChooseScene(bool first, bool second) {
    chooseFirst_ = first;
    chooseSecond_ = second;
    pw::Scene* scene = createChooseScene();
    if (scene) pw::Director::getInstance()->replaceScene(scene);
    gameLayer_ = nullptr;
    return scene;
}

// --- popups -------------------------------------------------------------------------------

kvPopupLayer* kvMainControl::findPopup(int tag, pw::Node* parent) {
    if (!parent) parent = pw::Director::getInstance()->getRunningScene();
    return parent ? dynamic_cast<kvPopupLayer*>(parent->getChildByTag(tag)) : nullptr;
}

kvPopupLayer* kvMainControl::openPopup(pw::Node* parent, kvPopupLayer* popup, int tag, int z,
                                       float delay) {
    if (!parent || !popup) return nullptr;
    parent->addChild(popup, z, tag);
    popup->display(delay);
    return popup;
}

namespace {
pw::Node* runningScene() {
    return pw::Director::getInstance()->getRunningScene();
}
}  // namespace

kvPopupLayer* kvMainControl::addPauseLayer() {
    if (kvPopupLayer* open = findPopup(PopupTag::kPause)) return open;
    return openPopup(runningScene(), createPauseLayer(), PopupTag::kPause, 10, 0);
}

bool kvMainControl::removePauseLayer() {
    kvPopupLayer* open = findPopup(PopupTag::kPause);
    if (open) open->dismiss();
    return open != nullptr;
}

kvPopupLayer* kvMainControl::addFinishLayer() {
    return openPopup(runningScene(), createFinishLayer(), PopupTag::kFinish, 10, 0);
}

bool kvMainControl::removeFinishLayer() {
    kvPopupLayer* open = findPopup(PopupTag::kFinish);
    if (open) open->dismiss();
    return open != nullptr;
}

kvPopupLayer* kvMainControl::addStartGameLayer(pw::Scene* scene, float delay) {
    pw::Node* parent = scene ? scene : runningScene();
    if (kvPopupLayer* open = findPopup(PopupTag::kStartGame, parent)) return open;
    return openPopup(parent, createStartGameLayer(), PopupTag::kStartGame, 10, delay);
}

bool kvMainControl::removeStartGameLayer() {
    kvPopupLayer* open = findPopup(PopupTag::kStartGame);
    if (open) open->dismiss();
    return open != nullptr;
}

kvPopupLayer* kvMainControl::addShopLayer(int tab) {
    if (kvPopupLayer* open = findPopup(PopupTag::kShop)) return open;
    return openPopup(runningScene(), createShopLayer(tab), PopupTag::kShop, 20, 0);
}

void kvMainControl::removeShopLayer() {
    if (kvPopupLayer* open = findPopup(PopupTag::kShop)) open->dismiss();
}

kvPopupLayer* kvMainControl::addBuyPropUI(int item) {
    if (kvPopupLayer* open = findPopup(PopupTag::kBuyProp)) return open;
    return openPopup(runningScene(), createPropUI(item), PopupTag::kBuyProp, 16, 0);
}

void kvMainControl::removeBuyPropUI() {
    if (kvPopupLayer* open = findPopup(PopupTag::kBuyProp)) open->dismiss();
}

kvPopupLayer* kvMainControl::addBuyTiliUI(pw::Scene* scene, float delay) {
    pw::Node* parent = scene ? scene : runningScene();
    if (kvPopupLayer* open = findPopup(PopupTag::kBuyTili, parent)) return open;
    return openPopup(parent, createTiliUI(), PopupTag::kBuyTili, 15, delay);
}

void kvMainControl::removeBuyTiliUI() {
    if (kvPopupLayer* open = findPopup(PopupTag::kBuyTili)) open->dismiss();
}

kvPopupLayer* kvMainControl::addTutorialUI(pw::Node* layer, int type, bool flag) {
    if (kvPopupLayer* open = findPopup(PopupTag::kTutorial)) return open;
    return openPopup(runningScene(), createTutorialUI(layer, type, flag), PopupTag::kTutorial, 15,
                     0);
}

bool kvMainControl::removeTutorialUI() {
    kvPopupLayer* open = findPopup(PopupTag::kTutorial);
    if (open) open->dismiss();
    return open != nullptr;
}

kvPopupLayer* kvMainControl::addDailyRewardUI(pw::Scene* scene, float delay) {
    pw::Node* parent = scene ? scene : runningScene();
    return openPopup(parent, createDailyRewardUI(), PopupTag::kDailyReward, 15, delay);
}

void kvMainControl::removeDailyRewardUI() {
    if (kvPopupLayer* open = findPopup(PopupTag::kDailyReward)) open->dismiss();
}

kvPopupLayer* kvMainControl::addGiftLayer(int pack, int after, int propIndex) {
    if (kvPopupLayer* open = findPopup(PopupTag::kGift)) return open;
    return openPopup(runningScene(), createGiftLayer(pack, after, propIndex), PopupTag::kGift, 20,
                     0);
}

kvPopupLayer* kvMainControl::addLuckyWheelUI() {
    if (kvPopupLayer* open = findPopup(PopupTag::kLuckyWheel)) return open;
    return openPopup(runningScene(), createLuckyWheel(), PopupTag::kLuckyWheel, 20, 0);
}

// --- the level map -----------------------------------------------------------------------

kvLevelMapView* kvMainControl::getLevelMap() {
    pw::Node* scene = pw::Director::getInstance()->getRunningScene();
    return scene ? dynamic_cast<kvLevelMapView*>(scene->getChildByTag(PopupTag::kLevelMap)) : nullptr;
}

void kvMainControl::refreshLevelMapGoldText() {
    if (kvLevelMapView* map = getLevelMap()) map->updateGold();
    if (gameLayer_) gameLayer_->refreshRevivePrice();
}

void kvMainControl::refreshLevelMapTiliNum() {
    if (kvLevelMapView* map = getLevelMap()) map->refreshTiliNum();
}

// --- process entry points -----------------------------------------------------------------

void GameInit() {
    auto* control = new GameMainControl();
    kvMainControl::setInst(control);
    control->init();
}

void GameUnit() {
    delete kvMainControl::getInst();
    kvMainControl::setInst(nullptr);
}

// --- stamina --------------------------------------------------------------------------------

namespace {

void storeTime(const char* key, int64_t t) {
    pw::UserDefault::getInstance()->setIntegerForKey(key, static_cast<int>(t));
}

}  // namespace

int kvMainControl::getCurTiliNum() {
    GameConfig* c = config_;
    if (!c) return 0;
    int m = c->MaxTiliNum;
    if (c->currentTiliNum >= m) return m;
    int64_t now = pw::Clock::now();
    int64_t s = now - c->lastUseTiliTime;
    if (s < 0) return c->currentTiliNum;
    int64_t r = std::min<int64_t>(c->currentTiliNum + s, m);
    if (r < m && s < c->OneTiliNum / 2) return static_cast<int>(r);
    c->currentTiliNum = static_cast<int>(r);
    pw::UserDefault::getInstance()->setIntegerForKey(StoreKey::kCurrentTiliNum, c->currentTiliNum);
    if (now > c->lastUseTiliTime) {
        c->lastUseTiliTime = now;
        storeTime(StoreKey::kLastUseTiliTime, now);
    }
    return static_cast<int>(r);
}

bool kvMainControl::useTili(int amount) {
    GameConfig* c = config_;
    if (!c) return false;
    int t = getCurTiliNum();
    if (t < amount) return false;
    if (amount != 0) {
        t -= amount;
        c->currentTiliNum = std::min(t, c->MaxTiliNum);
        pw::UserDefault::getInstance()->setIntegerForKey(StoreKey::kCurrentTiliNum,
                                                         c->currentTiliNum);
        int64_t now = pw::Clock::now();
        if (now > c->lastUseTiliTime) {
            c->lastUseTiliTime = now;
            storeTime(StoreKey::kLastUseTiliTime, now);
        }
        if (amount > 0 && t < 5 * c->OneTiliNum) {
            if (qzGameAdControl* ads = qzGameAdControl::getInst())
                ads->onStatisticsEvent("TRACK_USEOUT_TILI", "UseOutTili", 0, 0);
        }
    }
    c->lastTiliCost = amount;
    return true;
}

int kvMainControl::getCurTiliRewardTime() {
    GameConfig* c = config_;
    if (!c || c->unlimitedTiliSeconds < 1) return 0;
    // A clock set back before the period's start gives no more than the period itself.
    int64_t elapsed = std::max<int64_t>(0, pw::Clock::now() - c->rewardTiliStartTime);
    int64_t r = c->unlimitedTiliSeconds - elapsed;
    if (r < 1) {
        c->unlimitedTiliSeconds = 0;
        pw::UserDefault::getInstance()->setIntegerForKey(StoreKey::kRewardTiliMinutes, 0);
    }
    return static_cast<int>(r);
}

bool kvMainControl::grantUnlimitedTili(int seconds) {
    GameConfig* c = config_;
    if (!c || seconds < 1 || seconds < getCurTiliRewardTime()) return false;
    int64_t now = pw::Clock::now();
    if (now > c->rewardTiliStartTime) {
        c->rewardTiliStartTime = now;
        storeTime(StoreKey::kRewardTiliStartTime, now);
    }
    c->unlimitedTiliSeconds = seconds;
    pw::UserDefault::getInstance()->setIntegerForKey(StoreKey::kRewardTiliMinutes, seconds);
    return true;
}

int kvMainControl::levelStartTiliCost() {
    if (!config_ || getCurTiliRewardTime() > 0) return 0;
    return 5 * config_->OneTiliNum;
}
