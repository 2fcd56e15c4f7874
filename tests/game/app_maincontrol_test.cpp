// Start-up and the main control: screen fit, the loading screen's pace, scene switches, the
// back key, the sound switches at launch, and the launch messages to the host.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/AudioEngine.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/AutoFit.h"
#include "game/app/kvMainControl.h"
#include "game/app/kvPopupLayer.h"
#include "game/bridge/qzGameAdTypes.h"
#include "game/bridge/qzGameRecordingHost.h"
#include "game/main/GameApp.h"
#include "tests/support/Harness.h"

using pw::AudioEvent;

// Checks AutoFit::compute against a 480x800 design size. In these rows the scale is the larger of
// the two axis ratios divided by the smaller, each margin is half the design size times (scale -
// 1), and only the axis with the smaller ratio gets an offset, equal to its margin. For 1080x1920
// the ratios are 2.25 and 2.4, so the scale is 1.0667, marginX is 240 * 0.0667 = 16 and marginY is
// 400 * 0.0667 = 26.67.
TEST(AutoFit, EachBranchOfTheScreenFit) {
    struct Case {
        float fw, fh;
        AutoFit want;
    };
    const Case cases[] = {
        {480, 800, {0, 0, 1, 0, 0}},           // the design aspect: second branch, s = 1
        {960, 800, {0, 400, 2, 240, 400}},     // twice as wide
        {480, 1000, {60, 0, 1.25f, 60, 100}},  // taller
        {1080, 1920, {16, 0, 1.0666667f, 16, 26.666666f}},
    };
    for (const Case& c : cases) {
        AutoFit got = AutoFit::compute(c.fw, c.fh, 480, 800);
        SCOPED_TRACE(testing::Message() << c.fw << "x" << c.fh);
        EXPECT_NEAR(got.offsetX, c.want.offsetX, 1e-3);
        EXPECT_NEAR(got.offsetY, c.want.offsetY, 1e-3);
        EXPECT_NEAR(got.scale, c.want.scale, 1e-5);
        EXPECT_NEAR(got.marginX, c.want.marginX, 1e-3);
        EXPECT_NEAR(got.marginY, c.want.marginY, 1e-3);
    }
}

namespace {

// A resource root with a game configuration naming `sheets` and `music`, and optionally the
// loading picture.
struct LaunchFixture {
    // Only the names of the sheets and songs go into the configuration; no such files are written,
    // so a launch with this root must get by without them. Names are pasted into the JSON
    // unescaped and must hold no quotes or backslashes.
    explicit LaunchFixture(int sheets, std::vector<std::string> music, bool loadingPicture = true) {
        std::string plists, songs;
        for (int i = 0; i < sheets; ++i) {
            plists += (i ? "," : "") + std::string("\"res/sheet") + std::to_string(i) + ".json\"";
        }
        for (size_t i = 0; i < music.size(); ++i)
            songs += (i ? "," : "") + ("\"" + music[i] + "\"");
        root.write("res/gameconfig_EN",
                   "{\"defaultWidth\": 480, \"defaultHeight\": 800, \"TotalLevel\": 1,"
                   " \"plists\": [" +
                       plists + "], \"bgSoundPath\": [" + songs + "]}");
        if (loadingPicture) {
            pw::Texture2D::create(4, 4, pw::Color4B(10, 20, 30, 255))
                ->savePNG(root.file("res/loading_bg.png"));
        }
    }
    pwtest::TempDir root;
};

pwtest::Harness::Options optionsFor(const LaunchFixture& f) {
    pwtest::Harness::Options o;
    o.resourceRoot = f.root.path();
    return o;
}

bool startScreenShown() {
    pw::Scene* scene = pw::Director::getInstance()->getRunningScene();
    return scene && scene->getChildByTag(112);
}

// Counts lines, not occurrences, over the log gathered so far, so tests compare running totals.
// count_if returns a signed count; the cast lets it be compared with 3u without a sign mismatch.
size_t countLogged(const pwtest::Harness& h, const std::string& fragment) {
    return static_cast<size_t>(
        std::count_if(h.logLines().begin(), h.logLines().end(),
                      [&](const std::string& l) { return l.find(fragment) != std::string::npos; }));
}

}  // namespace

TEST(Launch, LoadingScreenTakesASheetEveryFifthFrameAndEndsOnThe22ndWithThree) {
    LaunchFixture f(3, {});
    pwtest::Harness h(optionsFor(f));
    h.bootGame();
    EXPECT_FALSE(startScreenShown());
    // The first step falls on frame 7 and each further one five frames later, so n sheets end at
    // frame 7 + 5n: for three, 22. Frame 21 is the last one before the end.
    h.step(21);
    EXPECT_EQ(countLogged(h, "loading scene step"), 3u);  // frames 7, 12 and 17
    h.step(1);
    EXPECT_EQ(countLogged(h, "loading scene step"), 4u);  // frame 22 finds the end
    // Thirty more frames would hold six further steps if the loading screen kept running, and they
    // give the start screen time to take over.
    h.step(30);
    EXPECT_EQ(countLogged(h, "loading scene step"), 4u);
    EXPECT_TRUE(startScreenShown());
}

