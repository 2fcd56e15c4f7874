// The level map with its real layout: level buttons (numbers, stars, locks, the slots beyond
// the layout), gift boxes on their exact thresholds, the stamina gate on a level tap, the
// video gold, the marker's walk to a new level, scrolling and the back key.

#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "game/bridge/qzGameAdControl.h"
#include "game/bridge/qzGameRecordingHost.h"
#include "game/data/Resource.h"
#include "game/data/StoreKeys.h"
#include "tests/game/map_fixture.h"

using maptest::Fixture;
using pw::ui::Widget;

namespace {

// Looks at direct children only, so a widget of the same name deeper in the tree is not found. The
// result is null when no child has the name or the first one that has it is not a Widget; callers
// here use it unchecked.
Widget* child(Widget* parent, const std::string& name) {
    for (pw::Node* n : parent->getChildren()) {
        if (n->getName() == name) return dynamic_cast<Widget*>(n);
    }
    return nullptr;
}

int gold() {
    return Resource::getInstance()->getGold();
}

// A scene change that is still pending counts as neither on the map nor in play, so tests step a
// frame or two after a tap before they ask.
bool onMap() {
    return Fixture::map() != nullptr && !pw::Director::getInstance()->getNextScene();
}

bool inPlay() {
    pw::Director* d = pw::Director::getInstance();
    return !d->getNextScene() && kvMainControl::getInst()->getGameLayer() != nullptr;
}

// Counts over everything the host has recorded since it was last cleared, so a test that expects
// an exact number has to clear the host first.
int videoGoldEvents(const qzGameRecordingHost& host) {
    int n = 0;
    for (const auto& m : host.messagesTo("onStatisticsEvent"))
        n += m.text.find("TRACK_VEDIO_GOLD") != std::string::npos ? 1 : 0;
    return n;
}

}  // namespace

TEST(LevelMap, ButtonsShowNumberTargetStarsAndLock) {
    Fixture f;
    // The harness reads its resources from the fixture's temporary folder. Declared after the
    // fixture, it is destroyed first, while the folder still exists.
    pwtest::Harness h(f.options());
    f.boot(h);
    Fixture::reach(3);
    GameConfig* config = GameConfig::getInst();
    // Gives levels 0 to 3 as many stars as their index, so the four buttons cover each possible
    // result. It happens before the map opens, as the buttons are checked without a later refresh.
    for (int i = 0; i < 4; ++i)
        config->levels[static_cast<size_t>(i)].passedStars = i;
    kvSelectLayer* map = Fixture::openMap(h);
    ASSERT_NE(map, nullptr);

    // The template's stars, before any level styled it.
    Widget* model = pw::ui::LayoutReader::widgetFromJsonFile("levelMapLayer.ExportJson");
    Widget* templ = pw::ui::Helper::seekWidgetByName(model, "levelBtn0");
    float x0 = pw::ui::Helper::seekWidgetByName(templ, "star0")->getPositionX();
    float x2 = pw::ui::Helper::seekWidgetByName(templ, "star2")->getPositionX();

    struct Case {
        int level;
        bool star0, star1, star2;
    };
    // One star lights the middle mark, two light the outer pair and three light the whole row, so
    // the marks do not simply fill from the left.
    const Case cases[] = {{0, false, false, false},
                          {1, false, true, false},
                          {2, true, false, true},
                          {3, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Widget* button = map->getLevelButton(c.level);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getName(), "levelBtn" + std::to_string(c.level));
        EXPECT_EQ(button->getTag(), c.level);
        // Names and tags count levels from 0 while the label counts from 1: levelBtn2 reads "3".
        EXPECT_EQ(static_cast<pw::ui::TextBase*>(child(button, "label"))->getString(),
                  std::to_string(c.level + 1));
        EXPECT_EQ(child(button, "star0")->isVisible(), c.star0);
        EXPECT_EQ(child(button, "star1")->isVisible(), c.star1);
        EXPECT_EQ(child(button, "star2")->isVisible(), c.star2);
        float shift = c.level == 2 ? 6 : 0;  // two stars close up over the middle
        EXPECT_FLOAT_EQ(child(button, "star0")->getPositionX(), x0 + shift);
        EXPECT_FLOAT_EQ(child(button, "star2")->getPositionX(), x2 - shift);
        EXPECT_TRUE(button->isTouchEnabled());
        EXPECT_TRUE(button->isBright());
    }
    // Beyond the furthest level: locked, dim, no stars, and a tap does nothing.
    Widget* locked = map->getLevelButton(4);
    EXPECT_FALSE(locked->isTouchEnabled());
    EXPECT_FALSE(locked->isBright());
    EXPECT_FALSE(child(locked, "star1")->isVisible());
    h.stepSeconds(1);
    ASSERT_TRUE(h.tap("levelBtn4"));
    h.step(2);
    EXPECT_TRUE(onMap());
    // The fixture makes 200 levels by default, so 199 is the last valid index and 200 gives null
    // instead of a button.
    EXPECT_EQ(map->getLevelButton(199)->getName(), "levelBtn199");
    EXPECT_EQ(map->getLevelButton(200), nullptr);
    EXPECT_EQ(kvMainControl::getLevelMap(), static_cast<kvLevelMapView*>(map));
}

