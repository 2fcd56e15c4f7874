// The stamina popup: its rows as the bottles and the stamina stand, drinking a bottle, the
// free bottle for a video with its cool-down, the countdown texts, the free-bottle hint for a
// player short of stamina, and closing by button or back key.

#include <gtest/gtest.h>

#include <functional>

#include "engine/base/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "game/app/kvMainControl.h"
#include "game/board/GameLayer_goal.h"
#include "game/board/Tutorial.h"
#include "game/bridge/qzGameAdTypes.h"
#include "game/bridge/qzGameRecordingHost.h"
#include "game/data/GameConfig.h"
#include "game/data/StoreKeys.h"
#include "game/economy/BuyTiliUI.h"
#include "game/screens/kvPopupLayer.h"
#include "tests/support/Harness.h"

namespace {

using playscreen::findNode;

// The shipped game on the start screen with the stamina popup open over it. `before` runs
// after the launch, before the popup opens.
struct StaminaPopup {
    explicit StaminaPopup(const std::function<void(pwtest::Harness&)>& before = {}) {
        pw::FileUtils::getInstance()->setSearchPaths(
            {PIPWICK_SOURCE_DIR, std::string(PIPWICK_BINARY_DIR) + "/res-art"});
        h.bootGame();
        h.stepUntil([] { return pw::Director::getInstance()->getRunningSceneChildByTag(112); },
                    6000);
        config = GameConfig::getInst();
        control = kvMainControl::getInst();
        if (before) before(h);
        popup = dynamic_cast<BuyTiliUI*>(control->addBuyTiliUI(nullptr, 0));
        h.stepSeconds(0.5f);
        h.host().clear();
    }
    /// The node "NAME" or "PARENT/NAME" in the popup.
    pw::Node* node(const std::string& path) const {
        size_t slash = path.find('/');
        if (slash == std::string::npos) return findNode(popup, path);
        return findNode(findNode(popup, path.substr(0, slash)), path.substr(slash + 1));
    }
    bool shown(const std::string& name) const {
        for (pw::Node* n = node(name); n; n = n->getParent())
            if (!n->isVisible()) return false;
        return node(name) != nullptr;
    }
    bool enabled(const std::string& name) const {
        auto* w = dynamic_cast<pw::ui::Widget*>(node(name));
        return w && w->isEnabled();
    }
    std::string text(const std::string& name) const { return playscreen::getText(node(name)); }
    bool open() const {
        return pw::Director::getInstance()->getRunningSceneChildByTag(PopupTag::kBuyTili);
    }
    void setTili(int seconds) {
        config->currentTiliNum = seconds;
        config->lastUseTiliTime = pw::Clock::now();
    }

    pwtest::Harness h;
    GameConfig* config = nullptr;
    kvMainControl* control = nullptr;
    BuyTiliUI* popup = nullptr;
};

// Short of stamina, the hint not yet shown: a player the popup offers a free bottle.
void shortOfStamina(pwtest::Harness&) {
    GameConfig* c = GameConfig::getInst();
    c->currentTiliNum = 2 * c->OneTiliNum;
    c->lastUseTiliTime = pw::Clock::now();
}

// Enough stamina that no hint shows.
void halfFull(pwtest::Harness&) {
    GameConfig* c = GameConfig::getInst();
    c->currentTiliNum = c->MaxTiliNum / 2;
    c->lastUseTiliTime = pw::Clock::now();
}

}  // namespace

TEST(StaminaPopup, OpensOnceUnderItsTagAndClosesByButtonOrBackKey) {
    {
        StaminaPopup p;
        ASSERT_NE(p.popup, nullptr);
        EXPECT_EQ(p.popup->getTag(), PopupTag::kBuyTili);
        EXPECT_EQ(p.popup->getLocalZOrder(), 15);
        EXPECT_EQ(p.control->addBuyTiliUI(nullptr, 0), p.popup);
        EXPECT_EQ(p.text("title"), p.config->getLabel("Title_Energy"));
        // The board rests in the middle of the window.
        EXPECT_FLOAT_EQ(p.popup->getBoard()->getPositionY(), 400);

        EXPECT_TRUE(p.h.pressBack());  // handled: the start screen beneath never hears it
        EXPECT_TRUE(p.h.host().messagesTo("onAdEvent").empty());
        p.h.stepSeconds(0.3f);
        EXPECT_FALSE(p.open());
    }
    {
        StaminaPopup p;
        ASSERT_TRUE(p.h.tap("closeBtn"));
        p.h.stepSeconds(0.3f);
        EXPECT_FALSE(p.open());
    }
}

TEST(StaminaPopup, FullStaminaShowsFullAndOffersOnlyToGetBottles) {
    StaminaPopup p([](pwtest::Harness&) { GameConfig::getInst()->addTiliBottleNum(1, 2); });
    EXPECT_EQ(p.text("tilinum"), "30/30");
    EXPECT_EQ(p.text("recovertime"), "FULL");
    EXPECT_FALSE(p.shown("nextlife"));
    // A bottle held but stamina full: the row buys, it does not drink.
    EXPECT_FALSE(p.shown("buyBtn_1/use"));
    EXPECT_TRUE(p.shown("buyBtn_1/buy"));
    EXPECT_EQ(p.text("tiliBottle_1/num"), "2");
}

