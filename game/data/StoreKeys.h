#pragma once
// Every key of the key-value store the game uses. Patterns take a number for "%d".

namespace StoreKey {

constexpr const char* kSaveFileReady = "ecruoseremag";  // the save file was initialised
constexpr const char* kMaxLevel = "_maxLevel";
constexpr const char* kStarPattern = "star%d";    // stars of a level
constexpr const char* kScorePattern = "score%d";  // best score of a level
constexpr const char* kJoyLevel = "joyLv";
constexpr const char* kJoyScore = "joyScore";
constexpr const char* kJoyMove = "joyMove";  // default 10
constexpr const char* kRateFlag = "rateflag";
constexpr const char* kRemoveAds = "removeAds";
constexpr const char* kMaxLevelFailCnt = "maxLevelFailCnt";
constexpr const char* kDailyLevelCnt = "dailyLevelCnt";
constexpr const char* kDailyTiliCnt = "dailyTiliCnt";
constexpr const char* kLastLevelTime = "lastLevelTime";
constexpr const char* kCurrentTiliNum = "currentTiliNum";
constexpr const char* kLastUseTiliTime = "lastUseTiliTime";
constexpr const char* kRewardTiliStartTime = "rewardTiliStartTime";
constexpr const char* kRewardTiliMinutes = "rewardTiliMinutes";  // in seconds, despite the name
constexpr const char* kVedioTiliRewardTime = "vedioTiliRewardTime";  // contract key
constexpr const char* kLastRewardTime = "lastRewardTime";
constexpr const char* kLastRewardIndex = "lastRewardIndex";
constexpr const char* kSeventhDayReward = "seventhDayReward";
constexpr const char* kLuckyWheelIndex = "luckyWheelIndex";  // default 1
constexpr const char* kLastSpinTime = "lastSpinTime";
constexpr const char* kLuckyWheelFree = "luckyWheelFree";  // default true
constexpr const char* kHasStartGift = "hasStartGift";      // default true
constexpr const char* kCurrentGiftBoxIndex = "CurrentGiftBoxIndex";
constexpr const char* kTutorialPattern = "tutorial_%d";
constexpr const char* kBgSound = "bgSound";              // 0 on, 1 off
constexpr const char* kEffectSound = "effectSound";      // 0 on, 1 off
constexpr const char* kColourSymbols = "colourSymbols";  // true: symbols on the colours
constexpr const char* kFirstUseApp = "FirstUseAPP";

}  // namespace StoreKey
