// The page view: pages side by side, turned by a long or fast enough drag, settling back otherwise.
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

namespace pw::ui {
namespace {
constexpr float kFlickSpeed = 15;  // design units a frame that turn the page however short
}

PageView::PageView() {
    direction_ = Direction::HORIZONTAL;
}

PageView::~PageView() {
    for (Widget* page : pages_)
        page->release();
}

PageView* PageView::create() {
    return createAutoreleased<PageView>();
}

// Gives back the reference that pages_ held. A null or unlisted widget is simply not found, so
// callers need not check first.
void PageView::dropPage(Widget* page) {
    auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it == pages_.end()) return;
    pages_.erase(it);
    page->release();
}

void PageView::insertPage(Widget* page, int index) {
    if (!page || page == this || page == inner_) return;
    // Taken before the page leaves its old parent and its old slot, since either step may let go
    // of the last other reference.
    page->retain();
    if (page->getParent()) page->removeFromParentAndCleanup(false);
    dropPage(page);
    // Clamped only after dropPage: moving a listed page shortens the list, so the index addPage
    // passes would then be one too large.
    size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(pages_.size())));
    pages_.insert(pages_.begin() + static_cast<ptrdiff_t>(at), page);  // keeps the reference
    inner_->addChild(page, page->getLocalZOrder());
    layoutPages();
}

void PageView::addPage(Widget* page) {
    insertPage(page, static_cast<int>(pages_.size()));
}

void PageView::removePage(Widget* page) {
    removeChild(page, true);
}

void PageView::removePageAtIndex(ssize_t index) {
    if (Widget* page = getPage(index)) removePage(page);
}

void PageView::removeAllPages() {
    removeAllChildrenWithCleanup(true);
}

Widget* PageView::getPage(ssize_t index) const {
    if (index < 0 || index >= static_cast<ssize_t>(pages_.size())) return nullptr;
    return pages_[static_cast<size_t>(index)];
}

void PageView::removeChild(Node* child, bool cleanup) {
    auto* page = dynamic_cast<Widget*>(child);
    // pages_ still holds its reference during this call, so the pointer stays valid for dropPage.
    // A child that is not a widget gives a null page, which dropPage ignores.
    ScrollView::removeChild(child, cleanup);
    dropPage(page);
    layoutPages();
}

void PageView::removeAllChildrenWithCleanup(bool cleanup) {
    for (Widget* page : pages_)
        page->release();
    pages_.clear();
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    layoutPages();
}

void PageView::setContentSize(const Size& size) {
    ScrollView::setContentSize(size);
    layoutPages();
}

void PageView::layoutPages() {
    // Drops pages that were taken out of the container by another route. Walking from the end
    // keeps an erase from shifting entries not yet visited.
    for (size_t i = pages_.size(); i-- > 0;) {
        if (pages_[i]->getParent() != inner_) dropPage(pages_[i]);
    }
    float w = contentSize_.width, h = contentSize_.height;
    for (size_t i = 0; i < pages_.size(); ++i) {
        Widget* page = pages_[i];
        page->setContentSize(Size(w, h));
        Vec2 a = page->isIgnoreAnchorPointForPosition() ? Vec2() : page->getAnchorPoint();
        // The anchor offset puts the page's left edge at w * i whatever its anchor: with w 300,
        // page 2 and anchor 0.5, x is 600 + 150 = 750.
        page->setPosition(w * static_cast<float>(i) + w * a.x, h * a.y);
    }
    setInnerContainerSize(Size(w * static_cast<float>(pages_.size()), h));
    if (current_ >= static_cast<ssize_t>(pages_.size()))
        current_ = std::max<ssize_t>(0, pages_.size() - 1);
    setInnerContainerPosition(Vec2(-w * static_cast<float>(current_), 0));
}

void PageView::setCurrent(ssize_t index) {
    if (index == current_) return;
    current_ = index;
    if (pageCallback_) {
        // The copy and the extra reference keep the function and the view alive while the listener
        // runs, even if it replaces the listener or releases the view.
        PageCallback callback = pageCallback_;
        retain();
        callback(this, EventType::TURNING);
        release();
    }
}

void PageView::setCurrentPageIndex(ssize_t index) {
    if (pages_.empty()) return;
    index = std::clamp<ssize_t>(index, 0, static_cast<ssize_t>(pages_.size()) - 1);
    startAutoScroll(Vec2(-contentSize_.width * static_cast<float>(index), 0), 0, false);
    setCurrent(index);
}

void PageView::scrollToPage(ssize_t index, float time) {
    if (pages_.empty()) return;
    index = std::clamp<ssize_t>(index, 0, static_cast<ssize_t>(pages_.size()) - 1);
    // The turn event follows the start of the glide, not its arrival. Asking for the current page
    // still glides but sends no event, which is how a short drag settles back.
    startAutoScroll(Vec2(-contentSize_.width * static_cast<float>(index), 0), time, true);
    setCurrent(index);
}

void PageView::onDragEnded(const Vec2& velocity) {
    float w = contentSize_.width;
    if (pages_.empty() || w <= 0) return;
    // How far the view has moved past the current page, positive towards the next. With w 300,
    // page 1 and the container at -480, it is 480 - 300 = 180, over half a view, so the target is
    // page 2. One drag turns one page at most, and scrollToPage clamps a target beyond either end.
    float offset = -getInnerContainerPosition().x - w * static_cast<float>(current_);
    ssize_t target = current_;
    if (offset > w / 2 || velocity.x < -kFlickSpeed) {
        target = current_ + 1;
    } else if (offset < -w / 2 || velocity.x > kFlickSpeed) {
        target = current_ - 1;
    }
    scrollToPage(target, 0.3f);
}

void PageView::copySpecialProperties(const Widget* model) {
    ScrollView::copySpecialProperties(model);
    current_ = static_cast<const PageView*>(model)->current_;
}

void PageView::copyClonedWidgetChildren(const Widget* model) {
    auto* v = static_cast<const PageView*>(model);
    ssize_t keep = v->current_;
    for (Widget* page : v->pages_) {
        if (page->getParent() == v->inner_) addPage(page->clone());
    }
    // Each addPage lays out again and cuts current_ down to the pages added so far, so the model's
    // index is put back once all are in.
    current_ = std::min<ssize_t>(keep, std::max<ssize_t>(0, pages_.size() - 1));
    layoutPages();
}

}  // namespace pw::ui
