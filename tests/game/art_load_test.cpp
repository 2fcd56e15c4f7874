// The generated art as the runtime reads it: every sprite sheet, animation, particle effect
// and bitmap font the build made loads without a complaint, and every movement of every
// animation plays to its end with each bone's pictures found.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/BMFont.h"
#include "engine/scene/SpriteFrame.h"
#include "tests/support/Harness.h"

namespace {

namespace fs = std::filesystem;

const std::string kArtRoot = std::string(PIPWICK_BINARY_DIR) + "/res-art/";

// Resource names of the generated files with this extension.
std::vector<std::string> generated(const std::string& ext) {
    std::vector<std::string> names;
    if (!fs::is_directory(kArtRoot + "res")) return names;
    for (const auto& e : fs::recursive_directory_iterator(kArtRoot + "res")) {
        if (e.is_regular_file() && e.path().extension() == ext) {
            names.push_back(fs::relative(e.path(), kArtRoot).generic_string());
        }
    }
    return names;
}

class GeneratedArt : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::is_directory(kArtRoot)) << "the build writes the art to " << kArtRoot;
        pw::FileUtils::getInstance()->setSearchPaths({kArtRoot, PIPWICK_SOURCE_DIR});
    }
    void expectQuiet() {
        for (const std::string& line : harness_.logLines())
            ADD_FAILURE() << line;
    }
    pwtest::Harness harness_;
};

TEST_F(GeneratedArt, SheetsFontsAndParticleEffectsLoad) {
    std::vector<std::string> sheets = generated(".json");
    ASSERT_FALSE(sheets.empty());
    for (const std::string& s : sheets) {
        EXPECT_TRUE(pw::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(s)) << s;
    }
    for (const std::string& f : generated(".fnt")) {
        std::shared_ptr<pw::BMFont> font = pw::BMFont::load(f);
        ASSERT_TRUE(font) << f;
    }
    for (const std::string& p : generated(".plist")) {
        if (p.find("res/particle/") != 0) continue;  // sheets of animations share the extension
        pw::ParticleSystem* ps = pw::ParticleSystem::create(p);
        ASSERT_TRUE(ps) << p;
        EXPECT_FALSE(ps->isFinished()) << p;
    }
    expectQuiet();
}

TEST_F(GeneratedArt, EveryMovementOfEveryAnimationPlays) {
    std::vector<std::string> files = generated(".ExportJson");
    ASSERT_FALSE(files.empty());
    pw::ArmatureDataManager* cache = pw::ArmatureDataManager::getInstance();
    for (const std::string& file : files) {
        ASSERT_TRUE(cache->addArmatureFileInfo(file)) << file;
    }
    // The praise words of both languages share the armature name; the last file loaded wins,
    // which is how the game uses them (one language at a time).
    std::vector<std::string> names;
    for (const std::string& file : files) {
        std::string stem = fs::path(file).stem().string();
        names.push_back(stem.rfind("texiaozi_", 0) == 0 ? "texiaozi" : stem);
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        pw::Armature* a = pw::Armature::create(name);
        ASSERT_TRUE(a);
        a->retain();
        ASSERT_TRUE(a->getArmatureData()) << "no armature of that name";
        std::vector<std::string> movements = a->getAnimation()->getMovementNames();
        EXPECT_FALSE(movements.empty());
        for (const std::string& m : movements) {
            a->getAnimation()->play(m, -1, 0);
            for (int i = 0; i < 2000 && !a->getAnimation()->isComplete(); ++i)
                a->getAnimation()->update(1.0f / 60);
            EXPECT_TRUE(a->getAnimation()->isComplete()) << m;
        }
        for (pw::Bone* b : a->getBones()) {
            if (b->getDisplayCount() > 0) {
                b->changeDisplayWithIndex(0, true);
                EXPECT_TRUE(b->getDisplayRenderNode()) << b->getName();
            }
        }
        a->release();
    }
    expectQuiet();
}

}  // namespace