TEST(LevelMap, LevelsBeyondTheLayoutRepeatItsSlotsOneSectionHigher) {
    Fixture f;
    pwtest::Harness h(f.options());
    f.boot(h);
    kvSelectLayer* map = Fixture::openMap(h);
    ASSERT_NE(map, nullptr);
    pw::Vec2 slot0 = map->getLevelButton(0)->getPosition();
    pw::Vec2 slot1 = map->getLevelButton(1)->getPosition();
    // A section holds 90 slots: level 90 reuses slot 0, level 91 slot 1, and level 180 slot 0
    // again two sections up. The section height of 6437 is also the distance after which the
    // background tiles repeat (7237 - 800), so buttons and pictures stay in step.
    EXPECT_EQ(map->getLevelButton(90)->getPosition(), slot0 + pw::Vec2(0, 6437));
    EXPECT_EQ(map->getLevelButton(91)->getPosition(), slot1 + pw::Vec2(0, 6437));
    EXPECT_EQ(map->getLevelButton(180)->getPosition(), slot0 + pw::Vec2(0, 2 * 6437));
    // The page ends 220 above the last level, and the placeholders are gone.
    EXPECT_FLOAT_EQ(map->getPage()->getContentSize().height,
                    map->getLevelButton(199)->getPositionY() + 220);
    // The rfind call from position 0 is a prefix test. Counting by name catches a layout slot left
    // on the page next to the 200 real buttons.
    int buttons = 0;
    for (pw::Node* n : map->getPage()->getChildren())
        buttons += n->getName().rfind("levelBtn", 0) == 0 ? 1 : 0;
    EXPECT_EQ(buttons, 200);
}

TEST(LevelMap, AMapOfNoneOrOneLevelStillWorks) {
    for (int total : {0, 1}) {
        SCOPED_TRACE(total);
        // An empty target list writes a configuration without level entries, so the map has to
        // cope with missing level data as well as with a tiny total.
        Fixture f(total, {});
        pwtest::Harness h(f.options());
        f.boot(h);
        // Both flags are set although there is no further level to walk to, and the three seconds
        // that follow give the start sequence time to run into that.
        kvSelectLayer* map = Fixture::openMap(h, true, true);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->getLevelButton(0) != nullptr, total == 1);
        h.stepSeconds(3);
        // A page shorter than the window rests at the bottom.
        EXPECT_EQ(map->getPage()->getPosition(), pw::Vec2(0, 0));
        EXPECT_TRUE(h.pressBack());
        h.step();
        EXPECT_EQ(kvMainControl::getLevelMap(), nullptr);
    }
}

