#pragma once
// A clipping panel whose children live on an inner container that the finger drags. A touch
// taken by a widget inside the view turns into a drag once it moves far enough: the widget then
// hears CANCELED and the view scrolls. The container is kept inside the view's bounds; with
// bouncing on, a drag pulls it a little past an edge and it springs back when let go.

#include "engine/ui/Layout.h"

namespace pw::ui {

class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };

    ScrollView();
    ~ScrollView() override;
    static ScrollView* create();

    virtual void setDirection(Direction direction);
    Direction getDirection() const { return direction_; }
    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }

    /// The container the children are added to (addChild goes there).
    Layout* getInnerContainer() const { return inner_; }
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    /// Where the container sits in the view (its bottom-left corner).
    Vec2 getInnerContainerPosition() const;
    void setInnerContainerPosition(const Vec2& position);

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    /// The children of the container.
    const std::vector<Node*>& getItemsChildren() const;
    /// A direct child of the container (the view's own children) by name.
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;

    /// Moves the container so that its top (bottom, left, right) edge meets the view's; with
    /// a time, it glides there (`attenuated`: slowing down at the end).
    void scrollToTop(float time = 0, bool attenuated = true);
    void scrollToBottom(float time = 0, bool attenuated = true);
    void scrollToLeft(float time = 0, bool attenuated = true);
    void scrollToRight(float time = 0, bool attenuated = true);
    /// 0 shows the top (left) end, 100 the bottom (right) end.
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void scrollToPercentVertical(float percent, float time, bool attenuated);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated);
    void jumpToTop() { scrollToTop(0); }
    void jumpToBottom() { scrollToBottom(0); }
    bool isScrolling() const { return autoScrolling_ || dragging_; }

    void setContentSize(const Size& size) override;
    void update(float dt) override;
    void onEnter() override;

protected:
    Widget* createCloneInstance() const override { return ScrollView::create(); }
    void copySpecialProperties(const Widget* model) override;
    void copyClonedWidgetChildren(const Widget* model) override;
    bool isScrollContainer() const override { return true; }
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
    /// The container moved (list views track their current item, page views their page).
    virtual void onContainerMoved() {}
    /// A drag ended; page views settle on a page here.
    virtual void onDragEnded(const Vec2& velocity);
    /// The lowest and highest allowed container positions.
    Vec2 minContainerPosition() const;
    Vec2 maxContainerPosition() const { return Vec2(0, 0); }
    Vec2 clampContainer(const Vec2& p) const;
    void startAutoScroll(const Vec2& target, float time, bool attenuated);
    /// Moves the container with the finger; with bouncing on it may go a little past an edge.
    void dragBy(const Vec2& delta);

    Layout* inner_;
    Direction direction_ = Direction::VERTICAL;
    bool bounce_ = false;

private:
    bool dragging_ = false;
    bool autoScrolling_ = false;
    Widget* dragSender_ = nullptr;
    Vec2 touchStart_, lastTouch_, velocity_;
    unsigned lastMoveFrame_ = 0;
    Vec2 autoFrom_, autoTo_;
    float autoTime_ = 0, autoElapsed_ = 0;
    bool autoAttenuated_ = true;
};

}  // namespace pw::ui
