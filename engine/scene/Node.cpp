// The scene-graph node: the tree, the transform, cascading opacity and colour, life cycle,
// actions and scheduling through the director, and drawing.
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Action.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace pw {
namespace {
// Shared by all nodes and raised on each insertion or reorder, so among siblings with the same
// z-order the larger value came later.
unsigned gArrivalCounter = 0;
}

Node::Node() = default;

Node* Node::create() {
    return createAutoreleased<Node>();
}

// The managers know this node by its address, so its entries must go before the memory does. A
// child retained elsewhere outlives this node, hence its parent pointer is cleared before the
// release. Children get no onExit() here.
Node::~Node() {
    Director* director = Director::getInstance();
    director->getActionManager()->removeAllActionsFromTarget(this);
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
}

// --- tree ---------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // Uses the z-order the child already has, for instance one set by setLocalZOrder() before it
    // had a parent. A null child passes through and is ignored by the overload called.
    addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    if (child) insertChild(child, localZOrder, child->tag_, child->name_);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child) insertChild(child, localZOrder, tag, child->name_);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) insertChild(child, localZOrder, child->tag_, name);
}

// All addChild() overloads end here. The child is fully linked, with its tag, name and displayed
// look set, before onEnter() runs, because that call may look at the parent or siblings. A child
// that already has a parent is left where it is, so it must be removed there first.
void Node::insertChild(Node* child, int localZOrder, int tag, const std::string& name) {
    if (child == this || child->parent_) return;  // a node has one parent at a time
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = ++gArrivalCounter;
    child->tag_ = tag;
    child->name_ = name;
    child->markTransformDirty();
    children_.push_back(child);
    childrenDirty_ = true;
    // A parent that does not cascade passes on full opacity, and white for colour, which leave the
    // child's own values unchanged.
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : uint8_t(255));
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
    if (running_) child->onEnter();
}

