// Launching from the resource pack the build makes: with the pack as the only resource (no
// loose res/ folder anywhere on the search paths) the game reaches its start screen with the
// same configuration, levels and sprite sheets as from the loose files the pack was made of.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/ui/Text.h"
#include "game/app/kvPopupLayer.h"
#include "game/data/GameConfig.h"
#include "tests/support/Harness.h"

namespace {

const std::string kBuiltPack = PIPWICK_PACK_FILE;
const std::string kArtRoot = std::string(PIPWICK_BINARY_DIR) + "/res-art/";

// What the game took from its files, in a form two runs can be compared by.
struct Loaded {
    int totalLevel = 0;
    std::vector<std::vector<int>> levels;  // every number of every level record
    std::map<std::string, std::string> labels;
    std::vector<std::string> plists, music;
    std::vector<int> propIds, bubbleIds;
    size_t tutorials = 0, dailyRewards = 0, wheelSlots = 0;

    static Loaded from(const GameConfig& c) {
        Loaded l;
        l.totalLevel = c.TotalLevel;
        for (const LevelData& r : c.levels) {
            std::vector<int> v = {r.gameType,    r.star1,         r.star2,       r.star3,
                                  r.shootNumber, r.targetNumber1, r.targetType1, r.targetRows};
            for (const auto& row : r.targetGrids)
                v.insert(v.end(), row.begin(), row.end());
            for (const auto& entry : r.stateGrids)
                v.insert(v.end(), entry.begin(), entry.end());
            l.levels.push_back(std::move(v));
        }
        l.labels = c.labels;
        l.plists = c.plists;
        l.music = c.bgSoundPath;
        for (const PropData& p : c.props)
            l.propIds.push_back(p.id);
        for (const BubbleData& b : c.bubbles)
            l.bubbleIds.push_back(b.ID);
        l.tutorials = c.tutorials.size();
        l.dailyRewards = c.dailyRewards.size();
        l.wheelSlots = c.luckyWheel.size();
        return l;
    }
};

TEST(LaunchFromPack, TheGameStartsWithEveryFileReadFromThePack) {
    ASSERT_TRUE(std::filesystem::is_regular_file(kBuiltPack))
        << "the build makes the pack at " << kBuiltPack;

    // The loose files the pack was made of: the source tree's res/ and the generated art.
    Loaded loose;
    {
        pwtest::Harness harness;
        pw::FileUtils::getInstance()->setSearchPaths({PIPWICK_SOURCE_DIR, kArtRoot});
        GameConfig config;
        config.init();
        loose = Loaded::from(config);
    }

    pwtest::TempDir root;
    std::filesystem::copy_file(kBuiltPack, root.file("dat"));
    pwtest::Harness::Options o;
    o.resourceRoot = root.path();
    pwtest::Harness harness(o);
    pw::SpriteFrameCache::getInstance()->removeSpriteFrames();
    harness.bootGame();
    EXPECT_TRUE(harness.logged("entries loaded, 0 skipped"));
    EXPECT_TRUE(pw::FileUtils::getInstance()->isCacheFile("res/config"));
    ASSERT_TRUE(harness.stepUntil(
        [] {
            return pw::Director::getInstance()->getRunningSceneChildByTag(PopupTag::kStartLayer);
        },
        600));

    // Everything the launch asked for was in the pack.
    for (const std::string& line : harness.logLines()) {
        EXPECT_EQ(line.find("not found"), std::string::npos) << line;
        EXPECT_EQ(line.find("not a readable"), std::string::npos) << line;
    }

    GameConfig* config = GameConfig::getInst();
    ASSERT_NE(config, nullptr);
    EXPECT_FALSE(config->configDoc.isNull());
    EXPECT_FALSE(config->gameConfigDoc.isNull());
    Loaded packed = Loaded::from(*config);
    EXPECT_GE(packed.totalLevel, 30);
    EXPECT_EQ(packed.levels.size(), static_cast<size_t>(packed.totalLevel));
    EXPECT_EQ(packed.totalLevel, loose.totalLevel);
    EXPECT_EQ(packed.levels, loose.levels);
    EXPECT_EQ(packed.labels, loose.labels);
    EXPECT_EQ(packed.plists, loose.plists);
    EXPECT_EQ(packed.music, loose.music);
    EXPECT_EQ(packed.propIds, loose.propIds);
    EXPECT_EQ(packed.bubbleIds, loose.bubbleIds);
    EXPECT_EQ(packed.tutorials, loose.tutorials);
    EXPECT_EQ(packed.dailyRewards, 8u);
    EXPECT_EQ(packed.wheelSlots, 8u);
    EXPECT_FALSE(packed.bubbleIds.empty());

    // Every listed sheet the pack holds was loaded, pictures and all.
    pw::SpriteFrameCache* frames = pw::SpriteFrameCache::getInstance();
    int sheetsInPack = 0;
    for (const std::string& sheet : config->plists) {
        if (!pw::FileUtils::getInstance()->isCacheFile(sheet)) continue;
        ++sheetsInPack;
        EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded(sheet)) << sheet;
    }
    EXPECT_GT(sheetsInPack, 0);
    pw::SpriteFrame* bubble = frames->getSpriteFrameByName("bubble_1.png");
    ASSERT_NE(bubble, nullptr);
    EXPECT_NE(bubble->getTexture(), nullptr);

    // A layout text that names no bitmap font is drawn in the game's letters from the pack.
    pw::ui::Text* text = pw::ui::Text::create("Level", "", 24);
    EXPECT_FALSE(text->getFontFile().empty());
    EXPECT_GT(text->getContentSize().width, 0);
}

}  // namespace
