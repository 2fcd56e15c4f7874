// Level goals on a laid-out board: what each goal kind counts, where trapped creatures go,
// the top-row recount, and the score, praise and stars shown on the play screen.

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "game/app/PlayScreenKit.h"
#include "game/board/GameData.h"
#include "tests/game/board_fixture.h"

namespace {

using Keys = std::vector<int>;
constexpr int kStatePlay = 10;
constexpr int kStone = 10;

// The play screen with its state reachable from the tests.
class GoalLayer : public GameLayer {
public:
    using GameLayer::gameState;
};

class Goals : public ::testing::Test, public pwtest::BoardTest {
protected:
    Goals() {
        layer->release();
        goal = pw::createAutoreleased<GoalLayer>();
        goal->retain();
        layer = goal;
        GameData::getInstance()->resetData();
    }

    // Lays `rows` out as a level whose goal is `targetNumber` of `targetType`.
    void start(const std::vector<std::vector<int>>& rows, int targetType, int targetNumber) {
        layOut(rows);
        level.targetType1 = targetType;
        level.targetNumber1 = targetNumber;
        layer->initTarget();
        layer->loadAllLittleCat();
    }

    static int progress() { return GameData::getInstance()->getTargetNumber(); }

    Keys catKeys() const {
        Keys keys;
        for (const auto& cat : layer->getLittleCats())
            keys.push_back(cat->mapKey);
        return keys;
    }

