// The desktop game end to end, in a window on SDL's display-less video driver: it boots, runs
// its frames, writes what its window shows and quits cleanly.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include <SDL.h>

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "game/app/kvMainControl.h"
#include "game/board/GameLayer.h"
#include "game/data/GameConfig.h"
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

// In a level, a press, a drag and a release of the mouse above the launcher fire a shot; then
// the window is made wider and the level takes the new frame as a level started on it does
// (the picture fills the window; the field's top is the window's top).
TEST_F(DesktopRun, TheMouseShootsAndTheGameFollowsTheWindow) {
    DesktopOptions o = options(6000);
    o.level = 1;
    o.screenshot.clear();
    int phase = 0, shotsBefore = -1, resizedAt = 0;
    bool fired = false, refitted = false;
    o.beforeFrame = [&](SDL_Window* window, int frame) {
        // The first level's tutorial steps count as done: the mouse plays the level itself.
        if (GameConfig* config = GameConfig::getInst())
            for (TutorialData& t : config->tutorials)
                t.done = true;
        kvMainControl* control = kvMainControl::getInst();
        auto* board = control ? dynamic_cast<GameLayer*>(control->getGameLayer()) : nullptr;
        auto push = [](Uint32 type, int x, int y) {
            SDL_Event e{};
            e.type = type;
            if (type == SDL_MOUSEMOTION) {
                e.motion.x = x;
                e.motion.y = y;
                e.motion.state = SDL_BUTTON_LMASK;
            } else {
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = x;
                e.button.y = y;
            }
            SDL_PushEvent(&e);
        };
        if (phase == 0 && board && board->acceptsShot()) {
            shotsBefore = board->getShotsLeft();
            push(SDL_MOUSEBUTTONDOWN, 240, 300);  // the window is the design, one to one
            push(SDL_MOUSEMOTION, 200, 320);
            push(SDL_MOUSEBUTTONUP, 200, 320);
            phase = 1;
        } else if (phase == 1 && board &&
                   (board->isShotInFlight() || board->getShotsLeft() < shotsBefore)) {
            fired = true;
            SDL_SetWindowSize(window, 720, 800);
            resizedAt = frame;
            phase = 2;
        } else if (phase == 2 && frame > resizedAt + 5) {
            pw::Size now = pw::Director::getInstance()->getFrameSize();
            pw::Director* d = pw::Director::getInstance();
            pw::Size visible = d->getVisibleSize();
            refitted = now.width == 720 && now.height == 800 && board &&
                       std::fabs(visible.width / visible.height - 720.f / 800) < 1e-3f &&
                       board->getBoardTopY() == 800;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            phase = 3;
        }
    };
    EXPECT_EQ(runDesktop(o), 0);
    EXPECT_GE(phase, 1) << "the level never took a shot";
    EXPECT_TRUE(fired);
    EXPECT_TRUE(refitted);
}

// The window opens on the start screen, in the language it is given; the back key there asks
// the host to close the game, and the window closes.
TEST_F(DesktopRun, OpensOnTheStartScreenInItsLanguageAndTheBackKeyCloses) {
    DesktopOptions o = options(100000);
    o.screenshot.clear();
    o.language = pw::LanguageType::FRENCH;
    int language = -1;
    bool startShown = false;
    o.beforeFrame = [&](SDL_Window*, int frame) {
        if (!startShown && pw::Director::getInstance()->getRunningSceneChildByTag(112)) {
            startShown = true;
            language = GameConfig::getInst()->language;
        }
        if (startShown && frame % 30 == 0) {
            SDL_Event key{};
            key.type = SDL_KEYUP;
            key.key.keysym.sym = SDLK_ESCAPE;
            key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
            SDL_PushEvent(&key);
        }
    };
    EXPECT_EQ(runDesktop(o), 0);
    EXPECT_TRUE(startShown);
    EXPECT_EQ(language, 1);
}
