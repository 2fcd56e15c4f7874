// The launcher's supply: refilling from the seat, the seat left empty on the last shot, the
// launcher bubble whose colour left the board, swapping, and the colours the board gives.

#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/AudioEngine.h"
#include "tests/game/shots_fixture.h"

namespace {

class Launcher : public ::testing::Test, public pwtest::ShotsTest {};

TEST_F(Launcher, RefillsFromTheSeatWhileShotsLast) {
    emptyBoard(5, 3);
    placeAll({0, 1}, 2);
    layer->reloadGun();
    layer->loadNewBubble(false);
    ASSERT_NE(layer->getShootBubble(), nullptr);
    ASSERT_NE(layer->getNextBubble(), nullptr);
    EXPECT_EQ(layer->getShootBubble()->type, 2) << "the only colour on the board";

    bubble* next = layer->getNextBubble();
    layer->reloadGun();
    EXPECT_EQ(layer->getShootBubble(), next) << "the next bubble moves up";
    EXPECT_EQ(layer->getNextBubble(), nullptr);
    EXPECT_EQ(layer->getShootBubble()->homePosition, layer->getGunPosition());

    // With one shot left no next bubble is made; once a shot has been fired the counter
    // still holds it, so a launcher emptied by that shot stays empty.
    layer->setShotsLeft(1);
    layer->loadNewBubble(false);
    EXPECT_EQ(layer->getNextBubble(), nullptr);
    layer->clearLauncher();
    layer->firedThisLevel = true;
    layer->reloadGun();
    EXPECT_EQ(layer->getShootBubble(), nullptr);
}

TEST_F(Launcher, ALevelOfOneShotLoadsAndFiresIt) {
    emptyBoard(5, 1);
    placeAll({0, 1}, 2);
    layer->reloadGun();  // the panel's set-up at the level start
    layer->loadNewBubble(false);
    ASSERT_NE(layer->getShootBubble(), nullptr);
    EXPECT_EQ(layer->getNextBubble(), nullptr);
    fireAt(90);
    EXPECT_TRUE(layer->shotInFlight);
    EXPECT_EQ(layer->getShootBubble(), nullptr) << "nothing left to load";
    ASSERT_TRUE(settle());
    EXPECT_EQ(layer->getShotsLeft(), 0);
    EXPECT_EQ(layer->getShootBubble(), nullptr);
    EXPECT_EQ(layer->getNextBubble(), nullptr);

    emptyBoard(5, 0);  // and a level without shots loads nothing
    placeAll({0, 1}, 2);
    layer->reloadGun();
    EXPECT_EQ(layer->getShootBubble(), nullptr);
}

TEST_F(Launcher, AfterAShotTheCounterDropsAndTheSeatRefills) {
    emptyBoard(5, 4);
    placeAll({0, 1}, 3);
    load(3);
    ASSERT_EQ(layer->getNextBubble(), nullptr);
    layer->resetShoot();
    EXPECT_EQ(layer->getShotsLeft(), 3);
    ASSERT_NE(layer->getNextBubble(), nullptr);
    EXPECT_EQ(layer->getNextBubble()->type, 3);
}

TEST_F(Launcher, ColourGoneFromTheBoardPopsTheLauncherBubble) {
    struct Case {
        const char* name;
        int boardType;  // every bubble on the board
        int launcher;
        int expected;  // the launcher's type after the round
    } cases[] = {
        {"gone_colour_is_replaced_by_the_next", 3, 2, 3},
        {"colour_on_the_board_stays", 2, 2, 2},
        {"special_bubbles_always_stay", 3, 12, 12},
        {"board_without_colours_keeps_it", 10, 2, 2},
    };
    for (const Case& c : cases) {
        emptyBoard(5, 6);
        placeAll({0, 1, 2}, c.boardType);
        load(c.launcher, 3);
        layer->resetShoot();
        ASSERT_NE(layer->getShootBubble(), nullptr) << c.name;
        EXPECT_EQ(layer->getShootBubble()->type, c.expected) << c.name;
        EXPECT_EQ(layer->getShotsLeft(), 5) << c.name;
    }
}

TEST_F(Launcher, SwapTradesTheTwoBubbles) {
    emptyBoard(5, 6);
    placeAll({0, 1}, 2);
    load(4, 5);
    bubble* first = layer->getShootBubble();
    bubble* second = layer->getNextBubble();
    layer->swap(layer, 1);  // a touch that has not ended does nothing
    EXPECT_EQ(layer->getShootBubble(), first);
    layer->swap(layer, 2);
    EXPECT_EQ(layer->getShootBubble(), second);
    EXPECT_EQ(layer->getNextBubble(), first);
    EXPECT_EQ(second->homePosition, layer->getGunPosition());
    EXPECT_EQ(first->homePosition, layer->getSeatPosition());
    EXPECT_EQ(harness.audio().effectsPlayed().back(), "res/music/swap.mp3");

    layer->clearLauncher();
    layer->swap(layer, 2);  // nothing to swap: no harm
    EXPECT_EQ(layer->getShootBubble(), nullptr);
}

TEST_F(Launcher, ColoursComeFromTheBoard) {
    // Only red on the board: red every time, even three in a row.
    emptyBoard(5);
    placeAll({0, 1, 2}, 2);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(layer->getRandomShootBubble(), 2);

    // Two colours: never three equal shots in a row.
    emptyBoard(5);
    placeAll({0, 1}, 2);
    placeAll({5, 6}, 4);
    std::vector<int> shots;
    for (int i = 0; i < 60; ++i)
        shots.push_back(layer->getRandomShootBubble());
    for (size_t i = 2; i < shots.size(); ++i) {
        EXPECT_FALSE(shots[i] == shots[i - 1] && shots[i] == shots[i - 2]) << i;
    }
}

TEST_F(Launcher, AssistOnlyOnTheFurthestLevel) {
    struct Case {
        const char* name;
        int maxLevel;
        int fails;
        int misses;
        int lowColourCount;  // bubbles of colour 4 in the two rows above the bottom row
        bool assisted;
    } cases[] = {
        {"struggling_on_the_furthest_level", 3, 3, 2, 3, true},
        {"below_the_furthest_level", 4, 3, 2, 3, false},
        {"low_colour_too_rare", 3, 3, 2, 2, false},
        {"not_missing_enough", 3, 2, 3, 3, false},
    };
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed <= 6; ++seed) {
            emptyBoard(5);  // 6 rows: rows 3 and 4 are scanned
            config.maxLevel = c.maxLevel;
            config.maxLevelFailCnt = c.fails;
            placeAll({0, 1, 2, 3, 4, 5, 6}, 2);
            for (int i = 0; i < c.lowColourCount; ++i)
                place(40 + i, 4);
            layer->setMissCount(c.misses);
            std::srand(seed);
            int colour = layer->getRandomShootBubble();
            if (c.assisted) {
                EXPECT_EQ(colour, 4) << c.name;
                EXPECT_EQ(layer->getMissCount(), 0) << c.name;
            } else {
                EXPECT_EQ(layer->getMissCount(), c.misses) << c.name;
            }
        }
    }
}

}  // namespace
