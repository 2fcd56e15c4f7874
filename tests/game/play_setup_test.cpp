// A level's set-up: the day's statistics, the stamina a start spends, restart and the next
// level, and the wheel level's hold on its field.

#include <gtest/gtest.h>

#include "engine/platform/UserDefault.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/board/GameData.h"
#include "game/bridge/qzGameAdControl.h"
#include "game/bridge/qzGameRecordingHost.h"
#include "game/data/StoreKeys.h"
#include "tests/game/play_fixture.h"

using playtest::Fixture;
using playtest::Level;

namespace {

// Four full rows of colour 1 and otherwise the defaults of Level. The wheel level, gameType 1,
// also needs its hub, which replaces the bubble in cell 15; that index has to stay inside the rows
// made here.
Level smallLevel(int gameType = 0) {
    Level l;
    l.grid = playtest::rowsOf(4, 1);
    l.gameType = gameType;
    if (gameType == 1) l.grid[15] = 27;  // the hub
    return l;
}

// Joins the texts with nothing between them, so callers can search for a fragment but can't tell
// how many messages there were.
std::string statistics(const pwtest::Harness& h) {
    std::string all;
    for (const qzGameHostMessage& m : h.host().messagesTo("onStatisticsEvent"))
        all += m.text;
    return all;
}

}  // namespace

TEST(PlaySetup, TheDaysCountsAreReportedOnceTheDayHasChanged) {
    // The harness clock starts on a whole multiple of 86400 seconds, so this is noon UTC, and the
    // third case, 60 seconds earlier, stays within the same UTC day.
    const int64_t now = 1767225600 + 12 * 3600;  // the harness clock, plus half a day
    struct Case {
        int64_t lastLevel;
        int dailyCount;
        bool reported;
    };
    const Case cases[] = {
        {now - 2 * 86400, 3, true},   // two days ago
        {now - 2 * 86400, 0, false},  // nothing was played that day
        {now - 60, 3, false},         // the same day
    };
    for (const Case& c : cases) {
        Fixture f({smallLevel()});
        pwtest::Harness::Options o = f.options();
        // The clock is part of the options, so it has to be set before the harness is built from
        // them.
        o.clock = now;
        pwtest::Harness h(o);
        pw::UserDefault* store = pw::UserDefault::getInstance();
        // Written once the harness is up but before the level is opened, because opening it is
        // what compares the stored time with the clock and updates both values.
        store->setIntegerForKey(StoreKey::kLastLevelTime, static_cast<int>(c.lastLevel));
        store->setIntegerForKey(StoreKey::kDailyLevelCnt, c.dailyCount);
        GameLayer* layer = f.open(h, 1);
        ASSERT_NE(layer, nullptr);
        std::string events = statistics(h);
        SCOPED_TRACE(events);
        EXPECT_NE(events.find("Level_1"), std::string::npos);
        EXPECT_EQ(events.find("DailyLevelCount_3") != std::string::npos, c.reported);
        // A reported day starts the count again at 1 for the level just opened. Otherwise that
        // level is added to what was stored: 0 becomes 1 in the second case and 3 becomes 4 in the
        // third.
        EXPECT_EQ(h.storedInt(StoreKey::kDailyLevelCnt), c.reported ? 1 : c.dailyCount + 1);
        EXPECT_EQ(h.storedInt(StoreKey::kLastLevelTime), static_cast<int>(now));
    }
}

TEST(PlaySetup, AnEarlyLevelStartSpendsFiveStaminaPoints) {
    Fixture f({smallLevel()});
    pwtest::Harness h(f.options());
    GameLayer* layer = f.open(h, 1);
    ASSERT_NE(layer, nullptr);
    GameConfig* config = GameConfig::getInst();
    EXPECT_EQ(config->currentTiliNum, config->MaxTiliNum - 5 * config->OneTiliNum);
    EXPECT_EQ(layer->getGameState(), GameLayer::STATE_GOAL_IN + 1);  // no start popup
}