// Two sheets are listed, so it is the absent picture and not an empty list that skips the loading
// screen; no frame is stepped before the check.
TEST(Launch, WithoutTheLoadingPictureTheStartScreenRunsAtOnce) {
    LaunchFixture f(2, {}, false);
    pwtest::Harness h(optionsFor(f));
    h.bootGame();
    EXPECT_TRUE(startScreenShown());
}

TEST(Launch, SendsTheTwoLaunchAdEventsInOrder) {
    LaunchFixture f(0, {});
    pwtest::Harness h(optionsFor(f));
    h.bootGame();
    std::vector<int> codes;
    for (const auto& m : h.host().messagesTo("onAdEvent"))
        codes.push_back(m.code);
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes[0], AD_INIT);
    EXPECT_EQ(codes[1], AD_LAUNCH);
}

TEST(Launch, MusicFollowsTheStoredSwitchAndTheListLength) {
    struct Case {
        std::vector<std::string> music;
        // 0 means music on and 1 means off.
        int storedBgSound;
        std::string menuMusic;  // empty: none starts
    };
    const Case cases[] = {
        {{"res/music/menu.mp3", "res/music/play.mp3"}, 0, "res/music/menu.mp3"},
        {{"res/music/menu.mp3", "res/music/play.mp3"}, 1, ""},
        {{}, 0, ""},
    };
    for (const Case& c : cases) {
        LaunchFixture f(0, c.music, false);
        pwtest::Harness h(optionsFor(f));
        // Has to be stored before bootGame, since the launch decides from it whether music starts.
        pw::UserDefault::getInstance()->setIntegerForKey("bgSound", c.storedBgSound);
        h.bootGame();
        EXPECT_EQ(h.audio().isMusicPlaying(), !c.menuMusic.empty());
        if (!c.menuMusic.empty()) {
            EXPECT_EQ(h.audio().currentMusic(), c.menuMusic);
        }
    }
}

TEST(Launch, OneMusicEntryGivesMenuMusicButSilenceInPlay) {
    LaunchFixture f(0, {"res/music/menu.mp3"}, false);
    pwtest::Harness h(optionsFor(f));
    h.bootGame();
    EXPECT_TRUE(h.audio().isMusicPlaying());
    // The first entry is the menu music and the second the play music. With no second one the menu
    // music must stop and not carry on into play.
    kvMainControl::getInst()->toGameScene();
    h.step(2);
    EXPECT_FALSE(h.audio().isMusicPlaying());
}

TEST(BackKey, LeadsToTheStartScreenFromAnyOtherScene) {
    LaunchFixture f(0, {}, false);
    pwtest::Harness h(optionsFor(f));
    h.bootGame();
    kvMainControl* mc = kvMainControl::getInst();
    EXPECT_FALSE(mc->wpKeyBackClick());  // on the start screen: not handled
    mc->toChooseScene(false, false);
    h.step();
    EXPECT_FALSE(startScreenShown());
    EXPECT_TRUE(mc->wpKeyBackClick());
    h.step();
    EXPECT_TRUE(startScreenShown());
}

TEST(Popups, RemovingPopupsThatAreNotOpenReportsFalse) {
    LaunchFixture f(0, {}, false);
    pwtest::Harness h(optionsFor(f));
    h.bootGame();
    kvMainControl* mc = kvMainControl::getInst();
    EXPECT_FALSE(mc->removeTutorialUI());
    EXPECT_FALSE(mc->removePauseLayer());
}

TEST(Popups, TheShadeDoesNotFadeWhatThePopupHolds) {
    pwtest::Harness h;
    auto* popup = pw::createAutoreleased<kvPopupLayer>();
    pw::Node* panel = pw::Node::create();
    popup->addChild(panel);
    pw::Scene* scene = pw::Scene::create();
    scene->addChild(popup);
    pw::Director::getInstance()->runWithScene(scene);
    h.step();
    EXPECT_EQ(popup->getOpacity(), 150);
    // If opacity cascaded, the panel would show at 255 * 150 / 255 = 150.
    EXPECT_EQ(panel->getDisplayedOpacity(), 255);
}

TEST(Launch, TheBackgroundStopsTheFrameLoopAndPausesTheMusic) {
    LaunchFixture f(3, {"res/music/menu.mp3"});
    pwtest::Harness h(optionsFor(f));
    h.bootGame();
    // Three frames stop short of the first loading step on frame 7; the 60 frames below would be
    // enough to finish all 22 if the loop still ran.
    h.step(3);
    // Drops the events of the launch itself, so that exactly the pause and the resume are left to
    // count.
    h.audio().clear();
    size_t steps = countLogged(h, "loading scene step");

    GameApp::applicationDidEnterBackground();
    EXPECT_TRUE(pw::Director::getInstance()->isPaused());
    h.step(60);  // the loading screen waits, however long the game is away
    EXPECT_EQ(countLogged(h, "loading scene step"), steps);
    EXPECT_FALSE(startScreenShown());

    GameApp::applicationWillEnterForeground();
    EXPECT_FALSE(pw::Director::getInstance()->isPaused());
    ASSERT_EQ(h.audio().events().size(), 2u);
    EXPECT_EQ(h.audio().events()[0].kind, AudioEvent::Kind::PauseMusic);
    EXPECT_EQ(h.audio().events()[1].kind, AudioEvent::Kind::ResumeMusic);
    // Three of the 22 loading frames are already used, so about 19 remain; 30 leaves some slack.
    EXPECT_TRUE(h.stepUntil(startScreenShown, 30));
}
