// Skeletal animations: movement events per run and per loop, exact timing, holding a frame,
// displays on named bones, and broken data files.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/armature/Armature.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/ui_fixture.h"
#include "tests/support/Harness.h"

using namespace pw;

namespace {

// The tests' frame arithmetic rests on these numbers. At 60 frames per second one harness step is
// one movement frame, so "wait" runs 12 steps and "hold" 10. Key values are added to a bone's rest
// pose: "body" rests at y 20, so its key y 6 shows it at 26. The parent "ghost" and the track for
// "nobody" match no bone in the list, yet the data still has to load. "hold" has no "loop" key and
// therefore plays once.
const char* kData = R"({
  "frameRate": 60,
  "armatures": [{
    "name": "cat",
    "bones": [
      {"name": "body", "position": [10, 20], "rotation": 5, "displays": ["body.png", {"file": "alt.png"}]},
      {"name": "arm", "parent": "body", "position": [3, 4], "zOrder": 2},
      {"name": "energybar", "parent": "ghost"}
    ],
    "movements": [
      {"name": "wait", "duration": 12, "loop": true,
       "bones": {"body": [{"frame": 0, "y": 0}, {"frame": 6, "y": 6}, {"frame": 12, "y": 0}]}},
      {"name": "p_dj_upsee", "duration": 80, "loop": false,
       "bones": {"arm": [{"frame": 0, "rotation": 0}, {"frame": 80, "rotation": 80}],
                 "body": [{"frame": 0, "display": 0}, {"frame": 50, "display": 1}]}},
      {"name": "hold", "duration": 10, "tween": false,
       "bones": {"arm": [{"frame": 0, "x": 0}, {"frame": 5, "x": 10}], "nobody": [{"frame": 0}]}}
    ]
  }]
})";

struct MoveEvent {
    MovementEventType type;
    std::string id;
    // Lets a test compare a whole list of events with EXPECT_EQ, which checks their order as well
    // as their number.
    bool operator==(const MoveEvent& o) const { return type == o.type && id == o.id; }
};

// Loads the cat data into a fresh manager and runs an empty scene. Armatures from make() write to
// one shared event list, so a test that uses several in turn clears the list and removes the old
// armature in between.
class Armatures : public ::testing::Test {
protected:
    void SetUp() override {
        // The manager is a singleton, so data left by an earlier test could otherwise answer for
        // this one.
        ArmatureDataManager::destroyInstance();
        // Both pictures named by the "body" bone are in place before the data is loaded. The 20 x
        // 30 size comes back in the bounding box test.
        uitest::frame("body.png", 20, 30);
        uitest::picture("alt.png", 5, 5);
        ASSERT_TRUE(
            ArmatureDataManager::getInstance()->addArmatureData(kData, "res/anim/cat.ExportJson"));
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        // Spends a frame before any armature exists, so the step counts in the tests run from
        // play().
        h.step();
    }
    void TearDown() override { ArmatureDataManager::destroyInstance(); }
    // The armature has to be in the running scene, because that is where h.step() advances it. No
    // movement is started here; each test calls play() itself.
    Armature* make() {
        Armature* a = Armature::create("cat");
        a->getAnimation()->setMovementEventCallFunc(
            [this](Armature*, MovementEventType t, const std::string& id) {
                events.push_back({t, id});
            });
        scene->addChild(a);
        return a;
    }
    // Totals the events of one type, whatever movement they name, by adding the comparison result
    // as 0 or 1.
    int count(MovementEventType t) const {
        int n = 0;
        for (const MoveEvent& e : events)
            n += e.type == t;
        return n;
    }
    pwtest::Harness h;
    Scene* scene = nullptr;
    std::vector<MoveEvent> events;
};

using M = MovementEventType;

}  // namespace

TEST_F(Armatures, ANonLoopingMovementCompletesOncePerRunOnItsLastFrame) {
    Armature* a = make();
    a->getAnimation()->play("hold");
    // Nine of the ten frames: the start has been reported and the end must not be, which catches
    // an end that comes one frame early.
    h.step(9);
    EXPECT_EQ(events, (std::vector<MoveEvent>{{M::START, "hold"}}));
    h.step();  // the tenth frame at 60 per second reaches the end
    EXPECT_EQ(events, (std::vector<MoveEvent>{{M::START, "hold"}, {M::COMPLETE, "hold"}}));
    // Another three durations' worth of frames after the end must not bring a second COMPLETE.
    h.step(30);
    EXPECT_EQ(count(M::COMPLETE), 1);
    EXPECT_TRUE(a->getAnimation()->isComplete());
    // Playing a finished movement again is a new run with its own START and COMPLETE, even though
    // the name is the same.
    a->getAnimation()->play("hold");
    h.step(30);
    EXPECT_EQ(count(M::COMPLETE), 2);
    EXPECT_EQ(count(M::START), 2);
    EXPECT_EQ(count(M::LOOP_COMPLETE), 0);
}

