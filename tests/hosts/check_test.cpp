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

// Runs the check and pack commands inside the test process and judges them by their exit code and
// what they print to stdout. Most tests copy the shipped res/ to a temporary folder, break one
// thing in a JSON file there, run check on that folder and look for the message that names the
// mistake. Exit code 0 means no findings, 1 means findings or a failed run, and 2 a wrong command
// line. The commands share the FileUtils singleton with the tests, so the pack test resets it
// before and after its own use. The last test looks only at the order of the resource folders and
// runs no command.
struct Outcome {
    int code;
    std::string out;
};

// The capture takes over the stdout of the whole process, so it starts before the command, and
// calls must not nest. Only stdout ends up in the result; what a command writes to stderr is not
// in it.
Outcome pipwick(const std::vector<std::string>& args) {
    testing::internal::CaptureStdout();
    int code = pipwick::runPipwick(args);
    std::fflush(stdout);
    return {code, testing::internal::GetCapturedStdout()};
}

// A copy of the shipped res/ whose JSON files can be edited.
class ResourceCopy {
public:
    // The copy lands in a res folder below the temporary root, so the same name, such as
    // "res/config", works for edit(), for write() and in the messages of check. A failed copy
    // throws and ends the test there.
    ResourceCopy() {
        std::filesystem::copy(std::string(PIPWICK_SOURCE_DIR) + "/res", root_.file("res"),
                              std::filesystem::copy_options::recursive);
    }
    // The pack tests append names straight to this path (root() + "res"), so it has to end in a
    // slash.
    const std::string& root() const { return root_.path(); }
    // Parses the file, lets the callback change the document in place and writes the whole of it
    // back, so the values survive but not the file's layout. The ASSERT leaves only this function:
    // after a failed parse the test is marked as failed but goes on with the unedited file.
    void edit(const std::string& name, const std::function<void(Json::Value&)>& change) {
        Json::Value doc;
        ASSERT_TRUE(jsonread::parse(pwtest::readFile(root_.file(name)), doc)) << name;
        change(doc);
        root_.write(name, Json::writeString(Json::StreamWriterBuilder(), doc));
    }
    // Replaces a file with raw text, for content that edit() could not produce because it is not
    // JSON.
    void write(const std::string& name, const std::string& text) { root_.write(name, text); }

private:
    pwtest::TempDir root_;
};

// Levels count from 1 in the messages and from 0 in the array, so level 7 is doc["level"][6]. The
// reference points into doc, which lets a case assign through it; a number past the last level
// would grow the array instead of failing.
Json::Value& level(Json::Value& doc, int number) {
    return doc["level"][number - 1];
}

TEST(CheckCommand, TheShippedResourcesPass) {
    ResourceCopy copy;
    Outcome r = pipwick({"check", "--res", copy.root()});
    EXPECT_EQ(r.code, 0) << r.out;
    // Searching backwards from position 0 can only match at the start, so this says that the
    // output begins with "ok: ".
    EXPECT_EQ(r.out.rfind("ok: ", 0), 0u) << r.out;
    EXPECT_EQ(pipwick({"check"}).code, 0);  // the default root finds the source tree's res/
}

