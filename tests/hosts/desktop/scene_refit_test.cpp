// A window that changes size: the screen fit follows the new frame and the running scene's
// full-screen layers move to the new margins, so a click still lands where it is drawn.

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/app/kvMainControl.h"
#include "game/screens/kvPopupLayer.h"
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
