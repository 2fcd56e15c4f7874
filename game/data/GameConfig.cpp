// The configuration object's life: its single instance, start-up reading and the sprite sheets
// (files, levels and state are in GameConfigFile.cpp, GameConfigLevels.cpp, GameConfigState.cpp).
#include "game/data/GameConfig.h"

#include "engine/scene/Director.h"
#include "engine/scene/SpriteFrame.h"
#include "game/bridge/qzGameAdControl.h"
#include "game/bridge/qzGameJavaCallControl.h"

namespace {
GameConfig* gInstance = nullptr;

// The ad control's question, answered from the configuration that is current when it asks.
bool adsRemovedByConfig() {
    return gInstance && gInstance->hasRemoveAds();
}

template <typename T>
T* atIndex(std::vector<T>& list, int i) {
    // The sign is tested before the cast, because -1 as a size_t would be a huge number.
    return i >= 0 && static_cast<size_t>(i) < list.size() ? &list[i] : nullptr;
}
}  // namespace

GameConfig* GameConfig::getInst() {
    return gInstance;
}

void GameConfig::setInst(GameConfig* p) {
    gInstance = p;
    qzGameAdControl::setAdsRemovedCheck(&adsRemovedByConfig);
}

// The order matters. The progress values and the language come before loadGameConfig(), which
// limits maxLevel to the configured levels and picks its file by language. readLevelData() comes
// after it because TotalLevel sets the number of records.
int GameConfig::init() {
    col = 7;
    row = 7;
    OffsetX = 25.f;
    OffsetY = 150.f;
    signStatus = qzGameJavaCallControl::getInst()->getLastSignStatus();
    readProgress();
    language =
        pw::Director::getInstance()->getCurrentLanguage() == pw::LanguageType::FRENCH ? 1 : 0;
    loadConfig();
    readAdConfig();
    readGooglePlayConfig();
    loadGameConfig();
    loadBubbleConfig();
    readLevelData();
    readPlistsConfig();
    return 0;
}

int GameConfig::getAdSpan(int type) {
    return type >= 0 && static_cast<size_t>(type) < adSpans.size() ? adSpans[type] : 1;
}

std::string GameConfig::getLabel(const std::string& key) const {
    auto it = labels.find(key);
    return it == labels.end() ? std::string() : it->second;
}

// Like the other catalogue getters, this points into the vector itself, so changes made through it
// stay. Loading the configuration again rebuilds the list and leaves earlier pointers dangling.
PropData* GameConfig::getPropByIndex(int i) {
    return atIndex(props, i);
}
TiliBottleData* GameConfig::getTiliBottleData(int i) {
    return atIndex(tiliBottles, i);
}
ProductData* GameConfig::getProductByIndex(int i) {
    return atIndex(products, i);
}
GiftPackData* GameConfig::getGiftByIndex(int i) {
    return atIndex(giftPacks, i);
}
LuckyWheelData* GameConfig::getLuckyWheelData(int i) {
    return atIndex(luckyWheel, i);
}
DailyRewardData* GameConfig::getDailyRewardData(int i) {
    return atIndex(dailyRewards, i);
}

int GameConfig::getUnlockPropNum() const {
    int n = 0;
    for (const PropData& p : props) {
        // maxLevel counts from 0 and unlockLevel from 1, hence the + 1: with maxLevel 4 the player
        // is at level 5, so a prop unlocking at 5 counts and one unlocking at 6 does not.
        if (p.unlockLevel <= maxLevel + 1) ++n;
    }
    return n;
}

TutorialData* GameConfig::getTutorialDataById(int id) {
    for (TutorialData& t : tutorials) {
        if (t.id == id) return &t;
    }
    return nullptr;
}

void GameConfig::preLoadPlist() {
    for (const std::string& sheet : plists) {
        pw::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
}

int GameConfig::preLoadPlist(int i) {
    // The result tells only whether the index was in range, so a caller can load one sheet at a
    // time, counting up until it gets 0.
    if (i < 0 || static_cast<size_t>(i) >= plists.size()) return 0;
    pw::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plists[i]);
    return 1;
}
