// What each action does to its node: end values, the shape of the path, eases, copies, and
// frame animation.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/ActionAnimate.h"
#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionCurve.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "tests/support/Harness.h"

using namespace pw;

namespace {

// Each test steps a node inside a running scene and compares its properties with worked values.
// SetUp makes the scene current, freshNode supplies nodes that belong to it, and step passes whole
// frames to the harness; the expected values rest on 60 frames making one second. FrameAnimation
// builds on this fixture with a sprite and four frames. The curve tests at the top need no scene
// and call the easing functions directly.
class ActionEffects : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }

    // The node has to hang in the running scene, since actions on a node outside it wait. The
    // table tests take a new node for each case, so position, rotation or colour left by one case
    // cannot leak into the next.
    Node* freshNode() {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }

    void step(int frames = 1) { h.step(frames); }

    // Built before SetUp runs, so the harness is in place by the time SetUp asks for the Director
    // and creates the scene.
    pwtest::Harness h;
    Scene* scene = nullptr;
};

// --- eases --------------------------------------------------------------------------------

struct Curve {
    const char* name;
    std::function<float(float)> f;
    bool dips;        // goes below 0 on the way
    bool overshoots;  // goes above 1 on the way
};

// The two flags describe the curve between its ends, not at them. Odd parameters are listed on
// purpose: a plain power with exponent 0 would give 1 at t = 0 and fail the start check, and an
// elastic period of -1 must still give a curve that starts at 0 and ends at 1.
const Curve kCurves[] = {
    {"in 2", [](float t) { return ease::in(t, 2); }, false, false},
    {"in 0 (linear)", [](float t) { return ease::in(t, 0); }, false, false},
    {"out 3", [](float t) { return ease::out(t, 3); }, false, false},
    {"sine in", ease::sineIn, false, false},
    {"sine out", ease::sineOut, false, false},
    {"exponential out", ease::exponentialOut, false, false},
    {"back in", ease::backIn, true, false},
    {"back out", ease::backOut, false, true},
    {"elastic out", [](float t) { return ease::elasticOut(t, 0.3f); }, false, true},
    {"elastic out 0.68", [](float t) { return ease::elasticOut(t, 0.68f); }, false, true},
    {"elastic out bad period", [](float t) { return ease::elasticOut(t, -1); }, false, true},
};

TEST(EaseCurves, EndExactlyOnTheirEndPointsWithTheirShape) {
    for (const Curve& c : kCurves) {
        SCOPED_TRACE(c.name);
        // Both ends are compared exactly, without a tolerance, because an eased action can only
        // land exactly on its target if the curve returns exactly 1 at the end.
        EXPECT_EQ(c.f(0), 0.0f);
        EXPECT_EQ(c.f(1), 1.0f);
        // Starting at 0 and 1 means low and high move only when a sample leaves the 0 to 1 range,
        // so the strict comparisons after the loop are true only for a real dip or overshoot.
        float low = 0, high = 1, previous = 0;
        bool monotonic = true;
        for (int i = 1; i < 1000; ++i) {
            float v = c.f(i / 1000.0f);
            low = std::min(low, v);
            high = std::max(high, v);
            monotonic = monotonic && v >= previous;
            previous = v;
        }
        EXPECT_EQ(low < 0, c.dips);
        EXPECT_EQ(high > 1, c.overshoots);
        // Rising steadily is demanded only of curves with neither flag; a curve that dips or
        // overshoots has to turn back somewhere.
        EXPECT_TRUE(monotonic || c.dips || c.overshoots);
    }
}

