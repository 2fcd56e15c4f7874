#pragma once
// The base of every widget: a node that can take touches, with enabled, bright and highlighted
// states, an action tag, a touch callback and cloning. A touch-enabled widget hears touches
// through its own one-by-one listener and swallows the touches it takes.

#include <functional>

#include "engine/scene/Node.h"

namespace pw {
class EventListenerTouchOneByOne;
class Event;
class Touch;
}  // namespace pw

namespace pw::ui {

class ScrollView;

enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };

class Widget : public Node {
public:
    /// sender is the widget; ENDED only for a touch released inside it (a completed touch).
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    Widget();
    static Widget* create();
    ~Widget() override;

    // --- touches ------------------------------------------------------------------------
    /// A widget takes a touch only while it and its ancestors are visible, it is enabled and
    /// touch-enabled, the point lies inside it and inside every clipping layout above it.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    /// A dim (not bright) widget shows its disabled look; touches are not affected.
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    /// True while a touch it took is down inside it.
    bool isHighlighted() const { return highlighted_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }
    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
    bool hasTouchCallback() const { return static_cast<bool>(touchCallback_); }
    /// A completed touch without a finger (a key pressing the focused button): the callback
    /// hears BEGAN, then ENDED, with the touch points at the widget's centre. Only a widget
    /// that would take a touch there now is pressed; true when it was.
    bool press();
    /// Points of the last touch (world coordinates, design units).
    const Vec2& getTouchBeganPosition() const { return touchBegan_; }
    const Vec2& getTouchMovePosition() const { return touchMoved_; }
    const Vec2& getTouchEndPosition() const { return touchEnded_; }
    /// True when the world point lies inside the widget's rectangle.
    bool hitTest(const Vec2& worldPoint) const;
    /// True when the widget would take a touch at this world point now.
    bool acceptsTouchAt(const Vec2& worldPoint) const;
    /// True for layouts that clip their children (and their touches) to their rectangle.
    virtual bool isClippingChildren() const { return false; }

    // --- identity and size --------------------------------------------------------------
    void setActionTag(int tag) { actionTag_ = tag; }
    int getActionTag() const { return actionTag_; }
    /// With `ignore`, the widget's size follows its picture or text; otherwise it keeps the
    /// size given to setContentSize and stretches its picture over it.
    void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
    void setContentSize(const Size& size) override;
    /// The anchor point in world coordinates.
    Vec2 getWorldPosition() const { return convertToWorldSpaceAR(Vec2()); }

    /// A deep copy: properties, pictures, texts, callbacks and the widget children (other
    /// children, such as animations added at run time, are not copied). Autoreleased.
    Widget* clone() const;

protected:
    /// A new, autoreleased widget of the same type.
    virtual Widget* createCloneInstance() const;
    /// Copies the fields of the derived type.
    virtual void copySpecialProperties(const Widget* model) {}
    /// Clones the widget children of `model` into this widget.
    virtual void copyClonedWidgetChildren(const Widget* model);
    /// The size the widget has when it follows its content (pictures, text).
    virtual Size getAutoSize() const { return customSize_; }
    /// Re-applies the size rule after the content changed.
    void updateContentSize();
    /// The highlighted, bright or enabled state changed.
    virtual void onStateChanged() {}
    virtual bool isScrollContainer() const { return false; }
    /// A scroll view hears the touches taken inside it; it may take over a drag.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {}
    /// The touch in progress was taken over: the callback hears CANCELED, then nothing more.
    void cancelTouch();
    void copyNodeProperties(const Widget* model);

    Size customSize_;
    bool ignoreSize_ = false;

private:
    friend class ScrollView;
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event, bool cancelled);
    void notifyScrollParent(TouchEventType type, Touch* touch);
    void fire(TouchEventType type);
    void setHighlighted(bool on);

    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool swallowTouches_ = true;
    bool touchTaken_ = false;  // a scroll view took the touch in progress over
    int actionTag_ = 0;
    TouchCallback touchCallback_;
    EventListenerTouchOneByOne* listener_ = nullptr;  // retained while touch-enabled
    Vec2 touchBegan_, touchMoved_, touchEnded_;
};

}  // namespace pw::ui