TEST(StaminaPopup, DrinkingABottleAddsItsStaminaUpToTheCeiling) {
    StaminaPopup p([](pwtest::Harness& h) {
        halfFull(h);
        GameConfig::getInst()->addTiliBottleNum(1, 1);
    });
    const TiliBottleData* bottle = p.config->getTiliBottleData(1);
    ASSERT_NE(bottle, nullptr);
    const int before = p.control->getCurTiliNum();
    EXPECT_TRUE(p.shown("buyBtn_1/use"));
    ASSERT_TRUE(p.h.tap("buyBtn_1"));
    EXPECT_EQ(p.config->getTiliBottleNum(1), 0);
    EXPECT_EQ(p.control->getCurTiliNum(), std::min(before + bottle->tili, p.config->MaxTiliNum));
    // No bottle left: the row buys again.
    EXPECT_TRUE(p.shown("buyBtn_1/buy"));
    EXPECT_FALSE(p.shown("buyBtn_1/use"));
}

TEST(StaminaPopup, TheFreeBottleComesWithAVideoThenWaitsTwoMinutes) {
    StaminaPopup p(halfFull);
    p.h.host().setVideoAnswer(1);
    ASSERT_TRUE(p.shown("buyBtn_0/buy"));
    ASSERT_TRUE(p.h.tap("buyBtn_0"));
    auto ads = p.h.host().messagesTo("onAdEvent");
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0].code, REWARD_VIDEO);
    EXPECT_EQ(p.config->vedioTiliRewardTime, pw::Clock::now());
    EXPECT_EQ(p.h.storedInt(StoreKey::kVedioTiliRewardTime), pw::Clock::now());

    p.h.host().deliverAnswers();
    p.h.step(2);
    EXPECT_EQ(p.config->getTiliBottleNum(0), 1);
    EXPECT_EQ(p.config->rewardVideoPlace, 0);
    p.h.step(2);
    EXPECT_EQ(p.config->getTiliBottleNum(0), 1);  // one video, one bottle

    // Drink it: the video row now counts down the two minutes from the request, disabled.
    ASSERT_TRUE(p.h.tap("buyBtn_0"));
    EXPECT_EQ(p.config->getTiliBottleNum(0), 0);
    pw::Clock::advance(1);
    p.h.stepSeconds(1.1f);
    EXPECT_TRUE(p.shown("vediorest"));
    EXPECT_FALSE(p.enabled("buyBtn_0"));
    EXPECT_EQ(p.text("freetime"), "1:59");
    pw::Clock::advance(116);
    p.h.stepSeconds(1.1f);
    EXPECT_EQ(p.text("freetime"), "0:03");
    pw::Clock::advance(3);
    p.h.stepSeconds(1.1f);
    EXPECT_FALSE(p.shown("vediorest"));
    EXPECT_TRUE(p.enabled("buyBtn_0"));
    EXPECT_TRUE(p.shown("buyBtn_0/buy"));
}

TEST(StaminaPopup, WithoutVideosTheFreeRowIsHidden) {
    StaminaPopup p([](pwtest::Harness& h) {
        halfFull(h);
        h.host().setAdState(2, 0);
    });
    EXPECT_FALSE(p.shown("buyBtn_0"));
    EXPECT_FALSE(p.enabled("tiliBottle_0"));
    EXPECT_TRUE(p.shown("buyBtn_1"));
}

TEST(StaminaPopup, TheWaitReadsMinutesAndSeconds) {
    StaminaPopup p([](pwtest::Harness&) {
        GameConfig* c = GameConfig::getInst();
        c->currentTiliNum = c->MaxTiliNum - 57;
        c->lastUseTiliTime = pw::Clock::now();
    });
    EXPECT_EQ(p.text("recovertime"), "0:57");
    EXPECT_TRUE(p.shown("nextlife"));
    pw::Clock::advance(54);
    p.h.stepSeconds(1.1f);
    EXPECT_EQ(p.text("recovertime"), "0:03");
}

TEST(StaminaPopup, APlayerShortOfStaminaIsGivenABottleAndShownHowToDrinkIt) {
    StaminaPopup p(shortOfStamina);
    ASSERT_TRUE(p.popup->isHintShowing());
    EXPECT_TRUE(p.shown("rewardtilibd"));
    EXPECT_EQ(p.text("lable"), p.config->getLabel("Text_RewardTili"));

    // Closing the hint (button or back key) brings the bottle instead of closing the popup.
    EXPECT_TRUE(p.h.pressBack());
    EXPECT_TRUE(p.h.pressBack());  // a second press while it flies does nothing
    p.h.stepSeconds(1);
    EXPECT_TRUE(p.open());
    EXPECT_EQ(p.config->getTiliBottleNum(2), 1);
    EXPECT_FALSE(p.popup->isHintShowing());
    auto* tutorial = dynamic_cast<Tutorial*>(
        pw::Director::getInstance()->getRunningSceneChildByTag(PopupTag::kTutorial));
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->getId(), 11);

    // The step points at bottle 2; touching it there drinks it.
    const int before = p.control->getCurTiliNum();
    p.h.stepSeconds(1);
    p.h.tap(tutorial->getTutorialPoint());
    EXPECT_EQ(p.config->getTiliBottleNum(2), 0);
    EXPECT_GT(p.control->getCurTiliNum(), before);
    p.h.stepSeconds(0.5f);
    EXPECT_TRUE(p.config->getTutorialStatus(11));
}

TEST(StaminaPopup, TheHintIsShownOnlyOnce) {
    StaminaPopup p([](pwtest::Harness& h) {
        shortOfStamina(h);
        GameConfig::getInst()->setTutorialStatus(11);
    });
    EXPECT_FALSE(p.popup->isHintShowing());
    EXPECT_EQ(p.node("rewardtilibd"), nullptr);
}
