// The list view: laying its items out in a column or a row inside the scroll view.
#include "engine/ui/ListView.h"

#include <algorithm>
#include <cmath>

namespace pw::ui {

ListView::ListView() {
    direction_ = Direction::VERTICAL;
}

ListView::~ListView() {
    // Gives back the one reference that items_ holds for each item, taken in insertCustomItem().
    for (Widget* item : items_)
        item->release();
}

// Forgets an item and gives back the list's reference, without touching the container. A null
// pointer or a widget that is not an item is ignored. The entry is erased before the release, so
// items_ does not keep a pointer to an object that the release may destroy.
void ListView::dropItem(Widget* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    items_.erase(it);
    item->release();
}

ListView* ListView::create() {
    return createAutoreleased<ListView>();
}

void ListView::setDirection(Direction direction) {
    // A list has a single axis, so every direction other than HORIZONTAL is turned into VERTICAL.
    ScrollView::setDirection(direction == Direction::HORIZONTAL ? Direction::HORIZONTAL
                                                                : Direction::VERTICAL);
    // Only the centre gravities are swapped to match the new axis. An edge gravity of the other
    // axis, such as LEFT in a row, is kept, and doLayout() centres the items in that case.
    if (direction_ == Direction::HORIZONTAL && gravity_ == Gravity::CENTER_HORIZONTAL) {
        gravity_ = Gravity::CENTER_VERTICAL;
    } else if (direction_ == Direction::VERTICAL && gravity_ == Gravity::CENTER_VERTICAL) {
        gravity_ = Gravity::CENTER_HORIZONTAL;
    }
    doLayout();
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    doLayout();
}

void ListView::setGravity(Gravity gravity) {
    gravity_ = gravity;
    doLayout();
}

// --- items --------------------------------------------------------------------------------

void ListView::insertCustomItem(Widget* item, ssize_t index) {
    // Neither the list nor its own container may become an item, as that would put a node below
    // itself.
    if (!item || item == this || item == inner_) return;
    // Taken first because leaving the old parent and dropping an old entry can each release a
    // reference, and without this one the item might be destroyed midway.
    item->retain();
    if (item->getParent()) item->removeFromParentAndCleanup(false);
    // An item already in the list loses its old entry, so it appears once. The index is clamped
    // after that: moving A in A, B, C to index 3 leaves two entries, clamps to 2 and gives B, C,
    // A.
    dropItem(item);
    index = std::clamp<ssize_t>(index, 0, static_cast<ssize_t>(items_.size()));
    items_.insert(items_.begin() + index, item);  // keeps the reference taken above
    inner_->addChild(item, item->getLocalZOrder());
    doLayout();
}

void ListView::pushBackCustomItem(Widget* item) {
    insertCustomItem(item, static_cast<ssize_t>(items_.size()));
}

Widget* ListView::getItem(ssize_t index) const {
    if (index < 0 || index >= static_cast<ssize_t>(items_.size())) return nullptr;
    return items_[static_cast<size_t>(index)];
}

ssize_t ListView::getIndex(Widget* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : it - items_.begin();
}

void ListView::removeItem(ssize_t index) {
    if (Widget* item = getItem(index)) removeChild(item, true);
}

void ListView::removeLastItem() {
    // For an empty list the index is -1, which getItem() rejects, so nothing happens.
    removeItem(static_cast<ssize_t>(items_.size()) - 1);
}

void ListView::removeAllItems() {
    removeAllChildrenWithCleanup(true);
}

void ListView::removeChild(Node* child, bool cleanup) {
    auto* item = dynamic_cast<Widget*>(child);  // before the container lets go of it
    ScrollView::removeChild(child, cleanup);
    dropItem(item);
    // A selection past the new end is cleared: with three items and index 2 selected, removing one
    // leaves two and gives -1.
    if (selected_ >= static_cast<ssize_t>(items_.size())) selected_ = -1;
    doLayout();
}

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    for (Widget* item : items_)
        item->release();
    items_.clear();
    selected_ = -1;
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    doLayout();
}

// --- layout -------------------------------------------------------------------------------

