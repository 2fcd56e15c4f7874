// pipwick check on the shipped resources and on broken copies of them, and pipwick pack.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "game/data/JsonRead.h"
#include "game/data/ResourcePack.h"
#include "hosts/headless/Commands.h"
#include "hosts/headless/GameBoot.h"
#include "tests/support/TempDir.h"

namespace {

struct Outcome {
    int code;
    std::string out;
};

Outcome pipwick(const std::vector<std::string>& args) {
    testing::internal::CaptureStdout();
    int code = pipwick::runPipwick(args);
    std::fflush(stdout);
    return {code, testing::internal::GetCapturedStdout()};
}

// A copy of the shipped res/ whose JSON files can be edited.
class ResourceCopy {
public:
    ResourceCopy() {
        std::filesystem::copy(std::string(PIPWICK_SOURCE_DIR) + "/res", root_.file("res"),
                              std::filesystem::copy_options::recursive);
    }
    const std::string& root() const { return root_.path(); }
    void edit(const std::string& name, const std::function<void(Json::Value&)>& change) {
        Json::Value doc;
        ASSERT_TRUE(jsonread::parse(pwtest::readFile(root_.file(name)), doc)) << name;
        change(doc);
        root_.write(name, Json::writeString(Json::StreamWriterBuilder(), doc));
    }
    void write(const std::string& name, const std::string& text) { root_.write(name, text); }

private:
    pwtest::TempDir root_;
};

Json::Value& level(Json::Value& doc, int number) {
    return doc["level"][number - 1];
}

TEST(CheckCommand, TheShippedResourcesPass) {
    ResourceCopy copy;
    Outcome r = pipwick({"check", "--res", copy.root()});
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.rfind("ok: ", 0), 0u) << r.out;
    EXPECT_EQ(pipwick({"check"}).code, 0);  // the default root finds the source tree's res/
}

