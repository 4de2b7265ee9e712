// Page view: a horizontal list whose release snaps to a page.
#include "engine/widgets/PageView.h"

#include "engine/base/CallbackGuard.h"

#include <algorithm>
#include <cmath>

namespace engine::widgets {

namespace {
// Turns a horizontal list into pages that each fill the view. current_ is the page to rest on, and
// page n shows when the inner container sits at -n times the width, so changes of size or of the
// page list put the container back there. On release, handleRelease picks the current page or a
// neighbour and scrollToPage starts the movement. update notices when the movement has ended and
// reports the turn.
constexpr float FLICK_SPEED = 400.f; // points per second
}

PageView::PageView() {
    ListView::setDirection(Direction::Horizontal);
    setGravity(Gravity::CenterVertical);
    setInertiaScrollEnabled(false);
    setBounceEnabled(true);
}

PageViewPtr PageView::create() {
    return std::make_shared<PageView>();
}

void PageView::fitPages() {
    Size s = getContentSize();
    for (auto& p : items_) {
        // With corner anchors, view-sized pages and no margin, the list's stacking puts page i
        // exactly at i times the width.
        p->setAnchorPoint(Vec2(0, 0));
        p->setContentSize(s);
    }
    doLayout();
}

void PageView::setContentSize(Size s) {
    ListView::setContentSize(s);
    fitPages();
    // The old offset no longer matches the new page width: page 2 of a view now 300 wide belongs
    // at -600.
    setInnerContainerPosition(Vec2(-float(current_) * s.width, 0));
}

void PageView::addPage(const WidgetPtr& page) {
    insertPage(page, items_.size());
}

void PageView::insertPage(const WidgetPtr& page, size_t index) {
    if (!page) return;
    page->setAnchorPoint(Vec2(0, 0));
    page->setContentSize(getContentSize());
    insertCustomItem(page, index);
    setCurrentPageIndex(current_);
}

void PageView::removePage(const WidgetPtr& page) {
    long i = getIndex(page.get());
    if (i >= 0) removePageAtIndex(size_t(i));
}

void PageView::removePageAtIndex(size_t index) {
    if (!removeItem(index)) return;
    // Removing the last of three pages while on index 2 moves to index 1. The test for above 0
    // keeps the unsigned index from wrapping when the list runs empty.
    if (current_ > 0 && current_ >= items_.size()) --current_;
    setCurrentPageIndex(current_);
}

void PageView::removeAllPages() {
    removeAllItems();
    current_ = 0;
    setCurrentPageIndex(0);
}

WidgetPtr PageView::getPage(size_t index) const {
    return std::dynamic_pointer_cast<Widget>(getItem(index));
}

void PageView::setCurrentPageIndex(size_t index) {
    if (!items_.empty())
        index = std::min(index, items_.size() - 1);
    else
        index = 0;
    stopAutoScroll();
    current_ = index;
    setInnerContainerPosition(Vec2(-float(index) * getContentSize().width, getInnerContainerPosition().y));
}

void PageView::scrollToPage(size_t index, float time) {
    if (items_.empty()) return;
    index = std::min(index, items_.size() - 1);
    turning_ = index != current_;
    current_ = index;
    scrollToPosition(Vec2(-float(index) * getContentSize().width, getInnerContainerPosition().y), time);
    // With no movement to wait for, the turn can be reported within this call instead of on the
    // next frame.
    if (time <= 0 && turning_) update(0);
}

void PageView::update(float dt) {
    ListView::update(dt);
    if (turning_ && !isAutoScrolling()) {
        // Cleared before the callback, so a listener that calls scrollToPage can start a new turn
        // without losing its flag.
        turning_ = false;
        auto cb = pageCallback_;
        if (cb) {
            auto keep = shared_from_this();
            guarded([&] { cb(this, EventType::Turning); });
        }
    }
}

void PageView::handleRelease(Touch& touch) {
    size_t target = current_;
    if (isDragging()) {
        Vec2 v = releaseVelocity();
        float moved = convertToNodeSpace(touch.getLocation()).x - touchStartLocal_.x;
        float w = getContentSize().width;
        // Dragging left shows the next page. In a view 400 wide, a drag beyond -100 or a speed
        // beyond -400 is enough; on the last page the target stays put.
        if ((moved < -w * TURN_FRACTION || v.x < -FLICK_SPEED) && current_ + 1 < items_.size())
            ++target;
        else if ((moved > w * TURN_FRACTION || v.x > FLICK_SPEED) && current_ > 0)
            --target;
    }
    ListView::handleRelease(touch); // ends the drag; its spring back is replaced by the page snap
    scrollToPage(target);
}

} // namespace engine::widgets
