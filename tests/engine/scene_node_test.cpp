// Scene-graph contracts: child order, look-ups, lifetime, transforms and opacity.

#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/Harness.h"

using namespace pw;

namespace {

// A node that records when it is drawn and when it dies.
class ProbeNode : public Node {
public:
    // The node comes back autoreleased, so a test that steps the harness must first add it to a
    // parent or retain it. Both pointers are kept as they are given: the flag behind dead has to
    // outlive the node, because the destructor writes to it. Either may be null, and that record
    // is then skipped.
    static ProbeNode* make(std::vector<std::string>* drawn, const std::string& name,
                           bool* dead = nullptr) {
        auto* n = createAutoreleased<ProbeNode>();
        n->drawn_ = drawn;
        n->dead_ = dead;
        n->setName(name);
        return n;
    }
    ~ProbeNode() override {
        if (dead_) *dead_ = true;
    }
    // Logs the name when the node itself is drawn, so the list also shows which children came
    // before their parent and which after.
    void draw(Renderer*, const AffineTransform&) override {
        if (drawn_) drawn_->push_back(getName());
    }

private:
    std::vector<std::string>* drawn_ = nullptr;
    bool* dead_ = nullptr;
};

}  // namespace

// Children with a negative z-order are drawn before their parent, the rest after it, and equal
// values keep the order of addition: b and e (-1), root, d (0), a and c (1).
TEST(NodeTree, DrawsByZOrderThenOrderOfAddition) {
    pwtest::Harness h;
    std::vector<std::string> drawn;
    Node* root = ProbeNode::make(&drawn, "root");
    root->addChild(ProbeNode::make(&drawn, "a"), 1);
    root->addChild(ProbeNode::make(&drawn, "b"), -1);
    root->addChild(ProbeNode::make(&drawn, "c"), 1);
    root->addChild(ProbeNode::make(&drawn, "d"), 0);
    root->addChild(ProbeNode::make(&drawn, "e"), -1);
    NullRenderer r;
    root->visit(&r, AffineTransform::identity(), 255);
    EXPECT_EQ(drawn, (std::vector<std::string>{"b", "e", "root", "d", "a", "c"}));

    // Reordering moves a child behind the others of its new z-order.
    drawn.clear();
    // Both children already have z-order 1. The first call puts a behind c, the second puts c
    // behind a, so the list ends as it began. If setting an unchanged z-order moved nothing, c
    // would be drawn before a.
    root->reorderChild(root->getChildByName("a"), 1);
    root->getChildByName("c")->setLocalZOrder(1);
    root->visit(&r, AffineTransform::identity(), 255);
    EXPECT_EQ(drawn, (std::vector<std::string>{"b", "e", "root", "d", "a", "c"}));
}

TEST(NodeTree, LookUpByTagAndNameFindsDirectChildrenOnly) {
    pwtest::Harness h;
    Node* root = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    root->addChild(child, 0, 7);
    // The third argument is either a number, stored as the tag, or a string, stored as the name.
    child->addChild(grandchild, 0, "deep");
    child->setName("child");
    EXPECT_EQ(root->getChildByTag(7), child);
    EXPECT_EQ(root->getChildByName("child"), child);
    EXPECT_EQ(root->getChildByName("deep"), nullptr);
    EXPECT_EQ(root->getChildByTag(8), nullptr);
    EXPECT_EQ(child->getParent(), root);
}

TEST(NodeTree, ChildrenAreReleasedWithTheirParent) {
    pwtest::Harness h;
    bool parentDead = false, childDead = false, keptDead = false;
    Node* parent = ProbeNode::make(nullptr, "p", &parentDead);
    // Without this reference the parent would die when the pool drains in the step below, and the
    // later release would touch a freed node.
    parent->retain();
    parent->addChild(ProbeNode::make(nullptr, "c", &childDead));
    Node* kept = ProbeNode::make(nullptr, "k", &keptDead);
    kept->retain();  // someone else holds this one too
    parent->addChild(kept);
    h.step();  // the autorelease pool drains: the parent's references keep the children
    EXPECT_FALSE(childDead);
    // This drops the parent's last reference. Its destructor lets go of both children: c had no
    // other holder and dies, while k lives on through the test's own reference.
    parent->release();
    EXPECT_TRUE(parentDead);
    EXPECT_TRUE(childDead);
    EXPECT_FALSE(keptDead);
    // A child that outlives its parent must not keep a pointer to it.
    EXPECT_EQ(kept->getParent(), nullptr);
    kept->release();
    EXPECT_TRUE(keptDead);
}