TEST(CheckCommand, BrokenCopiesFailNamingTheLevel) {
    struct Case {
        const char* file;
        std::function<void(Json::Value&)> breakIt;
        const char* expected;
    };
    const Case cases[] = {
        {"res/config",
         [](Json::Value& d) {
             level(d, 1)["stateGrids"][0] = Json::Value(Json::arrayValue);
             level(d, 1)["stateGrids"][0].append(501);
             level(d, 1)["stateGrids"][0].append(0);
         },
         "level 1: overlay on empty cell 0"},
        {"res/config",
         [](Json::Value& d) {
             Json::Value e;
             e.append(502);
             e.append(5000);
             level(d, 2)["stateGrids"].append(e);
         },
         "level 2: overlay on key 5000 outside the board"},
        {"res/config", [](Json::Value& d) { level(d, 7)["targetGrids"][13] = 27; },
         "level 7: wheel level with 2 hubs"},
        {"res/config", [](Json::Value& d) { level(d, 5)["targetNumber1"] = 50; },
         "level 5: its rows hold"},
        {"res/config", [](Json::Value& d) { level(d, 3)["targetGrids"].append(1); },
         "level 3: grid of 181 cells is not a whole number of rows of 10"},
        {"res/config", [](Json::Value& d) { level(d, 4)["star2"] = level(d, 4)["star1"]; },
         "level 4: star thresholds"},
        {"res/config", [](Json::Value& d) { level(d, 6)["shootNumber"] = 0; }, "level 6: no shots"},
        {"res/config", [](Json::Value& d) { level(d, 8)["targetGrids"][12] = 99; },
         "level 8: unknown bubble type 99 at cell 12"},
        {"res/config", [](Json::Value& d) { level(d, 1)["targetGrids"][77] = 0; },
         "level 1: tutorial step 0 takes a bubble from empty cell 77"},
        {"res/config", [](Json::Value& d) { d["level"].resize(d["level"].size() - 1); },
         "res/config: 31 levels, but TotalLevel is 32"},
        {"res/gameconfig_FR",
         [](Json::Value& d) { d["LableTitle"].resize(d["LableTitle"].size() - 1); },
         "res/gameconfig_FR: label Title_Win is missing"},
        {"res/gameconfig_FR", [](Json::Value& d) { d["propPrice"][0] = 1; },
         "res/gameconfig_FR: numbers or catalogues differ from res/gameconfig_EN"},
        {"res/gameconfig_EN", [](Json::Value& d) { d["propUnlockLevel"][2] = 1; },
         "res/gameconfig_EN: prop 2 unlocks before prop 1"},
        {"res/bubbleLogic", [](Json::Value& d) { d["viewList"].resize(3); },
         "res/bubbleLogic: no record for type 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ResourceCopy copy;
        copy.edit(c.file, c.breakIt);
        Outcome r = pipwick({"check", "--res", copy.root()});
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
    }
}

TEST(CheckCommand, UnreadableFilesAreProblemsToo) {
    ResourceCopy copy;
    copy.write("res/gameconfig_EN", "{ not json");
    std::remove((copy.root() + "res/bubbleLogic").c_str());
    Outcome r = pipwick({"check", "--res", copy.root()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("res/gameconfig_EN: does not parse as JSON"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("res/bubbleLogic: cannot be read"), std::string::npos) << r.out;
}

// A root that holds a pack is checked through it, as the game would read it.
TEST(CheckCommand, APackInTheRootIsCheckedAsTheGameReadsIt) {
    pwtest::TempDir packOnly;
    std::filesystem::copy_file(PIPWICK_PACK_FILE, packOnly.file("dat"));
    // Also when the root is named relative to the current folder.
    char relative[] = "check-pack-XXXXXX";
    ASSERT_NE(::mkdtemp(relative), nullptr);
    std::filesystem::copy_file(PIPWICK_PACK_FILE, std::string(relative) + "/dat");
    for (const std::string& root : {packOnly.path(), std::string(relative)}) {
        Outcome r = pipwick({"check", "--res", root});
        EXPECT_EQ(r.code, 0) << root << "\n" << r.out;
        EXPECT_EQ(r.out.rfind("ok: ", 0), 0u) << r.out;
    }
    std::filesystem::remove_all(relative);

    // A broken level in the pack fails even though the loose copy beside it is sound.
    ResourceCopy copy;
    copy.edit("res/config", [](Json::Value& d) { level(d, 6)["shootNumber"] = 0; });
    ASSERT_EQ(pipwick({"pack", "--in", copy.root() + "res", "--out", copy.root() + "dat"}).code, 0);
    std::filesystem::copy(std::string(PIPWICK_SOURCE_DIR) + "/res/config",
                          copy.root() + "res/config",
                          std::filesystem::copy_options::overwrite_existing);
    Outcome r = pipwick({"check", "--res", copy.root()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("level 6: no shots"), std::string::npos) << r.out;

    packOnly.write("dat", "not a pack");
    r = pipwick({"check", "--res", packOnly.path()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("dat: not a resource pack"), std::string::npos) << r.out;
    EXPECT_EQ(pw::FileUtils::getInstance()->cacheFileCount(), 0u);
}

TEST(CheckCommand, UsageErrorsExitWithTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"check", "--bogus"},  {"check", "--res", "/no/such/folder"},
        {"check", "extra"},    {"check", "--res"},
        {"pack", "--in", "x"}, {"pack", "--out", "y", "--level", "1"}};
    for (const auto& args : cases)
        EXPECT_EQ(pipwick(args).code, 2) << args[1];
}

TEST(PackCommand, BuildsAPackThatLoadsEveryFile) {
    ResourceCopy copy;
    Outcome r = pipwick({"pack", "--in", copy.root() + "res", "--out", copy.root() + "dat"});
    ASSERT_EQ(r.code, 0) << r.out;
    std::string pack = pwtest::readFile(copy.root() + "dat");
    pw::FileUtils::destroyInstance();
    pw::FileUtils* files = pw::FileUtils::getInstance();
    ResourcePack::LoadResult loaded =
        ResourcePack::load(std::vector<unsigned char>(pack.begin(), pack.end()), *files);
    int shipped = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(copy.root() + "res")) {
        shipped += e.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(loaded.loaded, shipped);
    EXPECT_EQ(loaded.skipped, 0);
    for (const char* name :
         {"res/config", "res/gameconfig_EN", "res/gameconfig_FR", "res/bubbleLogic"}) {
        std::vector<unsigned char> want = files->getCacheFileData(name);
        EXPECT_EQ(std::string(want.begin(), want.end()), pwtest::readFile(copy.root() + name))
            << name;
    }
    pw::FileUtils::destroyInstance();
    EXPECT_EQ(pipwick({"pack", "--in", copy.root() + "nothing", "--out", copy.root() + "x"}).code,
              1);
}

}  // namespace

namespace {

// Without --res the programs of a build find its pack, then its generated art, then the
// source tree; with --res only the folder given.
TEST(ResourcePaths, ABuildFindsItsPackBeforeTheLooseFiles) {
    auto same = [](const std::string& a, const std::string& b) {
        std::error_code ec;
        return std::filesystem::equivalent(a, b, ec);
    };
    std::vector<std::string> paths = pipwick::resourceSearchPaths("");
    auto find = [&](const std::string& folder) {
        for (size_t i = 0; i < paths.size(); ++i) {
            if (same(paths[i], folder)) return static_cast<int>(i);
        }
        return -1;
    };
    int pack = find(std::string(PIPWICK_BINARY_DIR) + "/resources");
    int art = find(std::string(PIPWICK_BINARY_DIR) + "/res-art");
    int source = find(PIPWICK_SOURCE_DIR);
    ASSERT_GE(pack, 0);
    EXPECT_LT(pack, art);
    EXPECT_LT(art, source);
    EXPECT_EQ(pipwick::resourceSearchPaths("/some/root"), std::vector<std::string>{"/some/root"});
}

}  // namespace
