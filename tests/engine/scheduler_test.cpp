// Scheduler contracts: exact timers, once means once, updates in priority order, queued calls.

#include <gtest/gtest.h>

#include <thread>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "tests/support/Harness.h"

using namespace pw;

namespace {

// Writes its name to a shared list on each update. The list pointer is used unchecked, so it must
// be set before the first update runs.
class Counter : public Node {
public:
    void update(float) override { order->push_back(getName()); }
    std::vector<std::string>* order = nullptr;
};

// The scene is running as soon as this returns, so nodes added to it enter at once.
Scene* runScene() {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    return scene;
}

}  // namespace

TEST(Scheduler, ScheduleOnceFiresExactlyOnceOnTheFrameItFallsDue) {
    struct Case {
        float delay;
        int dueFrame;  // at 1/60 s a frame
    };
    for (Case c : {Case{0.0f, 1}, Case{0.2f, 12}, Case{0.05f, 3}, Case{1.0f, 60}}) {
        // A new harness for each case starts the frame count afresh, which firedOn relies on.
        pwtest::Harness h;
        Node* n = Node::create();
        runScene()->addChild(n);
        int fired = 0, firedOn = -1;
        n->scheduleOnce(
            [&](float) {
                ++fired;
                // The frame in progress is not yet in the total, hence the + 1: a 0.2 s delay
                // falls due on frame 12, while the total still reads 11.
                firedOn = static_cast<int>(Director::getInstance()->getTotalFrames()) + 1;
            },
            c.delay, "once");
        // The 30 extra frames would expose a second firing.
        h.step(c.dueFrame + 30);
        EXPECT_EQ(fired, 1) << "delay " << c.delay;
        EXPECT_EQ(firedOn, c.dueFrame) << "delay " << c.delay;
        EXPECT_FALSE(n->isScheduled("once"));
    }
}

TEST(Scheduler, RepeatingTimerKeepsItsCountAndDoesNotDrift) {
    pwtest::Harness h;
    Node* n = Node::create();
    runScene()->addChild(n);
    int fired = 0;
    // The 99 counts repeats after the first firing. Each interval is 3 frames at 1/60 s, so 100
    // firings fill 300 frames, and a single frame lost to rounding would leave the count short.
    n->schedule([&](float) { ++fired; }, 0.05f, 99, 0.05f, "tick");  // 100 times in all
    h.step(300);  // 5 s: exactly 100 firings, the last on frame 300
    EXPECT_EQ(fired, 100);
    EXPECT_FALSE(n->isScheduled("tick"));
}

TEST(Scheduler, UpdatesRunByPriorityThenScheduleOrderAndStopWithTheNode) {
    pwtest::Harness h;
    Scene* scene = runScene();
    std::vector<std::string> order;
    auto make = [&](const std::string& name, int priority) {
        auto* c = createAutoreleased<Counter>();
        c->setName(name);
        c->order = &order;
        scene->addChild(c);
        c->scheduleUpdateWithPriority(priority);
        return c;
    };
    // The node a is scheduled second but runs first because lower priorities go first; b and c tie
    // at 0 and keep their order.
    make("b", 0);
    make("a", -1);
    Counter* c = make("c", 0);
    h.step();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    order.clear();
    c->removeFromParent();  // cleanup unschedules; the node is freed
    h.step();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
}

TEST(Scheduler, PausedNodesWaitAndResumeWhereTheyLeftOff) {
    pwtest::Harness h;
    Node* n = Node::create();
    runScene()->addChild(n);
    int fired = 0;
    n->scheduleOnce([&](float) { ++fired; }, 0.1f, "later");
    h.step(3);
    n->pause();
    h.step(100);
    EXPECT_EQ(fired, 0);
    n->resume();
    // Three frames ran before the pause and the 100 paused ones count for nothing, so these two
    // make five, about 0.083 s, still short of 0.1 s.
    h.step(2);
    EXPECT_EQ(fired, 0);
    h.step(1);  // 6 frames of running time: 0.1 s
    EXPECT_EQ(fired, 1);
}

TEST(Scheduler, DirectorPauseHoldsTimersUntilResume) {
    pwtest::Harness h;
    Node* n = Node::create();
    runScene()->addChild(n);
    int fired = 0;
    // With no delay the timer is due on the very next frame, so only the director's pause can hold
    // it back.
    n->scheduleOnce([&](float) { ++fired; }, 0, "now");
    Director::getInstance()->pause();
    h.step(5);
    EXPECT_EQ(fired, 0);
    Director::getInstance()->resume();
    h.step();
    EXPECT_EQ(fired, 1);
}

TEST(Scheduler, FunctionsQueuedFromOtherThreadsRunOnTheFrameThreadInOrder) {
    pwtest::Harness h;
    std::vector<int> ran;
    std::thread::id frameThread = std::this_thread::get_id();
    bool allOnFrameThread = true;
    std::thread other([&] {
        for (int i = 0; i < 100; ++i) {
            // The call runs after the loop has moved on, so i is captured by value. The rest is
            // captured by reference and stays alive until the step below.
            Director::getInstance()->getScheduler()->performFunctionInGameThread([&, i] {
                ran.push_back(i);
                allOnFrameThread = allOnFrameThread && std::this_thread::get_id() == frameThread;
            });
        }
    });
    // Joining first means all 100 calls are queued before the step, and that ran is read without a
    // race.
    other.join();
    EXPECT_TRUE(ran.empty());
    h.step();
    ASSERT_EQ(ran.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(ran[i], i);
    EXPECT_TRUE(allOnFrameThread);
}
