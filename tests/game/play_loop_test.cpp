// The play loop: the order of a level's states, the frame clamp, pause and the back key, the
// board entry, the field's scrolling commands, winning on an empty field, the revive offer
// and the reactions of special neighbours after a shot.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "game/board/GameData.h"
#include "game/data/GameConfig.h"
#include "game/screens/kvPopupLayer.h"
#include "tests/game/play_fixture.h"

using playtest::Fixture;
using playtest::Level;
using playtest::plainLevel;

namespace {

const float kRadius = 22.5f;

// Moves the whole field so that its lowest bubble's home is at `lowestY`.
void placeLowestAt(GameLayer* layer, float lowestY) {
    float lowest = 1e9f;
    for (int k = 0; k < layer->getCellCount(); ++k) {
        const bubble* b = layer->getBubble(k);
        if (b && b->type > 0) lowest = std::min(lowest, b->homePosition.y);
    }
    for (int k = 0; k < layer->getCellCount(); ++k) {
        if (bubble* b = layer->getBubble(k)) b->homePosition.y += lowestY - lowest;
    }
}

float lowestHome(const GameLayer* layer) {
    float lowest = 1e9f;
    for (int k = 0; k < layer->getCellCount(); ++k) {
        const bubble* b = layer->getBubble(k);
        if (b && b->type > 0) lowest = std::min(lowest, b->homePosition.y);
    }
    return lowest;
}

}  // namespace