TEST_F(Armatures, ALoopingMovementReportsEveryLoop) {
    Armature* a = make();
    a->getAnimation()->play("wait");
    // 41 frames end loops at 12, 24 and 36 and stop 5 frames into the fourth, so three loops are
    // reported. COMPLETE stays at zero because a looping movement has no last run.
    h.step(12 * 3 + 5);
    EXPECT_EQ(count(M::LOOP_COMPLETE), 3);
    EXPECT_EQ(count(M::COMPLETE), 0);
    EXPECT_TRUE(a->getAnimation()->isPlaying());
}

TEST_F(Armatures, ALoopSettingGivenToPlayWins) {
    // The loop value goes to play() as its third argument: -1 keeps what the data file says, 0
    // forces a single run and 1 forces looping. "wait" loops in the data and "hold" does not, so
    // both settings are tried against both defaults.
    struct Case {
        const char* movement;
        int loop;
        int completes, loops;
    } cases[] = {
        {"wait", -1, 0, 2},
        {"wait", 0, 1, 0},
        {"hold", -1, 1, 0},
        {"hold", 1, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.movement) + " loop " + std::to_string(c.loop));
        events.clear();
        Armature* a = make();
        a->getAnimation()->play(c.movement, -1, c.loop);
        // 25 frames pass the ends at 12 and 24 for "wait" and at 10 and 20 for "hold", while the
        // third ends, 36 and 30, stay out of reach.
        h.step(25);  // two runs of either movement, not three
        EXPECT_EQ(count(M::COMPLETE), c.completes);
        EXPECT_EQ(count(M::LOOP_COMPLETE), c.loops);
        // A looping armature left in the scene would go on adding its events to the next case.
        a->removeFromParent();
    }
    events.clear();
    Armature* a = make();
    // Indexes count from zero in file order, so 2 is "hold", and ten steps bring it to its end.
    a->getAnimation()->playWithIndex(2);
    h.step(10);
    EXPECT_EQ(events.back(), (MoveEvent{M::COMPLETE, "hold"}));
}

TEST_F(Armatures, GotoAndPauseShowsTheAskedFrameAndHoldsIt) {
    Armature* a = make();
    Bone* arm = a->getBone("arm");
    Bone* body = a->getBone("body");
    ASSERT_NE(arm, nullptr);
    a->getAnimation()->play("p_dj_upsee");
    // The arm turns one degree per frame, so the expected rotation equals the frame. The body's
    // picture changes at its key on frame 50: 40 still shows display 0 and 55 shows display 1.
    // Frames outside the movement are clamped, 200 to 80 and -5 to 0.
    struct Case {
        int frame;
        float rotation;
        int display;
    } cases[] = {{0, 0, 0}, {40, 40, 0}, {55, 55, 1}, {80, 80, 1}, {200, 80, 1}, {-5, 0, 0}};
    for (const Case& c : cases) {
        a->getAnimation()->gotoAndPause(c.frame);
        // These steps would move the arm three degrees further if the pause did not hold.
        h.step(3);
        EXPECT_FLOAT_EQ(arm->getRotation(), c.rotation) << c.frame;
        EXPECT_EQ(body->getDisplayIndex(), c.display) << c.frame;
    }
    a->getAnimation()->gotoAndPause(40);
    // Resuming goes on from the held frame: 40 plus 10 steps is 50 degrees. COMPLETE is still
    // absent, so pausing on the last frame, as the cases 80 and 200 did, does not count as
    // finishing.
    a->getAnimation()->resume();
    h.step(10);
    EXPECT_NEAR(arm->getRotation(), 50, 1e-3);
    EXPECT_EQ(count(M::COMPLETE), 0);
    // A movement that holds its keys steps, it does not slide.
    a->getAnimation()->play("hold");
    // The arm rests at x 3 and its keys add 0 at frame 0 and 10 at frame 5. Frame 4 therefore
    // shows 3 and frame 5 shows 13; a tween would already have reached 3 + 8 = 11 at frame 4.
    a->getAnimation()->gotoAndPause(4);
    EXPECT_FLOAT_EQ(arm->getPositionX(), 3);
    a->getAnimation()->gotoAndPause(5);
    EXPECT_FLOAT_EQ(arm->getPositionX(), 13);
}

