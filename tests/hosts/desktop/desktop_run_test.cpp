// The desktop game end to end, in a window on SDL's display-less video driver: it boots, runs
// its frames, writes what its window shows and quits cleanly.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "hosts/desktop/DesktopApp.h"
#include "hosts/headless/GameBoot.h"
#include "tests/support/TempDir.h"

namespace {

class DesktopRun : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("XDG_DATA_HOME", dir.file("data").c_str(), 1);
    }
    void TearDown() override { pw::AutoreleasePool::getInstance().drain(); }

    DesktopOptions options(int frames) const {
        DesktopOptions o;
        o.searchPaths = pipwick::resourceSearchPaths("");
        o.frames = frames;
        o.screenshot = dir.file("shot.png");
        return o;
    }
    pw::Texture2D* shot() const {
        std::string bytes = pwtest::readFile(dir.file("shot.png"));
        return pw::Texture2D::createWithPNG(std::vector<unsigned char>(bytes.begin(), bytes.end()));
    }

    pwtest::TempDir dir;
};

}  // namespace

TEST_F(DesktopRun, RunsItsFramesAndWritesWhatTheWindowShows) {
    DesktopOptions o = options(30);
    o.width = 300;
    o.height = 500;
    ASSERT_EQ(runDesktop(o), 0);
    pw::Texture2D* picture = shot();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getWidth(), 300);
    EXPECT_EQ(picture->getHeight(), 500);
    struct stat st;
    EXPECT_EQ(::stat(dir.file("data/pipwick").c_str(), &st), 0) << "the saved-game folder";
}

TEST_F(DesktopRun, SaysWhenItCannotStart) {
    DesktopOptions farLevel = options(30);
    farLevel.level = 100000;
    EXPECT_EQ(runDesktop(farLevel), 1);

    DesktopOptions noResources = options(30);
    noResources.searchPaths.clear();
    EXPECT_EQ(runDesktop(noResources), 1);

    DesktopOptions noFolder = options(30);
    noFolder.screenshot = dir.file("no/such/folder/shot.png");
    EXPECT_EQ(runDesktop(noFolder), 1);
}
