#pragma once
// The configuration object: the game configuration and its catalogues, the level and bubble
// records, and the player's progress values with the operations that change them together
// with their stored form. One instance, reached through GameConfig::getInst().
//
// The implementation is split by concern: GameConfig.cpp (start-up, accessors),
// GameConfigFile.cpp (the game configuration file), GameConfigLevels.cpp (level and bubble
// files, results), GameConfigState.cpp (progress values and saved counts).

#include <json/json.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "game/data/CatalogueData.h"
#include "game/data/LevelData.h"

class GameConfig {
public:
    /// The most levels a configuration may declare.
    static constexpr int kMaxTotalLevel = 10000;

    GameConfig() = default;
    GameConfig(const GameConfig&) = delete;
    GameConfig& operator=(const GameConfig&) = delete;
    virtual ~GameConfig() = default;

    static GameConfig* getInst();
    /// Installs `p` as the single instance (not owned; the main control owns it).
    static void setInst(GameConfig* p);

    // ---- start-up -------------------------------------------------------------------------
    /// Loads everything: progress values, "res/config", the game configuration,
    /// "res/bubbleLogic", the level records and the sprite-sheet list. Returns 0.
    virtual int init();
    /// Reads "res/gameconfig_EN" or "_FR"; 0, or -1 when it cannot be read or parsed (then
    /// nothing of it is applied).
    int loadGameConfig();
    /// Reads and parses "res/config"; 0, or -1 when it cannot be read or parsed.
    int loadConfig();
    /// Reads "res/bubbleLogic" and rebuilds the bubble records.
    void loadBubbleConfig();
    /// Builds the level records (with the saved results), the extra and the test records.
    void readLevelData();
    void readAdConfig();
    void readGooglePlayConfig();
    void readPlistsConfig();

    // ---- configuration values -------------------------------------------------------------
    /// The element of `adSpans` at `type`, else 1.
    virtual int getAdSpan(int type);
    float getBubbleRadius() const { return bubbleRadius; }
    float getGround() const { return ground; }
    float getElasticTime() const { return elasticTime; }
    int getElasticNum() const { return elasticNum; }
    int getShooters() const { return shooters; }
    std::vector<pw::Vec2> getShootersPos() const { return shootersPos; }
    /// The label text of `key`; empty when the table has no such key.
    std::string getLabel(const std::string& key) const;

    // ---- catalogues (null when the index is out of range; change records in place) -------
    PropData* getPropByIndex(int i);
    TiliBottleData* getTiliBottleData(int i);
    ProductData* getProductByIndex(int i);
    GiftPackData* getGiftByIndex(int i);
    LuckyWheelData* getLuckyWheelData(int i);
    DailyRewardData* getDailyRewardData(int i);
    /// Props whose unlock level is at most `maxLevel` + 1.
    int getUnlockPropNum() const;
    TutorialData* getTutorialDataById(int id);

    /// Adds every sprite sheet of `plists` to the sprite-frame cache.
    void preLoadPlist();
    /// Adds sheet `i` and returns 1, or returns 0 when `i` is past the list's end.
    int preLoadPlist(int i);

    // ---- levels ---------------------------------------------------------------------------
    /// Kind 0: the level record at `index`, or null; any other kind: null.
    LevelData* getLevelData(int index, int kind = 0);
    LevelData* getNewLevelData();
    /// The first bubble record with that id, or null.
    const BubbleData* getBubbleDataByID(int id) const;
    /// Records a finished level: best score, best stars, the furthest level.
    void setPassedData(int index, int score, int stars, bool passed);
    /// Board 0: the sum of best scores (1 to 99999) up to the furthest level; 1: the joy
    /// score; otherwise 0.
    virtual int getBestRecordForGoogle(int board);
    void setJoyData(int level, int score, int moves);
    int getJoyLevel() const { return joyLevel; }
    int getJoyScore() const { return joyScore; }
    int getJoyMove() const { return joyMove; }

