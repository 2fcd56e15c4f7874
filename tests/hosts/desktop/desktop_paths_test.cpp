// Where the desktop game keeps the player's saved state.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "hosts/desktop/DesktopPaths.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

using pwtest::ScopedEnv;

// A path that does not exist gives false, as does one that names a plain file.
bool isFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

TEST(DesktopPaths, TheSavedGameFolderFollowsTheUsersDataFolder) {
    pwtest::TempDir dir;
    // A plain file under this name makes it impossible to create a folder beneath it.
    dir.write("blocked", "a file where a folder should be");
    struct Case {
        const char* name;
        std::optional<std::string> xdg, home;
        std::string want;  // empty: refused
    };
    // An absolute data folder wins; a relative, empty or absent one gives way to .local/share
    // under the home folder. The blocked case has a usable home and is still refused: a data
    // folder that fails does not fall back.
    const Case cases[] = {
        {"the data folder", dir.file("data"), dir.file("home"), dir.file("data/pipwick/")},
        {"a relative data folder is ignored", std::string("relative/data"), dir.file("home"),
         dir.file("home/.local/share/pipwick/")},
        {"an empty data folder is ignored", std::string(""), dir.file("home"),
         dir.file("home/.local/share/pipwick/")},
        {"no data folder", std::nullopt, dir.file("home2"),
         dir.file("home2/.local/share/pipwick/")},
        {"neither", std::nullopt, std::nullopt, ""},
        {"a relative home", std::nullopt, std::string("home"), ""},
        {"a file in the way", dir.file("blocked"), dir.file("home"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        std::string error;
        std::string got = desktopWritableDir(error);
        EXPECT_EQ(got, c.want);
        // A refusal is an empty path together with a message in error; a success must have created
        // the folder.
        if (c.want.empty()) {
            EXPECT_FALSE(error.empty());
        } else {
            EXPECT_TRUE(isFolder(got));
            struct stat st;
            ASSERT_EQ(::stat(got.c_str(), &st), 0);
            // The mask 077 picks the group's and others' permission bits: mode 0700 leaves 0,
            // while 0755 would leave 055 and fail.
            EXPECT_EQ(st.st_mode & 077, 0u) << "the folder is the user's alone";
        }
    }
}
