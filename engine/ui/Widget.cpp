// The widget base: touch states and callbacks through its own listener, and cloning.
#include "engine/ui/Widget.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Director.h"

namespace pw::ui {

// Turns touches into highlight changes and callback events, and sizes and clones widgets. Enabling
// touches registers a listener that leads into the three onTouch handlers; acceptsTouchAt decides
// at the start, and the later events follow that touch to its end. The nearest scroll container
// hears each event before the callback does, and once cancelTouch has run, touchTaken_ keeps the
// rest of the touch from the callback. Derived types join in through onStateChanged, getAutoSize
// and the two copy hooks that clone() calls in a fixed order.
Widget::Widget() = default;

Widget* Widget::create() {
    return createAutoreleased<Widget>();
}

// The listener's lambdas hold a bare `this`, so the listener must be removed before the widget is
// gone. Inside a destructor virtual calls stay at this level: derived onStateChanged overrides no
// longer run.
Widget::~Widget() {
    setTouchEnabled(false);
}

// --- states -------------------------------------------------------------------------------

void Widget::setTouchEnabled(bool enabled) {
    // Without this check a second enable would overwrite listener_ and leave the first listener
    // registered and retained.
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (enabled) {
        listener_ = EventListenerTouchOneByOne::create();
        listener_->retain();
        listener_->setSwallowTouches(swallowTouches_);
        listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e, false); };
        listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchEnded(t, e, true); };
        dispatcher->addEventListenerWithSceneGraphPriority(listener_, this);
    } else if (listener_) {
        dispatcher->removeEventListener(listener_);
        listener_->release();
        listener_ = nullptr;
        // With its listener gone the widget hears no end for a touch in progress, so the highlight
        // is dropped here.
        setHighlighted(false);
    }
}

void Widget::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Cleared directly rather than through setHighlighted, so that onStateChanged runs once for
    // both changes.
    if (!enabled) highlighted_ = false;
    onStateChanged();
}

void Widget::setBright(bool bright) {
    if (bright == bright_) return;
    bright_ = bright;
    onStateChanged();
}

void Widget::setHighlighted(bool on) {
    if (on == highlighted_) return;
    highlighted_ = on;
    onStateChanged();
}

// The flag is kept even without a listener; setTouchEnabled hands it to the next one it creates.
void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

// --- size ---------------------------------------------------------------------------------

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    ignoreSize_ = ignore;
    updateContentSize();
}

// The size is remembered even while the widget follows its content, and takes effect once
// ignoreSize_ is turned off.
void Widget::setContentSize(const Size& size) {
    customSize_ = size;
    updateContentSize();
}

void Widget::updateContentSize() {
    // Node's version is named explicitly: the override above would overwrite customSize_ with the
    // automatic size and call back here without end.
    Node::setContentSize(ignoreSize_ ? getAutoSize() : customSize_);
}

// --- hit testing --------------------------------------------------------------------------

bool Widget::hitTest(const Vec2& worldPoint) const {
    AffineTransform t = getNodeToWorldTransform();
    // A scale of 0 on either axis makes the determinant 0, and such a transform has no inverse.
    if (t.a * t.d - t.b * t.c == 0) return false;  // squashed flat: covers nothing
    Vec2 p = t.inverse().apply(worldPoint);
    // The comparison is in the widget's own unscaled space, edges included. A 100 by 40 widget at
    // the world origin with scale 2 maps (150, 60) to (75, 30), which is inside.
    return p.x >= 0 && p.y >= 0 && p.x <= contentSize_.width && p.y <= contentSize_.height;
}

bool Widget::acceptsTouchAt(const Vec2& worldPoint) const {
    if (!touchEnabled_ || !enabled_) return false;
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    if (!hitTest(worldPoint)) return false;
    // Starts at the parent, since the widget's own rectangle was tested just above.
    for (const Node* n = getParent(); n; n = n->getParent()) {
        auto* w = dynamic_cast<const Widget*>(n);
        if (w && w->isClippingChildren() && !w->hitTest(worldPoint)) return false;
    }
    return true;
}

// --- touch handling -----------------------------------------------------------------------

void Widget::fire(TouchEventType type) {
    if (!touchCallback_) return;
    TouchCallback callback = touchCallback_;  // the callback may replace itself
    callback(this, type);
}

bool Widget::press() {
    Vec2 centre = convertToWorldSpace(Vec2(contentSize_.width / 2, contentSize_.height / 2));
    // The centre goes through the same test as a finger, so a widget that is hidden, disabled or
    // clipped away there is not pressed and its callback hears nothing.
    if (!acceptsTouchAt(centre)) return false;
    touchBegan_ = touchMoved_ = touchEnded_ = centre;
    touchTaken_ = false;
    retain();  // a callback may remove this widget
    setHighlighted(true);
    fire(TouchEventType::BEGAN);
    // The highlight goes off before ENDED, as in onTouchEnded, so the callback finds the widget
    // already released.
    setHighlighted(false);
    fire(TouchEventType::ENDED);
    release();
    return true;
}

