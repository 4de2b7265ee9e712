// A horizontally paging view: each page fills the view; a drag turns to the next or previous page.
#pragma once

#include "engine/widgets/ListView.h"

namespace engine::widgets {

class PageView;
using PageViewPtr = std::shared_ptr<PageView>;

/// Pages side by side. Released after a drag of more than a quarter of the width (or a quick
/// flick) it turns one page; otherwise it settles back on the current page.
class PageView : public ListView {
  public:
    /// What the page listener is told.
    enum class EventType { Turning = 0 };
    using PageCallback = std::function<void(PageView* sender, EventType type)>;

    PageView();
    static PageViewPtr create();
    WidgetKind getKind() const override { return WidgetKind::PageView; }

    /// Adds a page at the end; it is sized to the view.
    void addPage(const WidgetPtr& page);
    /// Inserts, removes pages; the current page stays in range.
    void insertPage(const WidgetPtr& page, size_t index);
    void removePage(const WidgetPtr& page);
    void removePageAtIndex(size_t index);
    void removeAllPages();
    size_t getPageCount() const { return items_.size(); }
    /// The page at an index, or null.
    WidgetPtr getPage(size_t index) const;
    /// Turns to a page over `time` seconds.
    void scrollToPage(size_t index, float time = 0.3f);
    /// Shows a page at once.
    void setCurrentPageIndex(size_t index);
    size_t getCurrentPageIndex() const { return current_; }
    /// Told when a turn to another page has ended.
    void addPageEventListener(PageCallback cb) { pageCallback_ = std::move(cb); }

    void setContentSize(Size s) override;
    void update(float dt) override;

    /// Part of the width a drag must cover to turn the page.
    static constexpr float TURN_FRACTION = 0.25f;

  protected:
    void handleRelease(Touch& touch) override;

  private:
    void fitPages();
    size_t current_ = 0;
    bool turning_ = false;
    PageCallback pageCallback_;
};

} // namespace engine::widgets