TEST_F(Armatures, TweensMoveBonesFromTheirRestPose) {
    Armature* a = make();
    Bone* body = a->getBone("body");
    // The rest pose from the data applies before any movement has been played.
    EXPECT_EQ(body->getPosition(), Vec2(10, 20));
    EXPECT_FLOAT_EQ(body->getRotation(), 5);
    a->getAnimation()->play("wait");
    // Between the keys at frame 0 and frame 6 the offset grows by one per frame, so three steps
    // give 20 + 3 = 23 and six give 26. The small tolerance allows for rounding in the summed
    // frame times.
    h.step(3);
    EXPECT_NEAR(body->getPositionY(), 23, 1e-3);
    h.step(3);
    EXPECT_NEAR(body->getPositionY(), 26, 1e-3);
    // The bone hierarchy is also the node hierarchy: the parent bone is the arm's actual parent
    // node.
    EXPECT_EQ(a->getBone("arm")->getParent(), body);
    EXPECT_EQ(a->getBone("arm")->getParentBone(), body);
}

TEST_F(Armatures, AnUnknownMovementIsALoggedNoOp) {
    Armature* a = make();
    a->getAnimation()->play("wait");
    a->getAnimation()->play("p_dj_nothing");
    // Valid indexes are 0 to 2, so this is one past the end, and -1 is one before the start.
    // Neither may replace the movement that is playing.
    a->getAnimation()->playWithIndex(3);
    a->getAnimation()->playWithIndex(-1);
    EXPECT_EQ(a->getAnimation()->getCurrentMovementID(), "wait");
    EXPECT_TRUE(h.logged("has no movement 'p_dj_nothing'"));
    EXPECT_TRUE(h.logged("has no movement number 3"));
    EXPECT_EQ(a->getAnimation()->getMovementCount(), 3);
}

TEST_F(Armatures, ADisplayAddedToANamedBoneIsFoundAgainAndTurnsWithTheBone) {
    Armature* a = make();
    Bone* bone = a->getBone("energybar");
    ASSERT_NE(bone, nullptr);  // its unknown parent is logged, it hangs from the armature
    EXPECT_EQ(bone->getParent(), a);
    EXPECT_EQ(bone->getDisplayRenderNode(), nullptr);
    Armature* spark = Armature::create("cat");
    // The extra reference keeps the node alive after the bone drops it, so its parent and count
    // can still be read. The release() below pairs with it.
    spark->retain();  // looked at after the bone lets it go
    bone->addDisplay(spark, 0);
    EXPECT_EQ(bone->getDisplayRenderNode(), spark);
    EXPECT_EQ(spark->getParent(), bone);
    // The turn is set on the bone itself and must survive playback, since "p_dj_upsee" has no
    // track for this bone.
    bone->setRotation(90);
    EXPECT_FLOAT_EQ(bone->getOwnRotation(), 90);
    EXPECT_FLOAT_EQ(bone->getRotation(), 90);
    // A key elsewhere does not undo the display or the bone's own turn.
    a->getAnimation()->play("p_dj_upsee");
    // 60 steps pass the body's display key at frame 50, so another bone has changed its picture by
    // the time this one is checked.
    h.step(60);
    EXPECT_EQ(bone->getDisplayRenderNode(), spark);
    EXPECT_FLOAT_EQ(bone->getRotation(), 90);
    // Replacing display 0 lets the old node go.
    Sprite* s = Sprite::create();
    bone->addDisplay(s, 0);
    EXPECT_EQ(bone->getDisplayRenderNode(), s);
    EXPECT_EQ(spark->getParent(), nullptr);
    // The one reference left is the retain() made above, which shows that the bone has given up
    // its own.
    EXPECT_EQ(spark->getReferenceCount(), 1u);
    spark->release();
    // Index -1 shows nothing, and the node that was shown is detached from the bone as well.
    bone->changeDisplayWithIndex(-1);
    EXPECT_EQ(bone->getDisplayRenderNode(), nullptr);
    EXPECT_EQ(s->getParent(), nullptr);
}

TEST_F(Armatures, TheBoundingBoxHoldsWhatTheBonesShow) {
    Armature* a = make();
    a->setPosition(100, 100);
    a->setScale(2);
    // The body shows its 20 x 30 picture, turned 5 degrees, centred on the bone at (10, 20).
    const float turn = 5 * 3.14159265f / 180;
    // The box around a turned rectangle is w cos + h sin wide and w sin + h cos high. At 5 degrees
    // that gives about 22.54 x 31.63, and the armature's scale of 2 makes it 45.08 x 63.26.
    const float w = 2 * (20 * std::cos(turn) + 30 * std::sin(turn));
    const float ht = 2 * (20 * std::sin(turn) + 30 * std::cos(turn));
    Rect box = a->getBoundingBox();
    EXPECT_NEAR(box.size.width, w, 0.05f);
    EXPECT_NEAR(box.size.height, ht, 0.05f);
    // The bone at (10, 20) is scaled by 2 and moved by (100, 100), which puts the centre at (120,
    // 140).
    EXPECT_NEAR(box.origin.x + box.size.width / 2, 120, 0.05f);
    EXPECT_NEAR(box.origin.y + box.size.height / 2, 140, 0.05f);
    // Showing nothing leaves the plain node box.
    a->getBone("body")->changeDisplayWithIndex(-1);
    EXPECT_EQ(a->getBoundingBox().size, Size(0, 0));
}

