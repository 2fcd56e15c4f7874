// Host calls arriving on other threads while frames run (run under ThreadSanitizer in CI),
// and the desktop host, whose videos answer from a thread of their own.

#include <atomic>
#include <chrono>
#include <thread>

#include "game/bridge/qzGameDesktopHost.h"
#include "tests/game/bridge_fixture.h"

namespace {

// Records the value of each onJavaCall and ignores the kind, so a call of another kind would upset
// the expected count. The vector has no lock: it relies on calls being delivered on the thread
// that steps the frames.
class SignLog : public kvGameJaveCallbackInterface {
public:
    void onJavaCall(int kind, int value, int extra) override { values.push_back(value); }
    int onJavaCallLeaderBoard(const char*, const char*, const char*, const char*, int) override {
        return 0;
    }
    std::vector<int> values;
};

class BridgeThreadsTest : public BridgeTest {
protected:
    // The frame before addListener delivers any sign-in call still queued, which would otherwise
    // end up in signLog.
    void SetUp() override {
        BridgeTest::SetUp();
        stepFrame();
        qzGameJavaCallControl::getInst()->addListener(&signLog);
    }
    // The listener goes first, so the call that restores status 1 is not recorded and no pointer
    // to signLog outlives it. The frame must run before the base TearDown, which takes the
    // configuration away.
    void TearDown() override {
        qzGameJavaCallControl::getInst()->removeListener(&signLog);
        qzGameJavaCallControl::onGameCall(0, 1);
        stepFrame();
        BridgeTest::TearDown();
    }
    // Steps frames until `done` or a generous limit; false when the limit was reached.
    template <typename Pred>
    bool stepFramesUntil(Pred done) {
        // The sleeps alone add up to 2000 x 5 ms, so the limit is at least ten seconds. A
        // condition that already holds costs no frame.
        for (int i = 0; i < 2000 && !done(); ++i) {
            stepFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Asked once more, so a condition met by the very last frame still counts.
        return done();
    }

    SignLog signLog;
};

TEST_F(BridgeThreadsTest, HostThreadCallsWhileFramesRun) {
    const int kSignIns = 500;
    std::atomic<bool> stopVideos{false};
    std::atomic<bool> signInsSent{false};
    // A plain int is enough: only the video thread writes it, and it is read after the join.
    int lastVideoAnswer = -1;
    // Videos and sign-in answer from different threads, so that the queue of the sign-in
    // calls does not order the video answers before the game's reads.
    std::thread videoThread([&] {
        // Relaxed order is enough because the flag only ends the loop and publishes no other data.
        for (int i = 0; !stopVideos.load(std::memory_order_relaxed); ++i) {
            qzGameJavaCallControl::onGameCall(1, i);
            qzGameJavaCallControl::onGameCall(2, -i);
            lastVideoAnswer = i;
            std::this_thread::yield();
        }
    });
    std::thread signInThread([&] {
        for (int i = 0; i < kSignIns; ++i) {
            qzGameJavaCallControl::onGameCall(0, i);
            std::this_thread::yield();
        }
        signInsSent = true;
    });
    // A fresh slot holds -1, so the first read passes the order check even if no answer has
    // arrived.
    int lastSeen = -1;
    bool ordered = true;
    // At least 300 frames, and more until the last sign-in is sent, so frames overlap the whole
    // stream of calls.
    for (int frame = 0; frame < 300 || !signInsSent; ++frame) {
        stepFrame();
        // What a screen's per-frame poll does; the host only moves the video slot forward.
        int seen = ads().getRewardAdStatus(1);
        ordered = ordered && seen >= lastSeen;
        lastSeen = seen;
        ads().showRewardAd(REWARD_VIDEO_PROP);  // the game writes a slot too
    }
    stopVideos = true;
    videoThread.join();
    signInThread.join();
    // Both senders have ended, so this frame delivers the sign-ins that came after the loop's last
    // one; the exact count below depends on it.
    stepFrame();

    EXPECT_TRUE(ordered);
    EXPECT_EQ(ads().getRewardAdStatus(1), lastVideoAnswer);
    ASSERT_EQ(signLog.values.size(), static_cast<size_t>(kSignIns));
    for (int i = 0; i < kSignIns; ++i)
        ASSERT_EQ(signLog.values[i], i);
    EXPECT_EQ(qzGameJavaCallControl::getInst()->getLastSignStatus(), kSignIns - 1);
}

TEST_F(BridgeThreadsTest, FirstUseOfTheAdControlFromTwoThreadsMakesOneInstance) {
    // With the old instance gone, whichever thread asks first has to create the new one.
    delete qzGameAdControl::getInst();
    qzGameAdControl* seenByHost = nullptr;
    std::thread hostThread([&] {
        qzGameJavaCallControl::onGameCall(1, 1);
        seenByHost = qzGameAdControl::getInst();
    });
    qzGameAdControl* seenByGame = qzGameAdControl::getInst();
    hostThread.join();
    EXPECT_EQ(seenByHost, seenByGame);
    // The answer must sit in the shared instance; had two been made, it could have gone to the
    // lost one.
    EXPECT_EQ(seenByGame->getRewardAdStatus(1), 1);
}

TEST_F(BridgeThreadsTest, DesktopVideoReportsSuccessFromItsOwnThread) {
    qzGameDesktopHost desktop(harness.writableDir(), std::chrono::milliseconds(20));
    qzGameHost::setInstance(&desktop);

    EXPECT_NE(ads().getAdStatus(2), 0);
    ads().showRewardAd(REWARD_VIDEO);
    ads().showRewardAd(REWARD_VIDEO_PROP);
    EXPECT_EQ(ads().getRewardAdStatus(1), -1);
    EXPECT_TRUE(stepFramesUntil(
        [] { return ads().getRewardAdStatus(1) == 1 && ads().getRewardAdStatus(0) == 1; }));
}

TEST_F(BridgeThreadsTest, DesktopHostGoneBeforeItsVideoEndsNeverReports) {
    {
        // With an hour to run, a destructor that waited for the video would hang the test.
        qzGameDesktopHost desktop(harness.writableDir(), std::chrono::hours(1));
        qzGameHost::setInstance(&desktop);
        ads().showRewardAd(REWARD_VIDEO);
        // Put back before the block ends, so that no later call goes to the destroyed desktop
        // host.
        qzGameHost::setInstance(&host);
    }
    EXPECT_EQ(ads().getRewardAdStatus(1), -1);
}

TEST_F(BridgeThreadsTest, DesktopHostWritesStatisticsLinesAndClosesOnExit) {
    int exits = 0;
    // The callback counts exit requests, which lets the test go on after AD_EXIT.
    qzGameDesktopHost desktop(harness.writableDir(), std::chrono::milliseconds(1),
                              [&] { ++exits; });
    qzGameHost::setInstance(&desktop);

    ads().onStatisticsEvent("TRACK_START_LEVEL", "Level_1", 0, 0);
    ads().onStatisticsEvent("TRACK_VEDIO_GOLD", "Shop", 0, 0);
    // Read while the host is still alive, so each line must reach the file without waiting for the
    // host to close.
    EXPECT_EQ(pwtest::readFile(harness.dir().file("statistics.jsonl")),
              "{\"name\":\"TRACK_START_LEVEL\",\"values\":\"Level_1\"}\n"
              "{\"name\":\"TRACK_VEDIO_GOLD\",\"values\":[{\"key\":\"Name\",\"val\":\"Shop\"}]}\n");

    EXPECT_EQ(ads().onAdEvent(AD_PAUSE), 0);
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(ads().onAdEvent(AD_EXIT), 0);
    EXPECT_EQ(exits, 1);
}

}  // namespace
