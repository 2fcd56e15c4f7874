#pragma once
// Pages side by side, one view wide each; a drag turns to the next or previous page when it
// goes far enough or fast enough, and settles back otherwise. A turn event is sent whenever
// the current page changes.

#include <sys/types.h>

#include "engine/ui/ScrollView.h"

namespace pw::ui {

class PageView : public ScrollView {
public:
    enum class EventType { TURNING };
    using PageCallback = std::function<void(Ref* sender, EventType type)>;

    PageView();
    ~PageView() override;
    static PageView* create();

    /// Adds a page at the end (its size becomes the view's).
    void addPage(Widget* page);
    void insertPage(Widget* page, int index);
    void removePage(Widget* page);
    void removePageAtIndex(ssize_t index);
    void removeAllPages();
    const std::vector<Widget*>& getPages() const { return pages_; }
    Widget* getPage(ssize_t index) const;
    ssize_t getCurrentPageIndex() const { return current_; }
    /// Shows page `index` at once (clamped to the pages there are).
    void setCurrentPageIndex(ssize_t index);
    /// Glides to page `index`.
    void scrollToPage(ssize_t index, float time = 0.3f);
    void addEventListener(PageCallback callback) { pageCallback_ = std::move(callback); }

    void setContentSize(const Size& size) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

protected:
    Widget* createCloneInstance() const override { return PageView::create(); }
    void copySpecialProperties(const Widget* model) override;
    void copyClonedWidgetChildren(const Widget* model) override;
    void onDragEnded(const Vec2& velocity) override;

private:
    void layoutPages();
    void setCurrent(ssize_t index);
    void dropPage(Widget* page);

    std::vector<Widget*> pages_;  // retained
    ssize_t current_ = 0;
    PageCallback pageCallback_;
};

}  // namespace pw::ui