TEST_F(Armatures, AnArmatureThatRemovesItselfWhenDoneIsSafe) {
    Armature* a = Armature::create("cat");
    scene->addChild(a);
    int done = 0;
    a->getAnimation()->setMovementEventCallFunc(
        [&](Armature* arm, MovementEventType t, const std::string&) {
            if (t == M::COMPLETE) {
                ++done;
                // Takes the armature out of the scene from inside its own event, while it is still
                // being advanced. After the steps the test reads just the counter and the scene,
                // because the removal may have freed the armature.
                arm->removeFromParent();
            }
        });
    a->getAnimation()->play("hold");
    h.step(20);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(Armatures, BrokenDataFilesAddNothing) {
    struct Case {
        const char* what;
        const char* text;
    } cases[] = {
        {"empty", ""},
        {"not json", "armature: cat"},
        {"no armatures", R"({"frameRate": 60})"},
        {"armatures not a list", R"({"armatures": {"name": "x"}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log length before the call is enough to show that a rejected file leaves at least
        // one message, without fixing the wording.
        size_t before = h.logLines().size();
        EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureData(c.text, "bad.ExportJson"));
        EXPECT_GT(h.logLines().size(), before);
    }
    // Odd parts of an otherwise readable file are skipped, the rest loads.
    EXPECT_TRUE(ArmatureDataManager::getInstance()->addArmatureData(
        R"({"frameRate": -3, "armatures": [{"bones": []}, 7,
             {"name": "odd", "bones": [{"name": "b"}, {"name": "b"}, {"name": 5}],
              "movements": [{"name": "m", "duration": -4, "bones": {"b": "x", "zz": []}},
                            {"name": "m"}, {"duration": 3}]}]})",
        "odd.ExportJson"));
    // Of the three bones one remains, since "b" is given twice and 5 is not a name. Of the three
    // movements one remains, as the second "m" is a repeat and the third has no name.
    Armature* odd = Armature::create("odd");
    EXPECT_EQ(odd->getBones().size(), 1u);
    EXPECT_EQ(odd->getAnimation()->getMovementNames(), std::vector<std::string>{"m"});
    odd->getAnimation()->play("m");
    scene->addChild(odd);
    h.step(2);
    EXPECT_TRUE(odd->getAnimation()->isComplete());  // a duration below one frame is one frame

    // An unknown name still gives a usable node without bones, so callers may play movements on it
    // and add it to a scene without a null check.
    Armature* none = Armature::create("no_such_armature");
    ASSERT_NE(none, nullptr);
    none->getAnimation()->play("wait");
    scene->addChild(none);
    h.step(5);
    EXPECT_TRUE(none->getBones().empty());
    EXPECT_TRUE(h.logged("armature 'no_such_armature' is not in the animation cache"));
    EXPECT_FALSE(
        ArmatureDataManager::getInstance()->addArmatureFileInfo("res/anim/missing.ExportJson"));
}

TEST_F(Armatures, ADataFileBringsItsSheetsEvenAfterTheRuntimeDroppedThem) {
    const std::string dir = h.writableDir();
    // Builds a picture, a sheet that cuts one frame from it and a data file that names the sheet.
    // The streams are temporaries, so each file is closed and complete at the end of its
    // statement, before anything loads it.
    Texture2D::create(8, 8, Color4B(1, 2, 3, 255))->savePNG(dir + "/fx.png");
    std::ofstream(dir + "/fx.json")
        << R"({"frames": {"fx/spark.png": {"frame": {"x": 0, "y": 0, "w": 8, "h": 8}}},
                                          "meta": {"image": "fx.png"}})";
    std::ofstream(dir + "/fx.ExportJson") << R"({"sheets": ["fx.json"], "armatures": [{"name": "fx",
        "bones": [{"name": "b", "displays": ["fx/spark.png"]}], "movements": []}]})";
    auto* cache = ArmatureDataManager::getInstance();
    ASSERT_TRUE(cache->addArmatureFileInfo(dir + "/fx.ExportJson"));
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    // Loading the same file a second time has to bring the frames back. If the cache stopped at
    // "already loaded", the bone's sprite would be left without a frame.
    ASSERT_TRUE(cache->addArmatureFileInfo(dir + "/fx.ExportJson"));
    Armature* a = Armature::create("fx");
    auto* shown = dynamic_cast<Sprite*>(a->getBone("b")->getDisplayRenderNode());
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->getSpriteFrame(), nullptr);
    // The size comes from the 8 x 8 frame in the sheet, so the sprite really found its picture.
    EXPECT_EQ(shown->getContentSize(), Size(8, 8));
}
