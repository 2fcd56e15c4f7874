// The host's sign-in call-backs: who hears them, in which order, on which thread; and the
// game-services plugin.

#include <thread>

#include "tests/game/bridge_fixture.h"

namespace {

// Stands in for the main control: keeps each call with the plugin's status at that moment.
class Receiver : public kvGameJaveCallbackInterface {
public:
    struct Heard {
        int kind, value, extra;
        int pluginStatus;
        std::thread::id thread;
    };
    void onJavaCall(int kind, int value, int extra) override {
        auto* plugin = qzGamePluginService::getInst()
                           ? dynamic_cast<qzGameGooglePlayControl*>(
                                 qzGamePluginService::getInst()->getPlugin())
                           : nullptr;
        // -100 marks a missing service or a plugin that is not of this kind, and cannot be
        // confused with the statuses 0 and 1 used here. A cast of a null plugin yields null, so
        // that case ends up here too.
        heard.push_back({kind, value, extra, plugin ? plugin->getSignStatus() : -100,
                         std::this_thread::get_id()});
    }
    int onJavaCallLeaderBoard(const char*, const char*, const char*, const char*, int) override {
        return 0;
    }
    std::vector<Heard> heard;
};

class BridgeCallsTest : public BridgeTest {
protected:
    void SetUp() override {
        BridgeTest::SetUp();
        stepFrame();  // nothing left over from an earlier test
        // Joins after the frame step, so a leftover call cannot land in heard.
        calls()->addListener(&mainControl);
    }
    void TearDown() override {
        // Leaves first, so the reset below is not recorded and the list keeps no pointer to a
        // receiver that dies with the fixture.
        calls()->removeListener(&mainControl);
        qzGameJavaCallControl::onGameCall(0, 1);  // the sign-in status back to its start
        // The reset takes effect only when a frame runs.
        stepFrame();
        BridgeTest::TearDown();
    }
    static qzGameJavaCallControl* calls() { return qzGameJavaCallControl::getInst(); }
    // Gives null if the service has no plugin or one of another kind.
    static qzGameGooglePlayControl* plugin(qzGamePluginService& service) {
        return dynamic_cast<qzGameGooglePlayControl*>(service.getPlugin());
    }

