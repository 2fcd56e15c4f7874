// The player's progress values: their load at start-up, the operations that change them
// together with their stored form, and the prop and bottle counts of the save file.

#include <cstdio>

#include "engine/base/Clock.h"
#include "engine/platform/UserDefault.h"
#include "game/data/GameConfig.h"
#include "game/data/Resource.h"
#include "game/data/StoreKeys.h"
#include "game/economy/EconomyRules.h"

namespace {

pw::UserDefault* store() {
    return pw::UserDefault::getInstance();
}

// A time that was never stored reads as 0, which readStoredValues relies on to recognise a first
// start.
int64_t storedTime(const char* key) {
    return store()->getIntegerForKey(key, 0);
}

}  // namespace

// Has to come before readLevelData, which uses maxLevel to choose the levels whose results it
// loads.
void GameConfig::readProgress() {
    maxLevel = store()->getIntegerForKey(StoreKey::kMaxLevel, 0);
    currentLevel = maxLevel;
    rateFlag = store()->getBoolForKey(StoreKey::kRateFlag, false);
    wonSinceStart = 0;
    maxLevelFailCnt = store()->getIntegerForKey(StoreKey::kMaxLevelFailCnt, 0);
    dailyLevelCnt = store()->getIntegerForKey(StoreKey::kDailyLevelCnt, 0);
    dailyTiliCnt = store()->getIntegerForKey(StoreKey::kDailyTiliCnt, 0);
    // currentLevel was copied from maxLevel above, so a negative value has to be corrected in
    // both.
    if (maxLevel < 0) {
        maxLevel = 0;
        currentLevel = 0;
    }
    joyLevel = store()->getIntegerForKey(StoreKey::kJoyLevel, 0);
    joyScore = store()->getIntegerForKey(StoreKey::kJoyScore, 0);
    joyMove = store()->getIntegerForKey(StoreKey::kJoyMove, 10);
}

void GameConfig::readStoredValues() {
    lastRewardTime = storedTime(StoreKey::kLastRewardTime);
    lastRewardIndex = store()->getIntegerForKey(StoreKey::kLastRewardIndex, 0);
    if (lastRewardIndex < 0 || lastRewardIndex > 6) lastRewardIndex = 0;  // a damaged store
    lastUseTiliTime = storedTime(StoreKey::kLastUseTiliTime);
    // With no recorded use the count starts full at MaxTiliNum, and the stored count is not
    // consulted.
    currentTiliNum =
        lastUseTiliTime != 0 ? store()->getIntegerForKey(StoreKey::kCurrentTiliNum, 0) : MaxTiliNum;
    rewardTiliStartTime = storedTime(StoreKey::kRewardTiliStartTime);
    unlimitedTiliSeconds = store()->getIntegerForKey(StoreKey::kRewardTiliMinutes, 0);
    vedioTiliRewardTime = storedTime(StoreKey::kVedioTiliRewardTime);
    lastLevelTime = storedTime(StoreKey::kLastLevelTime);
    hasStartGift = store()->getBoolForKey(StoreKey::kHasStartGift, true);
    luckyWheelIndex = store()->getIntegerForKey(StoreKey::kLuckyWheelIndex, 1);
    // Paid spins count from step 1; a damaged step would spin on the free spin's odds.
    if (luckyWheelIndex < 1) luckyWheelIndex = 1;
    lastSpinTime = storedTime(StoreKey::kLastSpinTime);
    luckyWheelFree = store()->getBoolForKey(StoreKey::kLuckyWheelFree, true);
}

// Adds n to a prop and returns the new count; n = 0 reads the save file and writes nothing. The
// pointer is taken before the file is read, so that read must fill the existing records in place:
// replacing them would leave p dangling.
int GameConfig::addPropNumber(int i, int n) {
    PropData* p = getPropByIndex(i);
    if (!p) return 0;
    Resource* res = Resource::getInstance();
    res->readFromFile(RW_FILE_PROP);
    if (n != 0) {
        p->count += n;
        res->setInFile(RW_FILE_PROP);
    }
    return p->count;
}

// Sets the count outright, without reading the file first. The result is 1 for success and 0 for
// an unknown prop, not the count.
int GameConfig::updatePropData(int i, int value) {
    PropData* p = getPropByIndex(i);
    if (!p) return 0;
    p->count = value;
    Resource::getInstance()->setInFile(RW_FILE_PROP);
    return 1;
}

int GameConfig::getTiliBottleNum(int i) const {
    return i >= 0 && static_cast<size_t>(i) < tiliBottles.size() ? tiliBottles[i].count : 0;
}

