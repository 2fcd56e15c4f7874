// The start screen: the main button's first start straight into level 1 (its stamina spent
// once) and the map afterwards, the sound switches, the host's social buttons, and the back
// key that asks the host to close the game.

#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/app/kvMainControl.h"
#include "game/bridge/qzGameAdTypes.h"
#include "game/bridge/qzGameRecordingHost.h"
#include "game/data/GameConfig.h"
#include "game/data/StoreKeys.h"
#include "game/screens/kvPopupLayer.h"
#include "game/screens/kvStartScene.h"
#include "tests/support/Harness.h"

namespace {

// The shipped game on the start screen, its entrance played; `before` runs before the launch.
struct StartScreen {
    // The harness member is built before this body runs. The callback comes after it but ahead of
    // the boot, so settings it stores are already there when the game launches.
    explicit StartScreen(const std::function<void()>& before = {}) {
        pw::FileUtils::getInstance()->setSearchPaths(
            {PIPWICK_SOURCE_DIR, std::string(PIPWICK_BINARY_DIR) + "/res-art"});
        if (before) before();
        h.bootGame();
        h.stepUntil([] { return screen() != nullptr; }, 6000);
        h.stepSeconds(1.6f);
        // Messages recorded during the launch are dropped, so the tests can compare the whole list
        // of what their own taps sent.
        h.host().clear();
    }
    // Looks the screen up afresh on each call and gives null while another scene is running, which
    // is what the launch wait relies on.
    static kvStartScene* screen() {
        return dynamic_cast<kvStartScene*>(
            pw::Director::getInstance()->getRunningSceneChildByTag(PopupTag::kStartLayer));
    }
    // The codes of the ad events recorded since the last clear. Comparing the full vector also
    // catches an extra or repeated request.
    std::vector<int> adCodes() const {
        std::vector<int> codes;
        for (const auto& m : h.host().messagesTo("onAdEvent"))
            codes.push_back(m.code);
        return codes;
    }
    pwtest::Harness h;
};

bool onMap() {
    pw::Scene* s = pw::Director::getInstance()->getRunningScene();
    return s && s->getChildByTag(PopupTag::kLevelMap);
}

}  // namespace

TEST(StartScreen, FirstStartPlaysLevelOneAtOnceSpendingItsStaminaOnceThenTheMap) {
    StartScreen s;
    GameConfig* config = GameConfig::getInst();
    config->currentLevel = 0;
    // Read before the tap, since the start itself spends the stamina.
    const int before = kvMainControl::getInst()->getCurTiliNum();
    ASSERT_TRUE(s.h.tap("puzzleBtn"));
    // The tap only starts the change of scene; the frames let it take effect before the checks.
    s.h.step(2);
    EXPECT_TRUE(s.h.storedBool(StoreKey::kFirstUseApp));
    ASSERT_NE(kvMainControl::getInst()->getGameLayer(), nullptr);
    EXPECT_EQ(config->currentLevel, 0);
    // The exact difference proves a single payment: with OneTiliNum at 1 the start costs 5, and
    // paying twice would take 10.
    EXPECT_EQ(kvMainControl::getInst()->getCurTiliNum(), before - 5 * config->OneTiliNum);
    EXPECT_EQ(config->lastTiliCost, 5 * config->OneTiliNum);

    kvMainControl::getInst()->toStartScene();
    s.h.step();
    // The start screen plays its entrance again after the return, so the button is tapped only
    // once that time has passed.
    s.h.stepSeconds(1.6f);
    // Taken again here so that the level's cost doesn't count against the map.
    const int afterLevel = kvMainControl::getInst()->getCurTiliNum();
    ASSERT_TRUE(s.h.tap("puzzleBtn"));
    s.h.step(2);
    EXPECT_TRUE(onMap());
    EXPECT_EQ(kvMainControl::getInst()->getCurTiliNum(), afterLevel);  // the map spends nothing
}

TEST(StartScreen, SwitchesShowTheStoredStateAndStoreWhatATapSets) {
    {
        // The stored value is inverted: 1 means switched off and 0 switched on. Music is stored as
        // off before the launch, so its button must come up dimmed while the effects button, left
        // alone, is bright.
        StartScreen s(
            [] { pw::UserDefault::getInstance()->setIntegerForKey(StoreKey::kBgSound, 1); });
        // The cast gives null when the widget is missing or is no button, hence the assert before
        // either is used.
        auto* music = dynamic_cast<pw::ui::Button*>(s.h.find("bgSoundBtn"));
        auto* effects = dynamic_cast<pw::ui::Button*>(s.h.find("effectSoundBtn"));
        ASSERT_TRUE(music && effects);
        EXPECT_FALSE(music->isBright());
        EXPECT_TRUE(effects->isBright());
        ASSERT_TRUE(s.h.tap("bgSoundBtn"));
        // Switching music on must both store 0 and start playback at once, without a new launch.
        EXPECT_EQ(s.h.storedInt(StoreKey::kBgSound), 0);
        EXPECT_TRUE(s.h.audio().isMusicPlaying());
        ASSERT_TRUE(s.h.tap("effectSoundBtn"));
        EXPECT_EQ(s.h.storedInt(StoreKey::kEffectSound), 1);
    }
}

TEST(StartScreen, SocialButtonsGoThroughTheBridge) {
    StartScreen s;
    ASSERT_TRUE(s.h.tap("shareBtn"));
    ASSERT_TRUE(s.h.tap("likeBtn"));
    // Both buttons share the ad event channel and differ only by code, in the order tapped.
    EXPECT_EQ(s.adCodes(), (std::vector<int>{SHARE_GAME, RATE_GAME}));
    // Tapping the like button marks the game as rated, in the running config and in the store, so
    // the two must agree.
    EXPECT_TRUE(GameConfig::getInst()->getRateFlag());
    EXPECT_TRUE(s.h.storedBool(StoreKey::kRateFlag));
    ASSERT_TRUE(s.h.tap("facebookBtn"));
    // This button has a host message of its own and adds no code to the ad events checked above.
    EXPECT_EQ(s.h.host().messagesTo("callFaceBook").size(), 1u);
    // The sign-in button follows the host's status.
    auto* sign = dynamic_cast<pw::ui::Button*>(s.h.find("googlePlusBtn"));
    ASSERT_NE(sign, nullptr);
    // The second argument carries the status: 0 dims the button and 1 lights it. Sending 0 first
    // makes the later bright state a real change.
    kvMainControl::getInst()->onJavaCall(0, 0, 0);
    EXPECT_FALSE(sign->isBright());
    kvMainControl::getInst()->onJavaCall(0, 1, 0);
    EXPECT_TRUE(sign->isBright());
}

TEST(StartScreen, BackKeyAsksTheHostToCloseAndEndsAtOnceWhenItCannot) {
    {
        // The braces end this screen and its harness before the second launch, so the two games
        // never exist together.
        StartScreen s;
        EXPECT_FALSE(s.h.pressBack());  // the key goes on: nothing below marks it
        EXPECT_EQ(s.adCodes(), std::vector<int>{AD_EXIT});
        EXPECT_FALSE(pw::Director::getInstance()->isEndRequested());  // the host closes
    }
    {
        // Ads removed: the exit request is not sent.
        StartScreen s(
            [] { pw::UserDefault::getInstance()->setBoolForKey(StoreKey::kRemoveAds, true); });
        s.h.pressBack();
        EXPECT_TRUE(s.adCodes().empty());
        // With no request sent there is no host answer to wait for, so the game asks the director
        // to end by itself.
        EXPECT_TRUE(pw::Director::getInstance()->isEndRequested());
    }
}