void ListView::doLayout() {
    // Items taken out of the container some other way are no longer items.
    for (size_t i = items_.size(); i-- > 0;) {
        // Going from the end keeps the indices still to be visited valid when dropItem() erases an
        // entry.
        if (items_[i]->getParent() != inner_) dropItem(items_[i]);
    }
    laidOutSizes_.clear();
    bool vertical = direction_ != Direction::HORIZONTAL;
    float total = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        const Size& s = items_[i]->getContentSize();
        Size scaled(s.width * std::fabs(items_[i]->getScaleX()),
                    s.height * std::fabs(items_[i]->getScaleY()));
        // The size before scaling is stored, because visit() compares it with getContentSize() to
        // notice a change.
        laidOutSizes_.push_back(s);
        // The margin counts only between items: three items 50 high with a margin of 10 give 50 +
        // 60 + 60 = 170.
        total += (vertical ? scaled.height : scaled.width) + (i ? margin_ : 0);
    }
    Size inner = vertical ? Size(contentSize_.width, total) : Size(total, contentSize_.height);
    setInnerContainerSize(inner);
    // Read back from the container, so the positions follow the size it really has rather than the
    // one asked for.
    const Size& box = inner_->getContentSize();
    // The y axis points up, so a column starts at the container's full height and works down,
    // while a row starts at 0 and works right.
    float cursor = vertical ? box.height : 0;  // from the top, or from the left
    for (Widget* item : items_) {
        const Size& s = item->getContentSize();
        float w = s.width * std::fabs(item->getScaleX()),
              h = s.height * std::fabs(item->getScaleY());
        // When the anchor is ignored, the position means the lower left corner, which is the same
        // as an anchor of zero.
        Vec2 a = item->isIgnoreAnchorPointForPosition() ? Vec2() : item->getAnchorPoint();
        float x, y;
        if (vertical) {
            // The item's top edge goes at the cursor and the anchor offset is added to its bottom
            // edge. With the cursor at 200, a height of 50 and an anchor of 0.5, y is 175; a
            // margin of 10 then moves the cursor to 140.
            y = cursor - h + h * a.y;
            cursor -= h + margin_;
            switch (gravity_) {
                case Gravity::LEFT:
                    x = w * a.x;
                    break;
                case Gravity::RIGHT:
                    x = box.width - w + w * a.x;
                    break;
                // Covers both centre gravities and also TOP and BOTTOM, which have no meaning
                // across a column.
                default:
                    x = (box.width - w) / 2 + w * a.x;
                    break;
            }
        } else {
            x = cursor + w * a.x;
            cursor += w + margin_;
            switch (gravity_) {
                case Gravity::TOP:
                    y = box.height - h + h * a.y;
                    break;
                case Gravity::BOTTOM:
                    y = h * a.y;
                    break;
                default:
                    y = (box.height - h) / 2 + h * a.y;
                    break;
            }
        }
        item->setPosition(x, y);
    }
}

void ListView::visit(Renderer* renderer, const AffineTransform& parentTransform,
                     uint8_t parentOpacity) {
    // A differing count settles the matter first, which also keeps the loop from indexing past the
    // recorded sizes. The check runs before the base visit, so the frame is drawn with the new
    // positions.
    bool stale = laidOutSizes_.size() != items_.size();
    for (size_t i = 0; !stale && i < items_.size(); ++i) {
        stale =
            !(items_[i]->getContentSize() == laidOutSizes_[i]) || items_[i]->getParent() != inner_;
    }
    if (stale) doLayout();
    ScrollView::visit(renderer, parentTransform, parentOpacity);
}

// Gives the container position that brings an item to the top or left edge. An invalid index gives
// the present position, so the scroll goes nowhere.
Vec2 ListView::itemTopLeftTarget(ssize_t index) const {
    Widget* item = getItem(index);
    if (!item) return inner_->getPosition();
    Rect box = item->getBoundingBox();  // in the container
    if (direction_ == Direction::HORIZONTAL) {
        return Vec2(-box.getMinX(), inner_->getPositionY());
    }
    // In a list 300 high, an item whose top lies at 800 in the container gives 300 - 800 = -500,
    // and 800 - 500 is the list's top edge.
    return Vec2(inner_->getPositionX(), contentSize_.height - box.getMaxY());
}

void ListView::jumpToItem(ssize_t index) {
    // The target is computed from the item's bounding box, so positions have to be current first.
    doLayout();
    startAutoScroll(itemTopLeftTarget(index), 0, false);
}

void ListView::scrollToItem(ssize_t index, float time, bool attenuated) {
    doLayout();
    startAutoScroll(itemTopLeftTarget(index), time, attenuated);
}

// --- touches and cloning ------------------------------------------------------------------

void ListView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // Sampled before the base class handles the event, which may end the scrolling. A touch that
    // finishes a drag therefore selects nothing.
    bool wasScrolling = isScrolling();
    ScrollView::interceptTouchEvent(type, sender, touch);
    if (type != TouchEventType::ENDED || wasScrolling) return;
    // Climbs from the touched widget to the container's direct child, so a touch on a button
    // inside an item selects that item.
    for (Node* n = sender; n && n != this; n = n->getParent()) {
        if (n->getParent() == inner_) {
            ssize_t i = getIndex(dynamic_cast<Widget*>(n));
            if (i >= 0) selected_ = i;
            break;
        }
    }
}

void ListView::copySpecialProperties(const Widget* model) {
    ScrollView::copySpecialProperties(model);
    auto* l = static_cast<const ListView*>(model);
    // Assigned without a layout pass; copyClonedWidgetChildren() lays the list out with each item
    // it pushes.
    margin_ = l->margin_;
    gravity_ = l->gravity_;
}

void ListView::copyClonedWidgetChildren(const Widget* model) {
    auto* l = static_cast<const ListView*>(model);
    for (Widget* item : l->items_) {
        // Clones go through the normal insertion, so items_ holds and retains them. An item that
        // has left the model's container is not cloned.
        if (item->getParent() == l->inner_) pushBackCustomItem(item->clone());
    }
    Vec2 keep = l->inner_->getPosition();
    // Set last, because each pushed item lays the list out again and resizes the container.
    setInnerContainerPosition(keep);
}

}  // namespace pw::ui
