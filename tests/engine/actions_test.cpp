// Action timing to the frame, composite actions, and the action manager's safety when actions
// or nodes go away in the middle of a frame.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/actions/ActionColor.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "tests/support/Harness.h"

using namespace pw;

namespace {

// A node that notes its destruction.
class MortalNode : public Node {
public:
    // The flag is set after construction and the destructor writes through it unchecked, so nodes
    // of this type must be made here. The bool belongs to the test and has to outlive the node.
    static MortalNode* make(bool* dead) {
        auto* n = createAutoreleased<MortalNode>();
        n->dead_ = dead;
        return n;
    }
    ~MortalNode() override { *dead_ = true; }

private:
    bool* dead_ = nullptr;
};

// Tests run actions on `node` or on further nodes in the scene, and callbacks made by mark record
// when they fired. The expected strings depend on `frame` matching the number of steps taken, so
// stepping must go through step and not straight to the harness. Tests that loop over cases set
// `frame` back to 0 and reuse the same node.
class ActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        node = Node::create();
        scene->addChild(node);
    }

    void step(int frames = 1, float dt = pwtest::Harness::kFrame) {
        for (int i = 0; i < frames; ++i) {
            // Counted before the harness steps, so a callback that fires during the first step
            // reads 1, not 0.
            ++frame;
            h.step(1, dt);
        }
    }

    /// Steps until `n` has no running action; the frame on which that happened.
    int stepUntilIdle(Node* n, float dt = pwtest::Harness::kFrame, int limit = 100000) {
        // The result is the running count and not the steps taken by this call, so set `frame` to
        // 0 first to measure one action. The limit is compared with that same count and keeps an
        // action that never ends from hanging the test.
        while (n->getNumberOfRunningActions() > 0 && frame < limit)
            step(1, dt);
        return frame;
    }

    /// An action that notes the frame it ran on under `name`.
    CallFunc* mark(const std::string& name) {
        // The name is copied into the callback, but the frame is read when it runs, so the mark
        // shows when the action fired and not when it was made.
        return CallFunc::create(
            [this, name] { marks.push_back(name + "@" + std::to_string(frame)); });
    }

    pwtest::Harness h;
    Scene* scene = nullptr;
    Node* node = nullptr;
    int frame = 0;
    std::vector<std::string> marks;
};

using Marks = std::vector<std::string>;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST_F(ActionsTest, IntervalEndsOnTheFrameThatReachesItsDuration) {
    struct Case {
        float duration;
        float dt;
        int frames;
    };
    // 0.25 s in steps of 0.1 s needs a third frame, as 0.2 s falls short. 0.3 s must also take 3:
    // rounding in the added-up frame times may not cost a fourth. A duration of zero still needs
    // one step to take effect.
    const Case cases[] = {
        {0.2f, 1.0f / 60, 12}, {0.05f, 1.0f / 60, 3}, {1.0f, 1.0f / 60, 60}, {0.1f, 1.0f / 30, 3},
        {0.25f, 0.1f, 3},      {0.3f, 0.1f, 3},       {0.0f, 1.0f / 60, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " s at " << c.dt);
        frame = 0;
        node->setPosition(0, 0);
        node->runAction(MoveTo::create(c.duration, Vec2(120, 0)));
        EXPECT_EQ(stepUntilIdle(node, c.dt), c.frames);
        EXPECT_EQ(node->getPositionX(), 120);
    }
}

TEST_F(ActionsTest, FirstStepAdvancesByTheFramesTime) {
    // 0.2 s is 12 frames, so one frame covers 120 / 12 = 10. If the first step merely started the
    // action, x would still be 0.
    node->runAction(MoveBy::create(0.2f, Vec2(120, 0)));
    step();
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
}

TEST_F(ActionsTest, SequenceHandsLeftoverTimeToTheNextPart) {
    // The expected x is about 6.67. Dropping the leftover at the change of parts would leave it at
    // 0 in this frame.
    node->runAction(Sequence::create(DelayTime::create(0.01f), MoveBy::create(0.1f, Vec2(100, 0))));
    step();
    // 1/60 s minus the 0.01 s delay is left for the move: 2/3 of a hundredth of a second.
    EXPECT_NEAR(node->getPositionX(), 100 * (1.0 / 60 - 0.01) / 0.1, 1e-3);
}

