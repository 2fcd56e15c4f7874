// The bridge in the launched game: the launch messages with and without ads removed, and a
// sign-in status from a host thread reaching the configuration and the game-services plugin.

#include <gtest/gtest.h>

#include <thread>

#include "engine/platform/UserDefault.h"
#include "game/bridge/qzGameJava.h"
#include "game/bridge/qzGameRecordingHost.h"
#include "game/data/GameConfig.h"
#include "tests/support/Harness.h"

namespace {

// Points the harness at the source tree, so the launch reads the resources kept there; the other
// options keep their defaults.
pwtest::Harness::Options gameResources() {
    pwtest::Harness::Options o;
    o.resourceRoot = PIPWICK_SOURCE_DIR;
    return o;
}

// Reduces the recorded ad events to their codes in recorded order, so one comparison catches a
// missing, extra or swapped event.
std::vector<int> adCodes(const qzGameRecordingHost& host) {
    std::vector<int> codes;
    for (const qzGameHostMessage& m : host.messagesTo("onAdEvent"))
        codes.push_back(m.code);
    return codes;
}

std::vector<std::string> commands(const qzGameRecordingHost& host) {
    std::vector<std::string> texts;
    for (const qzGameHostMessage& m : host.messagesTo("onCallFromGame"))
        texts.push_back(m.text);
    return texts;
}

TEST(BridgeStartUp, LaunchMessagesFollowTheAdsRemovedFlag) {
    struct Case {
        bool removed;
        std::vector<int> adCodes;
        std::vector<std::string> commands;
    };
    const Case cases[] = {
        {false, {AD_INIT, AD_LAUNCH}, {}},
        {true, {AD_INIT}, {R"({"call":"hideBanner"})"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed ? "ads removed" : "ads kept");
        // A harness for each case, so messages recorded in the first launch cannot count in the
        // second.
        pwtest::Harness h(gameResources());
        // The flag has to be stored before bootGame, because the launch messages depend on it.
        pw::UserDefault::getInstance()->setBoolForKey("removeAds", c.removed);
        h.bootGame();
        EXPECT_EQ(adCodes(h.host()), c.adCodes);
        EXPECT_EQ(commands(h.host()), c.commands);
    }
}

TEST(BridgeStartUp, SignInFromAHostThreadReachesConfigurationAndPlugin) {
    pwtest::Harness h(gameResources());
    h.bootGame();
    h.step();
    // The service is tested for null before its plugin is fetched, so an absent service fails the
    // assertion below instead of crashing.
    auto* plugin = dynamic_cast<qzGameGooglePlayControl*>(
        qzGamePluginService::getInst() ? qzGamePluginService::getInst()->getPlugin() : nullptr);
    ASSERT_NE(plugin, nullptr);
    ASSERT_EQ(GameConfig::getInst()->signStatus, 1);

    // The join guarantees that the call has finished, so a status still at 1 shows that it was
    // queued and not merely late.
    std::thread([] { qzGameJavaCallControl::onGameCall(0, 0); }).join();
    EXPECT_EQ(GameConfig::getInst()->signStatus, 1);  // not before the game's next frame
    h.step();
    EXPECT_EQ(GameConfig::getInst()->signStatus, 0);
    EXPECT_EQ(plugin->getSignStatus(), 0);
    // Sends status 1 again and runs the frame that delivers it, so the test ends with the status
    // it began with.
    qzGameJavaCallControl::onGameCall(0, 1);
    h.step();
}

}  // namespace
