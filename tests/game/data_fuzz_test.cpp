// Robustness of the file readers against damaged and hostile input: seeded mutations of the
// shipped configuration, level and bubble files, of save files and of a resource pack. Each
// mutant must load or be refused cleanly: no crash, no sanitizer report, no unbounded
// allocation, and the records it leaves must be whole (the shapes the rest of the game relies
// on). A failure names the file, the seed and the mutation round, so it can be replayed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "game/app/kvPopupLayer.h"
#include "game/data/GameConfig.h"
#include "game/data/JsonRead.h"
#include "game/data/Resource.h"
#include "game/data/ResourceCheck.h"
#include "game/data/ResourcePack.h"
#include "tests/support/Harness.h"

namespace {

using Bytes = std::vector<unsigned char>;

constexpr unsigned kSeed = 20261222;

std::string shipped(const std::string& name) {
    return pwtest::readFile(std::string(PIPWICK_SOURCE_DIR) + "/" + name);
}

// Values that break careless readers: out of the int range, negative counts and sizes,
// the wrong JSON type, text where numbers go.
const char* const kHostileValues[] = {
    "-1",    "0",      "2147483647", "2147483648", "-2147483649", "99999999999999999999",
    "1e400", "-1e400", "1e9",        "3.75",       "true",        "null",
    "\"x\"", "[]",     "{}",         "[[[[1]]]]",  "\"%s%n%d\"",  "\"\\u0000\"",
};

// One mutation of JSON text: a byte changed, a span dropped or doubled, the text cut, a
// number or a bracket replaced by something hostile.
void mutateText(std::string& text, std::mt19937& rng) {
    if (text.empty()) {
        text = "{";
        return;
    }
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    size_t at = pick(text.size());
    switch (rng() % 7) {
        case 0:
            text[at] = static_cast<char>(rng());
            break;
        case 1:
            text.erase(at, 1 + pick(24));
            break;
        case 2:
            text.insert(pick(text.size()), text.substr(at, 1 + pick(200)));
            break;
        case 3:
            text.resize(at);
            break;
        case 4:
        case 5: {
            // A number token near `at`, replaced whole.
            size_t start = text.find_first_of("-0123456789", at);
            if (start == std::string::npos) break;
            size_t end = text.find_first_not_of("-+.eE0123456789", start);
            text.replace(start, (end == std::string::npos ? text.size() : end) - start,
                         kHostileValues[pick(std::size(kHostileValues))]);
            break;
        }
        default: {
            size_t bracket = text.find_first_of("[]{}", at);
            if (bracket == std::string::npos) break;
            const char* swaps[] = {"", "[", "{", "]", "}", "null", "[]"};
            text.replace(bracket, 1, swaps[pick(std::size(swaps))]);
            break;
        }
    }
}

class ReaderFuzz : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kFiles)
            originals_.emplace_back(name, shipped(name));
    }
    void TearDown() override {
        Resource::destroyInstance();
        GameConfig::setInst(nullptr);
    }

    // Serves the shipped files, with `name` replaced by `text`, from the file table.
    void serve(const std::string& name, const std::string& text) {
        pw::FileUtils* files = pw::FileUtils::getInstance();
        files->clearCacheFiles();
        for (const auto& [n, t] : originals_) {
            const std::string& bytes = n == name ? text : t;
            files->setCacheFileData(n, Bytes(bytes.begin(), bytes.end()));
        }
    }

    // Loads everything the way start-up does and checks the records came out whole.
    static void loadAndCheck(const std::string& name, const std::string& text) {
        GameConfig c;
        c.init();
        Json::Value parsed;
        bool parses = jsonread::parse(text, parsed);
        ASSERT_GE(c.TotalLevel, 0);
        ASSERT_LE(c.TotalLevel, GameConfig::kMaxTotalLevel);
        ASSERT_EQ(c.levels.size(), static_cast<size_t>(c.TotalLevel));
        ASSERT_EQ(c.arcadeLevels.size(), 5u);
        ASSERT_EQ(c.newTestLevel.size(), 1u);
        for (const LevelData& r : c.levels) {
            ASSERT_EQ(r.targetGrids.size(), static_cast<size_t>(r.targetRows));
            for (const auto& row : r.targetGrids)
                ASSERT_EQ(row.size(), static_cast<size_t>(c.col));
        }
        ASSERT_GE(c.maxLevel, 0);
        ASSERT_TRUE(c.maxLevel < c.TotalLevel || c.maxLevel == 0);
        if (name.rfind("res/gameconfig", 0) == 0 && !parses) {
            // An unreadable configuration keeps every start value.
            EXPECT_EQ(c.TotalLevel, 0);
            EXPECT_TRUE(c.props.empty());
            EXPECT_TRUE(c.labels.empty());
            EXPECT_EQ(c.defaultWidth, 480.f);
            EXPECT_EQ(c.col, 7);
        }
        if (name == "res/config" && !parses) {
            EXPECT_TRUE(c.configDoc.isNull());
            EXPECT_EQ(c.adSpans, (std::vector<int>{1, 1, 3, 3, 3, 1, 1}));
        }
        if (name == "res/bubbleLogic" && !parses) {
            EXPECT_TRUE(c.bubbles.empty());
        }

        // The save file follows the catalogues, whatever they became.
        GameConfig::setInst(&c);
        Resource* res = Resource::getInstance();
        int gold = res->addGold(5);
        EXPECT_EQ(gold, res->getGold());
        Resource::destroyInstance();
        GameConfig::setInst(nullptr);

        // The check command reads the same files and must report, not fall over.
        checkResources();
    }

    static constexpr const char* kFiles[] = {"res/config", "res/gameconfig_EN", "res/gameconfig_FR",
                                             "res/bubbleLogic"};
    std::vector<std::pair<std::string, std::string>> originals_;
    pwtest::Harness harness;
};