TEST_F(ActionsTest, LongChainsDoNotDrift) {
    std::vector<FiniteTimeAction*> parts;
    // Each part lasts 3 frames, so 100 of them end on frame 300. A small loss at each change of
    // parts would add up and push the end mark later. The endless loop below checks the same over
    // 200 rounds.
    for (int i = 0; i < 100; ++i)
        parts.push_back(MoveBy::create(0.05f, Vec2(1, 0)));
    parts.push_back(mark("end"));
    node->runAction(Sequence::create(parts));
    EXPECT_EQ(stepUntilIdle(node), 300);
    EXPECT_EQ(marks, Marks{"end@300"});
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);

    int beats = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] { ++beats; }))));
    step(600);
    EXPECT_EQ(beats, 200);
}

TEST_F(ActionsTest, InstantsRunInTheFrameTheyAreReached) {
    // The 0.05 s delay ends on frame 3, and everything up to the next real wait runs in that
    // frame. The zero-length delay does not count as a wait, so "d" also lands on 3.
    node->runAction(Sequence::create(mark("a"), DelayTime::create(0.05f), mark("b"), mark("c"),
                                     Hide::create(), DelayTime::create(0.0f), mark("d")));
    step(5);
    EXPECT_EQ(marks, (Marks{"a@1", "b@3", "c@3", "d@3"}));
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, CallFuncFiresExactlyOnceWherever) {
    node->runAction(mark("alone"));
    // The spawn goes on for 0.1 s after its callback has fired, and the sequence below has a delay
    // after its own, so a callback fired again by later steps would show up as an extra mark.
    node->runAction(Spawn::create(mark("spawned"), DelayTime::create(0.1f)));
    node->runAction(
        Sequence::create(DelayTime::create(0.1f), mark("late"), DelayTime::create(0.1f)));
    step(30);
    EXPECT_EQ(marks, (Marks{"alone@1", "spawned@1", "late@6"}));
}