TEST(PlayLoop, ALevelPassesItsIntroStatesInOrder) {
    struct Case {
        int maxLevel;  // the furthest level reached
        std::vector<int> trail;
    };
    const Case cases[] = {
        // The first five levels skip the level start popup (the tutorial steps count as done
        // here).
        {0, {3, 4, 5, 8, 9, 10}},
        {6, {1, 2, 3, 4, 5, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        Fixture f({plainLevel(), plainLevel()});
        pwtest::Harness h(f.options());
        GameLayer* layer = f.open(h, 1);
        ASSERT_NE(layer, nullptr);
        GameConfig::getInst()->maxLevel = c.maxLevel;
        layer->restart();
        ASSERT_TRUE(playtest::playUntilPlaying(h, layer)) << "state " << layer->getGameState();
        EXPECT_EQ(layer->getStateTrail(), c.trail) << "maxLevel " << c.maxLevel;
        // A new player holds two extra-shots props, which the level start applies.
        EXPECT_EQ(layer->getShotsLeft(), 30 + 2 * 10);
        // The screen's layout is up, its top board moved onto the screen, the panel shown.
        for (const char* name : {"floor", "bgbottom", "lastbbtable", "seat1", "targetboard"})
            EXPECT_NE(layer->getPlayWidget(name), nullptr) << name;
        EXPECT_TRUE(layer->getPlayWidget("bgbottom")->isVisible());
    }
}

TEST(PlayLoop, ALongFrameCountsAsATenthOfASecondAndPauseFreezesEverything) {
    Fixture f({plainLevel()});
    pwtest::Harness h(f.options());
    GameLayer* layer = f.open(h, 1);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(
        h.stepUntil([&] { return layer->getGameState() == GameLayer::STATE_READY_WAIT; }, 2000));
    float before = layer->getStateTimer();
    h.step(1, 0.5f);
    EXPECT_NEAR(layer->getStateTimer() - before, 0.1f, 1e-4);

    ASSERT_TRUE(playtest::playUntilPlaying(h, layer));
    layer->pause(nullptr, 2);
    const bubble* first = layer->getBubble(0);
    pw::Vec2 at = first->drawPosition;
    float scroll = layer->getFieldScrollTimer();
    h.step(30);
    EXPECT_EQ(layer->getGameState(), GameLayer::STATE_PLAY);
    EXPECT_EQ(layer->getBubble(0)->drawPosition, at);
    EXPECT_EQ(layer->getFieldScrollTimer(), scroll);
    layer->resume();
    EXPECT_FALSE(layer->isPaused());
}

TEST(PlayLoop, BackKeyPausesAndResumesOnlyOnceTheGoalShows) {
    Fixture f({plainLevel()});
    pwtest::Harness h(f.options());
    GameLayer* layer = f.open(h, 1);
    ASSERT_NE(layer, nullptr);
    GameConfig::getInst()->maxLevel = 6;
    layer->restart();
    // States 1 and 2: the back key is not the play screen's yet.
    EXPECT_LE(layer->getGameState(), GameLayer::STATE_WAIT_POPUP);
    EXPECT_FALSE(layer->onBackKey());
    EXPECT_FALSE(layer->isPaused());

    ASSERT_TRUE(playtest::playUntilPlaying(h, layer));
    h.pressBack();
    EXPECT_TRUE(layer->isPaused());
    EXPECT_FALSE(layer->isUpdateScheduled());
    h.pressBack();
    EXPECT_FALSE(layer->isPaused());
    h.stepSeconds(0.4f);  // the board slides out
    EXPECT_EQ(pw::Director::getInstance()->getRunningSceneChildByTag(PopupTag::kPause), nullptr);
}

TEST(PlayLoop, BoardEntryEndsWithTheLowestBubbleClearOfTheDeadLine) {
    // A short level and a long one: both end their entry with the lowest bubble at least 300
    // units above the dead line, their bubbles back in the field and given bodies.
    for (int rows : {3, 7, 12}) {
        Level l;
        l.grid = playtest::rowsOf(rows, 1);
        Fixture f({l});
        pwtest::Harness h(f.options());
        GameLayer* layer = f.open(h, 1);
        ASSERT_NE(layer, nullptr);
        ASSERT_TRUE(
            h.stepUntil([&] { return layer->getGameState() > GameLayer::STATE_BOARD_IN; }, 3000))
            << rows << " rows";
        EXPECT_GT(lowestHome(layer), 310 + 300.f) << rows << " rows";
        EXPECT_EQ(layer->getFieldScrollSpeed(), 0);
        // Back among the field's bubbles; only those within reach of the screen have bodies.
        float reach = layer->getBoardTopY() + layer->getBubbleDiameter() / 2;
        for (int k = 0; k < layer->getCellCount(); ++k) {
            const bubble* b = layer->getBubble(k);
            if (b->type <= 0) continue;
            ASSERT_NE(b->sprite, nullptr);
            EXPECT_EQ(b->sprite->getLocalZOrder(), -5);
            EXPECT_EQ(b->physicsBody != nullptr, b->homePosition.y < reach)
                << rows << " rows, key " << k;
        }
    }
}

TEST(PlayLoop, DeadLineCommandsByStateShotsAndDistance) {
    Fixture f({plainLevel()});
    pwtest::Harness h(f.options());
    GameLayer* layer = f.open(h, 1);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(playtest::playUntilPlaying(h, layer));
    layer->pause(nullptr, 2);  // the step leaves the field alone while the cases run

    struct Case {
        float lowestAboveLine;
        int shots;
        int want;
    };
    const Case cases[] = {
        {4.4f * kRadius, 10, 1},  // too close: back off
        {4.6f * kRadius, 10, 2},  // close enough: stay
        {5.1f * kRadius, 10, 5},  // far: come down
        {5.1f * kRadius, 0, 0},   // out of shots
        {4.4f * kRadius, -1, 0},
    };
    for (const Case& c : cases) {
        placeLowestAt(layer, 310 + c.lowestAboveLine);
        layer->setShotsLeft(c.shots);
        EXPECT_EQ(layer->checkDeadLine(), c.want) << c.lowestAboveLine << " " << c.shots;
    }
    // The top line too far down settles first.
    placeLowestAt(layer, 310 + 6 * kRadius);
    layer->setShotsLeft(10);
    pw::Node* line = layer->getTopLineNode();
    line->setPositionY(layer->getMapRect().getMaxY() - 100);
    EXPECT_EQ(layer->checkDeadLine(), 4);
}

TEST(PlayLoop, FieldMovesByItsCommandAndWaitsForPops) {
    Fixture f({plainLevel()});
    pwtest::Harness h(f.options());
    GameLayer* layer = f.open(h, 1);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(playtest::playUntilPlaying(h, layer));
    layer->pause(nullptr, 2);
    const float dt = 1.f / 60;
    struct Case {
        int command;
        float dy;  // units the field moves in one step
    };
    const Case cases[] = {
        {5, -6.5f * dt * 20},
        {1, 6.5f * dt * 20},
        {0, 6.5f * dt * 20},
        {100, -8 * dt * 20},
        {200, 8 * dt * 20},
        {2, 0},
        {3, 0},
    };
    for (const Case& c : cases) {
        float before = layer->getBubble(0)->homePosition.y;
        layer->moveDownBubbleMap(dt, c.command);
        EXPECT_NEAR(layer->getBubble(0)->homePosition.y - before, c.dy, 1e-3) << c.command;
        EXPECT_EQ(layer->getBubble(0)->drawPosition, layer->getBubble(0)->homePosition);
    }
}

TEST(PlayLoop, EmptyingTheFieldWinsEvenWithShotsLeft) {
    Fixture f({plainLevel()});
    pwtest::Harness h(f.options());
    GameLayer* layer = f.open(h, 1);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(playtest::playUntilPlaying(h, layer));
    layer->getAllBublle(layer->getEraseList());
    layer->doEraseBubble(0, 0, false);
    h.step();
    EXPECT_GE(layer->getGameState(), GameLayer::STATE_WIN);
    ASSERT_TRUE(h.stepUntil([&] { return layer->isFinished(); }, 60 * 60));
    const std::vector<int> tail{10, 12, 13, 14, 15, 17};
    std::vector<int> trail = layer->getStateTrail();
    ASSERT_GE(trail.size(), tail.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), trail.end() - tail.size()));
    EXPECT_EQ(layer->getFinishResult(), GameLayer::FINISH_WON);
}

