// The game configuration file: values, catalogues and their quirks, the language choice, the
// stored values it loads, and malformed files that must leave the start values.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "game/data/GameConfig.h"
#include "game/data/StoreKeys.h"
#include "tests/support/Harness.h"

namespace {

// Tests write the files they need into a temporary directory that serves as the resource root,
// then load them through the game's own reader. A file that a test does not write is absent.
class ConfigFile : public ::testing::Test {
protected:
    // Static because it runs while the members are still being initialised; it uses nothing but
    // the directory passed in.
    static pwtest::Harness::Options rootAt(const pwtest::TempDir& dir) {
        pwtest::Harness::Options o;
        o.resourceRoot = dir.path();
        return o;
    }
    // Tests that name no language write only the "_EN" file, so English has to be restored after a
    // test that switched.
    void TearDown() override {
        pw::Director::getInstance()->setCurrentLanguage(pw::LanguageType::ENGLISH);
    }
    void writeConfig(const std::string& json, const char* suffix = "_EN") {
        res.write(std::string("res/gameconfig") + suffix, json);
    }
    static pw::UserDefault* store() { return pw::UserDefault::getInstance(); }

    // The order of these members matters: res must exist before harness takes its path, and it is
    // destroyed after it.
    pwtest::TempDir res;
    pwtest::Harness harness{rootAt(res)};
    GameConfig config;
};

TEST_F(ConfigFile, TheDeviceLanguagePicksTheFile) {
    writeConfig(R"({"revivePrice": 1})", "_EN");
    writeConfig(R"({"revivePrice": 2})", "_FR");
    // German has no file here and falls back to the English one, with price 1 and language 0.
    const std::pair<pw::LanguageType, int> cases[] = {{pw::LanguageType::ENGLISH, 1},
                                                      {pw::LanguageType::FRENCH, 2},
                                                      {pw::LanguageType::GERMAN, 1}};
    for (auto [device, price] : cases) {
        pw::Director::getInstance()->setCurrentLanguage(device);
        // A new object for each language, so a price left from the previous file cannot pass for a
        // loaded one.
        GameConfig c;
        c.init();
        EXPECT_EQ(c.revivePrice, price) << static_cast<int>(device);
        EXPECT_EQ(c.language, device == pw::LanguageType::FRENCH ? 1 : 0);
    }
}

TEST_F(ConfigFile, ParallelArraysKeepThePreviousNumberWhereAnElementIsMissing) {
    writeConfig(R"({
        // comments are allowed
        "propList": [9, 0, 14, 12],
        "propIcon": ["a", null, "c"],
        "propPrice": [10, null, 30],
        "propUnlockLevel": [1, 2],
        "iapGoldName": ["p0", "p1", "p2"],
        "iapGoldNum": [5, null],
        "iapGoldTili": [null, 60]
    })");
    ASSERT_EQ(config.loadGameConfig(), 0);
    ASSERT_EQ(config.props.size(), 4u);
    // A null and a position past the end both repeat the last number: prices 10, null, 30 over
    // four props give 10, 10, 30, 30. In propList a 0 counts as missing too, so the second id is 9
    // again. Icons do not carry over; they become empty.
    const int ids[] = {9, 9, 14, 12}, prices[] = {10, 10, 30, 30}, unlocks[] = {1, 2, 2, 2};
    const char* icons[] = {"a", "", "c", ""};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(config.props[i].id, ids[i]) << i;
        EXPECT_EQ(config.props[i].price, prices[i]) << i;
        EXPECT_EQ(config.props[i].unlockLevel, unlocks[i]) << i;
        EXPECT_EQ(config.props[i].icon, icons[i]) << i;
    }
    ASSERT_EQ(config.products.size(), 3u);
    // The gold array is 5, null and then ends, so the third product still gets 5. In the stamina
    // array the leading null has no number before it and gives 0; the 60 then carries on to the
    // third product.
    EXPECT_EQ(config.products[2].gold, 5);
    EXPECT_EQ(config.products[0].tiliSeconds, 0);
    EXPECT_EQ(config.products[2].tiliSeconds, 60);
    EXPECT_EQ(config.products[2].index, 2);
}