// onExit() and cleanup() run while the child still has its parent, so they can reach the tree. The
// release comes last because it may destroy the child when this node held the final reference.
void Node::detachChild(Node* child, size_t index, bool cleanup) {
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    // A pointer that is not a direct child is ignored; grandchildren are not searched.
    if (it == children_.end()) return;
    detachChild(child, static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    // Removes one match at most, the first in drawing order; others with the same tag stay.
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> old;
    // The list is emptied before any callback runs, so a child's onExit() sees a parent without
    // children, and a node added from such a callback lands in the new list and is kept.
    old.swap(children_);
    for (Node* child : old) {
        if (child->running_) child->onExit();
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
        child->release();
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // If the parent held the last reference, this node is destroyed inside the call, so a caller
    // that still needs it must retain it first.
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildren()) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildren()) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

// Sorting is put off until the order is needed, so adding many children costs one sort. With (z,
// arrival) pairs (0, 5), (-1, 6), (0, 3) the result is (-1, 6), (0, 3), (0, 5). It is const
// because lookups and drawing call it, which is why the list and its flag are mutable.
void Node::sortChildren() const {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

// Returns the live list, not a copy: adding or removing children while looping over it invalidates
// the loop, so code that runs callbacks should copy it as onEnter() does.
const std::vector<Node*>& Node::getChildren() const {
    sortChildren();
    return children_;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    child->localZOrder_ = localZOrder;
    // A fresh arrival number puts the child after its siblings of equal z-order, even when the
    // z-order itself does not change.
    child->orderOfArrival_ = ++gArrivalCounter;
    childrenDirty_ = true;
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        // Goes through the parent so that its list is marked for sorting; setting the field alone
        // would leave the old drawing order.
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

// Climbs to the root of the tree. The result is nullptr when that root is not a Scene, as in a
// branch not yet added to one.
Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_)
        n = n->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// --- geometry -----------------------------------------------------------------------------

void Node::markTransformDirty() {
    transformDirty_ = true;
}

void Node::setPosition(const Vec2& p) {
    position_ = p;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
    markTransformDirty();
}

void Node::setScaleX(float sx) {
    scaleX_ = sx;
    markTransformDirty();
}

void Node::setScaleY(float sy) {
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

// The matrix is cached until a setter marks it dirty, so any new field used here needs a setter
// that calls markTransformDirty(). Example: content 100 x 50, anchor (0.5, 0.5), scale 2, no
// rotation, position (200, 100). The anchor is (50, 25) in points, so tx = 200 - 2 * 50 = 100 and
// ty = 100 - 2 * 25 = 50, and the anchor point maps back to (200, 100).
AffineTransform Node::getNodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    Vec2 anchor = getAnchorPointInPoints();
    float rad = degreesToRadians(rotation_);
    float cs = std::cos(rad), sn = std::sin(rad);
    // Scale, then rotate clockwise, both about the anchor; the anchor lands on the position
    // (or the origin does, when the anchor is ignored for positioning).
    AffineTransform t;
    t.a = cs * scaleX_;
    t.b = -sn * scaleX_;
    t.c = sn * scaleY_;
    t.d = cs * scaleY_;
    // The point in the parent's space where the anchor lands. Ignoring the anchor shifts this
    // point by the anchor's offset; scale and rotation still pivot about the anchor.
    Vec2 base = ignoreAnchor_ ? position_ + anchor : position_;
    t.tx = base.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = base.y - (t.b * anchor.x + t.d * anchor.y);
    transform_ = t;
    transformDirty_ = false;
    return transform_;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor multiplies from the left, so the node's own transform applies first and the
    // root's last. Only the local matrices are cached; the climb is repeated on every call.
    for (const Node* p = parent_; p; p = p->parent_)
        t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // With content 100 x 50 and a centred anchor, the node-space point (60, 30) becomes (10, 5).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// All four corners are needed because rotation or a negative scale can make any of them the
// extreme one: a 100 x 50 node turned by 90 degrees gives a box 50 wide and 100 high. Children
// that stick out are not counted.
Rect Node::getBoundingBox() const {
    AffineTransform t = getNodeToParentTransform();
    Vec2 corners[4] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}),
                       t.apply({0, contentSize_.height}),
                       t.apply({contentSize_.width, contentSize_.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// --- look ---------------------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    uint8_t parentOpacity =
        (parent_ && parent_->cascadeOpacity_) ? parent_->displayedOpacity_ : uint8_t(255);
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Integer division rounds down: 128 under a parent at 128 gives 16384 / 255 = 64. The product
    // is computed as int, so it does not overflow the byte.
    displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    // Children of a node that does not cascade start from 255 whatever this node shows, so nothing
    // below changes.
    if (!cascadeOpacity_) return;
    for (Node* child : children_)
        child->updateDisplayedOpacity(displayedOpacity_);
}

void Node::setCascadeOpacityEnabled(bool on) {
    cascadeOpacity_ = on;
    // Children are refreshed in both directions: switching off hands them 255, which brings back
    // their own opacity.
    for (Node* child : children_)
        child->updateDisplayedOpacity(on ? displayedOpacity_ : 255);
}

void Node::setColor(const Color3B& color) {
    color_ = color;
    Color3B parentColor =
        (parent_ && parent_->cascadeColor_) ? parent_->displayedColor_ : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Each channel is scaled on its own, so white (255) keeps the child's value and 0 in the
    // parent removes that channel.
    displayedColor_ = Color3B(static_cast<uint8_t>(color_.r * parentColor.r / 255),
                              static_cast<uint8_t>(color_.g * parentColor.g / 255),
                              static_cast<uint8_t>(color_.b * parentColor.b / 255));
    if (!cascadeColor_) return;
    for (Node* child : children_)
        child->updateDisplayedColor(displayedColor_);
}

void Node::setCascadeColorEnabled(bool on) {
    cascadeColor_ = on;
    for (Node* child : children_)
        child->updateDisplayedColor(on ? displayedColor_ : Color3B::WHITE);
}

// --- life cycle ---------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter: a child added to this node from a callback then enters at
    // once through insertChild(), and actions started on it are not added as paused.
    running_ = true;
    Director* director = Director::getInstance();
    director->getScheduler()->resumeTarget(this);
    director->getActionManager()->resumeTarget(this);
    // Copy: a child's onEnter may add or remove siblings.
    std::vector<Node*> kids = getChildren();
    for (Node* child : kids) {
        // Skips a child that has since been moved to another parent, and one that already entered
        // during this loop, so onEnter() is not run twice.
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
}

// The reverse of onEnter(): children leave first, while this node is still running. Actions and
// scheduled calls are only paused, so a node removed without cleanup carries on with them when it
// enters again.
void Node::onExit() {
    std::vector<Node*> kids = getChildren();
    for (Node* child : kids) {
        if (child->parent_ == this && child->running_) child->onExit();
    }
    Director* director = Director::getInstance();
    director->getScheduler()->pauseTarget(this);
    director->getActionManager()->pauseTarget(this);
    running_ = false;
}

// Drops actions and scheduled calls for the whole branch, where onExit() only pauses them. Event
// listeners are not touched here; the destructor removes those.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    unscheduleUpdate();
    for (Node* child : children_)
        child->cleanup();
}

// --- actions ------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // A node outside the running scene passes true here, so the action waits until onEnter()
    // resumes the target.
    Director::getInstance()->getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    Director::getInstance()->getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    Director::getInstance()->getActionManager()->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- scheduling ---------------------------------------------------------------------------

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // As with actions, the calls start paused when the node is not running and are resumed by
    // onEnter().
    Director::getInstance()->getScheduler()->scheduleUpdate(this, priority, !running_);
}

void Node::unscheduleUpdate() {
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // An interval of 0 and a repeat of 0 mean one call, made once the delay has passed.
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat,
                    float delay, const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(std::move(callback), this, interval, repeat,
                                                      delay, !running_, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, kRepeatForever, 0, key);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

// Affects this node only: children keep going and running_ stays true. A later onEnter() resumes
// the node even if pause() was called on purpose.
void Node::pause() {
    Director::getInstance()->getScheduler()->pauseTarget(this);
    Director::getInstance()->getActionManager()->pauseTarget(this);
}

void Node::resume() {
    Director::getInstance()->getScheduler()->resumeTarget(this);
    Director::getInstance()->getActionManager()->resumeTarget(this);
}

// --- drawing ------------------------------------------------------------------------------

void Node::visit(Renderer* renderer, const AffineTransform& parentTransform,
                 uint8_t parentOpacity) {
    // A hidden node hides its whole branch, since the walk stops before the children.
    if (!visible_) return;
    // Opacity is worked out again from the argument, not from the parent, so a branch can be drawn
    // on its own with a chosen starting opacity, as RenderTexture does. Colour is not passed down
    // here; it relies on the values kept by updateDisplayedColor().
    displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    uint8_t childOpacity = cascadeOpacity_ ? displayedOpacity_ : uint8_t(255);
    AffineTransform world = parentTransform * getNodeToParentTransform();
    const std::vector<Node*>& kids = getChildren();
    size_t i = 0;
    // The list is sorted, so one index splits it: with children at -1, 0 and 2, the child at -1 is
    // drawn first, then the node, then those at 0 and 2 on top.
    for (; i < kids.size() && kids[i]->localZOrder_ < 0; ++i) {
        kids[i]->visit(renderer, world, childOpacity);
    }
    draw(renderer, world);
    for (; i < kids.size(); ++i)
        kids[i]->visit(renderer, world, childOpacity);
}

// Follows the same order as visit(), so a higher number means drawn later, and thus on top; the
// two must be changed together. A root with children A at z -1 and B at z 0 gives A = 1, root = 2,
// B = 3. Numbers restart on each call, so they compare only within one walk.
void Node::assignDrawOrder(Node* root) {
    int counter = 0;
    std::function<void(Node*)> walk = [&](Node* n) {
        const std::vector<Node*>& kids = n->getChildren();
        size_t i = 0;
        for (; i < kids.size() && kids[i]->localZOrder_ < 0; ++i)
            walk(kids[i]);
        n->drawOrder_ = ++counter;
        for (; i < kids.size(); ++i)
            walk(kids[i]);
    };
    if (root) walk(root);
}

}  // namespace pw
