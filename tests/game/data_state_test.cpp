// The save file "ecruoseremag" (exact bytes, reading odd files, crash safety) and the state
// operations of the configuration that go with it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "game/data/GameConfig.h"
#include "game/data/Resource.h"
#include "game/data/StoreKeys.h"
#include "tests/support/Harness.h"

namespace {

// Scrambled records of the values named.
const std::string k40("\x5f\x5c\x6d\x6e\x6f\x70\x71\x72", 8);
const std::string k0("\x5b\x6c\x6d\x6e\x6f\x70\x71\x72", 8);
const std::string k2("\x59\x6c\x6d\x6e\x6f\x70\x71\x72", 8);
const std::string kMinus17("\x46\x5d\x5a\x6e\x6f\x70\x71\x72", 8);
const std::string k9999999("\x52\x55\x54\x57\x56\x49\x48\x72", 8);

std::string scrambled(std::string text) {
    text.resize(8, '\0');
    Resource::decipher(text.data(), 8);
    return text;
}

// Two props and one bottle; the save file therefore holds five records.
class SaveFile : public ::testing::Test {
protected:
    void SetUp() override {
        config.props.resize(2);
        config.tiliBottles.resize(1);
        GameConfig::setInst(&config);
        Resource::destroyInstance();
    }
    void TearDown() override {
        Resource::destroyInstance();
        GameConfig::setInst(nullptr);
    }
    std::string fileBytes() const { return pwtest::readFile(Resource::filePath()); }
    void writeFile(const std::string& bytes) const {
        FILE* f = std::fopen(Resource::filePath().c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    static ino_t inode() {
        struct stat st {};
        ::stat(Resource::filePath().c_str(), &st);
        return st.st_ino;
    }

    pwtest::Harness harness;
    GameConfig config;
};

TEST_F(SaveFile, AFirstStartWritesTheStartingState) {
    Resource* res = Resource::getInstance();
    EXPECT_EQ(fileBytes(), k40 + k0 + k2 + k2 + k0);
    EXPECT_EQ(res->gold, 40);
    EXPECT_EQ(config.props[1].count, 2);
    EXPECT_TRUE(pw::UserDefault::getInstance()->getBoolForKey(StoreKey::kSaveFileReady));
    // A later start reads the file instead of starting over.
    writeFile(k2 + k0 + k0 + k0 + k0);
    Resource::destroyInstance();
    EXPECT_EQ(Resource::getInstance()->getGold(), 2);
}

// A start whose store does not say the save file was initialised (the store was lost or
// replaced): a save file that reads keeps its values; only a missing or unreadable one starts
// over, and an unreadable one is kept aside first.
TEST_F(SaveFile, TheSaveFileOutlivesItsStore) {
    const std::string saved = scrambled("1274") + k0 + scrambled("5") + k2 + k0;
    const std::string garbage = "not a save file at all!";
    struct Case {
        const char* what;
        const char* bytes;  // null: no file
        int gold, prop0;
        bool movedAside;
    } cases[] = {
        {"a save file that reads", saved.c_str(), 1274, 5, false},
        {"no save file", nullptr, 40, 2, false},
        {"an unreadable save file", garbage.c_str(), 40, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Resource::destroyInstance();
        pw::UserDefault::getInstance()->deleteValueForKey(StoreKey::kSaveFileReady);
        std::remove(Resource::filePath().c_str());
        if (c.bytes) writeFile(c.bytes);
        // A temporary file of a write cut short goes at start-up.
        harness.dir().write("ecruoseremag.tmp", "half a write");

        Resource* res = Resource::getInstance();
        EXPECT_EQ(res->gold, c.gold);
        EXPECT_EQ(config.props[0].count, c.prop0);
        EXPECT_TRUE(pw::UserDefault::getInstance()->getBoolForKey(StoreKey::kSaveFileReady));
        EXPECT_EQ(Resource::getInstance()->getGold(), c.gold);  // and the file says so
        std::string aside = Resource::filePath() + ".unreadable-1767225600";
        EXPECT_EQ(pwtest::readFile(aside), c.movedAside ? garbage : "");
        std::remove(aside.c_str());
        EXPECT_FALSE(std::filesystem::exists(Resource::filePath() + ".tmp"));
    }
}

TEST_F(SaveFile, AStoreCutShortKeepsTheSavesGold) {
    Resource::getInstance()->addGold(1234);
    pw::UserDefault* store = pw::UserDefault::getInstance();
    for (int i = 0; i < 300; ++i)  // enough rows for a store of several pages
        store->setIntegerForKey(("star" + std::to_string(i)).c_str(), i % 4);
    std::string path = store->getFilePath();
    Resource::destroyInstance();
    pw::UserDefault::destroyInstance();
    std::filesystem::resize_file(path, 4096);
    ASSERT_FALSE(pw::UserDefault::getInstance()->hasKey(StoreKey::kSaveFileReady));

    EXPECT_EQ(Resource::getInstance()->gold, 1274);
    EXPECT_EQ(config.props[1].count, 2);
    EXPECT_TRUE(pw::UserDefault::getInstance()->getBoolForKey(StoreKey::kSaveFileReady));
    EXPECT_TRUE(std::filesystem::exists(path + ".corrupt-1767225600"));
}

TEST_F(SaveFile, WellFormedFilesAreWholeRecordsOfNumbers) {
    struct Case {
        const char* what;
        std::string bytes;
        bool wellFormed;
    } cases[] = {
        {"gold and gem", k40 + k0, true},
        {"eight digits, no zero byte", scrambled("12345678") + kMinus17, true},
        {"gold alone", k40, false},
        {"a torn record", k40 + k0 + k2.substr(0, 3), false},
        {"a record that is not a number", k40 + scrambled("7x"), false},
        {"a bare minus sign", k40 + scrambled("-"), false},
        {"empty", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Resource::isWellFormed(c.bytes), c.wellFormed) << c.what;
}

TEST_F(SaveFile, ValuesAreKeptInsideWhatARecordHolds) {
    Resource* res = Resource::getInstance();
    EXPECT_EQ(res->addGold(12345678), 9999999);
    config.updatePropData(0, -17);
    EXPECT_EQ(fileBytes(), k9999999 + k0 + kMinus17 + k2 + k0);
    EXPECT_EQ(res->addGold(-20000000), 0);
    EXPECT_EQ(res->addgem(-5), 0);
}

TEST_F(SaveFile, OddFilesReadAsNumbersOrZero) {
    Resource* res = Resource::getInstance();
    struct Case {
        const char* what;
        std::string bytes;
        int gold, gem, prop0, prop1, bottle;
    };
    const Case cases[] = {
        {"records missing at the end", k40 + k2, 40, 2, 0, 0, 0},
        {"eight digits, no zero byte", scrambled("12345678") + k0 + k0 + k0 + k0, 12345678, 0, 0, 0,
         0},
        {"not a number", scrambled("abc") + scrambled("-") + scrambled("7x") + k0 + k0, 0, 0, 7, 0,
         0},
        {"a torn last record", k40 + k0 + k2 + k2 + k2.substr(0, 5), 40, 0, 2, 2, 0},
        {"empty", "", 0, 0, 0, 0, 0},
        {"longer than the catalogues", k2 + k2 + k2 + k2 + k2 + k40, 2, 2, 2, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(c.bytes);
        res->loadSourceNum();
        EXPECT_EQ(res->gold, c.gold);
        EXPECT_EQ(res->gem, c.gem);
        EXPECT_EQ(config.props[0].count, c.prop0);
        EXPECT_EQ(config.props[1].count, c.prop1);
        EXPECT_EQ(config.tiliBottles[0].count, c.bottle);
    }
    std::remove(Resource::filePath().c_str());
    res->gold = 33;
    res->loadSourceNum();  // no file: nothing changes
    EXPECT_EQ(res->gold, 33);
}

TEST_F(SaveFile, EveryChangeStartsFromTheFile) {
    Resource* res = Resource::getInstance();
    writeFile(scrambled("30") + k0 + scrambled("5") + k2 + k0);
    EXPECT_EQ(res->addGold(-100), 0);
    EXPECT_EQ(config.addTiliBottleNum(0, 3), 3);
    EXPECT_EQ(config.getTiliBottleNum(0), 3);
    EXPECT_EQ(config.getTiliBottleNum(1), 0);
    // A zero change reads the file and leaves it untouched (a write would replace the file).
    writeFile(k0 + k0 + scrambled("9") + k2 + k0);
    ino_t before = inode();
    EXPECT_EQ(config.addPropNumber(0, 0), 9);
    EXPECT_EQ(inode(), before);
    EXPECT_EQ(config.addPropNumber(0, -10), -1);  // no lower bound
    EXPECT_EQ(config.addPropNumber(2, 1), 0);     // no such prop
    EXPECT_EQ(config.updatePropData(-1, 1), 0);
}

TEST_F(SaveFile, ClearingChoicesForgetsCountsUntilTheNextRead) {
    Resource::getInstance();
    config.props[1].chosen = true;
    std::vector<int> chosen;
    config.getChooseProp(chosen);
    EXPECT_EQ(chosen, std::vector<int>{1});
    EXPECT_EQ(config.getPropChooseNumber(), 1);
    config.clearPropChoose();
    EXPECT_EQ(config.getPropByIndex(1)->count, 0);
    EXPECT_FALSE(config.props[1].chosen);
    Resource::getInstance()->loadSourceNum();
    EXPECT_EQ(config.getPropByIndex(1)->count, 2);
}

TEST_F(SaveFile, AFailedWriteKeepsTheOldFile) {
    Resource* res = Resource::getInstance();
    std::string before = fileBytes();
    // A plain file where the temporary file's folder should be makes every write fail.
    std::string blocked = harness.dir().write("blocked", "x");
    std::string saved = Resource::filePath();
    pw::FileUtils::getInstance()->setWritablePath(blocked + "/");
    EXPECT_EQ(res->setInFile(), 0);
    pw::FileUtils::getInstance()->setWritablePath(harness.writableDir());
    EXPECT_EQ(pwtest::readFile(saved), before);
}

// Writing ends with a disk sync: the same bytes are not written again, new ones are.
TEST_F(SaveFile, OnlyAChangedSaveIsWritten) {
    Resource* res = Resource::getInstance();
    ino_t first = inode();
    EXPECT_EQ(res->setInFile(), 1);
    EXPECT_EQ(inode(), first);
    res->addGold(5);
    EXPECT_NE(inode(), first);
    EXPECT_EQ(fileBytes().substr(0, 8), Resource::encodeRecord(45));
}

// A writer killed at a random moment leaves the old or the new file, never a torn one.
TEST_F(SaveFile, AKilledWriterNeverLeavesATornFile) {
    Resource* res = Resource::getInstance();
    std::mt19937 rng(7);
    int lastGold = res->getGold();
    for (int round = 0; round < 12; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int i = 0; i < 1000000; ++i)
                res->addGold(1);
            _exit(0);
        }
        usleep(1000 + rng() % 20000);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        std::string bytes = fileBytes();
        ASSERT_EQ(bytes.size(), 40u) << "round " << round;
        EXPECT_EQ(bytes.substr(8), k0 + k2 + k2 + k0) << "round " << round;
        int gold = res->getGold();
        EXPECT_GE(gold, lastGold) << "round " << round;
        EXPECT_EQ(bytes.substr(0, 8), scrambled(std::to_string(gold)));
        lastGold = gold;
    }
    EXPECT_GT(lastGold, 40);
}

TEST(ProgressState, GiftBoxesFallAtTheirLevels) {
    pwtest::Harness harness;
    GameConfig config;
    struct Case {
        int maxLevel, opened, box;
        bool due;
    };
    const Case cases[] = {{4, 0, 0, false},  {5, 0, 1, true},   {6, 0, 1, false}, {10, 0, 2, true},
                          {10, 2, 2, false}, {29, 0, 2, false}, {30, 2, 3, true}, {31, 2, 3, false},
                          {50, 3, 4, true},  {70, 5, 5, false}, {90, 5, 6, true}};
    for (const Case& c : cases) {
        config.maxLevel = c.maxLevel;
        pw::UserDefault::getInstance()->setIntegerForKey(StoreKey::kCurrentGiftBoxIndex, c.opened);
        int box = -1;
        EXPECT_EQ(config.checkGiftBoxIndex(&box), c.due) << c.maxLevel << " " << c.opened;
        EXPECT_EQ(box, c.box) << c.maxLevel;
    }
}

TEST(ProgressState, FlagsAreStoredAtOnce) {
    pwtest::Harness harness;
    GameConfig config;
    config.setRateFlag(true);
    config.setRemoveAdsFlag(true);
    config.setChooseClickInfo(4);
    EXPECT_TRUE(harness.storedBool(StoreKey::kRateFlag));
    EXPECT_TRUE(config.hasRemoveAds());
    EXPECT_EQ(config.currentLevel, 4);
    config.setRemoveAdsFlag(false);
    EXPECT_FALSE(config.hasRemoveAds());
}

TEST(ProgressState, TheDailyRewardIsDueByCalendarDay) {
    pwtest::Harness harness;  // the clock stands at 2026-01-01 00:00 UTC
    const int64_t now = 1767225600;
    struct Case {
        int64_t last;
        int index, want, indexAfter;
    };
    const Case cases[] = {
        {0, 3, 1, 3},                        // never claimed
        {now + 3600, 3, 0, 3},               // earlier today (same day of the month)
        {now - 3600, 3, 4, 3},               // yesterday
        {now - 3600, 5, 1, 5},               // yesterday, past day 6
        {now - 2 * 86400, 4, 1, 0},          // a day was missed: the cycle restarts
        {now - 86400 * 31 - 3600, 2, 1, 0},  // the same day of another month counts as missed
    };
    for (const Case& c : cases) {
        GameConfig config;
        config.lastRewardTime = c.last;
        config.lastRewardIndex = c.index;
        EXPECT_EQ(config.getDayReward(), c.want) << c.last;
        EXPECT_EQ(config.lastRewardIndex, c.indexAfter) << c.last;
    }
}

}  // namespace