TEST_F(ConfigFile, CatalogueRecordsReadTheirFlatArrays) {
    writeConfig(R"({
        "tiliList": [{"tili": [20, 300, "b0.png", "Bottle", "Desc"]}],
        "iapGiftName": ["g0"],
        "iapGiftItem": [{"gift": [0, 9, 100, "gold.png", 1, 2, 3, "p.png", 2, 1]}],
        "luckyWheel": [{"item": [1, 5, 3]}],
        "TutorialData": [{"data": [3, 0, 1, 5, "pic", "a", "", "b"]}, {"data": [4, 2, 0, -1, ""]}],
        "LableTitle": [{"item": "Text_Go", "Text": "first"}, {"item": "Text_Go", "Text": "second"}]
    })");
    ASSERT_EQ(config.loadGameConfig(), 0);
    ASSERT_EQ(config.tiliBottles.size(), 1u);
    EXPECT_EQ(config.tiliBottles[0].price, 20);
    EXPECT_EQ(config.tiliBottles[0].tili, 300);
    EXPECT_EQ(config.tiliBottles[0].desc, "Desc");
    // Ten values make two items; the trailing two are ignored.
    ASSERT_EQ(config.giftPacks[0].items.size(), 2u);
    // Gift items are groups of four: kind, id, amount, picture. The second group therefore starts
    // at the fifth value.
    EXPECT_EQ(config.giftPacks[0].items[1].kind, 1);
    EXPECT_EQ(config.giftPacks[0].items[1].id, 2);
    EXPECT_EQ(config.giftPacks[0].items[1].amount, 3);
    // Wheel slots read kind, amount, id.
    EXPECT_EQ(config.luckyWheel[0].kind, 1);
    EXPECT_EQ(config.luckyWheel[0].amount, 5);
    EXPECT_EQ(config.luckyWheel[0].id, 3);
    // Texts stop at the first empty one.
    TutorialData* t = config.getTutorialDataById(3);
    ASSERT_NE(t, nullptr);
    // Texts begin at the sixth value, so "a", "", "b" leaves only "a". Record 4 has five values
    // and therefore no texts.
    EXPECT_EQ(t->texts, std::vector<std::string>{"a"});
    EXPECT_EQ(t->trigger, 5);
    EXPECT_TRUE(config.getTutorialDataById(4)->texts.empty());
    // Of two labels with the same key the first wins, and an unknown key gives an empty text.
    EXPECT_EQ(config.getLabel("Text_Go"), "first");
    EXPECT_EQ(config.getLabel("Title_Win"), "");
}