TEST(NodeTree, RemovedNodeIsFreedAtTheEndOfTheFrameUnlessRetained) {
    pwtest::Harness h;
    bool dead = false;
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Node* n = ProbeNode::make(nullptr, "n", &dead);
    scene->addChild(n);
    // The step drains the pool's reference, which leaves the scene as the only holder. The removal
    // below therefore frees the node at once, and n must not be used after it.
    h.step();
    EXPECT_FALSE(dead);
    n->removeFromParent();
    EXPECT_TRUE(dead);  // the parent held the last reference
}

TEST(NodeTree, EnterAndExitFollowTheRunningScene) {
    pwtest::Harness h;
    Scene* scene = Scene::create();
    Node* child = Node::create();
    scene->addChild(child);
    EXPECT_FALSE(child->isRunning());
    // The first scene starts inside this call, with no step needed, unlike the replacement further
    // down.
    Director::getInstance()->runWithScene(scene);
    EXPECT_TRUE(child->isRunning());
    Node* late = Node::create();
    child->addChild(late);
    EXPECT_TRUE(late->isRunning());
    Director::getInstance()->replaceScene(Scene::create());
    EXPECT_TRUE(late->isRunning());  // the switch waits for the next frame
    // The old scene gives up its children when it goes, so this reference keeps the node valid for
    // the check after the step.
    late->retain();
    h.step();
    EXPECT_FALSE(late->isRunning());
    late->release();
}

TEST(NodeTransform, WorldPositionsFollowAnchorScaleAndRotation) {
    pwtest::Harness h;
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize(Size(10, 20));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 0);
    child->setRotation(90);  // clockwise
    parent->addChild(child);

    // The child's anchor (its centre) sits at its position in the parent.
    Vec2 centre = child->convertToWorldSpace(Vec2(5, 10));
    // The parent's scale doubles the child's position (10, 0) to (20, 0), and adding the parent's
    // (100, 50) gives (120, 50).
    EXPECT_NEAR(centre.x, 120, 1e-4);
    EXPECT_NEAR(centre.y, 50, 1e-4);
    // A point above the anchor turns to its right under a clockwise quarter turn.
    Vec2 above = child->convertToWorldSpace(Vec2(5, 20));
    // The point lies 10 units above the anchor. The quarter turn makes that 10 to the right, the
    // parent's scale makes it 20, and 120 + 20 = 140.
    EXPECT_NEAR(above.x, 140, 1e-4);
    EXPECT_NEAR(above.y, 50, 1e-4);
    Vec2 back = child->convertToNodeSpace(above);
    EXPECT_NEAR(back.x, 5, 1e-4);
    EXPECT_NEAR(back.y, 20, 1e-4);
}

TEST(NodeLook, OpacityCascadesUnlessTurnedOff) {
    pwtest::Harness h;
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    child->setOpacity(128);
    // The two opacities multiply: 128 * 128 / 255 is about 64. The grandchild is fully opaque
    // itself, so it shows the same value.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    child->setCascadeOpacityEnabled(false);
    // With the cascade off, the child passes on neither its own 128 nor the one it inherits from
    // the parent.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);

    // A colour layer's alpha shades the layer only: a backdrop does not fade what it holds.
    LayerColor* shade = LayerColor::create(Color4B(0, 0, 0, 150));
    Node* panel = Node::create();
    shade->addChild(panel);
    EXPECT_EQ(shade->getDisplayedOpacity(), 150);
    EXPECT_EQ(panel->getDisplayedOpacity(), 255);
}

TEST(SpriteLoading, MissingPictureOrFrameGivesAnEmptySpriteAndALogLine) {
    pwtest::Harness h;
    Sprite* a = Sprite::create("res/nothing_here.png");
    Sprite* b = Sprite::createWithSpriteFrameName("no_such_frame.png");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->getTexture(), nullptr);
    EXPECT_EQ(b->getContentSize(), Size());
    EXPECT_TRUE(h.logged("no_such_frame.png"));
    NullRenderer r;
    a->visit(&r, AffineTransform::identity(), 255);
    // A sprite without a texture can still be visited, but sends no quad to the renderer.
    EXPECT_EQ(r.quads, 0);
}