TEST(PlaySetup, RestartBeginsAgainAndTheNextLevelNeedsUnlocking) {
    struct Case {
        int maxLevel;
        int wantLevel;  // the level index after nextGame from level index 0
    };
    // The next index is 1, so with maxLevel 0 the layer stays at 0 and with 1 it moves on. With 5
    // it still goes to 1: nextGame advances by one level and doesn't jump to the highest one
    // unlocked.
    const Case cases[] = {{0, 0}, {1, 1}, {5, 1}};
    for (const Case& c : cases) {
        Fixture f({smallLevel(), smallLevel()});
        pwtest::Harness h(f.options());
        GameLayer* layer = f.open(h, 1);
        ASSERT_NE(layer, nullptr);
        ASSERT_TRUE(playtest::playUntilPlaying(h, layer));
        // Any number other than the level's own 30 would do; it makes the refill by restart
        // visible.
        layer->setShotsLeft(3);
        qzGameAdControl::getInst()->setRewardAdStatus(1, 1);  // a video watched earlier
        layer->restart();
        // -1 means no video is on record, so a reward watched for the earlier try can't carry over
        // into the new one.
        EXPECT_EQ(qzGameAdControl::getInst()->getRewardAdStatus(1), -1);
        EXPECT_EQ(layer->getShotsLeft(), 30);
        EXPECT_EQ(layer->getStateTrail().size(), 0u);
        EXPECT_FALSE(layer->isPaused());

        GameConfig::getInst()->maxLevel = c.maxLevel;
        layer->nextGame();
        EXPECT_EQ(layer->getLevelIndex(), c.wantLevel) << "maxLevel " << c.maxLevel;
    }
}

TEST(PlaySetup, AWheelLevelHoldsItsFieldWhileItHasShots) {
    Fixture f({smallLevel(1)});
    pwtest::Harness h(f.options());
    GameLayer* layer = f.open(h, 1);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(playtest::playUntilPlaying(h, layer));
    EXPECT_EQ(layer->getPlayMode(), 1);
    EXPECT_EQ(layer->checkDeadLine(), 3);
    // The answer follows the shots left at the moment of the call: 3 while there are some, 0 as
    // soon as there are none, with no step needed.
    layer->setShotsLeft(0);
    EXPECT_EQ(layer->checkDeadLine(), 0);
}

TEST(PlaySetup, TheTopBoardsGoalCounterStandsClearOfItsNeighbours) {
    // A two-digit goal, as the player sees it once the goal has flown to the top board.
    Fixture f({smallLevel()});
    pwtest::Harness h(f.options());
    GameLayer* layer = f.open(h, 1);
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(playtest::playUntilPlaying(h, layer));
    // Lets the goal finish its flight to the top board, so the boxes are measured at rest.
    h.step(120);
    // Turns a widget's bounding box into world coordinates by converting two opposite corners, so
    // widgets under different or scaled parents can be compared. This holds as long as no parent
    // is rotated. A widget that isn't found gives an empty box.
    auto box = [layer](const std::string& name) {
        pw::Node* n = layer->getPlayWidget(name);
        if (!n) return pw::Rect();
        pw::Rect local = n->getBoundingBox();
        pw::Node* parent = n->getParent();
        pw::Vec2 a = parent->convertToWorldSpace(local.origin);
        pw::Vec2 b = parent->convertToWorldSpace(local.origin +
                                                 pw::Vec2(local.size.width, local.size.height));
        return pw::Rect(a.x, a.y, b.x - a.x, b.y - a.y);
    };
    pw::Node* counter = layer->getPlayWidget("save_cat_num");
    ASSERT_NE(counter, nullptr);
    ASSERT_TRUE(counter->isVisible());
    pw::Rect text = box("save_cat_num");
    // An empty box would overlap nothing and let every check below pass.
    ASSERT_GT(text.size.width, 0);
    for (const char* other : {"targetAnim", "pauseBtn", "scoreloadingbar", "star2"}) {
        pw::Rect r = box(other);
        // A neighbour that is absent or has no width is skipped, not failed.
        if (r.size.width <= 0) continue;
        EXPECT_FALSE(text.intersectsRect(r)) << other;
    }
}