    GoalLayer* goal = nullptr;
};

TEST_F(Goals, EachKindCountsItsOwnTargets) {
    // Row 0: a ladybug, the hub, water, a colour; row 1 a stone and colours.
    const std::vector<std::vector<int>> rows = {{52, 27, 8, 1, 1, 1, 1, 1, 1, 1},
                                                {kStone, 1, 1, 1, 1, 1, 1, 1, 1, 1}};
    const struct {
        const char* name;
        int kind;
        Keys collected;
        int counted;
    } cases[] = {
        {"ladybugs", 52, {0, 3, 11}, 1},
        {"wheel hub", 27, {1, 2}, 1},
        {"another bubble type", 8, {2, 0, 1}, 1},
        {"top row: only top cells count", 51, {3, 4, 11, 12}, 2},
        {"creatures: only their cells count", 50, {-1, 3, 10}, 1},  // -1: the creature's cell
    };
    for (const auto& c : cases) {
        GameData::getInstance()->resetData();
        start(rows, c.kind, 1);
        for (int key : c.collected)
            layer->collectBubble(0, key < 0 ? catKeys().at(0) : key);
        EXPECT_EQ(progress(), c.counted) << c.name;
    }
}

TEST_F(Goals, GoalMetOnlyWhenTheProgressReachesTheTarget) {
    start({{52, 52, 1, 1, 1, 1, 1, 1, 1, 1}}, 52, 2);
    goal->gameState = kStatePlay;
    layer->collectBubble(0, 0);
    layer->targetCheck();
    EXPECT_EQ(layer->getGameState(), kStatePlay);
    layer->collectBubble(0, 1);
    layer->targetCheck();
    EXPECT_EQ(layer->getGameState(), 12);

    // A level that counts nothing is not won by its goal (only by clearing the field).
    start({{52, 52, 1, 1, 1, 1, 1, 1, 1, 1}}, 52, 0);
    goal->gameState = kStatePlay;
    layer->targetCheck();
    EXPECT_EQ(layer->getGameState(), kStatePlay);
}

TEST_F(Goals, CreaturesGoToNonColourCellsAlongTheStride) {
    std::vector<std::vector<int>> rows(9, std::vector<int>(10, 1));
    rows[0][4] = kStone;
    rows[3][7] = kStone;
    rows[7][2] = kStone;  // row 6 holds only colours: the search moves on to row 7
    start(rows, 50, 3);
    EXPECT_EQ(catKeys(), (Keys{4, 37, 72}));
    EXPECT_EQ(layer->getTargetTotal(), 3);

    // Freeing a creature counts at once and takes it off the list.
    layer->collectBubble(0.2f, 37);
    EXPECT_EQ(progress(), 1);
    EXPECT_EQ(catKeys(), (Keys{4, 72}));
    // A rotator carries a creature along.
    EXPECT_TRUE(layer->ChangCatMapKey(72, 73));
    EXPECT_FALSE(layer->ChangCatMapKey(72, 74));
    EXPECT_NE(layer->getNeedMoveCat(73), nullptr);
}

TEST_F(Goals, TooFewCellsForTheCreaturesLowersTheGoal) {
    std::vector<std::vector<int>> rows(4, std::vector<int>(10, 1));
    rows[1][5] = kStone;
    start(rows, 50, 3);
    EXPECT_EQ(catKeys(), (Keys{15}));
    EXPECT_EQ(layer->getTargetTotal(), 1);
    EXPECT_EQ(level.targetNumber1, 1);
}

TEST_F(Goals, TopRowCountsEmptyCellsAndRecountsWhenOneIsFilled) {
    start({{1, 0, 1, 0, 0, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}}, 51, 10);
    // Outside play nothing is counted.
    layer->updateEmptyStars(0);
    EXPECT_EQ(progress(), 0);

    goal->gameState = kStatePlay;
    layer->updateEmptyStars(0);
    EXPECT_EQ(progress(), 3);
    for (int column : {1, 3, 4})
        EXPECT_NE(layer->getTopRowMarker(column), nullptr) << column;
    EXPECT_EQ(layer->getTopRowMarker(0), nullptr);

    // Another frame counts nothing twice.
    layer->updateEmptyStars(0);
    EXPECT_EQ(progress(), 3);

    // A shot comes to rest in an emptied top cell.
    put(3, 2);
    layer->updateEmptyStars(0);
    EXPECT_EQ(progress(), 2);
    EXPECT_EQ(layer->getTopRowMarker(3), nullptr);

    // A popped top cell counts when it is collected, and keeps its count next frame.
    layer->collectBubble(0, 0);
    put(0, 0);
    layer->updateEmptyStars(0);
    EXPECT_EQ(progress(), 3);
    EXPECT_NE(layer->getTopRowMarker(0), nullptr);
}

TEST_F(Goals, RowPaintersAndRotatorsSkipTargets) {
    start({{52, 1, 52, kStone, 1, 1, 1, 1, 1, 1}}, 52, 2);
    Keys keys{0, 1, 2, 3};
    layer->removeTargetList(keys);
    EXPECT_EQ(keys, (Keys{1, 3}));
}

// The play screen in a running scene with the top board's score label, star marks and bar.
class ScreenScore : public Goals {
protected:
    ScreenScore() {
        scene = pw::Scene::create();
        pw::Director::getInstance()->runWithScene(scene);
        scene->addChild(layer);
        pw::Node* top = pw::Node::create();
        top->setName("floor");
        layer->addChild(top, 39);
        for (int i = 0; i < 3; ++i) {
            auto* star = pw::ui::ImageView::create();
            star->setName(playscreen::format("star%d", i));
            top->addChild(star);
        }
        auto* bar = pw::ui::LoadingBar::create();
        bar->setName("scoreloadingbar");
        top->addChild(bar);
        layOut({{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}});
        level.star1 = 1000;
        level.star2 = 2000;
        level.star3 = 3000;
        level.shootNumber = 20;
    }
    pw::Scene* scene = nullptr;
};

TEST_F(ScreenScore, StarsLightOnlyOnceAThresholdIsPassed) {
    const struct {
        int add, lit;
        float percent;
    } steps[] = {{1000, 0, 45}, {1, 1, 45}, {999, 1, 69},
                 {1000, 2, 94}, {1, 3, 94}, {9000, 3, 100}};
    int total = 0;
    for (const auto& s : steps) {
        layer->showScoreChange(s.add);
        total += s.add;
        layer->updateStarsLoadingbar(0);
        EXPECT_EQ(layer->getStarsLit(), s.lit) << total;
        EXPECT_FLOAT_EQ(playscreen::getPercent(playscreen::findNode(layer, "scoreloadingbar")),
                        s.percent)
            << total;
    }
}

TEST_F(ScreenScore, FloatingPointsCountWhenTheyShow) {
    layer->addScore(30, pw::Vec2(100, 400), 0, 1);
    EXPECT_EQ(GameData::getInstance()->getScore(), 30);
    layer->addScore(20, pw::Vec2(100, 400), 0.5f, 1);
    harness.stepSeconds(0.4f);
    EXPECT_EQ(GameData::getInstance()->getScore(), 30);
    harness.stepSeconds(0.2f);
    EXPECT_EQ(GameData::getInstance()->getScore(), 50);
}

TEST_F(ScreenScore, BadgeShowsFromTheSecondShotOfAStreakWithItsBonus) {
    GameData* data = GameData::getInstance();
    data->addCombos();
    EXPECT_FALSE(layer->showCombo(pw::Vec2(240, 500), 3));
    EXPECT_EQ(data->getScore(), 0);
    data->addCombos();
    data->addCombos();
    EXPECT_TRUE(layer->showCombo(pw::Vec2(240, 500), 3));
    EXPECT_EQ(data->getScore(), 50);
    EXPECT_NE(layer->getChildByTag(200), nullptr);
    // A later badge replaces the one still showing.
    data->addCombos();
    EXPECT_TRUE(layer->showCombo(pw::Vec2(240, 500), 0));
    EXPECT_EQ(data->getScore(), 150);
    int badges = 0;
    for (pw::Node* child : layer->getChildren())
        badges += child->getTag() == 200;
    EXPECT_EQ(badges, 1);
}

TEST_F(ScreenScore, FinalStarsFallBackOnTheBubblesAndTheShotBudget) {
    layer->showScoreChange(2000);
    EXPECT_EQ(layer->getFinalStar(), 2);
    level.star2 = 1000;  // not increasing: 2000 / ((10 bubbles + 20 shots) x 15) = 4 -> 3
    EXPECT_EQ(layer->getFinalStar(), 3);
    level.shootNumber = 100;  // 2000 / 1650 = 1
    EXPECT_EQ(layer->getFinalStar(), 1);
}

}  // namespace