    // ---- progress and saved counts --------------------------------------------------------
    /// Reads the save file; when `n` is not 0 adds it to the prop's count and writes the file.
    /// The count, or 0 when `i` is out of range.
    int addPropNumber(int i, int n);
    /// Sets the prop's count without reading the file first and writes the file; 1, or 0
    /// when `i` is out of range.
    int updatePropData(int i, int value);
    int getTiliBottleNum(int i) const;
    int addTiliBottleNum(int i, int n);
    int getPropChooseNumber() const;
    void getChooseProp(std::vector<int>& out) const;
    /// Clears every chosen flag and every in-memory prop count (the next read restores them).
    void clearPropChoose();
    void setRateFlag(bool flag);
    bool getRateFlag() const { return rateFlag; }
    void setRemoveAdsFlag(bool flag);
    bool hasRemoveAds() const;
    virtual void setChooseClickInfo(int level);
    virtual int getChooseDisplayInfo(int index, int& locked, int& stars, int& number);
    /// Whether the gift box of the level just reached is unopened; `box` gets its number.
    bool checkGiftBoxIndex(int* box) const;
    /// The id of the first pending step with that trigger, or -1.
    int checkTutorial(int trigger) const;
    /// Whether the first step with that id is done (true when there is no such step).
    bool getTutorialStatus(int id) const;
    void setTutorialStatus(int id);
    /// Whether a daily reward is due: 0 none; 1 the first ever, after a missed day (which
    /// restarts the cycle) and for the days 6, 7 and 1 of a cycle; 2 to 5 otherwise.
    int getDayReward();

    // ---- values of the game configuration file (start values until it is read) ----------
    int language = 0;  // 0 English, 1 French
    float defaultWidth = 480.f;
    float defaultHeight = 800.f;
    float bubbleRadius = 0.f;
    int col = 7;
    int row = 7;
    float OffsetX = 25.f, OffsetY = 150.f;
    float elementWidth = 0.f, elementHeight = 0.f;
    float elementScale = 1.f;
    int kind = 0, gameType = 0, debug = 0, umeng = 0;
    std::string umengId, umengChanel;
    int choosePages = 0, pageItems = 0;
    float elasticTime = 0.f, ground = 0.f;
    int elasticNum = 0, shooters = 0;
    std::vector<pw::Vec2> shootersPos;
    std::vector<std::string> bgSoundPath;  // 0 the menus' music, 1 the play music
    std::vector<std::string> plists;       // sprite sheets preloaded at start-up
    int revivePrice = 0;
    int TotalLevel = 0;
    int MaxTiliNum = 0;  // stamina ceiling, seconds
    int OneTiliNum = 0;  // seconds per stamina point
    std::vector<int> adSpans;
    std::vector<std::string> leaderboards;
    std::vector<std::string> achievements;
    std::map<std::string, std::string> labels;

    std::vector<PropData> props;
    std::vector<TiliBottleData> tiliBottles;
    std::vector<ProductData> products;
    std::vector<GiftPackData> giftPacks;
    std::vector<LuckyWheelData> luckyWheel;
    std::vector<DailyRewardData> dailyRewards;  // 0 to 5 days 1 to 6; 6 and 7 day 7
    std::vector<TutorialData> tutorials;

    std::vector<LevelData> levels;        // exactly TotalLevel records
    std::vector<LevelData> arcadeLevels;  // five extra records
    std::vector<LevelData> newTestLevel;  // one test record
    std::vector<BubbleData> bubbles;

    Json::Value configDoc;      // "res/config"; null when it could not be read
    Json::Value gameConfigDoc;  // the game configuration; null when it could not be read

    // ---- progress (in-memory copies of stored values) -------------------------------------
    int maxLevel = 0;      // index of the furthest level the player may play
    int currentLevel = 0;  // index of the level chosen on the map
    int gameMode = 0;      // 0 the level game; 1 and 2 the endless modes
    bool rateFlag = false;
    int wonSinceStart = 0;  // levels won since start-up
    int maxLevelFailCnt = 0;
    int dailyLevelCnt = 0;
    int dailyTiliCnt = 0;
    int64_t lastLevelTime = 0;
    int currentTiliNum = 0;  // stamina, seconds
    int64_t lastUseTiliTime = 0;
    int64_t rewardTiliStartTime = 0;
    int unlimitedTiliSeconds = 0;  // stored as "rewardTiliMinutes"
    int64_t vedioTiliRewardTime = 0;  // contract name: keep the spelling
    int lastTiliCost = 0;
    int64_t lastRewardTime = 0;
    int lastRewardIndex = 0;
    int seventhDayReward = 0;
    int luckyWheelIndex = 1;
    int64_t lastSpinTime = 0;
    bool luckyWheelFree = true;
    bool hasStartGift = true;
    int joyLevel = 0, joyScore = 0, joyMove = 10;

    /// Which screen waits for a rewarded video (written by the host's thread too).
    std::atomic<int> rewardVideoPlace{0};
    /// The host's sign-in status; 1 signed in.
    std::atomic<int> signStatus{1};

    /// The values and catalogues of a parsed game configuration, without the stored values
    /// (tutorial flags, stamina, rewards): what `loadGameConfig` applies from the file.
    void applyGameConfig(const Json::Value& doc);
    /// The daily reward records from "dailyReward", with the day-7 prize `seventhDayReward`.
    void buildDailyRewards(const Json::Value& doc);

private:
    void readProgress();
    void readStoredValues();
};
