// Shots in flight through the physics world: where they come to rest, what they pass through,
// what stops or swallows them, a release while a shot flies, and the round that follows.
//
// The launcher sits at (240, 120) under the field's column of cells at x 240 (row 1, column
// 4 is key 14; row 0 has columns 4 and 5 at x 216 and 264).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/AudioEngine.h"
#include "game/board/GameData.h"
#include "tests/game/shots_fixture.h"

namespace {

class Flight : public ::testing::Test, public pwtest::ShotsTest {
protected:
    bool played(const std::string& sound) const {
        std::vector<std::string> sounds = harness.audio().effectsPlayed();
        return std::find(sounds.begin(), sounds.end(), sound) != sounds.end();
    }
};

TEST_F(Flight, StraightUpIntoAnEmptyFieldSeatsInTheTopRow) {
    emptyBoard(7, 10);
    placeAll({0}, 3);  // a colour on the board for the launcher
    load(2, 3);
    fireAt(90);
    EXPECT_TRUE(layer->shotInFlight);
    EXPECT_EQ(layer->getShotsFired(), 1);
    EXPECT_EQ(layer->getShootBubble()->type, 3) << "the next bubble moved up";
    EXPECT_EQ(harness.audio().effectsPlayed().back(), "res/music/shoot.mp3");

    ASSERT_TRUE(settle());
    std::set<int> cells = occupied();
    cells.erase(0);
    ASSERT_EQ(cells.size(), 1u);
    int seat = *cells.begin();
    EXPECT_TRUE(seat == 4 || seat == 5) << seat;
    EXPECT_EQ(typeAt(seat), 2);
    EXPECT_EQ(layer->getShotsLeft(), 9);
    EXPECT_NE(layer->getNextBubble(), nullptr) << "the seat is refilled";
}

TEST_F(Flight, AReleaseWhileAShotFliesFiresNothing) {
    emptyBoard(7, 10);
    placeAll({0}, 3);
    load(2, 3);
    fireAt(90);
    bubble* loaded = layer->getShootBubble();
    fireAt(60);
    EXPECT_EQ(layer->getShotsFired(), 1);
    EXPECT_EQ(layer->getShootBubble(), loaded);
    ASSERT_TRUE(settle());
    EXPECT_EQ(layer->getShotsLeft(), 9);
}

TEST_F(Flight, ThreeOfAColourPopAndWhatHungFromThemFalls) {
    emptyBoard(7, 10);
    placeAll({4, 5}, 2);
    place(15, 3);  // hangs from 5 alone
    load(2, 4);
    GameData::getInstance()->resetCombos();
    fireAt(90);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(layer->getPopped());
    EXPECT_EQ(occupied(), std::set<int>{}) << "4, 5 and the shot at 14 popped, 15 fell";
    EXPECT_EQ(GameData::getInstance()->getCombos(), 1);
    EXPECT_EQ(layer->getMissCount(), 0);
}

TEST_F(Flight, StoppingTable) {
    // The shot flies straight up at the bubble at 14, which hangs from 4.
    struct Case {
        const char* name;
        int hit;
        bool shotStays;  // the shot is on the board when the round is over
        bool hitStays;
        const char* sound;
    } cases[] = {
        {"swallower_swallows", 31, false, true, "res/music/waterhit.mp3"},
        // the stopper pops first, and the shot takes its cell
        {"stopper_stops_and_pops", 32, true, false, "res/music/waterhit.mp3"},
        {"stone_stops_it", 10, true, true, "res/music/stonehit.mp3"},
        {"plain_bubble_stops_it", 3, true, true, "res/music/ballhit.mp3"},
        {"water_lets_it_through_and_pops", 8, true, false, "res/music/waterhit.mp3"},
        {"wheel_hub_stops_a_plain_shot", 27, true, true, "res/music/ballhit.mp3"},
    };
    for (const Case& c : cases) {
        emptyBoard(7, 10);
        placeAll({0, 4, 9}, 4);
        place(14, c.hit);
        load(2, 4);
        harness.audio().clear();
        fireAt(90);
        ASSERT_TRUE(settle()) << c.name;
        int shots = 0;
        for (int k : occupied())
            shots += typeAt(k) == 2;
        EXPECT_EQ(shots, c.shotStays ? 1 : 0) << c.name;
        EXPECT_EQ(typeAt(14) == c.hit, c.hitStays) << c.name;
        EXPECT_TRUE(played(c.sound)) << c.name;
        EXPECT_EQ(layer->getShotsLeft(), 9) << c.name;
        EXPECT_NE(layer->getShootBubble(), nullptr) << c.name;
        EXPECT_TRUE(layer->getMovingList().empty() && layer->getLandedList().empty() &&
                    layer->getSwallowedList().empty())
            << c.name;
    }
}

TEST_F(Flight, FireballPopsEverythingOnItsWay) {
    emptyBoard(7, 10);
    placeAll({4, 14, 24, 34}, 3);  // a column of bubbles over the launcher
    place(0, 2);
    load(12, 2);
    fireAt(90);
    EXPECT_EQ(harness.audio().effectsPlayed().back(), "res/music/fireball.mp3");
    ASSERT_TRUE(settle());
    for (int k : {4, 14, 24, 34})
        EXPECT_EQ(typeAt(k), 0) << k;
    EXPECT_EQ(typeAt(0), 2);
    // at the top it burns out instead of joining the board
    for (int k : occupied())
        EXPECT_NE(typeAt(k), 12) << k;
    EXPECT_EQ(layer->getShotsLeft(), 9);
}

TEST_F(Flight, AFireballStoppedByAStopperClosesItsRound) {
    emptyBoard(7, 10);
    place(4, 3);
    place(14, 32);  // the stopper hangs from 4, over the launcher
    place(0, 2);
    load(12, 2);
    GameData::getInstance()->resetCombos();
    GameData::getInstance()->addCombos();
    const int serial = layer->getLastRound().serial;
    fireAt(90);
    ASSERT_TRUE(settle());
    EXPECT_EQ(typeAt(14), 0) << "the stopper pops";
    EXPECT_EQ(typeAt(4), 3);
    EXPECT_EQ(GameData::getInstance()->getCombos(), 0) << "a round that popped no group";
    EXPECT_EQ(layer->getMissCount(), 1);
    EXPECT_EQ(layer->getLastRound().serial, serial + 1);
    EXPECT_EQ(layer->getLastRound().seatedKey, -1);
    EXPECT_EQ(layer->getMapRows(), 2) << "the grid shrinks to one empty row under the top one";
    EXPECT_EQ(layer->getShotsLeft(), 9);
}

TEST_F(Flight, FireballIsSwallowedByTheWheelHub) {
    emptyBoard(7, 10);
    place(14, 27);
    place(0, 2);
    load(12, 2);
    fireAt(90);
    ASSERT_TRUE(settle());
    EXPECT_EQ(typeAt(14), 27);
    int fireballs = 0;
    for (int k : occupied())
        fireballs += typeAt(k) == 12;
    EXPECT_EQ(fireballs, 0);
}

TEST_F(Flight, AShotWithNowhereToGoScoresAndPops) {
    emptyBoard(1, 10);  // two rows, every cell full
    for (int k = 0; k < layer->getCellCount(); ++k)
        place(k, k % 2 ? 3 : 4);
    load(2, 3);
    int score = GameData::getInstance()->getScore();
    fireAt(90);
    ASSERT_TRUE(settle());
    EXPECT_EQ(GameData::getInstance()->getScore() - score, 5);
    int twos = 0;
    for (int k : occupied())
        twos += typeAt(k) == 2;
    EXPECT_EQ(twos, 0);
    EXPECT_EQ(layer->getShotsLeft(), 9) << "the round still closes";
}

TEST_F(Flight, NothingToFireWhenTheShotsAreGone) {
    emptyBoard(7, 1);
    place(0, 2);
    layer->clearLauncher();
    layer->setShotsLeft(1);
    fireAt(90);
    EXPECT_FALSE(layer->shotInFlight);
    EXPECT_EQ(layer->getShotsFired(), 0);
    EXPECT_EQ(layer->getShotsLeft(), 1);
}

}  // namespace
