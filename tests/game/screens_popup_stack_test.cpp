// Popups over the running scene: their tags and drawing order (z-order, then the later one on
// top), which add operations return the open popup and which add a second, a popup opened on
// a scene that is about to be shown, and where the back key goes with popups open.

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/kvMainControl.h"
#include "game/board/GameLayer.h"
#include "game/data/GameConfig.h"
#include "game/screens/kvPopupLayer.h"
#include "tests/game/play_fixture.h"
#include "tests/support/Harness.h"

namespace {

// The tags of the running scene's popups, bottom-most first (drawing order).
std::vector<int> popupTags() {
    std::vector<int> tags;
    pw::Scene* scene = pw::Director::getInstance()->getRunningScene();
    for (pw::Node* child : scene->getChildren()) {
        if (child->getTag() >= PopupTag::kPause && child->getTag() <= PopupTag::kLuckyWheel &&
            child->getTag() != PopupTag::kStartLayer && child->getTag() != PopupTag::kLevelMap)
            tags.push_back(child->getTag());
    }
    return tags;
}

// A level in play, with the game's own layouts searchable (the stamina popup's among them).
struct InPlay {
    InPlay() : fixture({playtest::plainLevel()}) {
        layer = fixture.open(h, 1);
        pw::FileUtils* files = pw::FileUtils::getInstance();
        std::vector<std::string> paths = files->getSearchPaths();
        paths.push_back(PIPWICK_SOURCE_DIR);
        files->setSearchPaths(paths);
        playing = playtest::playUntilPlaying(h, layer);
        control = kvMainControl::getInst();
    }
    pwtest::Harness h;
    playtest::Fixture fixture;
    GameLayer* layer = nullptr;
    bool playing = false;
    kvMainControl* control = nullptr;
};

}  // namespace

TEST(PopupStack, DrawingOrderFollowsZOrderThenTheLaterPopup) {
    InPlay g;
    ASSERT_TRUE(g.playing);
    kvPopupLayer* stamina = g.control->addBuyTiliUI(nullptr, 0);
    ASSERT_NE(stamina, nullptr);
    EXPECT_EQ(g.control->addBuyTiliUI(nullptr, 0), stamina);  // the open one, nothing else
    kvPopupLayer* first = g.control->addFinishLayer();
    kvPopupLayer* second = g.control->addFinishLayer();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);  // the finish popup never looks
    kvPopupLayer* tutorial = g.control->addTutorialUI(g.layer, 0, false);
    ASSERT_NE(tutorial, nullptr);
    // Finish popups (z 10) stay under the stamina popup (z 15) opened before them; the
    // tutorial step (z 15) opened last lies on top.
    EXPECT_EQ(popupTags(), (std::vector<int>{PopupTag::kFinish, PopupTag::kFinish,
                                             PopupTag::kBuyTili, PopupTag::kTutorial}));
    EXPECT_TRUE(g.control->removeTutorialUI());
}

TEST(PopupStack, APopupOpenedOnTheNextSceneComesWithIt) {
    InPlay g;
    GameConfig::getInst()->lastRewardTime = pw::Clock::now();  // no daily reward due today
    pw::Scene* map = g.control->toChooseScene(false, false);
    ASSERT_NE(map, nullptr);
    kvPopupLayer* stamina = g.control->addBuyTiliUI(map, 0.2f);
    ASSERT_NE(stamina, nullptr);
    EXPECT_EQ(stamina->getParent(), map);
    EXPECT_EQ(g.control->addBuyTiliUI(map, 0.2f), stamina);
    g.h.step();
    EXPECT_EQ(pw::Director::getInstance()->getRunningScene(), map);
    EXPECT_EQ(popupTags(), std::vector<int>{PopupTag::kBuyTili});
}

TEST(PopupStack, TheBackKeyClosesTheTopPopupFirstAndOnlyThenPausesThePlay) {
    InPlay g;
    ASSERT_TRUE(g.playing);
    ASSERT_NE(g.control->addBuyTiliUI(nullptr, 0), nullptr);
    g.h.stepSeconds(0.5f);
    EXPECT_TRUE(g.h.pressBack());
    EXPECT_FALSE(g.layer->isPaused());  // the play screen never heard it
    g.h.stepSeconds(0.5f);
    EXPECT_TRUE(popupTags().empty());
    EXPECT_TRUE(g.h.pressBack());
    EXPECT_TRUE(g.layer->isPaused());
    EXPECT_TRUE(g.h.pressBack());  // while paused: resume
    EXPECT_FALSE(g.layer->isPaused());
}

TEST(PopupStack, TheBackKeyDoesNothingWhileATutorialStepIsShown) {
    InPlay g;
    ASSERT_TRUE(g.playing);
    ASSERT_NE(g.control->addTutorialUI(g.layer, 0, false), nullptr);
    g.h.stepSeconds(0.5f);
    EXPECT_TRUE(g.h.pressBack());
    EXPECT_FALSE(g.layer->isPaused());
    EXPECT_EQ(popupTags(), std::vector<int>{PopupTag::kTutorial});
}

TEST(PopupStack, RemovingThroughTheMainControlPlaysThePopupsOwnExit) {
    InPlay g;
    kvPopupLayer* stamina = g.control->addBuyTiliUI(nullptr, 0);
    ASSERT_NE(stamina, nullptr);
    g.h.stepSeconds(0.5f);
    g.control->removeBuyTiliUI();
    EXPECT_EQ(popupTags(), std::vector<int>{PopupTag::kBuyTili});  // still leaving
    g.h.stepSeconds(0.5f);
    EXPECT_TRUE(popupTags().empty());
    g.control->removeBuyTiliUI();  // none open: nothing
}