TEST(PlayLoop, OutOfShotsOffersTheReviveUntilTheSixthTime) {
    Fixture f({plainLevel()});
    pwtest::Harness h(f.options());
    GameLayer* layer = f.open(h, 1);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(playtest::playUntilPlaying(h, layer));

    for (int revive = 0; revive < 5; ++revive) {
        layer->setShotsLeft(0);
        h.step();
        ASSERT_TRUE(layer->isFinished()) << "revive " << revive;
        EXPECT_EQ(layer->getGameState(), GameLayer::STATE_PLAY);
        EXPECT_EQ(layer->getFinishResult(), GameLayer::FINISH_LOST);
        EXPECT_TRUE(layer->isUpdateScheduled());  // the offer waits for an answer
        layer->setReviveCount(revive + 1);
        layer->continuGame(10);
        EXPECT_FALSE(layer->isFinished());
        EXPECT_EQ(layer->getShotsLeft(), 10);  // 11 given, the reload's close took one
        h.step();
    }
    layer->setShotsLeft(0);
    h.step();
    EXPECT_TRUE(layer->isFinished());
    EXPECT_FALSE(layer->isUpdateScheduled());  // lost at once: the finish ran
}

TEST(PlayLoop, ATouchDuringTheBoardEntryEndsItAtOnce) {
    Level l;
    l.grid = playtest::rowsOf(12, 1);
    Fixture f({l});
    pwtest::Harness h(f.options());
    GameLayer* layer = f.open(h, 1);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(
        h.stepUntil([&] { return layer->getGameState() == GameLayer::STATE_BOARD_IN; }, 2000));
    h.step(30);  // the goal banner has flown off
    ASSERT_EQ(layer->getGameState(), GameLayer::STATE_BOARD_IN);
    ASSERT_LT(lowestHome(layer), 310 + 300.f);  // still on its way up
    h.tap(pw::Vec2(240, 500));
    EXPECT_GT(lowestHome(layer), 310 + 300.f);
    h.step();
    EXPECT_GT(layer->getGameState(), GameLayer::STATE_BOARD_IN);
    EXPECT_EQ(layer->getShotsFired(), 0);  // the touch fired nothing
}

TEST(PlayLoop, ReadyAndGoEachFadeInWhenTheyAppear) {
    Fixture f({plainLevel()});
    pwtest::Harness h(f.options());
    GameLayer* layer = f.open(h, 1);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(h.stepUntil(
        [layer] { return layer->getGameState() == GameLayer::STATE_READY_WAIT; }, 3000));
    struct Case {
        const char* word;
        float shownAt;  // seconds after the announcement starts
    };
    const Case cases[] = {{"readyGoReady", 0.2f}, {"readyGoGo", 1.f}};
    float elapsed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        pw::Node* word = layer->getChildByName(c.word);
        ASSERT_NE(word, nullptr);
        EXPECT_FALSE(word->isVisible());
        // Two frames after it shows it is still on its way in.
        h.stepSeconds(c.shownAt - elapsed + 2.f / 60);
        elapsed = c.shownAt + 2.f / 60;
        EXPECT_TRUE(word->isVisible());
        EXPECT_GT(word->getOpacity(), 0);
        EXPECT_LT(word->getOpacity(), 255);
    }
}
