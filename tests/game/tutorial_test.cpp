// Tutorial steps on the play screen: the overlay opens when its level starts, lets only the
// expected touches through, ignores the back key, and hands play back when it closes.

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/board/Tutorial.h"
#include "tests/game/play_fixture.h"

namespace {

using playtest::Fixture;
using playtest::Level;

Level plainLevel() {
    Level l;
    l.grid = playtest::rowsOf(5, 1);
    for (size_t i = 0; i < l.grid.size(); i += 2)
        l.grid[i] = 2;
    return l;
}

Tutorial* overlay() {
    pw::Scene* scene = pw::Director::getInstance()->getRunningScene();
    return scene ? dynamic_cast<Tutorial*>(scene->getChildByTag(123)) : nullptr;
}

class Tutorials : public ::testing::Test {
protected:
    // Opens level `number` with its tutorial steps and waits for its overlay.
    void open(int number) {
        layer = f.open(h, number, true);
        ASSERT_NE(layer, nullptr);
        ASSERT_TRUE(h.stepUntil([] { return overlay() != nullptr; }, 60 * 20));
        EXPECT_EQ(layer->getGameState(), GameLayer::STATE_TUTORIAL);
        h.stepSeconds(2);  // the panel has shown
    }
    static bool closed() { return overlay() == nullptr; }

    Fixture f{{plainLevel(), plainLevel(), plainLevel(), plainLevel()}};
    pwtest::Harness h{f.options()};
    GameLayer* layer = nullptr;
};

TEST_F(Tutorials, TheFirstStepHandsItsTouchToTheScreenAsAShot) {
    open(1);
    ASSERT_EQ(overlay()->getId(), 0);
    EXPECT_TRUE(h.pressBack());  // taken by the overlay and nothing happens
    EXPECT_FALSE(layer->isPaused());
    h.step();
    ASSERT_NE(overlay(), nullptr);

    const int shots = layer->getShotsLeft();
    h.tap(pw::Vec2(240, 600));
    EXPECT_EQ(layer->getGameState(), GameLayer::STATE_PLAY);
    ASSERT_TRUE(h.stepUntil(closed, 60));
    ASSERT_TRUE(h.stepUntil([&] { return layer->acceptsShot(); }, 60 * 10));
    EXPECT_EQ(layer->getShotsLeft(), shots - 1);
}

TEST_F(Tutorials, TouchesOutsideTheHighlightAreSwallowed) {
    open(2);  // the swap step points at the seat
    Tutorial* t = overlay();
    ASSERT_EQ(t->getId(), 1);
    const pw::Rect area = t->getTouchArea();
    ASSERT_GT(area.size.width, 0);
    const int launcher = layer->getShootBubbleType();
    const int seat = layer->getNextBubble() ? layer->getNextBubble()->getType() : -1;

    h.tap(pw::Vec2(area.getMidX() + 200, area.getMidY() + 300));
    h.step(10);
    EXPECT_EQ(overlay(), t);
    EXPECT_EQ(t->getCurrentStep(), 0);
    EXPECT_EQ(layer->getGameState(), GameLayer::STATE_TUTORIAL);
    EXPECT_EQ(layer->getShootBubbleType(), launcher);

    h.tap(pw::Vec2(area.getMidX(), area.getMidY()));
    EXPECT_EQ(layer->getShootBubbleType(), seat);  // the step's touch swaps
    ASSERT_TRUE(h.stepUntil(closed, 60));
    EXPECT_EQ(layer->getGameState(), GameLayer::STATE_PLAY);
}

// The overlay darkens the screen except the round window around the highlighted place.
TEST_F(Tutorials, TheHighlightIsAWindowInTheDarkOverlay) {
    open(2);
    const pw::Vec2 centre = overlay()->getTutorialPoint();
    auto brightness = [&](bool withOverlay, const pw::Vec2& at) {
        overlay()->getDarkOverlay()->setVisible(withOverlay);
        auto renderer = std::make_unique<pw::SoftwareRenderer>();
        pw::SoftwareRenderer* picture = renderer.get();
        pw::Director::getInstance()->setRenderer(std::move(renderer));
        pw::Director::getInstance()->drawScene();
        // Frame rows count from the top.
        pw::Color4B c = picture->getFrame()->getPixel(int(at.x), 799 - int(at.y));
        pw::Director::getInstance()->setRenderer(nullptr);
        return c.r + c.g + c.b;
    };
    ASSERT_NE(overlay()->getDarkOverlay(), nullptr);
    const pw::Vec2 outside(centre.x, 600);  // above the panel
    EXPECT_LT(brightness(true, outside), brightness(false, outside) / 2);
    EXPECT_GT(brightness(true, centre), brightness(false, centre) * 3 / 4);
}

// The sight step takes only a touch that begins on the prop: one that begins elsewhere is
// ignored to its end, even an end on the prop.
TEST_F(Tutorials, ThePropStepIgnoresATouchBegunElsewhere) {
    layer = f.open(h, 4, true);
    ASSERT_NE(layer, nullptr);
    GameConfig::getInst()->maxLevel = 30;  // the props are unlocked
    layer->restart();
    ASSERT_TRUE(h.stepUntil(
        [] {
            if (kvStartGameLayer* popup = playtest::startPopup()) popup->startGameCallBack();
            return overlay() != nullptr;
        },
        60 * 20));
    h.stepSeconds(2);
    Tutorial* t = overlay();
    ASSERT_EQ(t->getId(), 4);
    const pw::Rect prop = t->getTouchArea();
    ASSERT_GT(prop.size.width, 0);
    const pw::Vec2 on(prop.getMidX(), prop.getMidY());

    h.touch(pw::TouchPhase::Began, pw::Vec2(240, 600));
    h.touch(pw::TouchPhase::Ended, on);
    EXPECT_EQ(t->getCurrentStep(), 0);
    EXPECT_EQ(layer->getGameState(), GameLayer::STATE_TUTORIAL);

    h.tap(on);  // the prop is tapped and the step points at the field
    EXPECT_EQ(t->getCurrentStep(), 1);
    EXPECT_NE(t->getTouchArea().getMidY(), prop.getMidY());
}

TEST_F(Tutorials, ADoneStepIsNotShownAgain) {
    layer = f.open(h, 1, true);
    ASSERT_NE(layer, nullptr);
    GameConfig* config = GameConfig::getInst();
    EXPECT_EQ(config->checkTutorial(0), 0);
    for (TutorialData& t : config->tutorials)
        if (t.trigger == 0) t.done = true;
    ASSERT_TRUE(playtest::playUntilPlaying(h, layer));
    EXPECT_EQ(overlay(), nullptr);
}

}  // namespace
