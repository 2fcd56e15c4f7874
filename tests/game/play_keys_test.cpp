// Playing with keys: the aim turns a degree a press within the launcher's reach, a key-fired
// shot is the very shot a finger fires at that angle, Tab swaps, P pauses, and closing the
// pause never fires the shot that was being aimed.

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "game/board/ShotRules.h"
#include "tests/game/play_fixture.h"

using playtest::Fixture;

namespace {

// What a shot left behind: every cell's type, the score and the shots left, once it settled.
struct Outcome {
    std::vector<int> cells;
    int shotsLeft = 0;
    bool operator==(const Outcome& o) const { return cells == o.cells && shotsLeft == o.shotsLeft; }
};

class PlayKeys : public ::testing::Test {
protected:
    void SetUp() override {
        fixture_ = std::make_unique<Fixture>(std::vector<playtest::Level>{playtest::plainLevel()});
    }

    GameLayer* open() {
        harness_.reset();  // one game at a time: the runtime is shared
        harness_ = std::make_unique<pwtest::Harness>(fixture_->options(7));
        GameLayer* layer = fixture_->open(*harness_, 1);
        EXPECT_NE(layer, nullptr);
        if (layer) {
            EXPECT_TRUE(playtest::playUntilPlaying(*harness_, layer));
        }
        return layer;
    }

    bool press(pw::KeyCode key) { return pw::Director::getInstance()->handleKey(key, true); }

    Outcome settle(GameLayer* layer) {
        harness_->stepUntil([layer] { return layer->acceptsShot(); }, 600);
        Outcome o;
        for (int k = 0; k < layer->getCellCount(); ++k)
            o.cells.push_back(layer->getBubble(k) ? layer->getBubble(k)->type : -1);
        o.shotsLeft = layer->getShotsLeft();
        return o;
    }

    std::unique_ptr<Fixture> fixture_;
    std::unique_ptr<pwtest::Harness> harness_;
};

}  // namespace

TEST_F(PlayKeys, AKeyFiredShotIsTheShotOfATouchAtThatAngle) {
    for (int turns : {0, 15, -25}) {
        SCOPED_TRACE(turns);
        GameLayer* touched = open();
        ASSERT_NE(touched, nullptr);
        pw::Vec2 aim = ShotRules::aimPointAt(touched->getGunPosition(), 90 + turns);
        harness_->touch(pw::TouchPhase::Began, aim);
        harness_->touch(pw::TouchPhase::Ended, aim);
        ASSERT_TRUE(touched->isShotInFlight());
        Outcome byTouch = settle(touched);

        GameLayer* keyed = open();
        ASSERT_NE(keyed, nullptr);
        for (int i = 0; i < std::abs(turns); ++i)
            EXPECT_TRUE(
                press(turns > 0 ? pw::KeyCode::KEY_LEFT_ARROW : pw::KeyCode::KEY_RIGHT_ARROW));
        EXPECT_FLOAT_EQ(keyed->getKeyAimAngle(), 90.f + turns);
        if (turns != 0) {
            EXPECT_TRUE(keyed->isTouching());
        }
        EXPECT_TRUE(press(pw::KeyCode::KEY_SPACE));
        ASSERT_TRUE(keyed->isShotInFlight());
        EXPECT_EQ(settle(keyed), byTouch);
    }
}

TEST_F(PlayKeys, TheAimStopsWhereItWouldReachThePanelAndUpCentresIt) {
    GameLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    for (int i = 0; i < 200; ++i)
        press(pw::KeyCode::KEY_RIGHT_ARROW);
    float lowest = layer->getKeyAimAngle();
    EXPECT_GT(lowest, 0.f);
    EXPECT_LT(lowest, 45.f);
    EXPECT_GE(ShotRules::aimPointAt(layer->getGunPosition(), lowest).y, 250.f);
    press(pw::KeyCode::KEY_UP_ARROW);
    EXPECT_FLOAT_EQ(layer->getKeyAimAngle(), 90.f);
    EXPECT_FALSE(layer->isShotInFlight());
}

TEST_F(PlayKeys, TabSwapsAndPPausesAndResumes) {
    GameLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    int launcher = layer->getShootBubbleType();
    int next = layer->getNextBubble() ? layer->getNextBubble()->type : 0;
    EXPECT_TRUE(press(pw::KeyCode::KEY_TAB));
    harness_->step(30);
    EXPECT_EQ(layer->getShootBubbleType(), next);
    EXPECT_NE(launcher, 0);

    EXPECT_TRUE(press(pw::KeyCode::KEY_P));
    EXPECT_TRUE(layer->isPaused());
    press(pw::KeyCode::KEY_SPACE);  // the pause popup's focus takes it: no shot while paused
    EXPECT_TRUE(layer->isPaused());
    EXPECT_FALSE(layer->isShotInFlight());
    EXPECT_TRUE(press(pw::KeyCode::KEY_P));
    EXPECT_FALSE(layer->isPaused());
    EXPECT_FALSE(layer->isShotInFlight());
}

TEST_F(PlayKeys, ClosingThePauseNeverFiresTheAimHeld) {
    GameLayer* layer = open();
    ASSERT_NE(layer, nullptr);
    pw::Vec2 aim = ShotRules::aimPointAt(layer->getGunPosition(), 70);
    // A finger aiming, then the pause opened and closed with the back key while it is down.
    harness_->touch(pw::TouchPhase::Began, aim);
    EXPECT_TRUE(harness_->pressBack());
    EXPECT_TRUE(layer->isPaused());
    EXPECT_TRUE(harness_->pressBack());
    EXPECT_FALSE(layer->isPaused());
    harness_->touch(pw::TouchPhase::Ended, aim);
    EXPECT_FALSE(layer->isShotInFlight());
    // Likewise an aim begun by keys, closed by P.
    press(pw::KeyCode::KEY_LEFT_ARROW);
    press(pw::KeyCode::KEY_P);
    press(pw::KeyCode::KEY_P);
    harness_->touch(pw::TouchPhase::Ended, aim);
    EXPECT_FALSE(layer->isShotInFlight());
    // Once the pause popup has gone, the next aim fires as usual.
    harness_->step(60);
    harness_->touch(pw::TouchPhase::Began, aim);
    harness_->touch(pw::TouchPhase::Ended, aim);
    EXPECT_TRUE(layer->isShotInFlight());
}