TEST_F(ReaderFuzz, MutatedShippedFilesLoadOrAreRefusedCleanly) {
    for (const char* name : {"res/config", "res/gameconfig_EN", "res/bubbleLogic"}) {
        std::mt19937 rng(kSeed);
        const std::string original = shipped(name);
        ASSERT_FALSE(original.empty()) << name;
        for (int round = 0; round < 100; ++round) {
            std::string text = original;
            for (int m = 1 + static_cast<int>(rng() % 3); m > 0; --m)
                mutateText(text, rng);
            SCOPED_TRACE(testing::Message() << name << " seed " << kSeed << " round " << round);
            serve(name, text);
            loadAndCheck(name, text);
            if (HasFatalFailure()) return;
        }
    }
}

TEST_F(ReaderFuzz, HostileShapesLoadOrAreRefusedCleanly) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::pair<const char*, std::string> cases[] = {
        {"res/config", deep},
        {"res/gameconfig_EN", deep},
        {"res/config", std::string("\0\0\0", 3)},
        {"res/config", "{\"level\": {\"0\": 1}, \"adspans\": \"many\", \"leaderboards\": 7}"},
        {"res/config", "{\"level\": [{\"targetGrids\": 5, \"stateGrids\": [7, [\"a\"], {}]}]}"},
        {"res/gameconfig_EN",
         "{\"TotalLevel\": 2147483647, \"col\": -3, \"row\": 1e12, \"shooters\": 1e9,"
         " \"shootersPos\": [1], \"dailyReward\": [[], 5, {\"reward\": \"x\"}]}"},
        {"res/gameconfig_EN",
         "{\"TotalLevel\": 40, \"col\": 1, \"row\": 2147483647, \"propList\": {\"a\": 1},"
         " \"tiliList\": [1, [2], {\"tili\": {}}], \"TutorialData\": [{\"data\": 3}]}"},
        {"res/gameconfig_EN",
         "{\"iapGiftName\": [1, 2], \"iapGiftItem\": [{\"gift\": [0, 0]}],"
         " \"LableTitle\": [{\"item\": 3}, 4, {\"Text\": []}]}"},
        {"res/gameconfig_EN",
         "{\"col\": -2147483648, \"TotalLevel\": 32, \"TutorialData\": [{\"data\": [0, 1, 0, "
         "0]}]}"},
        {"res/bubbleLogic", "{\"viewList\": [1, null, {\"ID\": \"x\", \"partPos\": 4}]}"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(testing::Message() << name << ": " << text.substr(0, 60));
        serve(name, text);
        loadAndCheck(name, text);
    }
}