TEST(LevelMap, GiftBoxesOpenOnTheirExactThresholdsOnly) {
    struct Case {
        int maxLevel;
        int opened;  // "CurrentGiftBoxIndex" before
        int box;     // the box that opens, 0 none
        int gold;
    };
    // Box 1 opens at furthest level 5, box 2 at 10, and from box 3 at 30 each next one 20 levels
    // later: box 5 at 70, box 7 at 110. The match is exact: at 11 with one box opened, box 2 stays
    // shut although its threshold has been passed.
    const Case cases[] = {
        {4, 0, 0, 0},   {5, 0, 1, 20},  {5, 1, 0, 0},   {11, 1, 0, 0},  {9, 1, 0, 0},
        {10, 1, 2, 30}, {30, 2, 3, 40}, {70, 4, 5, 40}, {110, 6, 7, 50}, {111, 6, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "maxLevel " << c.maxLevel << ", opened " << c.opened);
        // Each case boots a game of its own, so gold and the stored box index do not carry over
        // from the case before.
        Fixture f;
        pwtest::Harness h(f.options());
        f.boot(h);
        Fixture::reach(c.maxLevel);
        pw::UserDefault::getInstance()->setIntegerForKey(StoreKey::kCurrentGiftBoxIndex, c.opened);
        int before = gold();
        kvSelectLayer* map = Fixture::openMap(h);
        ASSERT_NE(map, nullptr);
        // The box is chosen as the map opens, but its gold is paid only after the opening has
        // played, hence the wait before the gold is compared.
        EXPECT_EQ(map->getGiftBoxIndex(), c.box);
        h.stepSeconds(5);
        EXPECT_EQ(gold() - before, c.gold);
        // The stored index moves to the box that opened and otherwise keeps its old value. That
        // index is what stops the same box from paying again at the same level.
        EXPECT_EQ(h.storedInt(StoreKey::kCurrentGiftBoxIndex), c.box ? c.box : c.opened);
        if (!c.box) continue;
        // Coming back to the map does not open it again.
        before = gold();
        Fixture::openMap(h);
        h.stepSeconds(5);
        EXPECT_EQ(gold(), before);
    }
}

TEST(LevelMap, LeavingWhileABoxOpensKeepsItForNextTime) {
    Fixture f;
    pwtest::Harness h(f.options());
    f.boot(h);
    Fixture::reach(5);
    int before = gold();
    Fixture::openMap(h);
    h.stepSeconds(1);  // the box is opening
    ASSERT_TRUE(h.pressBack());
    // Stepping on after the map is left shows that no delayed action of the old map still pays.
    // Gold and index stay unchanged together, so the box is neither lost nor paid twice when the
    // map opens again.
    h.stepSeconds(3);
    EXPECT_EQ(gold(), before);
    EXPECT_EQ(h.storedInt(StoreKey::kCurrentGiftBoxIndex), 0);
    Fixture::openMap(h);
    h.stepSeconds(5);
    EXPECT_EQ(gold(), before + 20);
    EXPECT_EQ(h.storedInt(StoreKey::kCurrentGiftBoxIndex), 1);
}

TEST(LevelMap, TheStartSequenceWaitsForTheDailyRewardToClose) {
    Fixture f;
    pwtest::Harness h(f.options());
    f.boot(h);
    Fixture::reach(5);
    // Undoes what boot() set, so that the reward counts as not yet taken.
    GameConfig::getInst()->lastRewardTime = 0;  // a first start: the daily reward is due
    int before = gold();
    kvMainControl::getInst()->toChooseScene(false, false);
    pw::Layer* daily = pw::Layer::create();
    // The layer has to be in the new scene before the map's first frame, so it is added to the
    // pending scene and openMap(), which steps a frame at once, is not used. The layer is a plain
    // one: its tag is what makes the map wait.
    pw::Director::getInstance()->getNextScene()->addChild(daily, 15, PopupTag::kDailyReward);
    h.stepSeconds(4);
    EXPECT_EQ(gold(), before);
    daily->removeFromParent();
    // The same four seconds that paid nothing before are now enough for box 1 and its 20 gold, so
    // the reward layer was what held the sequence back.
    h.stepSeconds(4);
    EXPECT_EQ(gold(), before + 20);
}