TEST_F(ConfigFile, DayRewardsTakeTheStoredSeventhDayPrize) {
    // Holds the numbers 0 to 23, each equal to its own position, so a field's value shows where it
    // was read from. They form three prizes of eight values, and each prize is two rewards of
    // four.
    std::string day7;
    for (int v = 0; v < 24; ++v)
        day7 += (v ? "," : "") + std::to_string(v);
    writeConfig(R"({"dailyReward": [{"reward": [0, 10, 0, "d1"]}, {"reward": [1, 1, 2, "d2"]},
        {"reward": []}, {"reward": []}, {"reward": []}, {"reward": []}, {"reward": [)" +
                day7 + R"(]}]})");
    // Claimed earlier today: no new prize is drawn, the stored one stays. A stored prize
    // that is none of the three (a damaged store) reads as the first.
    store()->setIntegerForKey(StoreKey::kLastRewardTime, 1767225600);
    // The last valid prize, the first, the nearest wrong value on either side, and the smallest
    // int. That one is written as a subtraction because 2147483648 does not fit an int; it also
    // has no positive counterpart, so code that negated it would overflow.
    const std::pair<int, int> cases[] = {{2, 2}, {0, 0}, {3, 0}, {-1, 0}, {-2147483647 - 1, 0}};
    for (auto [stored, prize] : cases) {
        SCOPED_TRACE(stored);
        store()->setIntegerForKey(StoreKey::kSeventhDayReward, stored);
        GameConfig c;
        ASSERT_EQ(c.loadGameConfig(), 0);
        EXPECT_EQ(c.seventhDayReward, prize);
        // Seven days give eight records because the seventh day's prize holds two rewards; index 8
        // is the first without one.
        ASSERT_EQ(c.dailyRewards.size(), 8u);
        EXPECT_EQ(c.dailyRewards[1].kind, 1);
        EXPECT_EQ(c.dailyRewards[1].id, 2);
        // Prize 2 starts at 8 x 2 = 16: the first reward has kind 16 and id 18, the second kind 20
        // and amount 21. The order within a reward is kind, amount, id.
        EXPECT_EQ(c.dailyRewards[6].kind, 8 * prize);
        EXPECT_EQ(c.dailyRewards[6].id, 8 * prize + 2);
        EXPECT_EQ(c.dailyRewards[7].kind, 8 * prize + 4);
        EXPECT_EQ(c.dailyRewards[7].amount, 8 * prize + 5);
        EXPECT_EQ(c.getDailyRewardData(8), nullptr);
    }
}

TEST_F(ConfigFile, AFirstStartDrawsAPrizeAndStartsWithFullStamina) {
    writeConfig(R"({"MaxTiliNum": 1800, "OneTiliNum": 60, "dailyReward": []})");
    ASSERT_EQ(config.loadGameConfig(), 0);
    // Nothing is stored yet, so stamina starts at MaxTiliNum.
    EXPECT_EQ(config.currentTiliNum, 1800);
    // The draw is saved during the load itself, even though the reward list is empty, so a later
    // load can find it.
    EXPECT_TRUE(store()->hasKey(StoreKey::kSeventhDayReward));
    // The fallback of -1 lies outside the valid range, so a missing value would fail the next
    // check. The drawn prize can be tested only by its range.
    int prize = store()->getIntegerForKey(StoreKey::kSeventhDayReward, -1);
    EXPECT_GE(prize, 0);
    EXPECT_LE(prize, 2);
    EXPECT_TRUE(config.luckyWheelFree);
    EXPECT_TRUE(config.hasStartGift);
    EXPECT_EQ(config.luckyWheelIndex, 1);
}

TEST_F(ConfigFile, StoredProgressIsBroughtIntoRange) {
    writeConfig(R"({"TotalLevel": 200})");
    // With 200 levels the valid indexes run from 0 to 199: 300 drops to 199, -3 rises to 0, and
    // 150 stays. The current level starts at the corrected value as well.
    const std::pair<int, int> cases[] = {{300, 199}, {-3, 0}, {150, 150}};
    for (auto [stored, want] : cases) {
        store()->setIntegerForKey(StoreKey::kMaxLevel, stored);
        GameConfig c;
        c.init();
        EXPECT_EQ(c.maxLevel, want) << stored;
        EXPECT_EQ(c.currentLevel, want) << stored;
    }
}

TEST_F(ConfigFile, SmallAccessorsAnswerOutOfRangeQuestions) {
    writeConfig(R"({"propList": [9, 12, 14], "propUnlockLevel": [1, 2, 3]})");
    // Ad spans come from a second file, which has no language suffix. Outside its two entries, on
    // either side, the answer is 1.
    res.write("res/config", R"({"adspans": [4, 5]})");
    config.init();
    EXPECT_EQ(config.getAdSpan(1), 5);
    EXPECT_EQ(config.getAdSpan(2), 1);
    EXPECT_EQ(config.getAdSpan(-1), 1);
    EXPECT_EQ(config.getUnlockPropNum(), 1);  // maxLevel 0: unlock level 1 or less
    // A prop counts as unlocked when its level is at most maxLevel + 1. With maxLevel 1 that takes
    // in levels 1 and 2 but not 3.
    config.maxLevel = 1;
    EXPECT_EQ(config.getUnlockPropNum(), 2);
    EXPECT_EQ(config.getPropByIndex(3), nullptr);
    EXPECT_EQ(config.getPropByIndex(-1), nullptr);
    EXPECT_NE(config.getPropByIndex(2), nullptr);
    // The file has no tiliList, so even index 0 is out of range.
    EXPECT_EQ(config.getTiliBottleData(0), nullptr);
}

TEST_F(ConfigFile, WithoutTheLevelFileTheAdSpansTakeTheirDefaults) {
    // An empty object is a valid configuration; res/config is not written at all, and init must
    // still finish.
    writeConfig("{}");
    config.init();
    EXPECT_EQ(config.adSpans, (std::vector<int>{1, 1, 3, 3, 3, 1, 1}));
    EXPECT_TRUE(config.leaderboards.empty());
}

TEST_F(ConfigFile, UnreadableFilesKeepEveryStartValue) {
    // A reader that recursed once per bracket without a limit could run out of stack here; the
    // text has to be refused instead.
    std::string deep(100000, '[');
    // An empty text marks the case where the file is removed, which is why the "empty" file holds
    // one space. The binary text passes its length because its first byte would otherwise end the
    // string.
    const std::pair<const char*, std::string> cases[] = {
        {"missing", ""},
        {"empty", " "},
        {"truncated", R"({"col": 9, "propList": [)"},
        {"deep nesting", deep},
        {"not json", "col = 9"},
        {"binary", std::string("\0\xff{", 3)}};
    // Stored values of a failed load are not read either.
    store()->setIntegerForKey(StoreKey::kLastUseTiliTime, 5);
    store()->setIntegerForKey(StoreKey::kCurrentTiliNum, 77);
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        if (text.empty()) {
            std::remove(res.file("res/gameconfig_EN").c_str());
        } else {
            writeConfig(text);
        }
        GameConfig c;
        EXPECT_EQ(c.loadGameConfig(), -1);
        // The truncated file names col 9 before it breaks off, so 7 shows that nothing from a
        // refused file is applied.
        EXPECT_EQ(c.col, 7);
        EXPECT_FLOAT_EQ(c.defaultWidth, 480.f);
        EXPECT_FLOAT_EQ(c.defaultHeight, 800.f);
        EXPECT_FLOAT_EQ(c.elementScale, 1.f);
        EXPECT_TRUE(c.props.empty());
        EXPECT_TRUE(c.dailyRewards.empty());
        // The store holds 77, so 0 shows that the load gave up before reading stored values.
        EXPECT_EQ(c.currentTiliNum, 0);
    }
}

