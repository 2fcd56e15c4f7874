// A window that changes size: the screen fit follows the new frame and the running scene's
// full-screen layers move to the new margins, so a click still lands where it is drawn.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/kvGameLayer.h"
#include "game/app/kvMainControl.h"
#include "game/app/kvPopupLayer.h"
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
        EXPECT_TRUE(refitToFrame(c.width, c.height));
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
    EXPECT_TRUE(refitToFrame(600, 800));
    EXPECT_NEAR(Director::getInstance()->getWinSize().width, 480, 1e-3);
    EXPECT_NEAR(Director::getInstance()->getWinSize().height, 640, 1e-3);
}

TEST(SceneRefit, ANewFrameBeforeTheGameRunsIsOnlyTheFrame) {
    pwtest::Harness h;
    EXPECT_TRUE(refitToFrame(300, 500));
    EXPECT_EQ(Director::getInstance()->getFrameSize(), pw::Size(300, 500));
}

// While a level is played its fit stays: the same design area shows whole on the new frame,
// the board stays where it is, and the refit comes with the next scene.
TEST(SceneRefit, ThePlayScreenKeepsItsFitUntilTheSceneChanges) {
    pwtest::Harness h(gameOptions());
    h.bootGame();
    ASSERT_TRUE(pipwick::finishLoading(6000));
    std::string error;
    ASSERT_TRUE(pipwick::enterLevel(1, error)) << error;
    h.step(2);
    kvMainControl* control = kvMainControl::getInst();
    pw::Node* board = control->getGameLayer();
    ASSERT_NE(board, nullptr);
    Vec2 boardAt = board->getPosition();
    EXPECT_FALSE(refitToFrame(960, 800));
    Director* d = Director::getInstance();
    EXPECT_EQ(d->getFrameSize(), pw::Size(960, 800));
    EXPECT_NEAR(d->getWinSize().width, 480, 1e-3);
    EXPECT_NEAR(d->getWinSize().height, 800, 1e-3);
    EXPECT_NEAR(d->getScaleX(), 1, 1e-3);  // the whole 800 units high, not cropped
    EXPECT_EQ(board->getPosition(), boardAt);
    EXPECT_EQ(control->getAutoFit()->marginX, 0);

    control->toStartScene();
    h.step(2);
    ASSERT_NE(layerWithTag(PopupTag::kStartLayer), nullptr);
    EXPECT_TRUE(refitToFrame(960, 800));
    EXPECT_NEAR(d->getWinSize().width, 960, 1e-3);
    EXPECT_NEAR(d->getScaleX(), 1, 1e-3);
    EXPECT_NEAR(d->getVisibleSize().height, 800, 1e-3);  // filled again, cropped top and bottom
    EXPECT_EQ(layerWithTag(PopupTag::kStartLayer)->getPosition(), Vec2(240, 400));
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
        EXPECT_TRUE(refitToFrame(960, 800));
        check(picture, 960, 800);
    }
    ASSERT_TRUE(pipwick::finishLoading(6000));
    for (pw::Sprite* picture : stretched("start screen")) {
        EXPECT_TRUE(refitToFrame(480, 1200));
        check(picture, 480, 1200);
    }
}
