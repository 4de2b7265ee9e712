// The on-screen log viewer of debug mode: the log cache in a scrolling list, coloured by level, with
// level filters, clearing and closing; it follows new records live through a small window of labels.
#pragma once

#include "engine/scene/Scene.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/ListView.h"
#include "src/framework/Timer.h"
#include "src/framework/debug/LogCache.h"
#include "src/framework/mComponent/LabelElement.h"
#include "src/framework/nodes/NodeExtend.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

class DebugPanel;
using DebugPanelPtr = std::shared_ptr<DebugPanel>;

/// The log panel over the upper two thirds of the screen. At most one exists at a time; it is the
/// log cache's listener while it is in a scene.
class DebugPanel : public engine::widgets::Layout, public NodeExtend {
  public:
    /// Most labels shown at once; the window slides over the log as the list scrolls.
    static constexpr int WINDOW_SIZE = 25;
    /// Height of the button row below the list.
    static constexpr float BUTTON_ROW_HEIGHT = 80;
    /// Drawing order in its scene: above everything, the debug button included.
    static constexpr int PANEL_ZORDER = 1000000;

    /// Builds the panel, becomes the log cache's listener and shows all levels.
    static DebugPanelPtr create();
    /// The panel that exists now, or null.
    static DebugPanel* current();

    std::string getDescription() const override { return "DebugPanel"; }

    /// Shows the log of one level (0: every level): its newest records, the list at its bottom.
    void loadLevel(int level);
    /// Empties the list and the log cache; records logged afterwards appear as they come.
    void clearLog();
    /// Removes the panel from its scene.
    void close();

    /// The level filter in force (0: all levels).
    int level() const { return level_; }
    /// Labels of the window now in the list.
    int labelsInUse() const { return inUse_; }
    /// How many records of the current list lie up to the newest one shown.
    size_t currentIndex() const { return index_; }
    /// The list of records.
    engine::widgets::ListView* listView() const { return list_.get(); }

    void onExit() override;

  private:
    void build();
    void addButton(int slot, const std::string& text, engine::Color3B color, std::function<void()> action);
    const std::vector<LogRecordPtr>& records() const { return LogCache::getInstance().getCache(level_); }
    void onRecord(const LogRecordPtr& record);
    void showRecord(const LogRecordPtr& record);
    void onScrolling();
    void flushPending();
    // Moves the window one record towards the newest / oldest end, keeping the view where it is.
    void slideNewer();
    void slideOlder();
    LabelElement* takeLabel();
    void showIn(LabelElement& label, const LogRecord& record) const;
    void detachAll();
    void setInnerY(float y);
    void scrollToBottomNextTick();

    engine::widgets::ListViewPtr list_;
    std::vector<LabelElementPtr> labels_;
    int inUse_ = 0;
    int level_ = 0;
    size_t index_ = 0;
    // Set while the panel changes its list: records logged meanwhile (by the layout itself) wait for
    // the next tick instead of re-entering.
    bool busy_ = false;
    std::deque<LogRecordPtr> pending_;
    TimerHandle flushHandle_ = 0;
};

/// In debug mode adds a new debug button to the scene; otherwise does nothing.
void showdebug(engine::Scene* scene);
