/*
 * Checks how file names are turned into paths and contents. A name is looked up in the overlay
 * folder first, then in the table of cached data, then in the search paths in their order, and a
 * name found nowhere gives empty results instead of an error. The tests also cover the writable
 * folder, which is created when needed and follows the environment. All state sits in one
 * singleton, so the fixture destroys it before and after each test, and real files live in a
 * temporary folder owned by the fixture.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

using pw::FileUtils;
using pwtest::ScopedEnv;
using pwtest::TempDir;

// Lets expected contents be written as text and compared with the byte vectors that the data calls
// use.
std::vector<unsigned char> bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

bool isDirectory(const std::string& path) {
    struct stat st;
    // st is filled only when stat succeeds, so the result has to be tested before the mode is
    // read.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { FileUtils::destroyInstance(); }
    void TearDown() override { FileUtils::destroyInstance(); }
    // Asks for the instance on each call instead of keeping a pointer, so it stays valid in tests
    // that destroy the instance half way.
    FileUtils* files() { return FileUtils::getInstance(); }
    TempDir dir_;
};

TEST_F(FileUtilsTest, ResolvesNamesThroughSearchPathsInOrder) {
    dir_.write("first/both.txt", "first");
    dir_.write("second/both.txt", "second");
    dir_.write("second/only.txt", "only second");
    dir_.write("second/sub/deep.txt", "deep");
    std::string absolute = dir_.write("abs.txt", "absolute");
    // One path without and one with a trailing slash; both must join to a name with exactly one.
    files()->setSearchPaths({dir_.file("first"), dir_.file("second/")});

    struct Case {
        std::string name, fullPath, text;
    } cases[] = {
        {"both.txt", dir_.file("first/both.txt"), "first"},
        {"only.txt", dir_.file("second/only.txt"), "only second"},
        {"sub/deep.txt", dir_.file("second/sub/deep.txt"), "deep"},
        {absolute, absolute, "absolute"},
        // Parent references are looked up like any other name.
        {"../second/only.txt", dir_.file("first/../second/only.txt"), "only second"},
        {"missing.txt", "", ""},
        {dir_.file("missing.txt"), "", ""},
        {"", "", ""},
        // A folder is not a file.
        {"sub", "", ""},
        {dir_.path(), "", ""},
        // Nothing after a NUL byte may be dropped: "both.txt" must not be found.
        {std::string("both.txt\0.png", 13), "", ""},
    };
    // A name that is not found must fail in all four calls alike: empty path, no file, empty text,
    // empty data. The name with the NUL is built with its length, 8 + 1 + 4 = 13, because a plain
    // literal would end at the NUL and turn into "both.txt", which does exist.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files()->fullPathForFilename(c.name), c.fullPath);
        EXPECT_EQ(files()->isFileExist(c.name), !c.fullPath.empty());
        EXPECT_EQ(files()->getStringFromFile(c.name), c.text);
        EXPECT_EQ(files()->getDataFromFile(c.name), bytes(c.text));
    }
}

TEST_F(FileUtilsTest, StoresSearchPathsWithTrailingSlashAndHonoursFront) {
    // These folders need not exist, since search paths are stored without being checked. The slash
    // is added to "a" and not doubled on "b/".
    files()->setSearchPaths({"a", "b/"});
    files()->addSearchPath("c");
    files()->addSearchPath("z", true);
    EXPECT_EQ(files()->getSearchPaths(), (std::vector<std::string>{"z/", "a/", "b/", "c/"}));

    dir_.write("front/x", "front");
    dir_.write("back/x", "back");
    // Replaces the whole list, so the four paths from above no longer take part in the lookup.
    files()->setSearchPaths({dir_.file("back")});
    files()->addSearchPath(dir_.file("front"), true);
    EXPECT_EQ(files()->getStringFromFile("x"), "front");
}

TEST_F(FileUtilsTest, WithoutSearchPathsUsesTheCurrentFolder) {
    dir_.write("here.txt", "here");
    std::string old = std::filesystem::current_path();
    // The current folder belongs to the whole process, so it is put back at the end. The checks in
    // between are EXPECTs, which let the test run on to that line after a failure.
    ASSERT_EQ(::chdir(dir_.path().c_str()), 0);
    // The name comes back unchanged, without a folder in front, and so stays relative to the
    // current folder.
    EXPECT_EQ(files()->fullPathForFilename("here.txt"), "here.txt");
    EXPECT_EQ(files()->getStringFromFile("here.txt"), "here");
    EXPECT_EQ(files()->getStringFromFile("gone.txt"), "");
    ASSERT_EQ(::chdir(old.c_str()), 0);
}

TEST_F(FileUtilsTest, ReadsBinaryFilesWhole) {
    // A NUL, a byte above 127 and a line end of two characters, which text handling could cut
    // short or change. The length is given because the NUL comes first and would otherwise make
    // the string empty.
    std::string binary("\0\x01\xff\r\n\x1a", 6);
    binary += std::string(70000, 'x');  // more than one read's worth on most systems
    dir_.write("blob.bin", binary);
    files()->setSearchPaths({dir_.path()});
    EXPECT_EQ(files()->getDataFromFile("blob.bin"), bytes(binary));
    EXPECT_EQ(files()->getStringFromFile("blob.bin"), binary);
}

TEST_F(FileUtilsTest, CachedTableIsServedBeforeLooseFiles) {
    dir_.write("res/config", "loose config");
    dir_.write("res/loose_only", "loose");
    files()->setSearchPaths({dir_.path()});
    // The length, 6 + 1 + 6 = 13, keeps the part behind the NUL, so the table is shown to hold
    // data and not C strings.
    std::string packed("packed\0config", 13);
    files()->setCacheFileData("res/config", bytes(packed));
    files()->setCacheFileData("res/packed_only", bytes("packed"));

    struct Case {
        std::string name, fullPath, text;
    } cases[] = {
        {"res/config", "res/config", packed},
        {"res/packed_only", "res/packed_only", "packed"},
        {"res/loose_only", dir_.file("res/loose_only"), "loose"},
        {"res/neither", "", ""},
    };
    // For a cached entry the full path is the name itself, since there is no file on disk to point
    // to. "res/config" exists in both places, and the cached text wins.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files()->fullPathForFilename(c.name), c.fullPath);
        EXPECT_EQ(files()->getStringFromFile(c.name), c.text);
    }

    // Callers get copies: changing one leaves the table as it was.
    std::vector<unsigned char> copy = files()->getDataFromFile("res/packed_only");
    copy[0] = 'X';
    EXPECT_EQ(files()->getCacheFileData("res/packed_only"), bytes("packed"));
    // This call looks in the table alone, so a loose file that was read a moment ago is still not
    // there. The count of two confirms that reading loose files adds nothing to the table.
    EXPECT_TRUE(files()->getCacheFileData("res/loose_only").empty());
    EXPECT_EQ(files()->cacheFileCount(), 2u);

    files()->clearCacheFiles();
    EXPECT_FALSE(files()->isCacheFile("res/config"));
    // With the table empty the same name falls through to the loose file it had hidden.
    EXPECT_EQ(files()->getStringFromFile("res/config"), "loose config");
}

// A designer's folder laid over a build: its files win over the pack and the loose files;
// what it lacks comes from them.
TEST_F(FileUtilsTest, TheOverlayWinsOverThePackAndTheSearchPaths) {
    dir_.write("build/res/config", "build config");
    dir_.write("build/res/art.png", "build art");
    dir_.write("mine/res/config", "my config");
    files()->setSearchPaths({dir_.file("build")});
    files()->setCacheFileData("res/config", bytes("packed config"));
    files()->setCacheFileData("res/packed.png", bytes("packed art"));
    // "res/config" now exists in three places, each with its own text, so the text that comes back
    // tells which place was used.
    files()->setOverlayPath(dir_.file("mine"));

    struct Case {
        std::string name, fullPath, text;
    } cases[] = {
        {"res/config", dir_.file("mine/res/config"), "my config"},
        {"res/packed.png", "res/packed.png", "packed art"},
        {"res/art.png", dir_.file("build/res/art.png"), "build art"},
        {"res/none", "", ""},
    };
    // An overlay file reports its real path, a packed one its bare name, so the paths show the
    // source as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files()->fullPathForFilename(c.name), c.fullPath);
        EXPECT_EQ(files()->getStringFromFile(c.name), c.text);
    }
    files()->setOverlayPath("");
    // Without the overlay the pack is first again, ahead of the build's own copy.
    EXPECT_EQ(files()->getStringFromFile("res/config"), "packed config");
}

TEST_F(FileUtilsTest, DestroyInstanceDropsAllState) {
    files()->setSearchPaths({"a"});
    files()->setWritablePath(dir_.path());
    files()->setCacheFileData("x", bytes("x"));
    FileUtils::destroyInstance();
    // This call already creates the new instance, before the variable below is set. The default
    // folder must therefore be worked out when it is asked for, not when the instance is made.
    EXPECT_TRUE(files()->getSearchPaths().empty());
    EXPECT_EQ(files()->cacheFileCount(), 0u);
    ScopedEnv xdg("XDG_DATA_HOME", dir_.file("xdg"));
    EXPECT_EQ(files()->getWritablePath(), dir_.file("xdg/pipwick/"));
}

TEST_F(FileUtilsTest, SetWritablePathIsCreatedAndEndsWithSlash) {
    // Neither "save" nor "slot" exists in the new temporary folder, so both levels have to be
    // created.
    files()->setWritablePath(dir_.file("save/slot"));
    EXPECT_EQ(files()->getWritablePath(), dir_.file("save/slot/"));
    EXPECT_TRUE(isDirectory(dir_.file("save/slot")));
}

TEST_F(FileUtilsTest, DefaultWritablePathFollowsTheDataHome) {
    struct Case {
        const char* label;
        // nullopt removes the variable, while an empty string leaves it set with no content. The
        // two differ in the environment but must both fall back to the home folder.
        std::optional<std::string> xdg;
        std::string expected;
    } cases[] = {
        {"data home set", dir_.file("xdg"), dir_.file("xdg/pipwick/")},
        {"data home unset", std::nullopt, dir_.file("home/.local/share/pipwick/")},
        {"data home empty", std::string(), dir_.file("home/.local/share/pipwick/")},
        // Relative data homes are invalid and ignored.
        {"data home relative", std::string("rel"), dir_.file("home/.local/share/pipwick/")},
    };
    // Points the home folder into the temporary one, so the fallback cases create nothing in the
    // real home of whoever runs the tests.
    ScopedEnv home("HOME", dir_.file("home"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        // Drops a folder remembered from the case before, so that the environment is read again.
        // The variable is set first and is restored at the end of each pass.
        FileUtils::destroyInstance();
        EXPECT_EQ(files()->getWritablePath(), c.expected);
        // Asking for the path is enough to create the folder, including the levels above it.
        EXPECT_TRUE(isDirectory(c.expected));
    }
}

}  // namespace
