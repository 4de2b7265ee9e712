// The base of the full-screen windows of the window stack: a faded-in layout with its own dimming
// mask, listening to the event centre.
#pragma once

#include "engine/widgets/Layout.h"
#include "src/framework/ClassBase.h"
#include "src/framework/Value.h"
#include "src/framework/api/NoticeCenter.h"
#include "src/framework/nodes/NodeExtend.h"

#include <string>
#include <vector>

/// A window of the window stack. Subclasses fill it in initview and answer refreshview; a class
/// that sets upvisible false hides what lies below it while it is on top.
class BaseWindow : public Class<"BaseWindow", Native<engine::widgets::Layout>>,
                   public NodeExtend,
                   public IEventListener {
  public:
    /// Touch-enabled, transparent until its fade-in, centred on the screen, with its mask.
    BaseWindow();

    /// Loads the named panel, centres it on the screen, adds and returns it (null for an unknown one).
    engine::widgets::WidgetPtr addJson(const std::string& jsonname);
    /// Adds the full-screen background image below everything else of the window.
    void showBackground();
    /// Called with the showWindow arguments when the open window is shown again.
    virtual void refreshview(const std::vector<Value>& args);
    /// Called once the fade-in has finished.
    virtual void initview();
    /// Called first thing when the window quits.
    virtual void exitClickListener();
    /// Unregisters from the event centre.
    void onCleanup() override;
    /// Fades in, then initview and, without upvisible, hides what lies below.
    void executEnter();
    /// Pops the window off the stack and fades it out under the screen mask.
    void executQuit();
    /// The window's own dimming mask.
    engine::widgets::LayoutPtr __mask;

    /// The z-order of the next window shown.
    static inline int order = 500;
    /// Where order starts and returns to.
    static constexpr int BASE_ORDER = 500;
    /// Seconds of the entry and exit fades.
    static constexpr float FADE_TIME = 0.2f;
    /// The file of showBackground.
    static constexpr const char* BACKGROUND = "res/images/Background.jpg";

  protected:
    /// Set false by a window class to hide what lies below it.
    bool upvisible = true;
};
