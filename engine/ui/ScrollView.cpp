// The scroll view: dragging the inner container, turning a widget's touch into a drag, bounds
// and bouncing.
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Touch.h"
#include "engine/scene/Director.h"

namespace pw::ui {
namespace {
constexpr float kDragThreshold = 7;      // design units a finger moves before a drag starts
constexpr float kFlickMove = 4;          // a last move longer than this glides on after release
constexpr float kGlideMoves = 12;        // how many last moves the glide covers
constexpr float kGlideTime = 0.5f;       // seconds
constexpr unsigned kRestFrames = 3;      // frames without a move before a release
constexpr float kBounceBackTime = 0.2f;  // seconds to spring back from past an edge

// Cubic slow-down: halfway through the time, 1 - 0.5 * 0.5 * 0.5 = 0.875 of the way is done.
float easeOut(float t) {
    return 1 - (1 - t) * (1 - t) * (1 - t);
}
}  // namespace

ScrollView::ScrollView() : inner_(Layout::create()) {
    inner_->retain();
    // With a zero anchor the container's position is its bottom-left corner, which all the bounds
    // arithmetic here relies on.
    inner_->setAnchorPoint(Vec2());
    // Goes to Node directly because this class's addChild would try to put the container inside
    // itself.
    Node::addChild(inner_, 0);
    setClippingEnabled(true);
    setTouchEnabled(true);
}

ScrollView::~ScrollView() {
    inner_->release();
}

ScrollView* ScrollView::create() {
    return createAutoreleased<ScrollView>();
}

void ScrollView::setDirection(Direction direction) {
    direction_ = direction;
}

// --- children go to the container -----------------------------------------------------------

void ScrollView::addChild(Node* child) {
    inner_->addChild(child);
}
void ScrollView::addChild(Node* child, int z) {
    inner_->addChild(child, z);
}
void ScrollView::addChild(Node* child, int z, int tag) {
    inner_->addChild(child, z, tag);
}
void ScrollView::addChild(Node* child, int z, const std::string& name) {
    inner_->addChild(child, z, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (child == inner_) return;  // the container stays for the view's whole life
    if (child && child->getParent() == inner_) {
        inner_->removeChild(child, cleanup);
    } else {
        Layout::removeChild(child, cleanup);
    }
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    inner_->removeAllChildrenWithCleanup(cleanup);
}

const std::vector<Node*>& ScrollView::getItemsChildren() const {
    return inner_->getChildren();
}

// The container's children win over the view's own when both have the name.
Node* ScrollView::getChildByName(const std::string& name) const {
    if (Node* n = inner_->getChildByName(name)) return n;
    return Layout::getChildByName(name);
}

Node* ScrollView::getChildByTag(int tag) const {
    if (Node* n = inner_->getChildByTag(tag)) return n;
    return Layout::getChildByTag(tag);
}

// --- the container ------------------------------------------------------------------------

void ScrollView::setContentSize(const Size& size) {
    // The base call comes first: setInnerContainerSize reads the new contentSize_, grows the
    // container to at least that size and clamps its position again.
    Layout::setContentSize(size);
    setInnerContainerSize(inner_->getContentSize());
}

const Size& ScrollView::getInnerContainerSize() const {
    return inner_->getContentSize();
}

void ScrollView::setInnerContainerSize(const Size& size) {
    Size old = inner_->getContentSize();
    Size s(std::max(size.width, contentSize_.width), std::max(size.height, contentSize_.height));
    Vec2 p = inner_->getPosition();
    // The top edge stays where it was (a fresh container starts at the top).
    float top = old.height > 0 ? p.y + old.height : contentSize_.height;
    inner_->setContentSize(s);
    // Positions count from the bottom, so a taller container has to move down to keep its top in
    // place. In a view 100 high, a container 300 high at -200 has its top at 100; grown to 500 it
    // goes to -400.
    setInnerContainerPosition(Vec2(p.x, top - s.height));
}

Vec2 ScrollView::getInnerContainerPosition() const {
    return inner_->getPosition();
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    inner_->setPosition(clampContainer(position));
    onContainerMoved();
}

// The lowest y shows the top of the content and 0 shows the bottom: 300 high in a view of 100
// gives -200. The cap at 0 pins a container smaller than the view and keeps the low bound from
// passing the high one, as std::clamp requires.
Vec2 ScrollView::minContainerPosition() const {
    const Size& s = inner_->getContentSize();
    return Vec2(std::min(0.0f, contentSize_.width - s.width),
                std::min(0.0f, contentSize_.height - s.height));
}

Vec2 ScrollView::clampContainer(const Vec2& p) const {
    Vec2 lo = minContainerPosition(), hi = maxContainerPosition();
    // A coordinate that is not finite becomes 0 first, because std::clamp would let NaN through.
    float x = std::isfinite(p.x) ? p.x : 0, y = std::isfinite(p.y) ? p.y : 0;
    return Vec2(std::clamp(x, lo.x, hi.x), std::clamp(y, lo.y, hi.y));
}

// --- scrolling ----------------------------------------------------------------------------

void ScrollView::startAutoScroll(const Vec2& target, float time, bool attenuated) {
    Vec2 to = clampContainer(target);
    // Written this way round so that NaN jumps too, like zero and negative times. update divides
    // by autoTime_, so a glide must have a positive time.
    if (!(time > 0)) {
        autoScrolling_ = false;
        setInnerContainerPosition(to);
        return;
    }
    autoFrom_ = inner_->getPosition();
    autoTo_ = to;
    autoTime_ = time;
    autoElapsed_ = 0;
    autoAttenuated_ = attenuated;
    autoScrolling_ = true;
    scheduleUpdate();
}

void ScrollView::scrollToTop(float time, bool attenuated) {
    startAutoScroll(Vec2(inner_->getPositionX(), minContainerPosition().y), time, attenuated);
}
void ScrollView::scrollToBottom(float time, bool attenuated) {
    startAutoScroll(Vec2(inner_->getPositionX(), 0), time, attenuated);
}
void ScrollView::scrollToLeft(float time, bool attenuated) {
    startAutoScroll(Vec2(0, inner_->getPositionY()), time, attenuated);
}
void ScrollView::scrollToRight(float time, bool attenuated) {
    startAutoScroll(Vec2(minContainerPosition().x, inner_->getPositionY()), time, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
    float p = std::isfinite(percent) ? std::clamp(percent, 0.0f, 100.0f) : 0;
    // Vertical percent runs against y: with a lowest position of -200, 0 gives -200 (the top), 25
    // gives -150 and 100 gives 0. Horizontal needs no reversal, since x is 0 at the left end.
    startAutoScroll(Vec2(inner_->getPositionX(), minContainerPosition().y * (1 - p / 100)), time,
                    attenuated);
}
void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
    float p = std::isfinite(percent) ? std::clamp(percent, 0.0f, 100.0f) : 0;
    startAutoScroll(Vec2(minContainerPosition().x * p / 100, inner_->getPositionY()), time,
                    attenuated);
}
void ScrollView::jumpToPercentVertical(float percent) {
    scrollToPercentVertical(percent, 0, false);
}
void ScrollView::jumpToPercentHorizontal(float percent) {
    scrollToPercentHorizontal(percent, 0, false);
}

void ScrollView::onEnter() {
    Layout::onEnter();
    // Puts a glide that is still pending back on the update schedule when the view enters a scene.
    if (autoScrolling_) scheduleUpdate();
}

void ScrollView::update(float dt) {
    // A touch or a jump stops a glide by clearing the flag alone; the next update then takes the
    // view off the schedule.
    if (!autoScrolling_) {
        unscheduleUpdate();
        return;
    }
    autoElapsed_ += dt;
    // Capped at 1 so that a long frame cannot carry the container beyond the target.
    float t = std::min(1.0f, autoElapsed_ / autoTime_);
    float k = autoAttenuated_ ? easeOut(t) : t;
    // The way back from past an edge starts outside the bounds: follow it as it is.
    inner_->setPosition(autoFrom_ + (autoTo_ - autoFrom_) * k);
    onContainerMoved();
    if (t >= 1) {
        autoScrolling_ = false;
        unscheduleUpdate();
    }
}

// --- dragging -----------------------------------------------------------------------------

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    Vec2 p = touch->getLocation();
    switch (type) {
        case TouchEventType::BEGAN:
            // A new touch halts any glide where it stands and measures the drag from here.
            touchStart_ = lastTouch_ = p;
            velocity_ = Vec2();
            dragging_ = false;
            autoScrolling_ = false;
            dragSender_ = sender;
            break;
        case TouchEventType::MOVED: {
            if (direction_ == Direction::NONE) break;
            Vec2 moved = p - touchStart_;
            // Only travel along the scroll direction counts, so a sideways swipe in a vertical
            // view leaves the touch with the widget. BOTH uses the straight-line distance.
            float along = direction_ == Direction::VERTICAL     ? std::fabs(moved.y)
                          : direction_ == Direction::HORIZONTAL ? std::fabs(moved.x)
                                                                : moved.length();
            // Tested until the drag starts; after that, moving back near the start does not end
            // it.
            if (!dragging_ && along > kDragThreshold) {
                dragging_ = true;
                if (sender && sender != this) sender->cancelTouch();
            }
            if (dragging_) {
                // Measured from the last event, not from the start of the touch, so the container
                // does not jump by the threshold. Moves to 5 and then 9 start the drag with a step
                // of 4.
                Vec2 delta = p - lastTouch_;
                if (direction_ == Direction::VERTICAL) delta.x = 0;
                if (direction_ == Direction::HORIZONTAL) delta.y = 0;
                velocity_ = delta;
                lastMoveFrame_ = Director::getInstance()->getTotalFrames();
                dragBy(delta);
            }
            lastTouch_ = p;
            break;
        }
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            if (dragging_) {
                dragging_ = false;
                Vec2 inside = clampContainer(inner_->getPosition());
                // This path skips onDragEnded, so a subclass neither flicks nor settles when the
                // container is let go outside its bounds.
                if (!(inside == inner_->getPosition())) {  // pulled past an edge: spring back
                    startAutoScroll(inside, kBounceBackTime, true);
                    dragSender_ = nullptr;
                    break;
                }
                // A finger that rested before letting go does not flick.
                if (Director::getInstance()->getTotalFrames() - lastMoveFrame_ > kRestFrames)
                    velocity_ = Vec2();
                // Called even with zero velocity: a page view must settle on a page after a slow
                // drag as well.
                onDragEnded(velocity_);
            }
            dragSender_ = nullptr;
            break;
    }
}

void ScrollView::dragBy(const Vec2& delta) {
    Vec2 target = inner_->getPosition() + delta;
    Vec2 inside = clampContainer(target);
    // Without bouncing, or inside the bounds, the plain setter is enough; it clamps whatever lies
    // outside.
    if (!bounce_ || inside == target) {
        setInnerContainerPosition(target);
        return;
    }
    // Past an edge the container follows the finger at half speed, a fifth of the view at most.
    Vec2 over = target - inside;
    // How far past the edge the container already is; the resistance applies to the step from
    // there. In a view 300 wide, a first pull of 20 past the edge shows 10, a second shows 20, and
    // it stops at 60.
    Vec2 now = inner_->getPosition() - clampContainer(inner_->getPosition());
    Vec2 limit(contentSize_.width / 5, contentSize_.height / 5);
    auto resist = [](float was, float want, float lim) {
        float v = was + (want - was) * 0.5f;
        return std::clamp(v, -lim, lim);
    };
    Vec2 shown(resist(now.x, over.x, limit.x), resist(now.y, over.y, limit.y));
    // An axis back inside its bounds follows the finger exactly. Without this, half of its old
    // overshoot would remain while the other axis is still past an edge.
    if (over.x == 0) shown.x = 0;
    if (over.y == 0) shown.y = 0;
    // Set directly because setInnerContainerPosition would clamp the overshoot away, so the hook
    // has to be called here as well.
    inner_->setPosition(inside + shown);
    onContainerMoved();
}

void ScrollView::onDragEnded(const Vec2& velocity) {
    // A flick glides on: the last move's distance carried on for a while, slowing down.
    if (velocity.length() <= kFlickMove) return;
    // A last move of 10 aims 120 further on. startAutoScroll clamps the target, so a flick near an
    // edge ends at that edge.
    startAutoScroll(inner_->getPosition() + velocity * kGlideMoves, kGlideTime, true);
}

// --- cloning ------------------------------------------------------------------------------

void ScrollView::copySpecialProperties(const Widget* model) {
    Layout::copySpecialProperties(model);
    auto* v = static_cast<const ScrollView*>(model);
    direction_ = v->direction_;
    bounce_ = v->bounce_;
    // The base version is named so that no override lays the container out again before its size
    // and position are copied. A drag or glide in progress is not copied.
    Layout::setContentSize(v->customSize_);
    inner_->setContentSize(v->inner_->getContentSize());
    inner_->setPosition(v->inner_->getPosition());
}

void ScrollView::copyClonedWidgetChildren(const Widget* model) {
    auto* v = static_cast<const ScrollView*>(model);
    // Walks the model's container, because this view's constructor has already made its own. Nodes
    // that are not widgets are left out.
    for (Node* child : v->inner_->getChildren()) {
        if (auto* w = dynamic_cast<Widget*>(child))
            inner_->addChild(w->clone(), w->getLocalZOrder());
    }
}

}  // namespace pw::ui