    Receiver mainControl;
};

TEST_F(BridgeCallsTest, SignInReachesTheMainControlFirstThenThePlugin) {
    qzGamePluginService service;
    // Receiver looks the plugin up through this instance, so without it h.pluginStatus would be
    // -100.
    qzGamePluginService::setInst(&service);
    ASSERT_EQ(service.init(PLUGIN_GOOGLE_PLAY), 0);
    ASSERT_NE(plugin(service), nullptr);

    qzGameJavaCallControl::onGameCall(0, 0);
    stepFrame();
    ASSERT_EQ(mainControl.heard.size(), 1u);
    const Receiver::Heard& h = mainControl.heard[0];
    EXPECT_EQ((std::vector<int>{h.kind, h.value, h.extra}), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(h.pluginStatus, 1);  // the plugin had not heard it yet
    EXPECT_EQ(plugin(service)->getSignStatus(), 0);
    EXPECT_EQ(calls()->getLastSignStatus(), 0);
    EXPECT_TRUE(host.messages().empty());
}

TEST_F(BridgeCallsTest, SignInFromAHostThreadRunsOnTheGameThreadAtTheNextFrame) {
    std::thread hostThread([] { qzGameJavaCallControl::onGameCall(0, 0); });
    // Joining first makes sure the call is over, so an empty list means that the call waits for a
    // frame and not that the thread was slow.
    hostThread.join();
    EXPECT_TRUE(mainControl.heard.empty());
    EXPECT_EQ(calls()->getLastSignStatus(), 1);

    stepFrame();
    ASSERT_EQ(mainControl.heard.size(), 1u);
    EXPECT_EQ(mainControl.heard[0].thread, std::this_thread::get_id());
    EXPECT_EQ(calls()->getLastSignStatus(), 0);
}

TEST_F(BridgeCallsTest, AReceiverIsPresentOnceAndHearsNothingAfterLeaving) {
    // SetUp has already added this receiver, so a second add is refused; the single entry in heard
    // confirms it.
    EXPECT_FALSE(calls()->addListener(&mainControl));
    EXPECT_FALSE(calls()->addListener(nullptr));
    qzGameJavaCallControl::onGameCall(0, 1);
    stepFrame();
    EXPECT_EQ(mainControl.heard.size(), 1u);

    EXPECT_TRUE(calls()->removeListener(&mainControl));
    EXPECT_FALSE(calls()->removeListener(&mainControl));
    qzGameJavaCallControl::onGameCall(0, 0);
    stepFrame();
    EXPECT_EQ(mainControl.heard.size(), 1u);
}

// Leaves the receivers while it is being called, and takes the main control with it.
class Leaver : public Receiver {
public:
    explicit Leaver(kvGameJaveCallbackInterface* other) : other_(other) {}
    void onJavaCall(int kind, int value, int extra) override {
        Receiver::onJavaCall(kind, value, extra);
        // Both removals happen while the receivers are being walked; the walk must survive losing
        // the current entry as well as the one after it.
        qzGameJavaCallControl::getInst()->removeListener(this);
        qzGameJavaCallControl::getInst()->removeListener(other_);
    }

private:
    kvGameJaveCallbackInterface* other_;
};

TEST_F(BridgeCallsTest, AReceiverRemovedDuringTheWalkIsNotCalled) {
    // SetUp put the main control first. Taking it out and adding it again after the leaver makes
    // the leaver be called before it, which the test depends on.
    calls()->removeListener(&mainControl);
    Leaver leaver(&mainControl);
    calls()->addListener(&leaver);
    calls()->addListener(&mainControl);
    qzGameJavaCallControl::onGameCall(0, 0);
    stepFrame();
    EXPECT_EQ(leaver.heard.size(), 1u);
    EXPECT_TRUE(mainControl.heard.empty());
    EXPECT_FALSE(calls()->hasListener(&leaver));
}

TEST_F(BridgeCallsTest, APluginGoneWithItsServiceHearsNoMore) {
    {
        qzGamePluginService service;
        service.init(PLUGIN_GOOGLE_PLAY);
        service.init(PLUGIN_GOOGLE_PLAY);  // replaces the first plugin, which leaves
        // The second init must leave the new plugin listening, not merely drop the old one.
        EXPECT_TRUE(calls()->hasListener(plugin(service)));
    }
    // Had a plugin stayed behind, this call would reach freed memory.
    qzGameJavaCallControl::onGameCall(0, 0);
    stepFrame();
    // The main control still hears the call, so the delivery really took place with the plugin
    // gone.
    EXPECT_EQ(mainControl.heard.size(), 1u);
}

TEST_F(BridgeCallsTest, GameServiceCodesSendNothingAndAnswerMinusOne) {
    qzGamePluginService service;
    EXPECT_EQ(service.onGameEvent(100, 0, 1), -1);  // no plugin yet
    service.init(PLUGIN_GOOGLE_PLAY);
    for (int code : {100, 101, 102, 103})
        EXPECT_EQ(service.onGameEvent(code, 0, 0), -1);
    EXPECT_TRUE(host.messages().empty());
}

TEST_F(BridgeCallsTest, ServiceInstanceIsClearedWhenItGoes) {
    {
        qzGamePluginService service;
        qzGamePluginService::setInst(&service);
        EXPECT_EQ(qzGamePluginService::getInst(), &service);
    }
    // The service clears the instance as it is destroyed at the end of the block; a stale pointer
    // there would be followed by Receiver::onJavaCall.
    EXPECT_EQ(qzGamePluginService::getInst(), nullptr);
}

}  // namespace