TEST_F(ConfigFile, WrongTypesReadAsZeroAndNeverThrow) {
    // All of these are well-formed JSON, including the two that are not objects, so each load must
    // succeed and only the fields may fall back.
    const char* cases[] = {
        "[]",
        "123",
        R"({"col": "seven", "bubbleRadius": [1], "TotalLevel": 1e300, "propList": "abc",
            "tiliList": 5, "luckyWheel": [1, [2], {"item": "x"}], "LableTitle": [{"item": 5}, 7],
            "dailyReward": {"a": 1}, "TutorialData": [{"data": {"0": 1}}], "shooters": 2147483647,
            "shootersPos": [1, 2, 3], "iapGiftItem": [{"gift": [0]}], "iapGiftName": ["a", "b"],
            "bgSoundPath": [1, "x"], "elementScale": "big"})",
        R"({"TotalLevel": -5, "col": -3, "propList": [1e40, -1e40, true]})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        writeConfig(text);
        GameConfig c;
        EXPECT_EQ(c.loadGameConfig(), 0);
        // No res/config exists here, so the level records have to come from the total alone.
        c.readLevelData();
        EXPECT_GE(c.TotalLevel, 0);
        EXPECT_LE(c.TotalLevel, GameConfig::kMaxTotalLevel);
        EXPECT_EQ(c.levels.size(), static_cast<size_t>(c.TotalLevel));
        // The file asks for 2147483647 shooters but gives three numbers. The list must follow the
        // numbers present, not the count, which would demand a huge allocation.
        EXPECT_LE(c.shootersPos.size(), 1u);
        // The scale keeps its start value of 1 on a wrong type instead of becoming 0.
        EXPECT_FLOAT_EQ(c.elementScale, 1.f);
        // The one gift array has a single value, short of a full group of four, so neither named
        // pack gets an item.
        for (const GiftPackData& g : c.giftPacks)
            EXPECT_TRUE(g.items.empty());
    }
}