// The whole launch on damaged files, a game configuration without a design size among
// them: the game still reaches its start screen with a usable screen.
TEST_F(ReaderFuzz, TheGameLaunchesOnDamagedFiles) {
    std::vector<std::pair<std::string, std::string>> cases = {
        {"res/gameconfig_EN", "{\"TotalLevel\": 3, \"defaultWidth\": 0}"},
        {"res/gameconfig_EN", "{\"defaultWidth\": 1e400, \"defaultHeight\": -5}"},
    };
    std::mt19937 rng(kSeed);
    const char* names[] = {"res/config", "res/gameconfig_EN", "res/bubbleLogic"};
    for (int round = 0; round < 30; ++round) {
        const char* name = names[round % 3];
        std::string text = shipped(name);
        for (int m = 1 + static_cast<int>(rng() % 3); m > 0; --m)
            mutateText(text, rng);
        cases.emplace_back(name, text);
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto& [name, text] = cases[i];
        SCOPED_TRACE(testing::Message() << name << " seed " << kSeed << " case " << i);
        pwtest::Harness launch;
        serve(name, text);
        launch.bootGame();
        ASSERT_TRUE(launch.stepUntil(
            [] {
                return pw::Director::getInstance()->getRunningSceneChildByTag(
                    PopupTag::kStartLayer);
            },
            600));
        pw::Size win = pw::Director::getInstance()->getWinSize();
        ASSERT_TRUE(std::isfinite(win.width) && std::isfinite(win.height));
        if (i < 2) {  // no design size: the standard one
            EXPECT_EQ(win.width, 480);
            EXPECT_EQ(win.height, 800);
        }
    }
}

// Save files of any length and any bytes read as some values, and what is written after
// reading them reads back unchanged.
TEST(SaveFileFuzz, DamagedSaveFilesReadAsValuesAndRewriteCleanly) {
    pwtest::Harness harness;
    GameConfig config;
    config.props.resize(6);
    config.tiliBottles.resize(3);
    GameConfig::setInst(&config);
    std::mt19937 rng(kSeed);
    Resource* res = Resource::getInstance();  // a first start writes 11 good records
    const std::string good = pwtest::readFile(Resource::filePath());
    ASSERT_EQ(good.size(), 11u * Resource::kRecordSize);
    for (int round = 0; round < 200; ++round) {
        std::string bytes = good;
        switch (round % 4) {
            case 0:  // random bytes over the records
                for (int k = 0; k < 1 + static_cast<int>(rng() % 8); ++k)
                    bytes[rng() % bytes.size()] = static_cast<char>(rng());
                break;
            case 1:  // cut anywhere
                bytes.resize(rng() % bytes.size());
                break;
            case 2:  // longer than the catalogues need
                bytes.append(rng() % 64, static_cast<char>(rng()));
                break;
            default: {  // digits without an end, signs in odd places
                std::string text = std::to_string(rng()) + "-" + std::to_string(rng());
                std::string rec = text.substr(0, Resource::kRecordSize);
                rec.resize(Resource::kRecordSize, '7');
                Resource::decipher(rec.data(), Resource::kRecordSize);
                bytes.replace(Resource::kRecordSize * (rng() % 11), Resource::kRecordSize, rec);
            }
        }
        SCOPED_TRACE(testing::Message() << "seed " << kSeed << " round " << round);
        FILE* f = std::fopen(Resource::filePath().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);

        res->loadSourceNum();
        std::vector<int> read = {res->gold, res->gem};
        for (const PropData& p : config.props)
            read.push_back(p.count);
        for (const TiliBottleData& b : config.tiliBottles)
            read.push_back(b.count);
        ASSERT_EQ(res->setInFile(), 1);
        ASSERT_EQ(pwtest::readFile(Resource::filePath()).size(), 11u * Resource::kRecordSize);
        res->loadSourceNum();
        std::vector<int> again = {res->gold, res->gem};
        for (const PropData& p : config.props)
            again.push_back(p.count);
        for (const TiliBottleData& b : config.tiliBottles)
            again.push_back(b.count);
        for (size_t i = 0; i < read.size(); ++i) {
            // A value wider than a record is written as the nearest one that fits.
            int fits = std::min(std::max(read[i], Resource::kMinValue), Resource::kMaxValue);
            ASSERT_EQ(again[i], fits) << "record " << i;
        }
        EXPECT_GE(res->addGold(-1), 0);
    }
    Resource::destroyInstance();
    GameConfig::setInst(nullptr);
}