TEST_F(ActionEffects, EasedMoveOvershootsAndEndsOnItsTarget) {
    using Make = std::function<ActionInterval*(ActionInterval*)>;
    struct Case {
        const char* name;
        Make make;
        bool overshoots;
    };
    // Only positions beyond the target are measured here, so "back in" is marked false: its dip is
    // at the start, on the other side of 0.
    const Case cases[] = {
        {"in", [](ActionInterval* a) { return EaseIn::create(a, 2); }, false},
        {"out", [](ActionInterval* a) { return EaseOut::create(a, 2); }, false},
        {"sine in", [](ActionInterval* a) { return EaseSineIn::create(a); }, false},
        {"sine out", [](ActionInterval* a) { return EaseSineOut::create(a); }, false},
        {"exponential out", [](ActionInterval* a) { return EaseExponentialOut::create(a); }, false},
        {"back in", [](ActionInterval* a) { return EaseBackIn::create(a); }, false},
        {"back out", [](ActionInterval* a) { return EaseBackOut::create(a); }, true},
        {"elastic out", [](ActionInterval* a) { return EaseElasticOut::create(a); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = freshNode();
        n->runAction(c.make(MoveTo::create(0.5f, Vec2(100, 0))));
        float highest = 0;
        // 30 frames are exactly the 0.5 s of the move. The last pass is therefore the finishing
        // frame, and the checks below also show that the action is gone in that same frame.
        for (int i = 0; i < 30; ++i) {
            step();
            highest = std::max(highest, n->getPositionX());
        }
        EXPECT_EQ(n->getPositionX(), 100);
        EXPECT_EQ(highest > 100, c.overshoots);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionEffects, EasedSequenceCompletesEveryPartOnce) {
    Node* n = freshNode();
    int calls = 0;
    // The ease drives the whole sequence with progress that goes past 1 and then falls back. The
    // sequence must cope with time running backwards near its end without calling the function
    // again or leaving the second move beyond (50, 80). The parts take 0.4 s, or 24 frames, so 30
    // steps leave some to spare.
    n->runAction(EaseBackOut::create(Sequence::create(MoveTo::create(0.2f, Vec2(50, 0)),
                                                      CallFunc::create([&] { ++calls; }),
                                                      MoveTo::create(0.2f, Vec2(50, 80)))));
    step(30);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(n->getPosition(), Vec2(50, 80));
}

// An ease maps progress over a known duration, so create returns null both for no action and for
// one that has no end. The harness is a local here because this is a plain TEST without the
// fixture.
TEST(EaseWrappers, RefuseMissingOrEndlessActions) {
    pwtest::Harness h;
    EXPECT_EQ(EaseBackOut::create(nullptr), nullptr);
    EXPECT_EQ(EaseElasticOut::create(RepeatForever::create(DelayTime::create(1))), nullptr);
}

// --- motion -------------------------------------------------------------------------------

TEST_F(ActionEffects, RotateToTurnsTheShorterWayAndEndsOnTheTarget) {
    struct Case {
        float start, target;
        float halfway;  // rotation at half time, modulo 360
    };
    // From 350 to 10 the short way is +20, so half time is at 360, which is 0. From -90 to 180 the
    // difference of 270 becomes -90, giving -135, which is 225. An exact half turn goes the
    // positive way even for a target of -180, hence 90. From 45 to 405 there is nothing to turn,
    // yet the final value must still be 405.
    const Case cases[] = {
        {0, 90, 45},   {350, 10, 0},  {10, 350, 0},    {0, 180, 90},
        {0, -180, 90}, {720, 30, 15}, {-90, 180, 225}, {45, 405, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " -> " << c.target);
        Node* n = freshNode();
        n->setRotation(c.start);
        n->runAction(RotateTo::create(1, c.target));
        step(30);
        // fmod keeps the sign of its first argument, so 720 is added to keep that positive: -135 -
        // 225 + 720 is 360, which gives 0. Taking the smaller of off and 360 - off below then
        // treats 359.99 as an error of 0.01.
        float off = std::fmod(n->getRotation() - c.halfway + 720, 360.0f);
        EXPECT_NEAR(std::min(off, 360 - off), 0, 0.01);
        step(30);
        // The end is the target as given, not merely the same angle: turning from 720 to 30 passes
        // through 735 but must finish at 30, not 750.
        EXPECT_EQ(n->getRotation(), c.target);
    }
}

TEST_F(ActionEffects, PathsPassTheirMiddleAndEndExactly) {
    struct Case {
        const char* name;
        std::function<ActionInterval*()> make;
        Vec2 start, middle, end;
    };
    // The first two points are the controls and the third is the end. At half time a cubic curve
    // from the origin is (P0 + 3*P1 + 3*P2 + P3) / 8, so x is (300 + 100) / 8 = 50 and y is (300 +
    // 300) / 8 = 75.
    const BezierConfig arch{Vec2(0, 100), Vec2(100, 100), Vec2(100, 0)};
    // The "by" forms add their offset to the start: the curve's middle (50, 75) becomes (60, 85)
    // from (10, 10). One jump is at its full height of 40 at half time, while two jumps are
    // between hops there, so only the straight line shows: (20, 35).
    const Case cases[] = {
        {"move to", [] { return MoveTo::create(1, Vec2(30, -40)); }, Vec2(10, 0), Vec2(20, -20),
         Vec2(30, -40)},
        {"move by", [] { return MoveBy::create(1, Vec2(30, -40)); }, Vec2(10, 0), Vec2(25, -20),
         Vec2(40, -40)},
        {"one jump", [] { return JumpBy::create(1, Vec2(100, 0), 40, 1); }, Vec2(), Vec2(50, 40),
         Vec2(100, 0)},
        {"two jumps to", [] { return JumpTo::create(1, Vec2(30, 60), 20, 2); }, Vec2(10, 10),
         Vec2(20, 35), Vec2(30, 60)},
        {"curve to", [&] { return BezierTo::create(1, arch); }, Vec2(), Vec2(50, 75), Vec2(100, 0)},
        {"curve by", [&] { return BezierBy::create(1, arch); }, Vec2(10, 10), Vec2(60, 85),
         Vec2(110, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = freshNode();
        n->setPosition(c.start);
        n->runAction(c.make());
        // Half of the one-second action. The middle is allowed a small rounding error, but the end
        // must be exact.
        step(30);
        EXPECT_NEAR(n->getPositionX(), c.middle.x, 0.01);
        EXPECT_NEAR(n->getPositionY(), c.middle.y, 0.01);
        step(30);
        EXPECT_EQ(n->getPosition(), c.end);
    }
}

TEST_F(ActionEffects, JumpHopsReachTheirHeightEachTime) {
    Node* n = freshNode();
    // With no travel, y is the hop height alone. Two hops in 60 frames take 30 each, so the tops
    // fall on frames 15 and 45 and the landing between them on frame 30.
    n->runAction(JumpBy::create(1, Vec2(0, 0), 30, 2));
    step(15);  // the top of the first hop
    EXPECT_NEAR(n->getPositionY(), 30, 0.01);
    step(15);
    EXPECT_NEAR(n->getPositionY(), 0, 0.01);
    step(15);
    EXPECT_NEAR(n->getPositionY(), 30, 0.01);
}

TEST_F(ActionEffects, RelativeMovesAddUp) {
    Node* n = freshNode();
    // All four moves run on one node at the same time, so each may add only its own change; one
    // that wrote a position worked out from its own start would wipe out the others. The sums are
    // x = 100 - 10 = 90 and y = 50 - 10 = 40, as the jump comes back to its starting height.
    n->runAction(Spawn::create(MoveBy::create(0.5f, Vec2(100, 0)),
                               MoveBy::create(0.25f, Vec2(0, 50)),
                               JumpBy::create(0.5f, Vec2(0, 0), 20, 3)));
    n->runAction(MoveBy::create(0.5f, Vec2(-10, -10)));
    step(30);
    EXPECT_NEAR(n->getPositionX(), 90, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 40, 1e-3);
}

TEST_F(ActionEffects, ScaleRotateFadeAndTintEndOnTheirValues) {
    // Holds the full set of properties, so a case also fails if its action disturbs one it should
    // leave alone.
    struct Look {
        float scaleX, scaleY, rotation;
        int opacity;
        Color3B color;
    };
    struct Case {
        const char* name;
        std::function<Action*()> make;
        Look end;
    };
    // Every node starts at scale (1.5, 0.5), rotation 10, opacity 100, colour (200, 200, 0).
    const Case cases[] = {
        {"scale to", [] { return ScaleTo::create(0.1f, 2); }, {2, 2, 10, 100, {200, 200, 0}}},
        {"scale to x y",
         [] { return ScaleTo::create(0.1f, 2, 3); },
         {2, 3, 10, 100, {200, 200, 0}}},
        {"scale by", [] { return ScaleBy::create(0.1f, 2); }, {3, 1, 10, 100, {200, 200, 0}}},
        {"scale by x y",
         [] { return ScaleBy::create(0.1f, 2, -1); },
         {3, -0.5f, 10, 100, {200, 200, 0}}},
        {"rotate by",
         [] { return RotateBy::create(0.1f, 720); },
         {1.5f, 0.5f, 730, 100, {200, 200, 0}}},
        {"fade out", [] { return FadeOut::create(0.1f); }, {1.5f, 0.5f, 10, 0, {200, 200, 0}}},
        {"fade in", [] { return FadeIn::create(0.1f); }, {1.5f, 0.5f, 10, 255, {200, 200, 0}}},
        {"fade to", [] { return FadeTo::create(0.1f, 7); }, {1.5f, 0.5f, 10, 7, {200, 200, 0}}},
        {"tint to",
         [] { return TintTo::create(0.1f, 10, 20, 30); },
         {1.5f, 0.5f, 10, 100, {10, 20, 30}}},
        {"tint by clamps",
         [] { return TintBy::create(0.1f, 100, -300, 5); },
         {1.5f, 0.5f, 10, 100, {255, 0, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = freshNode();
        n->setScale(1.5f, 0.5f);
        n->setRotation(10);
        n->setOpacity(100);
        n->setColor(Color3B(200, 200, 0));
        n->runAction(c.make());
        // Six frames are the 0.1 s that each action lasts. Scaling by (2, -1) turns (1.5, 0.5)
        // into (3, -0.5), rotating by 720 gives 730 with no reduction to one turn, and the tint's
        // 300 and -100 are held at 255 and 0.
        step(6);
        EXPECT_EQ(n->getScaleX(), c.end.scaleX);
        EXPECT_EQ(n->getScaleY(), c.end.scaleY);
        EXPECT_EQ(n->getRotation(), c.end.rotation);
        EXPECT_EQ(n->getOpacity(), c.end.opacity);
        EXPECT_EQ(n->getColor(), c.end.color);
    }
}

TEST_F(ActionEffects, OvershootingFadeStaysWithinRange) {
    Node* n = freshNode();
    n->setOpacity(0);
    // The target of 250 is just under the limit: going more than 2 percent past it takes the
    // unclamped value over 255.
    n->runAction(EaseBackOut::create(FadeTo::create(0.5f, 250)));
    int previous = 0;
    for (int i = 0; i < 30; ++i) {
        step();
        // Past 255 the opacity must hold at 255, not wrap round to a small value.
        EXPECT_TRUE(previous < 255 || n->getOpacity() >= 250) << int(n->getOpacity());
        previous = n->getOpacity();
    }
    EXPECT_EQ(n->getOpacity(), 250);
}

// --- copies -------------------------------------------------------------------------------

TEST_F(ActionEffects, CloneBehavesLikeTheOriginal) {
    const BezierConfig arch{Vec2(0, 100), Vec2(100, 100), Vec2(100, 0)};
    // Parameters such as the ease rate of 3 or the elastic period of 0.7 are spelled out, so a
    // clone that fell back to other values would move differently and be caught. A new action type
    // needs an entry here to have its clone checked.
    const std::vector<std::pair<const char*, std::function<Action*()>>> makers = {
        {"move to", [] { return MoveTo::create(0.5f, Vec2(30, 40)); }},
        {"move by", [] { return MoveBy::create(0.5f, Vec2(30, 40)); }},
        {"jump to", [] { return JumpTo::create(0.5f, Vec2(30, 40), 20, 2); }},
        {"jump by", [] { return JumpBy::create(0.5f, Vec2(30, 40), 20, 2); }},
        {"scale to", [] { return ScaleTo::create(0.5f, 2, 3); }},
        {"scale by", [] { return ScaleBy::create(0.5f, 2, 3); }},
        {"rotate to", [] { return RotateTo::create(0.5f, 200); }},
        {"rotate by", [] { return RotateBy::create(0.5f, 200); }},
        {"fade to", [] { return FadeTo::create(0.5f, 30); }},
        {"fade in", [] { return FadeIn::create(0.5f); }},
        {"fade out", [] { return FadeOut::create(0.5f); }},
        {"tint to", [] { return TintTo::create(0.5f, 1, 2, 3); }},
        {"tint by", [] { return TintBy::create(0.5f, -50, 20, 3); }},
        {"curve to", [&] { return BezierTo::create(0.5f, arch); }},
        {"curve by", [&] { return BezierBy::create(0.5f, arch); }},
        {"show", [] { return Show::create(); }},
        {"hide", [] { return Hide::create(); }},
        {"sequence",
         [] {
             return Sequence::create(MoveBy::create(0.2f, Vec2(5, 0)), Show::create(),
                                     FadeOut::create(0.2f));
         }},
        {"spawn",
         [] {
             return Spawn::create(MoveBy::create(0.2f, Vec2(5, 0)), RotateBy::create(0.4f, 90));
         }},
        {"repeat", [] { return Repeat::create(MoveBy::create(0.1f, Vec2(5, 0)), 3); }},
        {"repeat forever", [] { return RepeatForever::create(RotateBy::create(0.1f, 7)); }},
        {"ease in", [] { return EaseIn::create(MoveBy::create(0.5f, Vec2(50, 0)), 3); }},
        {"ease out", [] { return EaseOut::create(MoveBy::create(0.5f, Vec2(50, 0)), 3); }},
        {"sine in", [] { return EaseSineIn::create(MoveBy::create(0.5f, Vec2(50, 0))); }},
        {"sine out", [] { return EaseSineOut::create(MoveBy::create(0.5f, Vec2(50, 0))); }},
        {"exponential out",
         [] { return EaseExponentialOut::create(MoveBy::create(0.5f, Vec2(50, 0))); }},
        {"back in", [] { return EaseBackIn::create(MoveBy::create(0.5f, Vec2(50, 0))); }},
        {"back out", [] { return EaseBackOut::create(MoveBy::create(0.5f, Vec2(50, 0))); }},
        {"elastic out",
         [] { return EaseElasticOut::create(MoveBy::create(0.5f, Vec2(50, 0)), 0.7f); }},
    };
    // Packs ten properties into one string, so a single comparison covers them all and a failure
    // prints both states in full.
    auto look = [](const Node* n) {
        return testing::PrintToString(std::vector<float>{
            n->getPositionX(), n->getPositionY(), n->getScaleX(), n->getScaleY(), n->getRotation(),
            float(n->getOpacity()), float(n->getColor().r), float(n->getColor().g),
            float(n->getColor().b), float(n->isVisible())});
    };
    for (const auto& [name, make] : makers) {
        SCOPED_TRACE(name);
        Node* a = freshNode();
        Node* b = freshNode();
        // Hidden, half faded and grey, so that showing, fading and tinting have something to
        // change.
        for (Node* n : {a, b}) {
            n->setVisible(false);
            n->setOpacity(100);
            n->setColor(Color3B(100, 100, 100));
        }
        Action* original = make();
        a->runAction(original);
        // The clone is taken after the original was given to its node but before any step. It must
        // work out its start from b and share no progress with the original.
        b->runAction(original->clone());
        // 36 frames are 0.6 s, past the longest finite entry of 0.5 s, so finishing and the frames
        // after it are compared too. The endless repeat is still running at that point.
        for (int i = 0; i < 36; ++i) {
            step();
            ASSERT_EQ(look(a), look(b)) << "frame " << i + 1;
        }
    }
}

// --- frame animation ----------------------------------------------------------------------

class FrameAnimation : public ActionEffects {
protected:
    // The base SetUp has to come first because it creates the scene that the sprite is added to.
    void SetUp() override {
        ActionEffects::SetUp();
        for (SpriteFrame*& f : frames) {
            // The frames have no texture and equal rectangles, so tests tell them apart by address
            // alone. The retain below keeps them alive across steps for as long as the array
            // points at them; TearDown gives that reference back.
            f = SpriteFrame::create(nullptr, Rect(0, 0, 4, 4));
            f->retain();
        }
        sprite = Sprite::createWithSpriteFrame(frames[0]);
        scene->addChild(sprite);
    }
    void TearDown() override {
        for (SpriteFrame* f : frames)
            f->release();
    }

    // Leaves out frames[0], the sprite's own frame, so seeing index 0 again can only mean that the
    // original was restored.
    Animation* threeFrames(unsigned loops, bool restore) {
        Animation* a =
            Animation::createWithSpriteFrames({frames[1], frames[2], frames[3]}, 0.1f, loops);
        a->setRestoreOriginalFrame(restore);
        return a;
    }

    /// Index in `frames` of the frame the sprite shows after each of `count` frames.
    std::vector<int> shown(int count) {
        std::vector<int> out;
        for (int i = 0; i < count; ++i) {
            step();
            // A frame that is not in the array comes out as 4, which matches no expected list.
            out.push_back(int(std::find(frames, frames + 4, sprite->getSpriteFrame()) - frames));
        }
        return out;
    }

    // Spells out a list from value and count pairs: {{1, 5}, {2, 6}} gives five 1s followed by six
    // 2s.
    static std::vector<int> runs(std::initializer_list<std::pair<int, int>> valueAndCount) {
        std::vector<int> out;
        for (auto [value, count] : valueAndCount)
            out.insert(out.end(), count, value);
        return out;
    }

    SpriteFrame* frames[4] = {};
    Sprite* sprite = nullptr;
};

TEST_F(FrameAnimation, ShowsEachFrameForItsDelayAndLoops) {
    struct Case {
        unsigned loops;
        bool restore;
        std::vector<int> expected;
    };
    // A delay of 0.1 s is 6 frames, and the change shows on the frame that reaches it: frames 1 to
    // 5 show 1, 6 to 11 show 2, and 3 starts at 12. Without restoring, 3 stays after the end at
    // frame 18. Two loops end at frame 36, where 0 returns. Zero loops play once.
    const Case cases[] = {
        {1, false, runs({{1, 5}, {2, 6}, {3, 9}})},
        {2, true, runs({{1, 5}, {2, 6}, {3, 6}, {1, 6}, {2, 6}, {3, 6}, {0, 5}})},
        {0, true, runs({{1, 5}, {2, 6}, {3, 6}, {0, 3}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loops << " loops");
        // The case without restoring leaves frames[3] on the sprite, and a restoring animation
        // goes back to whatever was showing when it began, so the sprite is reset first.
        sprite->setSpriteFrame(frames[0]);
        Animate* animate = Animate::create(threeFrames(c.loops, c.restore));
        EXPECT_NEAR(animate->getDuration(), 0.3f * std::max(1u, c.loops), 1e-6);
        sprite->runAction(animate);
        EXPECT_EQ(shown(int(c.expected.size())), c.expected);
    }
}

TEST_F(FrameAnimation, StoppingEarlyRestoresTheOriginalFrame) {
    sprite->runAction(Animate::create(threeFrames(1, true)));
    // 8 frames are about 0.13 s, inside the second delay, which shows frames[2]. The restore must
    // therefore come from stopping the action, not from reaching its end.
    step(8);
    EXPECT_EQ(sprite->getSpriteFrame(), frames[2]);
    sprite->stopAllActions();
    EXPECT_EQ(sprite->getSpriteFrame(), frames[0]);
}

TEST_F(FrameAnimation, SpriteDestroyedMidAnimationIsLeftAlone) {
    sprite->runAction(Animate::create(threeFrames(1, true)));
    step(3);
    // Without cleanup the animation is still running when the sprite is destroyed.
    sprite->removeFromParentAndCleanup(false);
    // The sprite may not be touched from here on, so the frames' reference counts serve as the
    // evidence. A count of 1 is the fixture's own reference: sprite and animation have both let
    // go.
    step(3);
    // Restoring into the dead sprite would have retained and released frames on its behalf.
    for (SpriteFrame* f : frames)
        EXPECT_EQ(f->getReferenceCount(), 1u);
}

TEST_F(FrameAnimation, PlainNodeAndEmptyAnimationChangeNothing) {
    Node* plain = freshNode();
    // A node that is not a sprite has no frame to set, yet its animation must still run out and be
    // removed. An animation with no frames must leave the sprite's frame as it was, and a null one
    // is refused at creation.
    plain->runAction(Animate::create(threeFrames(1, false)));
    sprite->runAction(Animate::create(Animation::create()));
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    step(30);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(sprite->getSpriteFrame(), frames[0]);
}

}  // namespace
