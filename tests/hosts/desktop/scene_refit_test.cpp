// A window that changes size: the screen fit follows the new frame and the running scene's
// full-screen layers move to the new margins, so a click still lands where it is drawn.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/kvGameLayer.h"
#include "game/app/kvMainControl.h"
#include "game/app/kvPopupLayer.h"
#include "game/board/Bubble.h"
#include "game/board/GameLayer.h"
#include "game/data/GameConfig.h"
#include "hosts/desktop/DesktopEvents.h"
#include "hosts/desktop/SceneRefit.h"
#include "hosts/headless/GameBoot.h"
#include "tests/support/Harness.h"

using pw::Director;
using pw::Vec2;

namespace {

pwtest::Harness::Options gameOptions() {
    pwtest::Harness::Options o;
    o.resourceRoot = PIPWICK_SOURCE_DIR;
    return o;
}

pw::Node* layerWithTag(int tag) {
    return Director::getInstance()->getRunningSceneChildByTag(tag);
}

}  // namespace

TEST(SceneRefit, TheFitFollowsTheWindowOnEveryBranch) {
    pwtest::Harness h(gameOptions());
    h.bootGame();
    ASSERT_TRUE(pipwick::finishLoading(6000));
    struct Case {
        const char* name;
        float width, height;  // the new frame
        pw::Size design;      // the design resolution the fit gives
        Vec2 margin;          // where the start screen's layer goes
    };
    const Case cases[] = {
        {"twice as wide", 960, 800, {960, 1600}, {240, 400}},
        {"taller", 480, 1200, {720, 1200}, {120, 200}},
        {"the design's shape, larger", 960, 1600, {480, 800}, {0, 0}},
        {"the design's shape", 480, 800, {480, 800}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        refitToFrame(c.width, c.height);
        Director* d = Director::getInstance();
        EXPECT_EQ(d->getFrameSize(), pw::Size(c.width, c.height));
        EXPECT_NEAR(d->getWinSize().width, c.design.width, 1e-3);
        EXPECT_NEAR(d->getWinSize().height, c.design.height, 1e-3);
        pw::Node* start = layerWithTag(PopupTag::kStartLayer);
        ASSERT_NE(start, nullptr);
        EXPECT_NEAR(start->getPosition().x, c.margin.x, 1e-3);
        EXPECT_NEAR(start->getPosition().y, c.margin.y, 1e-3);
        const AutoFit* fit = kvMainControl::getInst()->getAutoFit();
        EXPECT_NEAR(fit->marginX, c.margin.x, 1e-3);
        EXPECT_NEAR(fit->marginY, c.margin.y, 1e-3);
    }
}

// The level map keeps the design width and takes the window's shape.
TEST(SceneRefit, TheLevelMapKeepsTheDesignWidth) {
    pwtest::Harness h(gameOptions());
    h.bootGame();
    ASSERT_TRUE(pipwick::finishLoading(6000));
    if (!kvMainControl::getInst()->toChooseScene(false, false)) GTEST_SKIP() << "no level map";
    h.step(1);
    ASSERT_NE(layerWithTag(PopupTag::kLevelMap), nullptr);
    refitToFrame(600, 800);
    EXPECT_NEAR(Director::getInstance()->getWinSize().width, 480, 1e-3);
    EXPECT_NEAR(Director::getInstance()->getWinSize().height, 640, 1e-3);
}

TEST(SceneRefit, ANewFrameBeforeTheGameRunsIsOnlyTheFrame) {
    pwtest::Harness h;
    refitToFrame(300, 500);
    EXPECT_EQ(Director::getInstance()->getFrameSize(), pw::Size(300, 500));
}

// A window resized during a level: the play screen takes the fit a level started on that
// shape has (no bars: the picture fills the window, the field's top is the window's top), and
// a click on a bubble lands on that bubble, shape after shape.
TEST(SceneRefit, ThePlayScreenRefitsDuringALevel) {
    pwtest::Harness h(gameOptions());
    h.bootGame();
    ASSERT_TRUE(pipwick::finishLoading(6000));
    for (TutorialData& t : GameConfig::getInst()->tutorials)
        t.done = true;
    std::string error;
    ASSERT_TRUE(pipwick::enterLevel(1, error)) << error;
    h.step(1);
    kvMainControl* control = kvMainControl::getInst();
    auto* board = dynamic_cast<GameLayer*>(control->getGameLayer());
    ASSERT_NE(board, nullptr);
    for (int i = 0; i < 3000 && !board->acceptsShot(); ++i)
        h.step(1);
    ASSERT_TRUE(board->acceptsShot());

    struct Shape {
        float width, height;
        float boardTop;  // the field's top a level started on this shape has
    };
    const Shape shapes[] = {{960, 800, 800}, {360, 800, 1066.67f}, {480, 1200, 1200},
                            {720, 800, 800}, {480, 800, 800},      {400, 900, 1080}};
    Director* d = Director::getInstance();
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(std::to_string(int(shape.width)) + "x" + std::to_string(int(shape.height)));
        refitToFrame(shape.width, shape.height);
        // The field follows its new area at the scroll's own pace.
        h.step(300);

        // The level start's fit for this shape: the visible area has the window's shape.
        pw::Size visible = d->getVisibleSize();
        EXPECT_NEAR(visible.width / visible.height, shape.width / shape.height, 1e-3);
        EXPECT_NEAR(board->getBoardTopY(), shape.boardTop, 0.5f);
        // The window's top edge is the field's top: nothing of the field shows above it.
        Vec2 top = board->convertToNodeSpace(d->getVisibleOrigin() + Vec2(0, visible.height));
        EXPECT_NEAR(top.y, board->getBoardTopY(), 0.5f);
        const pw::Node* bar = board->getChildByName("floor");
        ASSERT_NE(bar, nullptr);
        EXPECT_NEAR(bar->getPositionY(), board->getBoardTopY(), 0.5f);

        // Click each bubble in plain view where it is drawn: the aim lands on it.
        DesktopEvents events;
        events.setWindowSize(int(shape.width), int(shape.height), int(shape.width),
                             int(shape.height));
        pw::FrameInfo info = d->getFrameInfo();
        int clicked = 0;
        for (int key = 0; key < board->getCellCount() && clicked < 12; ++key) {
            bubble* b = board->getBubble(key);
            if (!b || b->type <= 0 || !b->getSprite() || !b->getSprite()->isVisible()) continue;
            pw::Vec2 at = b->getSprite()->getPosition();
            if (at.y < 300 || at.y > board->getBoardTopY() - 100) continue;
            pw::Vec2 world = board->convertToWorldSpace(at);
            float px = info.designOriginInPixels.x + world.x * info.scaleX;
            float py = shape.height - (info.designOriginInPixels.y + world.y * info.scaleY);
            if (px < 0 || py < 0 || px >= shape.width || py >= shape.height) continue;
            SDL_Event e{};
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = int(std::lround(px));
            e.button.y = int(std::lround(py));
            events.handle(e);
            EXPECT_LE(board->getAimPoint().distance(at), board->getBubbleDiameter() / 2)
                << "cell " << key << " drawn at " << px << "," << py;
            events.cancelTouch();
            ++clicked;
        }
        EXPECT_GE(clicked, 6);
    }
}

