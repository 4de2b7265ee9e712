// The window of labels: at most WINDOW_SIZE records are laid out at any time, however long the log
// grows; scrolling near an end moves one label from the far end to the near one and shifts the
// content by its height, so what the player looks at stays in place.
#include "src/framework/debug/DebugPanel.h"

#include "src/framework/GlobalEnum.h"
#include "src/framework/debug/DebugButton.h"
#include "src/framework/debug/debug.h"
#include "src/framework/display.h"

#include <algorithm>

using namespace engine;

namespace {

// Weak, so a panel that never reached a scene cannot be left behind as the current one.
std::weak_ptr<DebugPanel> currentPanel;

constexpr Color3B PANEL_COLOR{0x5f, 0x5f, 0x65};
constexpr uint8_t PANEL_OPACITY = 200;
constexpr float BUTTON_WIDTH = 100, BUTTON_HEIGHT = 78;
constexpr float BUTTON_FONT_SIZE = 26;
constexpr float RECORD_FONT_SIZE = 24;
constexpr float RECORD_LEADING = 5;
// How close to the bottom (points) the list still counts as following the log.
constexpr float FOLLOW_SLACK = 20;
// Scrolled up by more than this, a new record leaves the list alone.
constexpr float SCROLLED_UP = 5;
// The zones near either end of the content where scrolling slides the window.
constexpr float NEWEST_ZONE = 30;
constexpr float OLDEST_ZONE = 90;

float panelWidth() {
    return UI_VSIZE.w;
}
float panelHeight() {
    return UI_VSIZE.h * 2 / 3;
}

} // namespace

DebugPanelPtr DebugPanel::create() {
    auto p = std::make_shared<DebugPanel>();
    p->build();
    NodeExtend::setNodeEventEnabled(p.get(), true);
    currentPanel = p;
    std::weak_ptr<DebugPanel> weak = p;
    LogCache::getInstance().addListener([weak](const LogRecordPtr& record) {
        if (auto self = weak.lock()) self->onRecord(record);
    });
    p->loadLevel(0);
    return p;
}

DebugPanel* DebugPanel::current() {
    return currentPanel.lock().get();
}

void DebugPanel::build() {
    float w = panelWidth(), h = panelHeight();
    setName("DebugPanel");
    setContentSize(Size(w, h));
    setBackGroundColorEnabled(true);
    setBackGroundColor(PANEL_COLOR);
    setBackGroundColorOpacity(PANEL_OPACITY);
    setTouchEnabled(true);
    setPosition(0, UI_VSIZE.h - h);
    setLocalZOrder(PANEL_ZORDER);

    list_ = display::newListView(display::Direction::VERTICAL);
    list_->setContentSize(Size(w, h - BUTTON_ROW_HEIGHT));
    list_->setPosition(0, BUTTON_ROW_HEIGHT);
    list_->setClippingEnabled(true);
    std::weak_ptr<DebugPanel> weak = std::static_pointer_cast<DebugPanel>(shared_from_this());
    list_->addEventListener([weak](widgets::ScrollView*, widgets::ScrollView::EventType type) {
        if (type != widgets::ScrollView::EventType::Scrolling) return;
        if (auto self = weak.lock()) self->onScrolling();
    });
    addChild(list_);

    auto action = [weak](void (DebugPanel::*fn)(int), int arg) {
        return [weak, fn, arg] {
            if (auto self = weak.lock()) (self.get()->*fn)(arg);
        };
    };
    addButton(1, "all", display::COLOR_WHITE, action(&DebugPanel::loadLevel, 0));
    addButton(2, "noraml", display::COLOR_WHITE, action(&DebugPanel::loadLevel, DEBUG_NOR));
    addButton(3, "warning", debugLevelColor(DEBUG_WARN), action(&DebugPanel::loadLevel, DEBUG_WARN));
    addButton(4, "error", debugLevelColor(DEBUG_ERROR), action(&DebugPanel::loadLevel, DEBUG_ERROR));
    addButton(5, "clear", display::COLOR_WHITE, [weak] {
        if (auto self = weak.lock()) self->clearLog();
    });
    addButton(6, "exit", display::COLOR_WHITE, [weak] {
        if (auto self = weak.lock()) self->close();
    });
}

void DebugPanel::addButton(int slot, const std::string& text, Color3B color, std::function<void()> action) {
    float slotWidth = panelWidth() / 6;
    auto area = widgets::Layout::create();
    area->setName("debug_" + text);
    area->setContentSize(Size(BUTTON_WIDTH, BUTTON_HEIGHT));
    area->setPosition((slotWidth - BUTTON_WIDTH) / 2 + float(slot - 1) * slotWidth, 0);
    area->setTouchEnabled(true);
    auto label = widgets::Text::create(text, "Helvetica", BUTTON_FONT_SIZE);
    label->setTextColor(Color4B(color));
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(BUTTON_WIDTH / 2, BUTTON_HEIGHT / 2);
    area->addChild(label);
    area->addClickEventListener([action = std::move(action)](widgets::Widget*) { action(); });
    addChild(area);
}

void DebugPanel::loadLevel(int level) {
    busy_ = true;
    detachAll();
    level_ = level;
    const auto& list = records();
    index_ = list.size();
    size_t first = list.size() - std::min(list.size(), size_t(WINDOW_SIZE));
    for (size_t i = first; i < list.size(); ++i)
        showRecord(list[i]);
    busy_ = false;
    scrollToBottomNextTick();
}

void DebugPanel::clearLog() {
    busy_ = true;
    detachAll();
    pending_.clear();
    LogCache::getInstance().clear();
    index_ = 0;
    busy_ = false;
}