TEST(CheckCommand, BrokenCopiesFailNamingTheLevel) {
    struct Case {
        const char* file;
        std::function<void(Json::Value&)> breakIt;
        // A fragment looked for anywhere in the output, so further findings caused by the same
        // break do not fail the case.
        const char* expected;
    };
    // A cell's key is row * 10 + column: index 12 is row 1, column 2, and key 77 is row 7, column
    // 7. A "stateGrids" entry is a list of an overlay type followed by the keys it covers, so
    // [501, 0] puts 501 on key 0. The expected texts also rest on the shipped data, such as 32
    // levels and 180 cells in level 3 (181 after one append), and have to follow when that data
    // changes.
    const Case cases[] = {
        {"res/config",
         [](Json::Value& d) {
             level(d, 1)["stateGrids"][0] = Json::Value(Json::arrayValue);
             level(d, 1)["stateGrids"][0].append(501);
             level(d, 1)["stateGrids"][0].append(0);
         },
         "level 1: \"stateGrids\" entry 0: key 0 (row 0, column 0) is an empty cell"},
        {"res/config",
         [](Json::Value& d) {
             // Builds the entry [502, 5000]; the first append turns the null value into a list.
             // The message calls it entry 0, which holds only while the shipped level 2 has no
             // overlays of its own.
             Json::Value e;
             e.append(502);
             e.append(5000);
             level(d, 2)["stateGrids"].append(e);
         },
         "level 2: \"stateGrids\" entry 0: key 5000 is outside the board"},
        {"res/config", [](Json::Value& d) { level(d, 7)["targetGrids"][13] = 27; },
         "level 7: wheel level with 2 hubs"},
        {"res/config", [](Json::Value& d) { level(d, 5)["targetNumber1"] = 50; },
         "level 5: its rows hold"},
        {"res/config", [](Json::Value& d) { level(d, 3)["targetGrids"].append(1); },
         "level 3: \"targetGrids\" holds 181 cells, not a whole number of rows of 10"},
        {"res/config", [](Json::Value& d) { level(d, 4)["star2"] = level(d, 4)["star1"]; },
         "level 4: star thresholds"},
        {"res/config", [](Json::Value& d) { level(d, 6)["shootNumber"] = 0; },
         "level 6: \"shootNumber\" is 0: the level has no shots"},
        {"res/config", [](Json::Value& d) { level(d, 8)["targetGrids"][12] = 99; },
         "level 8: \"targetGrids\" row 1, column 2: unknown bubble type 99"},
        {"res/config", [](Json::Value& d) { level(d, 1)["targetGrids"][77] = 0; },
         "level 1: tutorial step 0 takes a bubble from key 77 (row 7, column 7), an empty cell"},
        {"res/config", [](Json::Value& d) { d["level"].resize(d["level"].size() - 1); },
         "res/config: 31 levels, but TotalLevel is 32"},
        {"res/gameconfig_FR",
         [](Json::Value& d) { d["LableTitle"].resize(d["LableTitle"].size() - 1); },
         "res/gameconfig_FR: label Title_Win is missing"},
        {"res/gameconfig_FR", [](Json::Value& d) { d["propPrice"][0] = 1; },
         "res/gameconfig_FR: \"propPrice\"[0] differs from res/gameconfig_EN: 1 against "},
        {"res/gameconfig_EN", [](Json::Value& d) { d["propUnlockLevel"][2] = 1; },
         "res/gameconfig_EN: prop 2 unlocks before prop 1"},
        {"res/bubbleLogic", [](Json::Value& d) { d["viewList"].resize(3); },
         "res/bubbleLogic: no record for type 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // A new copy for each case keeps one break from showing up in the output of the next.
        ResourceCopy copy;
        copy.edit(c.file, c.breakIt);
        Outcome r = pipwick({"check", "--res", copy.root()});
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
    }
}

// The slips a designer writing a level by hand makes, each named with its level, key and cell.
TEST(CheckCommand, NamesEachMistakeOfAHandWrittenLevel) {
    // Builds an edit that moves a value of level 3 to another key. The value is copied before the
    // old key goes, and the captured pointers must outlive the call, which string literals do.
    // Renaming "stateGrids" gives one finding, as a level may do without it; renaming
    // "shootNumber" gives two, the unknown key and the missing one.
    auto rename = [](const char* from, const char* to) {
        return [=](Json::Value& d) {
            Json::Value& l = level(d, 3);
            l[to] = l[from];
            l.removeMember(from);
        };
    };
    struct Case {
        const char* what;
        std::function<void(Json::Value&)> breakIt;
        // All of these must be in the output, in whatever order. Fragments like "\n2 problems\n"
        // pin the total as well: the leading line break keeps them from matching the end of "12
        // problems".
        std::vector<const char*> expected;
    };
    // The edits all go to level 3, which has to be free of findings as shipped for the totals to
    // hold. Index 25 is row 2, column 5 of the ten-wide rows.
    const Case cases[] = {
        {"misspelt key",
         rename("stateGrids", "stateGrid"),
         {"level 3: unknown key \"stateGrid\" (did you mean \"stateGrids\"?)", "\n1 problem\n"}},
        {"misspelt number key",
         rename("shootNumber", "shootNumbr"),
         {"level 3: unknown key \"shootNumbr\" (did you mean \"shootNumber\"?)",
          "level 3: \"shootNumber\" is missing", "\n2 problems\n"}},
        {"number as text",
         [](Json::Value& d) { level(d, 3)["shootNumber"] = "25"; },
         {"level 3: \"shootNumber\" is a text (\"25\"), not a whole number"}},
        {"cell as text",
         [](Json::Value& d) { level(d, 3)["targetGrids"][12] = "2"; },
         {"level 3: \"targetGrids\" row 1, column 2: a text (\"2\") is not a bubble type"}},
        {"fractional cell",
         [](Json::Value& d) { level(d, 3)["targetGrids"][25] = 1.5; },
         {"level 3: \"targetGrids\" row 2, column 5: 1.5 is not a whole number"}},
        {"number out of range",
         [](Json::Value& d) { level(d, 3)["star3"] = 1e12; },
         {"level 3: \"star3\" is 1e+12, beyond the numbers the game reads"}},
        {"kind out of range",
         [](Json::Value& d) { level(d, 3)["gameType"] = 7; },
         {"level 3: \"gameType\" is 7: 0 (standard) or 1 (wheel)"}},
        {"overlay list not a list",
         [](Json::Value& d) { level(d, 3)["stateGrids"] = 501; },
         {"level 3: \"stateGrids\" is 501, not a list"}},
        {"board too large",
         [](Json::Value& d) {
             // Filling up to 70000 cells makes 7000 rows of 10. The message speaks of 7002 rows
             // and 70020 cells, since the board laid out has two rows more than the list, and that
             // is over the limit of 65536.
             Json::Value& grid = level(d, 3)["targetGrids"];
             while (grid.size() < 70000)
                 grid.append(0);
         },
         {"level 3: cannot be laid out: its board of 7002 rows of 10 holds 70020 cells, more "
          "than the 65536 the game can hold"}},
        {"unknown top-level key",
         [](Json::Value& d) { d["levels"] = Json::Value(Json::arrayValue); },
         {"res/config: unknown key \"levels\" (did you mean \"level\"?)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResourceCopy copy;
        copy.edit("res/config", c.breakIt);
        Outcome r = pipwick({"check", "--res", copy.root()});
        EXPECT_EQ(r.code, 1);
        for (const char* line : c.expected)
            EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    }
}

TEST(CheckCommand, JsonListsTheFindingsForTools) {
    ResourceCopy copy;
    // One finding inside a level and one outside any level, to show which fields each kind
    // carries.
    copy.edit("res/config", [](Json::Value& d) { level(d, 3)["targetGrids"][25] = 1.5; });
    copy.edit("res/gameconfig_FR", [](Json::Value& d) { d["revivePrice"] = 1; });
    Outcome r = pipwick({"check", "--res", copy.root(), "--json"});
    EXPECT_EQ(r.code, 1);
    Json::Value list;
    ASSERT_TRUE(jsonread::parse(r.out, list)) << r.out;
    // Stops here on a wrong count, because indexing past the end of a non-const Json::Value would
    // add null entries rather than fail.
    ASSERT_EQ(list.size(), 2u) << r.out;
    // The findings come in a fixed order: the French game config is reported before the levels,
    // although it was edited second.
    EXPECT_EQ(list[0]["file"], "res/gameconfig_FR");
    EXPECT_EQ(list[0]["key"], "revivePrice");
    // Reads as null whether the field is absent or written as null, so both forms pass.
    EXPECT_TRUE(list[0]["level"].isNull());
    EXPECT_EQ(list[1]["file"], "res/config");
    EXPECT_EQ(list[1]["level"], 3);
    EXPECT_EQ(list[1]["key"], "targetGrids");
    EXPECT_EQ(list[1]["row"], 2);
    EXPECT_EQ(list[1]["col"], 5);
    EXPECT_NE(list[1]["message"].asString().find("1.5 is not a whole number"), std::string::npos);

    ResourceCopy clean;
    r = pipwick({"check", "--res", clean.root(), "--json"});
    EXPECT_EQ(r.code, 0);
    // With nothing to report the output is still JSON, an empty list in place of the "ok: " line.
    // The list is inspected only after a successful parse, as it still holds the findings from
    // above.
    EXPECT_TRUE(jsonread::parse(r.out, list) && list.isArray() && list.empty()) << r.out;
}

TEST(CheckCommand, UnreadableFilesAreProblemsToo) {
    ResourceCopy copy;
    // The brace is column 1 and the blank column 2, so the parser stumbles over the "n" in column
    // 3.
    copy.write("res/gameconfig_EN", "{ not json");
    copy.write("res/bubbleLogic", "");  // a file removed from the copy is read from the build
    Outcome r = pipwick({"check", "--res", copy.root()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("res/gameconfig_EN: does not parse as JSON: line 1, column 3"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("res/bubbleLogic: cannot be read"), std::string::npos) << r.out;
}

// A root that holds a pack is checked through it, as the game would read it.
TEST(CheckCommand, APackInTheRootIsCheckedAsTheGameReadsIt) {
    // This root holds nothing but a pack under the name "dat", with no res/ folder beside it, and
    // check has to accept that.
    pwtest::TempDir packOnly;
    std::filesystem::copy_file(PIPWICK_PACK_FILE, packOnly.file("dat"));
    // Also when the root is named relative to the current folder.
    char relative[] = "check-pack-XXXXXX";
    // mkdtemp replaces the six X in place, hence the writable array, and creates the folder in the
    // current directory. From here on the array holds the real name.
    ASSERT_NE(::mkdtemp(relative), nullptr);
    std::filesystem::copy_file(PIPWICK_PACK_FILE, std::string(relative) + "/dat");
    for (const std::string& root : {packOnly.path(), std::string(relative)}) {
        Outcome r = pipwick({"check", "--res", root});
        EXPECT_EQ(r.code, 0) << root << "\n" << r.out;
        EXPECT_EQ(r.out.rfind("ok: ", 0), 0u) << r.out;
    }
    // No TempDir owns this folder, so it is removed by hand. The loop above uses EXPECT, not
    // ASSERT, so that a failed check still gets here.
    std::filesystem::remove_all(relative);

    // A broken level in the pack fails; a loose file beside it wins over the pack's.
    ResourceCopy copy;
    copy.edit("res/config", [](Json::Value& d) { level(d, 6)["shootNumber"] = 0; });
    ASSERT_EQ(pipwick({"pack", "--in", copy.root() + "res", "--out", copy.root() + "dat"}).code, 0);
    // The broken level was packed first; with the loose file gone, the pack is the only place in
    // this root that has it.
    std::filesystem::remove(copy.root() + "res/config");
    Outcome r = pipwick({"check", "--res", copy.root()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("level 6: \"shootNumber\" is 0"), std::string::npos) << r.out;
    std::filesystem::copy(std::string(PIPWICK_SOURCE_DIR) + "/res/config",
                          copy.root() + "res/config");
    // The pack still holds the level without shots, so a pass shows that the loose file was the
    // one read.
    EXPECT_EQ(pipwick({"check", "--res", copy.root()}).code, 0);

    packOnly.write("dat", "not a pack");
    r = pipwick({"check", "--res", packOnly.path()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("dat: not a resource pack"), std::string::npos) << r.out;
    // Packs were read several times above, yet the process-wide file cache must end up empty, or
    // later reads in this process could be served from a checked pack.
    EXPECT_EQ(pw::FileUtils::getInstance()->cacheFileCount(), 0u);
}

TEST(CheckCommand, UsageErrorsExitWithTwo) {
    // An unknown option, a folder that does not exist, a stray argument, an option without its
    // value, and pack with only one of --in and --out.
    const std::vector<std::vector<std::string>> cases = {
        {"check", "--bogus"},  {"check", "--res", "/no/such/folder"},
        {"check", "extra"},    {"check", "--res"},
        {"pack", "--in", "x"}, {"pack", "--out", "y", "--level", "1"}};
    // The failure text prints args[1], so every case needs at least two words.
    for (const auto& args : cases)
        EXPECT_EQ(pipwick(args).code, 2) << args[1];
}

TEST(PackCommand, BuildsAPackThatLoadsEveryFile) {
    ResourceCopy copy;
    Outcome r = pipwick({"pack", "--in", copy.root() + "res", "--out", copy.root() + "dat"});
    ASSERT_EQ(r.code, 0) << r.out;
    std::string pack = pwtest::readFile(copy.root() + "dat");
    // Starts from a new FileUtils, so that what is found in its cache below can only come from the
    // pack loaded here.
    pw::FileUtils::destroyInstance();
    pw::FileUtils* files = pw::FileUtils::getInstance();
    ResourcePack::LoadResult loaded =
        ResourcePack::load(std::vector<unsigned char>(pack.begin(), pack.end()), *files);
    // The iterator also yields folders, which have no entry in the pack, so only regular files
    // count. The pack itself is written beside res/, not into it, and stays out of the count.
    int shipped = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(copy.root() + "res")) {
        shipped += e.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(loaded.loaded, shipped);
    EXPECT_EQ(loaded.skipped, 0);
    for (const char* name :
         {"res/config", "res/gameconfig_EN", "res/gameconfig_FR", "res/bubbleLogic"}) {
        // Compares the bytes from the pack with the loose file, as a matching count alone would
        // not show damaged or swapped contents.
        std::vector<unsigned char> want = files->getCacheFileData(name);
        EXPECT_EQ(std::string(want.begin(), want.end()), pwtest::readFile(copy.root() + name))
            << name;
    }
    // Drops the loaded pack so that later tests do not read from it; the files pointer is invalid
    // from here on.
    pw::FileUtils::destroyInstance();
    // For pack, a missing input folder is a failed run with code 1, whereas check answers a
    // missing --res folder with 2.
    EXPECT_EQ(pipwick({"pack", "--in", copy.root() + "nothing", "--out", copy.root() + "x"}).code,
              1);
}

}  // namespace

namespace {

// Without --res the programs of a build find its pack, then its generated art, then the
// source tree; with --res the folder given, laid over the build's pack and art.
TEST(ResourcePaths, ABuildFindsItsPackBeforeTheLooseFiles) {
    // Compares the folders on disk rather than their spelling, so "a/../b" equals "b". With the
    // error code passed in, a path that does not exist gives false instead of throwing.
    auto same = [](const std::string& a, const std::string& b) {
        std::error_code ec;
        return std::filesystem::equivalent(a, b, ec);
    };
    std::vector<std::string> paths = pipwick::resourceSearchPaths("");
    // Gives the position of the first search path that is this folder, or -1 when there is none.
    auto find = [&](const std::string& folder) {
        for (size_t i = 0; i < paths.size(); ++i) {
            if (same(paths[i], folder)) return static_cast<int>(i);
        }
        return -1;
    };
    int pack = find(std::string(PIPWICK_BINARY_DIR) + "/resources");
    int art = find(std::string(PIPWICK_BINARY_DIR) + "/res-art");
    int source = find(PIPWICK_SOURCE_DIR);
    // This one check covers all three folders: once pack is at least 0, a missing art or source
    // (-1) fails the comparisons below.
    ASSERT_GE(pack, 0);
    EXPECT_LT(pack, art);
    EXPECT_LT(art, source);
    // --res DIR comes first, then the build's pack and art; the source tree is not searched.
    std::vector<std::string> given = pipwick::resourceSearchPaths("/some/root");
    // front() on an empty vector is undefined, so the test must stop here if nothing came back.
    ASSERT_FALSE(given.empty());
    EXPECT_EQ(given.front(), "/some/root");
    for (const std::string& p : given)
        EXPECT_FALSE(same(p, PIPWICK_SOURCE_DIR)) << p;
}

}  // namespace