TEST(PlaySetup, EachStarMarkSitsWhereTheBarStandsWhenItsStarIsEarned) {
    struct Case {
        int star1, star2, star3;
    };
    // The first set is evenly spaced and the other two are not, so the marks are tried with steps
    // of different length.
    const Case cases[] = {{100, 200, 300}, {650, 1600, 2850}, {300, 1050, 2100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.star1 << "/" << c.star2 << "/" << c.star3);
        Level l = smallLevel();
        l.star1 = c.star1;
        l.star2 = c.star2;
        l.star3 = c.star3;
        Fixture f({l});
        pwtest::Harness h(f.options());
        GameLayer* layer = f.open(h, 1);
        ASSERT_NE(layer, nullptr);
        ASSERT_TRUE(playtest::playUntilPlaying(h, layer));
        auto* bar = dynamic_cast<pw::ui::LoadingBar*>(layer->getPlayWidget("scoreloadingbar"));
        ASSERT_NE(bar, nullptr);
        float width = bar->getContentSize().width * bar->getScaleX();
        // The left edge depends on the bar's anchor: at x 300 with width 200 and anchor 0.5 it is
        // 200, and a bar at 50 percent then ends at 300. The mark's x is compared directly, so it
        // must be in the same parent space as the bar's.
        float left = bar->getPositionX() - width * bar->getAnchorPoint().x;
        const int thresholds[3] = {c.star1, c.star2, c.star3};
        for (int i = 0; i < 3; ++i) {
            GameData::getInstance()->setScore(thresholds[i]);
            // The bar takes up the new score while the game steps, so its percent is read only
            // after these two.
            h.step(2);
            pw::Node* mark = layer->getPlayWidget("star" + std::to_string(i));
            ASSERT_NE(mark, nullptr);
            float fillEdge = left + width * bar->getPercent() / 100;
            EXPECT_NEAR(mark->getPositionX(), fillEdge, 2.f) << "star " << i + 1;
        }
    }
}

TEST(PlaySetup, TheGoalBannerShowsTheWholeLevelNumber) {
    Fixture f({smallLevel()});
    pwtest::Harness h(f.options());
    GameLayer* layer = f.open(h, 1);
    ASSERT_NE(layer, nullptr);
    auto* label = dynamic_cast<pw::ui::TextBase*>(layer->getPlayWidget("levelnum"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "LV.1");
    // Every character is drawn: the letters take room of their own.
    float full = label->getContentSize().width;
    // The same label is measured again without its letters, so the full width had to be read
    // first. If L and V took no room, both widths would be about equal and the factor of 1.5 would
    // fail.
    label->setString(".1");
    EXPECT_GT(full, label->getContentSize().width * 1.5f);
}

TEST(PlaySetup, TheReviveBoardKeepsItsCloseButtonInTheCornerAndItsOfferBelow) {
    Fixture f({smallLevel()});
    pwtest::Harness h(f.options());
    GameLayer* layer = f.open(h, 1);
    ASSERT_NE(layer, nullptr);
    pw::Node* board = layer->getPlayWidget("addskipViewbg");
    ASSERT_NE(board, nullptr);
    pw::Size size = board->getContentSize();
    struct Case {
        const char* name;
        // The limits are fractions of the board, with y counted from its bottom edge: on a board
        // of 400 by 300 the close button must lie at x 300 to 400 and y 240 to 300. Positions are
        // relative to the parent, so the limits fit widgets placed directly on the board.
        float minX, maxX, minY, maxY;  // where its centre may be, as parts of the board
    };
    const Case cases[] = {
        {"closebtn", 0.75f, 1.f, 0.8f, 1.f},  // the top right corner
        {"title", 0.25f, 0.75f, 0.75f, 0.95f},
        {"addbtn", 0.25f, 0.75f, 0.f, 0.3f},  // the offer at the bottom
    };
    for (const Case& c : cases) {
        pw::Node* n = layer->getPlayWidget(c.name);
        ASSERT_NE(n, nullptr) << c.name;
        pw::Vec2 p = n->getPosition();
        EXPECT_GE(p.x, c.minX * size.width) << c.name;
        EXPECT_LE(p.x, c.maxX * size.width) << c.name;
        EXPECT_GE(p.y, c.minY * size.height) << c.name;
        EXPECT_LE(p.y, c.maxY * size.height) << c.name;
    }
}