// A pack of the shipped files with damaged archive bytes: an entry that loads under its own
// name is byte for byte what was packed (the checksums see to it), and no more entries load
// than were packed.
TEST(PackFuzz, DamagedPacksLoadOnlySoundEntries) {
    pwtest::Harness harness;
    pw::FileUtils* files = pw::FileUtils::getInstance();
    std::vector<std::pair<std::string, Bytes>> entries;
    for (const char* name :
         {"res/config", "res/gameconfig_EN", "res/gameconfig_FR", "res/bubbleLogic"}) {
        std::string text = shipped(name);
        entries.emplace_back(name, Bytes(text.begin(), text.end()));
    }
    Bytes zip = ResourcePack::buildFromEntries(entries);
    ResourcePack::scramble(zip);  // the plain archive
    std::mt19937 rng(kSeed);
    const uint32_t hostile[] = {0, 1, 0x7FFFFFFFu, 0xFFFFFFFFu, 0x80000000u, 0xFFFFu, 22, 46};
    for (int round = 0; round < 300; ++round) {
        Bytes plain = zip;
        switch (round % 3) {
            case 0:  // bytes changed anywhere
                for (int k = 0; k < 1 + static_cast<int>(rng() % 6); ++k)
                    plain[rng() % plain.size()] = static_cast<unsigned char>(rng());
                break;
            case 1: {  // a 32-bit field overwritten with a lying size or offset
                size_t at = rng() % (plain.size() - 4);
                uint32_t v = hostile[rng() % std::size(hostile)];
                for (int b = 0; b < 4; ++b)
                    plain[at + b] = static_cast<unsigned char>(v >> (8 * b));
                break;
            }
            default:  // the tail cut off, or a stray prefix
                if (rng() % 2)
                    plain.resize(plain.size() - 1 - rng() % (plain.size() / 2));
                else
                    plain.insert(plain.begin(), 1 + rng() % 64, 0x50);
        }
        SCOPED_TRACE(testing::Message() << "seed " << kSeed << " round " << round);
        files->clearCacheFiles();
        ResourcePack::scramble(plain);
        ResourcePack::LoadResult r = ResourcePack::load(plain, *files);
        ASSERT_LE(r.loaded, static_cast<int>(entries.size()));
        ASSERT_LE(files->cacheFileCount(), static_cast<size_t>(r.loaded));
        for (const auto& [name, bytes] : entries) {
            if (files->isCacheFile(name)) {
                ASSERT_EQ(files->getCacheFileData(name), bytes) << name;
            }
        }
    }
}

}  // namespace