// Works as addPropNumber does, including the rule that the read must not move the records.
// getTiliBottleNum, by contrast, reports the count in memory without touching the file.
int GameConfig::addTiliBottleNum(int i, int n) {
    TiliBottleData* b = getTiliBottleData(i);
    if (!b) return 0;
    Resource* res = Resource::getInstance();
    res->readFromFile(RW_FILE_PROP);
    if (n != 0) {
        b->count += n;
        res->setInFile(RW_FILE_PROP);
    }
    return b->count;
}

int GameConfig::getPropChooseNumber() const {
    int n = 0;
    for (const PropData& p : props)
        n += p.chosen ? 1 : 0;
    return n;
}

// Gives positions in props, in ascending order, and discards what the caller's list held.
void GameConfig::getChooseProp(std::vector<int>& out) const {
    out.clear();
    for (size_t i = 0; i < props.size(); ++i) {
        if (props[i].chosen) out.push_back(static_cast<int>(i));
    }
}

// Clears the counts along with the choices, in memory only; the save file is not written here.
void GameConfig::clearPropChoose() {
    for (PropData& p : props) {
        p.chosen = false;
        p.count = 0;
    }
}

void GameConfig::setRateFlag(bool flag) {
    rateFlag = flag;
    store()->setBoolForKey(StoreKey::kRateFlag, flag);
}

// No field mirrors this flag: hasRemoveAds asks the store each time, so there is no copy to keep
// in step.
void GameConfig::setRemoveAdsFlag(bool flag) {
    store()->setBoolForKey(StoreKey::kRemoveAds, flag);
}

bool GameConfig::hasRemoveAds() const {
    return store()->getBoolForKey(StoreKey::kRemoveAds, false);
}

void GameConfig::setChooseClickInfo(int level) {
    currentLevel = level;
}

// The level at maxLevel itself is open; only those beyond it are locked. The number shown counts
// from 1, so index 4 gives 5. The result is 0 in both cases.
int GameConfig::getChooseDisplayInfo(int index, int& locked, int& stars, int& number) {
    if (index > maxLevel) {
        locked = 1;
        stars = 0;
    } else {
        locked = 0;
        const LevelData* r = getLevelData(index);
        stars = r ? r->passedStars : 0;
    }
    number = index + 1;
    return 0;
}

// Boxes fall due on reaching maxLevel 5, 10, 30, 50 and so on in steps of 20. At 50 the number is
// 40 / 20 + 2 = 4 and the remainder is 0, so it is due; at 45 the number is 3 and nothing is due.
bool GameConfig::checkGiftBoxIndex(int* box) const {
    int m = maxLevel;
    int number = 0;
    bool due = false;
    if (m >= 30) {
        number = (m - 10) / 20 + 2;
        due = (m - 10) % 20 == 0;
    } else if (m >= 10) {
        number = 2;
        due = m == 10;
    } else if (m >= 5) {
        number = 1;
        due = m == 5;
    }
    // Written even when the answer is false, so a caller can learn the latest box number; a null
    // pointer is accepted.
    if (box) *box = number;
    // Once the stored index has reached this number, the same box is not announced again while
    // maxLevel stays put.
    return due && store()->getIntegerForKey(StoreKey::kCurrentGiftBoxIndex, 0) < number;
}

// The first unfinished step in list order wins when several share a trigger; -1 means there is
// none.
int GameConfig::checkTutorial(int trigger) const {
    for (const TutorialData& t : tutorials) {
        if (t.trigger == trigger && !t.done) return t.id;
    }
    return -1;
}

bool GameConfig::getTutorialStatus(int id) const {
    for (const TutorialData& t : tutorials) {
        if (t.id == id) return t.done;
    }
    // An unknown id counts as done, so nothing waits for a step that does not exist.
    return true;
}

void GameConfig::setTutorialStatus(int id) {
    for (TutorialData& t : tutorials) {
        // A step that is not remembered is never marked here, in memory or in the store, so
        // checkTutorial can offer it again.
        if (t.id != id || !t.remembered) continue;
        t.done = true;
        char key[32];
        std::snprintf(key, sizeof key, StoreKey::kTutorialPattern, id);
        store()->setBoolForKey(key, true);
    }
}

// Applies only the restart of the cycle, in memory and in the store. It does not record a claim:
// lastRewardTime stays as it is.
int GameConfig::getDayReward() {
    const economy::DailyRewardCheck check =
        economy::checkDailyReward(pw::Clock::now(), lastRewardTime, lastRewardIndex);
    if (check.restartCycle) {
        lastRewardIndex = 0;
        store()->setIntegerForKey(StoreKey::kLastRewardIndex, 0);
    }
    return check.value;
}