// Full-window pictures (the loading screen's, the start screen's background) are stretched to
// the new window's shape, centred on it.
TEST(SceneRefit, WindowPicturesTakeTheNewShape) {
    pwtest::Harness::Options withArt;
    withArt.resourceRoot = PIPWICK_BINARY_DIR "/resources";  // the pack, generated pictures in
    pwtest::Harness h(withArt);
    h.bootGame();
    auto stretched = [](const char* where) {
        std::vector<pw::Sprite*> found;
        pw::Scene* scene = Director::getInstance()->getRunningScene();
        for (pw::Node* child : scene->getChildren()) {
            if (auto* s = dynamic_cast<pw::Sprite*>(child)) found.push_back(s);
            for (pw::Node* inside : child->getChildren()) {
                if (auto* s = dynamic_cast<pw::Sprite*>(inside)) found.push_back(s);
            }
        }
        EXPECT_FALSE(found.empty()) << where;
        return found;
    };
    auto check = [](pw::Sprite* picture, float width, float height) {
        pw::Size size = picture->getContentSize();
        float w = size.width * picture->getScaleX(), ht = size.height * picture->getScaleY();
        EXPECT_NEAR(w / ht, width / height, 1e-3);
        pw::Size win = Director::getInstance()->getWinSize();
        EXPECT_EQ(picture->getPosition(), Vec2(win.width / 2, win.height / 2));
    };
    for (pw::Sprite* picture : stretched("loading screen")) {
        refitToFrame(960, 800);
        check(picture, 960, 800);
    }
    ASSERT_TRUE(pipwick::finishLoading(6000));
    for (pw::Sprite* picture : stretched("start screen")) {
        refitToFrame(480, 1200);
        check(picture, 480, 1200);
    }
}
