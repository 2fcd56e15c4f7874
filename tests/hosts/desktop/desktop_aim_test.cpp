// Aiming with the mouse on every shape of window: a press at the pixel where a point of the
// play screen is drawn aims at that very point, whichever way the screen fit went.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "game/app/kvMainControl.h"
#include "game/board/GameLayer.h"
#include "game/data/GameConfig.h"
#include "hosts/desktop/DesktopEvents.h"
#include "hosts/desktop/SceneRefit.h"
#include "hosts/headless/GameBoot.h"

namespace {

SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

}  // namespace

TEST(DesktopAim, TheMouseAimsWhereThePlayScreenIsDrawn) {
    struct Case {
        const char* name;
        int width, height;                        // the window's pixels; its units are half as many
        int resizedWidth = 0, resizedHeight = 0;  // the window's new size during the level
    };
    const Case cases[] = {
        {"the design's shape", 480, 800},
        {"wider than the design", 960, 800},
        {"taller than the design", 480, 1200},
        {"made wider during the level", 480, 800, 720, 800},
        {"made taller during the level", 960, 800, 960, 1400},
    };
    const pw::Vec2 targets[] = {{100, 500}, {400, 650}, {240, 300}};  // above the panel
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pipwick::HeadlessGame::Options options;
        options.searchPaths = pipwick::resourceSearchPaths("");
        options.frameWidth = static_cast<float>(c.width);
        options.frameHeight = static_cast<float>(c.height);
        pipwick::HeadlessGame game(options);
        ASSERT_TRUE(game.booted()) << game.error();
        ASSERT_TRUE(pipwick::finishLoading(6000));
        std::string error;
        // The first level's tutorial steps count as done: the mouse aims in the level itself.
        for (TutorialData& t : GameConfig::getInst()->tutorials)
            t.done = true;
        ASSERT_TRUE(pipwick::enterLevel(1, error)) << error;
        game.step(1);
        auto* board = dynamic_cast<GameLayer*>(kvMainControl::getInst()->getGameLayer());
        ASSERT_NE(board, nullptr);
        for (int i = 0; i < 3000 && !board->acceptsShot(); ++i)
            game.step(1);
        ASSERT_TRUE(board->acceptsShot());

        int width = c.width, height = c.height;
        if (c.resizedWidth) {
            width = c.resizedWidth;
            height = c.resizedHeight;
            refitToFrame(float(width), float(height));
        }
        DesktopEvents events;
        events.setWindowSize(width / 2, height / 2, width, height);
        pw::FrameInfo info = pw::Director::getInstance()->getFrameInfo();
        bool pressed = false;
        for (const pw::Vec2& target : targets) {
            SCOPED_TRACE(std::to_string(int(target.x)) + "," + std::to_string(int(target.y)));
            // Where the point is drawn, in window units.
            pw::Vec2 world = board->convertToWorldSpace(target);
            float px = info.designOriginInPixels.x + world.x * info.scaleX;
            float py = height - (info.designOriginInPixels.y + world.y * info.scaleY);
            int wx = static_cast<int>(std::lround(px / 2)),
                wy = static_cast<int>(std::lround(py / 2));
            events.handle(mouse(pressed ? SDL_MOUSEMOTION : SDL_MOUSEBUTTONDOWN, wx, wy));
            pressed = true;
            // A window unit is two pixels, at most a design unit or two here.
            float slack = 2.0f / std::min(info.scaleX, info.scaleY) + 1;
            EXPECT_NEAR(board->getAimPoint().x, target.x, slack);
            EXPECT_NEAR(board->getAimPoint().y, target.y, slack);
        }
        events.cancelTouch();
    }
}