TEST_F(ActionsTest, RepeatRunsItsActionTheGivenNumberOfTimes) {
    struct Case {
        unsigned times;
        Marks instant;  // Repeat of a CallFunc: every run in the first frame
        Marks timed;    // Repeat of a 0.1 s wait then a CallFunc
    };
    // Zero repeats must not call the action even once. The timed loops last 6 frames each, so the
    // third ends on frame 18, well within the 30 steps.
    const Case cases[] = {
        {0, {}, {}},
        {1, {"x@1"}, {"x@6"}},
        {3, {"x@1", "x@1", "x@1"}, {"x@6", "x@12", "x@18"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.times);
        frame = 0;
        marks.clear();
        node->runAction(Repeat::create(mark("x"), c.times));
        step(30);
        EXPECT_EQ(marks, c.instant);
        frame = 0;
        marks.clear();
        node->runAction(
            Repeat::create(Sequence::create(DelayTime::create(0.1f), mark("x")), c.times));
        step(30);
        EXPECT_EQ(marks, c.timed);
    }
}

TEST_F(ActionsTest, RepeatCarriesLeftoverTimeIntoTheNextLoop) {
    // Loops of 0.025 s at 1/60 s: each frame ends part-way into a loop.
    node->runAction(Repeat::create(MoveBy::create(0.025f, Vec2(10, 0)), 4));
    // Four loops make 0.1 s, which is 6 frames. Rounding each loop up to whole frames would take 2
    // apiece and end on frame 8.
    EXPECT_EQ(stepUntilIdle(node), 6);
    EXPECT_NEAR(node->getPositionX(), 40, 1e-3);
}

TEST_F(ActionsTest, RepeatForeverOfAnInstantRunsOnceAFrame) {
    int calls = 0;
    // An instant uses up no time, so repeating until the frame's time was spent would never
    // finish. The endless form therefore runs it once a frame, unlike Repeat, which makes all its
    // runs in the first frame.
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    step(5);
    EXPECT_EQ(calls, 5);
}

TEST_F(ActionsTest, NestedCompositesAddUpTheirDurations) {
    auto d = [](float s) { return DelayTime::create(s); };
    struct Case {
        const char* name;
        std::function<FiniteTimeAction*()> make;
        float duration;
        int frames;
    };
    // A sequence adds its parts and a spawn takes its longest: 0.1 + max(0.2, 0.3) + (0.1 + 0.1)
    // is 0.6 s, or 36 frames. An empty sequence is still a valid action that ends on its first
    // step, and a null part adds nothing.
    const Case cases[] = {
        {"sequence of spawn and sequence",
         [&] {
             return Sequence::create(d(0.1f), Spawn::create(d(0.2f), d(0.3f)),
                                     Sequence::create(d(0.1f), d(0.1f)));
         },
         0.6f, 36},
        {"spawn of sequences",
         [&] { return Spawn::create(Sequence::create(d(0.1f), d(0.4f)), d(0.2f)); }, 0.5f, 30},
        {"repeat of a sequence",
         [&] { return Repeat::create(Sequence::create(d(0.05f), d(0.05f)), 3); }, 0.3f, 18},
        {"empty sequence", [] { return Sequence::create(); }, 0.0f, 1},
        {"null parts left out", [&] { return Sequence::create(d(0.1f), nullptr); }, 0.1f, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FiniteTimeAction* action = c.make();
        EXPECT_NEAR(action->getDuration(), c.duration, 1e-6);
        frame = 0;
        node->runAction(action);
        EXPECT_EQ(stepUntilIdle(node), c.frames);
    }
}

TEST_F(ActionsTest, RepeatForeverInsideASequenceHoldsItOpen) {
    node->runAction(
        Sequence::create(RepeatForever::create(DelayTime::create(0.1f)), mark("never")));
    step(120);
    EXPECT_TRUE(marks.empty());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, ActionsRunInTheOrderTheyWereAdded) {
    Node* other = Node::create();
    scene->addChild(other);
    // Added alternately to two nodes to show that the order holds across nodes; going node by node
    // would give a, c, b.
    node->runAction(mark("a"));
    other->runAction(mark("b"));
    node->runAction(mark("c"));
    step();
    EXPECT_EQ(marks, (Marks{"a@1", "b@1", "c@1"}));
}

TEST_F(ActionsTest, StopByTagRemovesOnlyTheMatchingActions) {
    auto tagged = [](int tag) {
        Action* a = DelayTime::create(1);
        a->setTag(tag);
        return a;
    };
    Action* first = node->runAction(tagged(1));
    node->runAction(tagged(2));
    Action* third = node->runAction(tagged(1));
    node->runAction(tagged(Action::INVALID_TAG));
    EXPECT_EQ(node->getActionByTag(1), first);
    EXPECT_EQ(node->getActionByTag(Action::INVALID_TAG), nullptr);

    // Removes just the earliest match, so the later action with tag 1 remains. INVALID_TAG matches
    // nothing, even though one action carries it. At the end the second tag 1 action and that one
    // are left, making 2.
    node->stopActionByTag(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    EXPECT_EQ(node->getActionByTag(1), third);
    node->stopActionByTag(Action::INVALID_TAG);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);

    node->runAction(tagged(2));
    node->stopAllActionsByTag(2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(node->getActionByTag(2), nullptr);
}

TEST_F(ActionsTest, StoppedActionIsNeverSteppedAgain) {
    Action* move = node->runAction(MoveBy::create(1, Vec2(60, 0)));
    step(6);
    node->stopAction(move);
    float x = node->getPositionX();
    step(6);
    EXPECT_EQ(node->getPositionX(), x);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ActionsOfANodeOutsideTheRunningSceneWait) {
    Node* loose = Node::create();
    // With no parent to hold it, the node needs this reference to survive the steps. Once the
    // scene has taken it in, the test can give the reference back.
    loose->retain();
    loose->runAction(MoveBy::create(0.1f, Vec2(10, 0)));
    step(10);
    EXPECT_EQ(loose->getPositionX(), 0);
    scene->addChild(loose);
    loose->release();
    // 6 frames are the full 0.1 s of the move, so reaching 10 exactly here shows that none of the
    // waiting time was counted.
    step(6);
    EXPECT_EQ(loose->getPositionX(), 10);

    node->pause();
    node->runAction(mark("paused"));
    step(3);
    EXPECT_TRUE(marks.empty());
    node->resume();
    step();
    // 10 + 6 + 3 + 1 steps make 20: the action added during the pause runs on the first frame
    // after resuming.
    EXPECT_EQ(marks, Marks{"paused@20"});
}

TEST_F(ActionsTest, RemoveSelfTakesTheNodeOutAndEndsItsSequence) {
    bool dead = false;
    Node* doomed = MortalNode::make(&dead);
    scene->addChild(doomed);
    doomed->runAction(
        Sequence::create(DelayTime::create(0.05f), RemoveSelf::create(), mark("after")));
    step(2);
    EXPECT_EQ(doomed->getParent(), scene);
    // On the third frame the node removes itself and is destroyed, as the scene held the last
    // reference. `doomed` must not be used after this step.
    step();
    EXPECT_TRUE(dead);
    step(3);
    EXPECT_TRUE(marks.empty());
}

TEST_F(ActionsTest, NodeRemovedMidSequenceStopsItsActionsSafely) {
    bool dead = false;
    Node* doomed = MortalNode::make(&dead);
    scene->addChild(doomed);
    // Actions are placed before and after the removing sequence, so the node goes away while the
    // manager still has some of its actions to visit. "same frame" must not run either: the
    // removal cuts the sequence short at once, while the other node's sequence carries on.
    doomed->runAction(MoveBy::create(1, Vec2(10, 0)));
    doomed->runAction(Sequence::create(DelayTime::create(0.05f),
                                       CallFunc::create([&] { doomed->removeFromParent(); }),
                                       mark("same frame"), DelayTime::create(0.1f), mark("later")));
    doomed->runAction(Spawn::create(DelayTime::create(1), MoveBy::create(1, Vec2(0, 10))));
    node->runAction(Sequence::create(DelayTime::create(0.05f), mark("other node")));
    step(20);
    EXPECT_TRUE(dead);
    EXPECT_EQ(marks, Marks{"other node@3"});
}

TEST_F(ActionsTest, CallbacksMayAddAndRemoveActions) {
    Node* other = Node::create();
    scene->addChild(other);
    other->runAction(Sequence::create(DelayTime::create(0.05f), mark("other")));
    // Stopping the other node's action keeps its mark from appearing. An action added during a
    // frame waits for the next one, giving added@2, while the rest of the current sequence still
    // runs on frame 1.
    node->runAction(Sequence::create(CallFunc::create([&] {
                                         other->stopAllActions();
                                         node->runAction(mark("added"));
                                     }),
                                     mark("rest")));
    step(10);
    EXPECT_EQ(marks, (Marks{"rest@1", "added@2"}));

    // A callback that stops its own sequence ends it there.
    marks.clear();
    node->runAction(
        Sequence::create(CallFunc::create([&] { node->stopAllActions(); }), mark("cut")));
    step(3);
    EXPECT_TRUE(marks.empty());
}

TEST_F(ActionsTest, ManagerIgnoresBadCalls) {
    ActionManager* manager = Director::getInstance()->getActionManager();
    manager->addAction(nullptr, node, false);
    manager->addAction(DelayTime::create(1), nullptr, false);
    manager->removeAction(nullptr);
    manager->removeAllActionsFromTarget(nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);

    node->runAction(MoveBy::create(0.1f, Vec2(10, 0)));
    // Called directly to pass in time steps that are not valid. Neither may move the node or
    // finish its action.
    manager->update(-1);
    manager->update(kNaN);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    // Negative and NaN durations act at once.
    node->runAction(MoveTo::create(-1, Vec2(5, 5)));
    // The earlier MoveBy is still running, but actions run in the order they were added, so the
    // MoveTo writes last and the position is exactly its target.
    step();
    EXPECT_EQ(node->getPosition(), Vec2(5, 5));
    node->runAction(MoveTo::create(kNaN, Vec2(7, 7)));
    step();
    EXPECT_EQ(node->getPosition(), Vec2(7, 7));
}

}  // namespace