void Widget::notifyScrollParent(TouchEventType type, Touch* touch) {
    // The search starts at the widget itself, so a container touched directly hears its own
    // touches. It stops at the first container found; with nested ones, the outer is not told from
    // here.
    for (Node* n = this; n; n = n->getParent()) {
        if (auto* w = dynamic_cast<Widget*>(n); w && w->isScrollContainer()) {
            w->interceptTouchEvent(type, this, touch);
            return;
        }
    }
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    Vec2 p = touch->getLocation();
    if (!acceptsTouchAt(p)) return false;
    touchBegan_ = touchMoved_ = touchEnded_ = p;
    touchTaken_ = false;
    retain();  // a callback may remove this widget
    setHighlighted(true);
    notifyScrollParent(TouchEventType::BEGAN, touch);
    fire(TouchEventType::BEGAN);
    release();
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    touchMoved_ = touch->getLocation();
    retain();
    // The container comes first because it may call cancelTouch, which sets the flag tested next.
    // The retain around this keeps the widget alive if a callback removes it.
    notifyScrollParent(TouchEventType::MOVED, touch);
    if (!touchTaken_) {
        // Sliding out drops the highlight and sliding back restores it; MOVED fires in both cases.
        setHighlighted(hitTest(touchMoved_));
        fire(TouchEventType::MOVED);
    }
    release();
}

void Widget::onTouchEnded(Touch* touch, Event*, bool cancelled) {
    touchEnded_ = touch->getLocation();
    retain();
    // Told even when the touch was taken over, so that the container also hears the end of a drag
    // it owns.
    notifyScrollParent(cancelled ? TouchEventType::CANCELED : TouchEventType::ENDED, touch);
    if (!touchTaken_) {
        // Must be worked out before the highlight is cleared, as it reads highlighted_. A release
        // inside still counts as CANCELED if the highlight was already lost.
        bool inside = !cancelled && highlighted_ && hitTest(touchEnded_);
        setHighlighted(false);
        fire(inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
    }
    touchTaken_ = false;
    release();
}

void Widget::cancelTouch() {
    if (touchTaken_) return;
    // Set before the callback runs, so a nested call returns at once and CANCELED is heard only
    // once per touch.
    touchTaken_ = true;
    setHighlighted(false);
    fire(TouchEventType::CANCELED);
}

// --- cloning ------------------------------------------------------------------------------

Widget* Widget::createCloneInstance() const {
    return Widget::create();
}

// The state and size fields are assigned directly, without notifying or resizing; clone() does
// both once the derived fields are in place. highlighted_ is not copied, so a copy of a pressed
// widget starts unpressed. Enabling touches gives the copy its own listener.
void Widget::copyNodeProperties(const Widget* model) {
    setName(model->getName());
    setTag(model->getTag());
    setLocalZOrder(model->getLocalZOrder());
    setAnchorPoint(model->getAnchorPoint());
    setIgnoreAnchorPointForPosition(model->isIgnoreAnchorPointForPosition());
    setPosition(model->getPosition());
    setScaleX(model->getScaleX());
    setScaleY(model->getScaleY());
    setRotation(model->getRotation());
    setVisible(model->isVisible());
    setCascadeOpacityEnabled(model->isCascadeOpacityEnabled());
    setCascadeColorEnabled(model->isCascadeColorEnabled());
    setOpacity(model->getOpacity());
    setColor(model->getColor());
    actionTag_ = model->actionTag_;
    enabled_ = model->enabled_;
    bright_ = model->bright_;
    touchCallback_ = model->touchCallback_;
    setSwallowTouches(model->swallowTouches_);
    setTouchEnabled(model->touchEnabled_);
    customSize_ = model->customSize_;
    ignoreSize_ = model->ignoreSize_;
}

void Widget::copyClonedWidgetChildren(const Widget* model) {
    for (Node* child : model->getChildren()) {
        // Each child's clone() copies its own children in turn, so the whole widget subtree
        // follows.
        if (auto* w = dynamic_cast<Widget*>(child)) addChild(w->clone(), w->getLocalZOrder());
    }
}

Widget* Widget::clone() const {
    Widget* copy = createCloneInstance();
    copy->copyNodeProperties(this);
    // Derived fields come before the size and state updates, because getAutoSize and
    // onStateChanged may depend on them.
    copy->copySpecialProperties(this);
    copy->updateContentSize();
    copy->onStateChanged();
    copy->copyClonedWidgetChildren(this);
    return copy;
}

}  // namespace pw::ui
