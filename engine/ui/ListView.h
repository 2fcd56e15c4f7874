#pragma once
// A scroll view whose children are items laid out in one column (vertical) or one row
// (horizontal), in order, with a margin between them. The layout is redone whenever items
// are added, inserted or removed, and before drawing when an item changed size.

#include <sys/types.h>

#include "engine/ui/ScrollView.h"

namespace pw::ui {

class ListView : public ScrollView {
public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };

    ListView();
    ~ListView() override;
    static ListView* create();

    void setDirection(Direction direction) override;
    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }
    void setGravity(Gravity gravity);

    /// Items in order (widget children of the container).
    void pushBackCustomItem(Widget* item);
    void insertCustomItem(Widget* item, ssize_t index);
    void removeItem(ssize_t index);
    void removeLastItem();
    void removeAllItems();
    Widget* getItem(ssize_t index) const;
    const std::vector<Widget*>& getItems() const { return items_; }
    ssize_t getIndex(Widget* item) const;
    /// The item a touch inside the list last ended on, or -1.
    ssize_t getCurSelectedIndex() const { return selected_; }

    /// Scrolls so that item `index` is at the top (left) edge, as far as the list allows.
    void jumpToItem(ssize_t index);
    void scrollToItem(ssize_t index, float time = 0.5f, bool attenuated = true);

    /// Lays the items out now.
    void doLayout();
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform,
               uint8_t parentOpacity) override;

protected:
    Widget* createCloneInstance() const override { return ListView::create(); }
    void copySpecialProperties(const Widget* model) override;
    void copyClonedWidgetChildren(const Widget* model) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

private:
    Vec2 itemTopLeftTarget(ssize_t index) const;
    void dropItem(Widget* item);

    std::vector<Widget*> items_;  // retained
    float margin_ = 0;
    Gravity gravity_ = Gravity::CENTER_HORIZONTAL;
    ssize_t selected_ = -1;
    std::vector<Size> laidOutSizes_;
};

}  // namespace pw::ui
