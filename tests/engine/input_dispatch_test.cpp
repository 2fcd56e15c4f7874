// Touch and key routing: top-most drawn node first, claiming, swallowing, handled keys.

#include <gtest/gtest.h>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/support/Harness.h"

using namespace pw;

namespace {

// Collects what the listeners hear, in order of arrival. The listeners keep a plain pointer to it,
// so it must outlive every touch sent in the test.
struct Log {
    std::vector<std::string> lines;
};

// Ties a one-touch listener to a node and logs each phase as "name:phase". claim is what
// onTouchBegan returns, which decides whether the later phases arrive. swallow has an effect only
// together with a claim.
EventListenerTouchOneByOne* touchListener(Node* node, Log* log, bool claim, bool swallow) {
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(swallow);
    // The name is copied when the listener is made, so a node has to be named before it is passed
    // in; a later setName() would not show in the log.
    std::string name = node->getName();
    l->onTouchBegan = [=](Touch*, Event*) {
        log->lines.push_back(name + ":began");
        return claim;
    };
    l->onTouchMoved = [=](Touch*, Event*) { log->lines.push_back(name + ":moved"); };
    l->onTouchEnded = [=](Touch*, Event*) { log->lines.push_back(name + ":ended"); };
    // The node ranks the listener: its place in the drawing order decides its turn, and a node
    // outside the running scene hears nothing.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    return l;
}

// Sets the name as part of creation, so it is ready when a listener copies it.
Node* named(Node* parent, const std::string& name, int z) {
    Node* n = Node::create();
    n->setName(name);
    parent->addChild(n, z);
    return n;
}

}  // namespace

TEST(TouchDispatch, EqualZOrdersReachTheLaterAddedNodeFirst) {
    pwtest::Harness h;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Log log;
    touchListener(named(scene, "first", 0), &log, true, false);
    touchListener(named(scene, "second", 0), &log, true, false);
    // Added last but with the lowest z order, so it shows that z order counts before the order of
    // adding.
    touchListener(named(scene, "behind", -1), &log, true, false);
    // None of the three swallows, so the touch reaches all of them, and the end is delivered in
    // the same order as the beginning.
    h.tap(Vec2(10, 10));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"second:began", "first:began", "behind:began",
                                                   "second:ended", "first:ended", "behind:ended"}));
}

TEST(TouchDispatch, ASwallowingClaimHidesTheTouchFromNodesBeneath) {
    pwtest::Harness h;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Log log;
    Node* below = named(scene, "below", 0);
    Node* popup = named(scene, "popup", 10);
    touchListener(below, &log, true, false);
    touchListener(popup, &log, true, true);
    // The second kind of listener, which gets touches as a list. It sits on the lower node and has
    // a handler for the beginning only, so it can add at most one line per tap.
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [&](const std::vector<Touch*>&, Event*) {
        log.lines.push_back("all:began");
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(all,
                                                                                          below);

    // The popup claims and swallows, so neither the listener beneath nor the all-at-once one hears
    // any phase.
    h.touch(TouchPhase::Began, Vec2(1, 1));
    h.touch(TouchPhase::Moved, Vec2(2, 2));
    h.touch(TouchPhase::Ended, Vec2(2, 2));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"popup:began", "popup:moved", "popup:ended"}));

    // A listener that declines the touch lets it through, and hears nothing more of it.
    log.lines.clear();
    // Removing the node also silences its listener; otherwise the popup would swallow the next tap
    // too.
    popup->removeFromParent();
    touchListener(named(scene, "decliner", 10), &log, false, true);
    h.tap(Vec2(1, 1));
    // Swallowing is switched on for the decliner but has no effect without a claim. The
    // all-at-once listener gets its turn after the one-by-one listeners.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"decliner:began", "below:began", "all:began",
                                                   "below:ended"}));
}

TEST(TouchDispatch, ListenersOfNodesOutsideTheRunningSceneHearNothing) {
    pwtest::Harness h;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Log log;
    Node* loose = Node::create();
    loose->setName("loose");
    // Registered while the node has no parent. The same registration starts to work once the node
    // joins the scene, with no second call.
    touchListener(loose, &log, true, true);
    h.tap(Vec2(1, 1));
    EXPECT_TRUE(log.lines.empty());
    scene->addChild(loose);
    h.tap(Vec2(1, 1));
    // The two lines are the beginning and the end of the single tap; the earlier tap is not
    // delivered late.
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST(KeyDispatch, BackKeyGoesTopMostFirstAndAHandledKeyStops) {
    pwtest::Harness h;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    std::vector<std::string> heard;
    auto listen = [&](Node* node, bool handle) {
        auto* l = EventListenerKeyboard::create();
        std::string name = node->getName();
        // heard is shared by reference, while name and handle are copied because they end with
        // this call and the listener lives on.
        l->onKeyReleased = [&heard, name, handle](KeyCode key, Event* e) {
            if (key != KeyCode::KEY_BACK) return;
            heard.push_back(name);
            if (handle) e->stopPropagation();
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l,
                                                                                              node);
    };
    listen(named(scene, "screen", 0), false);
    Node* pause = named(scene, "pause", 10);
    listen(pause, false);
    Node* shop = named(scene, "shop", 20);
    listen(shop, true);

    // pressBack() returns true when a listener stopped the event. The shop has the highest z order
    // and stops it, so the two screens below never hear the key.
    EXPECT_TRUE(h.pressBack());
    EXPECT_EQ(heard, (std::vector<std::string>{"shop"}));
    heard.clear();
    shop->removeFromParent();
    // Without the shop nobody handles the key: it passes through pause (10) and screen (0) in that
    // order and comes back as unhandled.
    EXPECT_FALSE(h.pressBack());
    EXPECT_EQ(heard, (std::vector<std::string>{"pause", "screen"}));
}

TEST(KeyDispatch, AListenerRemovedDuringDeliveryIsSkipped) {
    pwtest::Harness h;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Node* top = named(scene, "top", 2);
    Node* under = named(scene, "under", 1);
    bool underHeard = false;
    auto* l1 = EventListenerKeyboard::create();
    // Runs first, since its z order is 2 against 1, and takes away the next listener's node in the
    // middle of the delivery. The dispatcher must therefore check again before calling a listener
    // that was still due when the key came in.
    l1->onKeyReleased = [&](KeyCode, Event*) { under->removeFromParent(); };
    auto* l2 = EventListenerKeyboard::create();
    l2->onKeyReleased = [&](KeyCode, Event*) { underHeard = true; };
    auto* d = Director::getInstance()->getEventDispatcher();
    d->addEventListenerWithSceneGraphPriority(l1, top);
    d->addEventListenerWithSceneGraphPriority(l2, under);
    h.pressBack();
    EXPECT_FALSE(underHeard);
}