TEST_F(ConfigFile, OnlyRememberedTutorialStepsStayDone) {
    // Steps 9 and 5 share trigger 3, while step 4 alone has trigger 7.
    writeConfig(
        R"({"TutorialData": [{"data": [9, 1, 0, 3, "", "t"]}, {"data": [5, 1, 0, 3, "", "t"]},
                                    {"data": [4, 1, 0, 7, "", "t"]}]})");
    // Stored before the load, because the load is what takes over the remembered steps.
    store()->setBoolForKey("tutorial_4", true);
    ASSERT_EQ(config.loadGameConfig(), 0);
    EXPECT_TRUE(config.getTutorialStatus(4));  // read back from the store
    EXPECT_EQ(config.checkTutorial(7), -1);    // its only step is done and remembered

    // Repeating the call must not make step 9 stick, neither in memory nor in the store.
    for (int i = 0; i < 3; ++i)
        config.setTutorialStatus(9);
    config.setTutorialStatus(5);
    EXPECT_FALSE(config.getTutorialStatus(9));
    EXPECT_FALSE(store()->hasKey("tutorial_9"));
    EXPECT_TRUE(config.getTutorialStatus(5));
    EXPECT_TRUE(store()->getBoolForKey("tutorial_5"));
    // Step 5 has the same trigger but is done, so the answer is 9, the id of the step still open.
    EXPECT_EQ(config.checkTutorial(3), 9);      // step 9 stays available
    EXPECT_TRUE(config.getTutorialStatus(77));  // no such step counts as done
}

// Reads the source tree instead of a temporary directory, so an edit that leaves a shipped
// catalogue short or empty fails here.
TEST(ShippedConfiguration, BothLanguagesLoadCompleteCatalogues) {
    pwtest::Harness::Options o;
    o.resourceRoot = PIPWICK_SOURCE_DIR;
    pwtest::Harness harness(o);
    for (auto lang : {pw::LanguageType::ENGLISH, pw::LanguageType::FRENCH}) {
        pw::Director::getInstance()->setCurrentLanguage(lang);
        GameConfig c;
        c.init();
        SCOPED_TRACE(c.language);
        EXPECT_EQ(c.levels.size(), static_cast<size_t>(c.TotalLevel));
        EXPECT_GE(c.TotalLevel, 30);
        EXPECT_EQ(c.props.size(), 5u);
        EXPECT_EQ(c.tiliBottles.size(), 3u);
        EXPECT_EQ(c.luckyWheel.size(), 8u);
        // Seven days, the last with two rewards.
        EXPECT_EQ(c.dailyRewards.size(), 8u);
        EXPECT_EQ(c.bgSoundPath.size(), 2u);
        EXPECT_FALSE(c.plists.empty());
        EXPECT_FALSE(c.bubbles.empty());
        EXPECT_FALSE(c.getLabel("Title_Win").empty());
        // The result is a step id, so 0 means step 0 is open; no open step would give -1.
        EXPECT_EQ(c.checkTutorial(0), 0);
    }
    // Restored by hand, since this test does not use the fixture whose TearDown does it.
    pw::Director::getInstance()->setCurrentLanguage(pw::LanguageType::ENGLISH);
}

}  // namespace
