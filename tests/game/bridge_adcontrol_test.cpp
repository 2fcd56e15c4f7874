// The ad control: what reaches the host with and without ads removed, the fixed command
// texts, missing host methods, the log lines, and the rewarded-video status slots.

#include <functional>

#include "tests/game/bridge_fixture.h"

namespace {

using Call = std::function<int(qzGameAdControl&)>;
using Sent = std::vector<qzGameHostMessage>;

// Share and reward-video requests also travel through the host's onAdEvent, so this one helper
// builds the expected message for those as well as for the ad events.
qzGameHostMessage ad(int code) {
    return {"onAdEvent", code, ""};
}
qzGameHostMessage command(const char* text) {
    return {"onCallFromGame", 0, text};
}

// One row gives a call's answer and its messages in both states. AD_LAUNCH, for example, answers 0
// and sends code 1 with ads kept, but answers -1 and sends nothing once they are removed; AD_INIT
// gets through either way.
struct AdsRule {
    const char* what;
    Call call;
    int result;  // with ads kept
    Sent sent;
    int resultRemoved;  // with ads removed
    Sent sentRemoved;
};

const char* const kShowBanner = R"({"call":"showBanner"})";
const char* const kHideBanner = R"({"call":"hideBanner"})";
const char* const kHideNative = R"({"call":"hideNative"})";
const char* const kRemoveAds = R"({"call":"removeAds"})";
// The host text is compared character by character, so the key order and the absence of spaces
// matter. The numbers follow the argument order of showNativeAd(300, 250, 90, -4), and a negative
// y passes unchanged.
const char* const kNative = R"({"call":"showNative","width":300,"height":250,"x":90,"y":-4})";

// clang-format off
const AdsRule kAdsRules[] = {
    {"AD_INIT", [](qzGameAdControl& a) { return a.onAdEvent(AD_INIT); }, 0, {ad(0)}, 0, {ad(0)}},
    {"AD_LAUNCH", [](qzGameAdControl& a) { return a.onAdEvent(AD_LAUNCH); }, 0, {ad(1)}, -1, {}},
    {"AD_PAUSE", [](qzGameAdControl& a) { return a.onAdEvent(AD_PAUSE); }, 0, {ad(2)}, -1, {}},
    {"AD_EXIT", [](qzGameAdControl& a) { return a.onAdEvent(AD_EXIT); }, 0, {ad(5)}, -1, {}},
    {"AD_LOSE_SHOW", [](qzGameAdControl& a) { return a.onAdEvent(AD_LOSE_SHOW); }, 0, {ad(20)},
     -1, {}},
    {"share", [](qzGameAdControl& a) { return a.onShareEvent(SHARE_GAME); }, 0, {ad(10)}, 0,
     {ad(10)}},
    {"rate", [](qzGameAdControl& a) { return a.onShareEvent(RATE_GAME); }, 0, {ad(11)}, 0,
     {ad(11)}},
    {"video", [](qzGameAdControl& a) { return a.showRewardAd(REWARD_VIDEO); }, 0, {ad(14)}, 0,
     {ad(14)}},
    {"prop video", [](qzGameAdControl& a) { return a.showRewardAd(REWARD_VIDEO_PROP); }, 0,
     {ad(15)}, 0, {ad(15)}},
    {"banner shown", [](qzGameAdControl& a) { return a.setBannerVisible(true); }, 0,
     {command(kShowBanner)}, -1, {}},
    {"banner hidden", [](qzGameAdControl& a) { return a.setBannerVisible(false); }, 0,
     {command(kHideBanner)}, 0, {command(kHideBanner)}},
    {"native hidden", [](qzGameAdControl& a) { return a.hideNativeAd(); }, 0,
     {command(kHideNative)}, 0, {command(kHideNative)}},
    {"native shown", [](qzGameAdControl& a) { return a.showNativeAd(300, 250, 90, -4); }, 0,
     {command(kNative)}, -1, {}},
    {"ads removed", [](qzGameAdControl& a) { return a.removeAds(); }, 0, {command(kRemoveAds)},
     0, {command(kRemoveAds)}},
    {"social page", [](qzGameAdControl& a) { return a.linkFaceBook(); }, 0,
     {{"callFaceBook", 0, kQzGameSocialPage}}, 0, {{"callFaceBook", 0, kQzGameSocialPage}}},
};
// clang-format on

TEST_F(BridgeTest, AdsRemovedRulesDecideWhatReachesTheHost) {
    for (const AdsRule& rule : kAdsRules) {
        for (bool removed : {false, true}) {
            SCOPED_TRACE(std::string(rule.what) + (removed ? ", ads removed" : ""));
            setAdsRemoved(removed);
            // Messages pile up in the host, so each pass has to start from an empty list.
            host.clear();
            EXPECT_EQ(rule.call(ads()), removed ? rule.resultRemoved : rule.result);
            EXPECT_EQ(host.messages(), removed ? rule.sentRemoved : rule.sent);
        }
    }
}

// The middle one of three banner requests is dropped while the first and last arrive, which would
// fail if the control kept a copy of the flag from its first call.
TEST_F(BridgeTest, AdsRemovedIsReadAnewOnEveryCall) {
    ads().setBannerVisible(true);
    setAdsRemoved(true);
    ads().setBannerVisible(true);
    setAdsRemoved(false);
    ads().setBannerVisible(true);
    EXPECT_EQ(host.messages(), (Sent{command(kShowBanner), command(kShowBanner)}));
}

// The host's numbers come back untouched, 0 as well as 7, and asking is itself a recorded message
// that carries the ad kind as its code.
TEST_F(BridgeTest, AvailabilityIsTheHostsAnswer) {
    host.setAdState(1, 0);
    host.setAdState(2, 7);
    EXPECT_EQ(ads().getAdStatus(1), 0);
    EXPECT_EQ(ads().getAdStatus(2), 7);
    EXPECT_EQ(host.messages(), (Sent{{"getAdState", 1, ""}, {"getAdState", 2, ""}}));
}

struct MissingCase {
    const char* method;
    Call call;
};

const MissingCase kMissing[] = {
    {"onAdEvent", [](qzGameAdControl& a) { return a.onAdEvent(AD_INIT); }},
    {"onAdEvent", [](qzGameAdControl& a) { return a.onAdEvent(AD_EXIT); }},
    {"onAdEvent", [](qzGameAdControl& a) { return a.onShareEvent(RATE_GAME); }},
    {"onAdEvent", [](qzGameAdControl& a) { return a.showRewardAd(REWARD_VIDEO); }},
    {"onCallFromGame", [](qzGameAdControl& a) { return a.setBannerVisible(false); }},
    {"onCallFromGame", [](qzGameAdControl& a) { return a.showNativeAd(1, 2, 3, 4); }},
    {"getAdState", [](qzGameAdControl& a) { return a.getAdStatus(2); }},
    {"onStatisticsEvent",
     [](qzGameAdControl& a) { return a.onStatisticsEvent("TRACK_START_LEVEL", "Level_1", 0, 0); }},
    {"callFaceBook", [](qzGameAdControl& a) { return a.linkFaceBook(); }},
};

TEST_F(BridgeTest, MissingHostMethodIsLoggedAndAnswersMinusOne) {
    for (const MissingCase& c : kMissing) {
        SCOPED_TRACE(c.method);
        host.setMissing(c.method);
        bridgeLog.clear();
        EXPECT_EQ(c.call(ads()), -1);
        EXPECT_TRUE(host.messages().empty());
        // back() on an empty vector is undefined, so the test must stop here if nothing was
        // logged.
        ASSERT_FALSE(bridgeLog.empty());
        // Only the last line is compared, because a call may log its own start line before the
        // lookup fails.
        EXPECT_EQ(bridgeLog.back(), "can not get static function");
        host.setMissing(c.method, false);
    }
}

TEST_F(BridgeTest, NoHostAtAllCountsAsMissing) {
    qzGameHost::setInstance(nullptr);
    EXPECT_EQ(ads().onAdEvent(AD_INIT), -1);
    EXPECT_EQ(ads().getAdStatus(2), -1);
    EXPECT_EQ(bridgeLog.back(), "can not get static function");
}

struct LogCase {
    Call call;
    std::vector<std::string> lines;
};

TEST_F(BridgeTest, EveryHostCallIsLoggedUnderTheBridgeTag) {
    // The statistics row shows which values reach the JSON: value1=3 becomes the string "3" under
    // val1, while value2=0 appears in the plain log line but has no entry in the JSON.
    const LogCase cases[] = {
        {[](qzGameAdControl& a) { return a.onAdEvent(AD_PAUSE); }, {"myAdJNI 2"}},
        {[](qzGameAdControl& a) { return a.onShareEvent(SHARE_GAME); }, {"myAdJNI 10"}},
        {[](qzGameAdControl& a) { return a.showRewardAd(REWARD_VIDEO_PROP); }, {"myAdJNI 15"}},
        {[](qzGameAdControl& a) { return a.setBannerVisible(true); },
         {std::string("myAdControlJNI start:") + kShowBanner}},
        {[](qzGameAdControl& a) { return a.showNativeAd(300, 250, 90, -4); },
         {std::string("myAdControlJNI start:") + kNative}},
        {[](qzGameAdControl& a) { return a.getAdStatus(2); }, {"myAdGetAdStatus start:2"}},
        {[](qzGameAdControl& a) { return a.onStatisticsEvent("TRACK_BUY_PROP", "prop_2", 3, 0); },
         {"myStatistics eid=TRACK_BUY_PROP,key1=prop_2,value1=3,value2=0",
          R"(myStatistics json str = {"name":"TRACK_BUY_PROP","values":[{"key":"LevelNum","val":"prop_2","val1":"3"}]})",
          "myStatistics TRACK_BUY_PROP succsss!"}},
        {[](qzGameAdControl& a) { return a.linkFaceBook(); }, {"call to face book"}},
    };
    for (const LogCase& c : cases) {
        bridgeLog.clear();
        c.call(ads());
        EXPECT_EQ(bridgeLog, c.lines);
    }
}

// Slot 1 holds the answer for the plain video and slot 0 the one for the prop video; -1 is the
// empty state.
TEST_F(BridgeTest, RewardSlotsStartEmptyAndHostAnswersFillThem) {
    EXPECT_EQ(ads().getRewardAdStatus(1), -1);
    EXPECT_EQ(ads().getRewardAdStatus(0), -1);

    struct Answer {
        int kind, value;
        int video, propVideo;  // the slots afterwards
    };
    // The rows build on each other, since the slots are not reset between them. Kind 1 writes the
    // video slot and the other non-zero kinds tried, 2, 7 and -3, write the prop slot: after {7,
    // 1} both hold 1, then {-3, 5} changes the prop slot alone to 5.
    const Answer answers[] = {
        {1, 0, 0, -1},  // a video not watched to the end: the level map's test (== 1) fails
        {2, 0, 0, 0},   // the level start popup accepts 0 and more for its prop
        {1, 1, 1, 0},  {7, 1, 1, 1}, {-3, 5, 1, 5}, {1, -1, -1, 5},
    };
    for (const Answer& a : answers) {
        // The slots are read back without a frame step: reward answers take effect at once, unlike
        // the sign-in status, which waits for the next frame.
        qzGameJavaCallControl::onGameCall(a.kind, a.value);
        EXPECT_EQ(ads().getRewardAdStatus(1), a.video) << a.kind << "," << a.value;
        EXPECT_EQ(ads().getRewardAdStatus(0), a.propVideo) << a.kind << "," << a.value;
    }
    // The sign-in status touches neither slot.
    qzGameJavaCallControl::onGameCall(0, 9);
    // The sign-in status is delivered in the frame step, so without it the checks below would
    // prove nothing.
    stepFrame();
    EXPECT_EQ(ads().getRewardAdStatus(1), -1);
    EXPECT_EQ(ads().getRewardAdStatus(0), 5);
}

TEST_F(BridgeTest, ShowRewardAdClearsOnlyItsOwnSlot) {
    // The value comes first and the slot second, so these two lines put 1 in both slots.
    ads().setRewardAdStatus(1, 1);
    ads().setRewardAdStatus(1, 0);
    ads().showRewardAd(REWARD_VIDEO);
    EXPECT_EQ(ads().getRewardAdStatus(1), -1);
    EXPECT_EQ(ads().getRewardAdStatus(0), 1);
    ads().showRewardAd(REWARD_VIDEO_PROP);
    EXPECT_EQ(ads().getRewardAdStatus(0), -1);
}

TEST_F(BridgeTest, SecondVideoRequestResetsTheSlotAndTheFirstAnswerStillCounts) {
    ads().showRewardAd(REWARD_VIDEO);
    qzGameJavaCallControl::onGameCall(1, 3);  // the host's own value for an unfinished video
    ads().showRewardAd(REWARD_VIDEO);
    EXPECT_EQ(ads().getRewardAdStatus(1), -1);
    // The answer carries a kind and a value but nothing that ties it to a request, so one meant
    // for the first video fills the slot the second has cleared.
    qzGameJavaCallControl::onGameCall(1, 1);
    EXPECT_EQ(ads().getRewardAdStatus(1), 1);
    EXPECT_EQ(host.messages(), (Sent{ad(14), ad(14)}));
}

class SilentAdControl : public qzGameAdControl {
public:
    // 42 differs from the 0 the plain control returns, and nothing is sent to the host, so both
    // the result and the message list tell which control answered.
    int onAdEvent(EADTYPE) override { return 42; }
};

TEST_F(BridgeTest, SetInstInstallsOnlyWhenNoneExists) {
    // Deleting the current control must empty the instance slot; otherwise setInst would refuse
    // the next one.
    delete qzGameAdControl::getInst();
    auto* first = new SilentAdControl;
    qzGameAdControl::setInst(first);
    SilentAdControl second;
    qzGameAdControl::setInst(&second);
    EXPECT_EQ(qzGameAdControl::getInst(), first);
    EXPECT_EQ(ads().onAdEvent(AD_PAUSE), 42);
    delete first;  // leaves room for a new instance of the plain kind
    EXPECT_EQ(ads().onAdEvent(AD_PAUSE), 0);
    EXPECT_EQ(host.messages(), Sent{ad(2)});
}

}  // namespace