void DebugPanel::close() {
    removeFromParent(true);
}

void DebugPanel::onExit() {
    if (currentPanel.lock().get() == this) currentPanel.reset();
    LogCache::getInstance().addListener();
    timestop(flushHandle_);
    flushHandle_ = 0;
    pending_.clear();
    detachAll();
    labels_.clear();
}

void DebugPanel::onRecord(const LogRecordPtr& record) {
    if (level_ != 0 && record->priority != level_) return;
    if (busy_) {
        // Logged while the panel lays its labels out: handled on the next tick, so the list is
        // never changed from inside its own change, and a record that logs when shown cannot loop.
        pending_.push_back(record);
        if (!flushHandle_) {
            std::weak_ptr<DebugPanel> weak = std::static_pointer_cast<DebugPanel>(shared_from_this());
            flushHandle_ = timeout([weak] {
                if (auto self = weak.lock()) self->flushPending();
            });
        }
        return;
    }
    const auto& list = records();
    float py = list_->getInnerContainerPosition().y;
    busy_ = true;
    if (inUse_ < WINDOW_SIZE) {
        // The window holds the whole list: the next record after the newest shown is this one,
        // unless records are still waiting from a layout.
        if (index_ < list.size()) {
            showRecord(list[index_]);
            ++index_;
            if (py >= -FOLLOW_SLACK) scrollToBottomNextTick();
        }
    } else if (index_ + 1 >= list.size()) {
        if (py >= -SCROLLED_UP) {
            slideNewer();
            scrollToBottomNextTick();
        }
    }
    // Otherwise the player is reading older records; scrolling down reaches this one.
    busy_ = false;
}

void DebugPanel::flushPending() {
    flushHandle_ = 0;
    auto waiting = std::move(pending_);
    pending_.clear();
    for (auto& r : waiting)
        onRecord(r);
}

void DebugPanel::onScrolling() {
    if (busy_ || inUse_ < WINDOW_SIZE) return;
    float py = list_->getInnerContainerPosition().y;
    float innerHeight = list_->getInnerContainerSize().height;
    float viewHeight = list_->getContentSize().height;
    busy_ = true;
    if (py >= -NEWEST_ZONE) {
        if (index_ < records().size()) slideNewer();
    } else if (py <= viewHeight + OLDEST_ZONE - innerHeight) {
        if (index_ > size_t(WINDOW_SIZE)) slideOlder();
    }
    busy_ = false;
}

void DebugPanel::slideNewer() {
    const auto& list = records();
    if (index_ >= list.size() || list_->getItems().empty()) return;
    auto label = std::dynamic_pointer_cast<LabelElement>(list_->getItem(0));
    if (!label) return;
    float py = list_->getInnerContainerPosition().y;
    label->removeFromParent(false);
    list_->refreshView();
    showIn(*label, *list[index_]);
    ++index_;
    list_->pushBackCustomItem(label);
    // The rest moved up by the new label's height inside the content; move the content down as much.
    setInnerY(py - label->getContentSize().height);
}

void DebugPanel::slideOlder() {
    const auto& list = records();
    if (index_ <= size_t(WINDOW_SIZE) || index_ > list.size() || list_->getItems().empty()) return;
    auto label = std::dynamic_pointer_cast<LabelElement>(list_->getItems().back());
    if (!label) return;
    float py = list_->getInnerContainerPosition().y;
    float oldHeight = label->getContentSize().height;
    label->removeFromParent(false);
    list_->refreshView();
    --index_;
    showIn(*label, *list[index_ - WINDOW_SIZE]);
    list_->insertCustomItem(label, 0);
    // The rest moved down by the removed label's height inside the content; move the content up.
    setInnerY(py + oldHeight);
}

void DebugPanel::showRecord(const LogRecordPtr& record) {
    LabelElement* label = takeLabel();
    showIn(*label, *record);
    list_->pushBackCustomItem(labels_[size_t(inUse_ - 1)]);
}

LabelElement* DebugPanel::takeLabel() {
    if (size_t(inUse_) == labels_.size()) {
        auto l = display::newRichText(std::nullopt, RECORD_FONT_SIZE);
        l->setAnchorPoint(ANCHOR_BOTTOM_LEFT);
        l->setHorType(ALIGN_LEFT);
        l->setLeading(RECORD_LEADING);
        l->setDimentWidth(panelWidth());
        labels_.push_back(l);
    }
    return labels_[size_t(inUse_++)].get();
}

void DebugPanel::showIn(LabelElement& label, const LogRecord& record) const {
    label.setFontColor(debugLevelColor(record.priority));
    label.setString(record.msg);
    label.updataViewRightNow();
}

void DebugPanel::detachAll() {
    // The labels are kept for reuse, so they leave the list without being cleaned up.
    for (auto& item : std::vector<NodePtr>(list_->getItems()))
        item->removeFromParent(false);
    list_->refreshView();
    list_->jumpToBottom();
    inUse_ = 0;
}

void DebugPanel::setInnerY(float y) {
    float minY = std::min(0.f, list_->getContentSize().height - list_->getInnerContainerSize().height);
    Vec2 p = list_->getInnerContainerPosition();
    list_->setInnerContainerPosition(Vec2(p.x, std::clamp(y, minY, 0.f)));
}

void DebugPanel::scrollToBottomNextTick() {
    std::weak_ptr<DebugPanel> weak = std::static_pointer_cast<DebugPanel>(shared_from_this());
    timeout([weak] {
        if (auto self = weak.lock()) self->list_->jumpToBottom();
    });
}

void showdebug(Scene* scene) {
    if (!DEBUG_TAG || !scene) return;
    scene->addChild(DebugButton::create());
}