TEST(LevelMap, ALevelTapNeedsFiveLivesUnlessStaminaIsUnlimited) {
    struct Case {
        const char* what;
        int stamina;
        int unlimited;
        bool plays;
    };
    // A life is 60 stamina, so five lives are 300 and 299 is one short. With unlimited time
    // running, even a stamina of 0 lets the level start.
    const Case cases[] = {{"five lives", 300, 0, true},
                          {"just below five lives", 299, 0, false},
                          {"unlimited stamina", 0, 600, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        pwtest::Harness h(f.options());
        f.boot(h);
        Fixture::reach(3);
        GameConfig* config = GameConfig::getInst();
        config->currentTiliNum = c.stamina;
        // Stamina refills with time, so the clock starts from now; an older time could lift 299
        // over the limit.
        config->lastUseTiliTime = pw::Clock::now();
        config->unlimitedTiliSeconds = c.unlimited;
        config->rewardTiliStartTime = pw::Clock::now();
        Fixture::openMap(h);
        h.stepSeconds(1);
        // Level 2 lies below the furthest level 3 and is therefore unlocked, which leaves stamina
        // as the one thing that decides. A refused tap also leaves currentLevel at the 3 that
        // reach() set.
        ASSERT_TRUE(h.tap("levelBtn2"));
        h.step(2);
        EXPECT_EQ(inPlay(), c.plays);
        EXPECT_EQ(onMap(), !c.plays);
        EXPECT_EQ(config->currentLevel, c.plays ? 2 : 3);
        // Refused, the tap spends nothing.
        if (!c.plays) {
            EXPECT_EQ(kvMainControl::getInst()->getCurTiliNum(), c.stamina);
        }
    }
}

TEST(LevelMap, ADragThatEndsOnAButtonScrollsAndStartsNothing) {
    Fixture f;
    pwtest::Harness h(f.options());
    f.boot(h);
    Fixture::reach(10);
    kvSelectLayer* map = Fixture::openMap(h);
    h.stepSeconds(1);
    Widget* page = map->getPage();
    pw::Vec2 start = page->getPosition();
    Widget* button = map->getLevelButton(2);
    // The finger goes down on an unlocked button and is still over it when it lifts, so only the
    // distance dragged tells this from a tap.
    pw::Vec2 at = button->getWorldPosition();
    // The page follows the finger frame by frame, so the button stays under it.
    h.touch(pw::TouchPhase::Began, at);
    for (int i = 1; i <= 10; ++i) {
        // Moving up raises the page's y, which ends at 0, so the page must not start at the bottom
        // of the map or it could not move at all.
        h.touch(pw::TouchPhase::Moved, at + pw::Vec2(0, -12.f * i));
        h.step();
    }
    h.touch(pw::TouchPhase::Ended, at + pw::Vec2(0, -120));
    h.step(2);
    EXPECT_TRUE(onMap());
    EXPECT_NE(page->getPosition(), start);
}

TEST(LevelMap, ThePageStaysInsideItsBoundsWhileDraggedAndGliding) {
    Fixture f;
    pwtest::Harness h(f.options());
    f.boot(h);
    Fixture::reach(100);
    kvSelectLayer* map = Fixture::openMap(h);
    Widget* page = map->getPage();
    // The page needs to be long for this test: the guard keeps a short map from passing without a
    // real fling.
    pw::Vec2 min = map->getScroller().minPosition();
    ASSERT_LT(min.y, -10000);
    auto inside = [&] {
        pw::Vec2 p = page->getPosition();
        return p.x <= 0 && p.x >= min.x && p.y <= 0 && p.y >= min.y;
    };
    // Fling upwards, far past the bottom of the map, then downwards past its top.
    for (float dir : {1.f, -1.f}) {
        pw::Vec2 from(100, dir > 0 ? 200 : 600);
        h.touch(pw::TouchPhase::Began, from);
        for (int i = 1; i <= 30; ++i) {
            h.touch(pw::TouchPhase::Moved, from + pw::Vec2(0, dir * 600.f * i));
            h.step();
            ASSERT_TRUE(inside());
        }
        h.touch(pw::TouchPhase::Ended, from + pw::Vec2(0, dir * 18000));
        for (int i = 0; i < 90; ++i) {
            h.step();
            ASSERT_TRUE(inside()) << "frame " << i << " of the glide";
        }
        EXPECT_FLOAT_EQ(page->getPositionY(), dir > 0 ? 0 : min.y);
    }
    // A gentle fling glides on after the finger lifts.
    page->setPosition(0, -5000);
    h.touch(pw::TouchPhase::Began, {100, 400});
    for (int i = 1; i <= 10; ++i) {
        h.touch(pw::TouchPhase::Moved, {100, 400.f - 8 * i});
        h.step();
    }
    h.touch(pw::TouchPhase::Ended, {100, 320});
    float released = page->getPositionY();
    h.step(20);
    EXPECT_LT(page->getPositionY(), released);
}

TEST(LevelMap, VideoGoldIsGrantedExactlyOnce) {
    Fixture f;
    pwtest::Harness h(f.options());
    f.boot(h);
    kvSelectLayer* map = Fixture::openMap(h);
    ASSERT_NE(map, nullptr);
    h.stepSeconds(1);

    // The free-gold dialog asks for the video and marks the map as waiting for it.
    ASSERT_TRUE(h.tap("vediobtn"));
    h.stepSeconds(0.5f);
    ASSERT_TRUE(h.find("vediolayer")->isVisible());
    // Drops the messages sent so far, so that the counts below cover this one video request.
    h.host().clear();
    ASSERT_TRUE(h.tap("freeBtn"));
    // The value 1 marks the map as the screen that waits for the video. It goes back to 0 once the
    // gold is paid, which is why one success cannot pay twice.
    EXPECT_EQ(GameConfig::getInst()->rewardVideoPlace.load(), 1);
    EXPECT_EQ(h.host().messagesTo("onAdEvent").size(), 1u);
    h.stepSeconds(0.5f);
    EXPECT_FALSE(h.find("vediolayer")->isVisible());

    int before = gold();
    qzGameAdControl* ads = qzGameAdControl::getInst();
    // A report of 0 pays nothing but does not end the wait either: the success that follows is
    // paid without a new request.
    ads->setRewardAdStatus(0, 1);  // not watched to the end: nothing
    h.step(10);
    EXPECT_EQ(gold(), before);
    ads->setRewardAdStatus(1, 1);
    h.step(10);
    EXPECT_EQ(gold(), before + 5);
    EXPECT_EQ(videoGoldEvents(h.host()), 1);
    EXPECT_EQ(GameConfig::getInst()->rewardVideoPlace.load(), 0);
    // The map keeps running for four more seconds, so a payment repeated by a later frame would
    // show up in the gold or the event count.
    h.stepSeconds(4);
    EXPECT_EQ(gold(), before + 5);
    EXPECT_EQ(videoGoldEvents(h.host()), 1);

    // A success meant for another screen stays for that screen.
    ads->setRewardAdStatus(1, 1);
    // Set before the next frame, so the map first sees the success when it already belongs to
    // place 3. The status must still read 1 afterwards, because reading it here would take it from
    // the screen it is meant for.
    GameConfig::getInst()->rewardVideoPlace = 3;
    h.step(10);
    EXPECT_EQ(gold(), before + 5);
    EXPECT_EQ(ads->getRewardAdStatus(1), 1);
}

TEST(LevelMap, TheMarkerWalksToTheNewLevelAndTapsWaitForIt) {
    Fixture f;
    pwtest::Harness h(f.options());
    f.boot(h);
    Fixture::reach(5);  // the win unlocked level 6, which holds the first gift box
    int before = gold();
    kvSelectLayer* map = Fixture::openMap(h, true, true);
    ASSERT_NE(map, nullptr);
    Widget* marker = static_cast<Widget*>(h.find("arcView"));
    EXPECT_FALSE(marker->isVisible());
    h.stepSeconds(0.5f);
    EXPECT_TRUE(map->isMarkerMoving());
    EXPECT_TRUE(marker->isVisible());
    // Taps during the walk and the box opening are ignored.
    ASSERT_TRUE(h.tap("levelBtn1"));
    h.step(2);
    EXPECT_TRUE(onMap());
    h.stepSeconds(2);
    // isMarkerMoving() covers more than the walk: it stays true until the box has finished too,
    // and taps stay blocked for as long.
    EXPECT_TRUE(map->isMarkerMoving());  // the box is opening
    h.stepSeconds(6);
    EXPECT_EQ(gold() - before, 20);
    EXPECT_FALSE(map->isMarkerMoving());
    Widget* six = map->getLevelButton(5);
    EXPECT_FLOAT_EQ(marker->getPositionX(), six->getPositionX());
    // The marker stands half a button height above the button's position, with 10 points of
    // tolerance in y, while x has to match.
    EXPECT_NEAR(marker->getPositionY(), six->getPositionY() + six->getContentSize().height / 2, 10);
    // Now the marker starts the level it stands on.
    ASSERT_TRUE(h.tap("arcView"));
    h.step(2);
    EXPECT_TRUE(inPlay());
    // reach() had already set currentLevel to 5, so inPlay() is the proof that the level started;
    // this line shows that the marker did not pick another one.
    EXPECT_EQ(GameConfig::getInst()->currentLevel, 5);
}

TEST(LevelMap, BackKeyAndBackButtonLeadToTheStartScreen) {
    for (bool key : {true, false}) {
        SCOPED_TRACE(key ? "back key" : "back button");
        Fixture f;
        pwtest::Harness h(f.options());
        f.boot(h);
        Fixture::openMap(h);
        h.step();
        if (key) {
            EXPECT_TRUE(h.pressBack());
        } else {
            ASSERT_TRUE(h.tap("backBtn"));
        }
        h.step();
        EXPECT_NE(pw::Director::getInstance()->getRunningSceneChildByTag(PopupTag::kStartLayer),
                  nullptr);
        // The map must also be gone from the main control, or code that asks for it would get a
        // map that is no longer on screen.
        EXPECT_EQ(kvMainControl::getLevelMap(), nullptr);
    }
}

TEST(LevelMap, TheTopBarShowsGoldStaminaAndStars) {
    Fixture f;
    pwtest::Harness h(f.options());
    f.boot(h);
    Fixture::reach(3);
    GameConfig* config = GameConfig::getInst();
    config->levels[0].passedStars = 3;
    config->levels[1].passedStars = 2;
    // Stamina grows by one a second and a life takes 60: 1741 makes 29 whole lives with 1 left
    // over, so the next life is 59 seconds away.
    config->currentTiliNum = 1800 - 59;  // 29 lives, 0:59 to the next
    config->lastUseTiliTime = pw::Clock::now();
    kvSelectLayer* map = Fixture::openMap(h);
    ASSERT_NE(map, nullptr);
    // Searches inside the given parent, so a widget with the same name elsewhere on the screen is
    // not picked up.
    auto text = [&](const char* parent, const char* name) {
        Widget* p = static_cast<Widget*>(h.find(parent));
        return static_cast<pw::ui::TextBase*>(pw::ui::Helper::seekWidgetByName(p, name))
            ->getString();
    };
    EXPECT_EQ(text("top", "goldtext"), std::to_string(gold()));
    EXPECT_EQ(text("top", "have_stars"), "5");
    // Three stars for each of the 200 levels, whether reached or not; the 5 above is the 3 + 2 set
    // for the first two levels.
    EXPECT_EQ(text("top", "total_stars"), "600");
    EXPECT_EQ(text("addtili", "tilitext"), "29");
    EXPECT_EQ(text("addtili", "time"), "0:59");
    Widget* plus = pw::ui::Helper::seekWidgetByName(static_cast<Widget*>(h.find("addtili")), "addbtn");
    EXPECT_TRUE(plus->isVisible());

    // Unlimited stamina shows its timer instead.
    config->unlimitedTiliSeconds = 3725;
    config->rewardTiliStartTime = pw::Clock::now();
    // No frame is stepped after the change, so the labels have to be refreshed by hand before they
    // are read.
    map->refreshTiliNum();
    EXPECT_EQ(text("addtili", "time"), "1:02:05");
    EXPECT_FALSE(plus->isVisible());
    EXPECT_TRUE(h.find("infinite")->isVisible());
    EXPECT_FALSE(h.find("tilitext")->isVisible());

    // Full stamina.
    config->unlimitedTiliSeconds = 0;
    config->currentTiliNum = 1800;
    map->refreshTiliNum();
    EXPECT_EQ(text("addtili", "time"), "FULL");
    EXPECT_FALSE(plus->isVisible());
    EXPECT_EQ(text("addtili", "tilitext"), "30");
}
