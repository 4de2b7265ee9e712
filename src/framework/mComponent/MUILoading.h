// The waiting layer shown while the program waits for something outside: it blocks all touches,
// dims the screen, shows a turning light or a short text, and gives up after a fixed time.
#pragma once

#include "engine/core/Scheduler.h"
#include "engine/widgets/Layout.h"
#include "src/framework/nodes/NodeExtend.h"

#include <memory>
#include <optional>
#include <string>

/// The atlas of the loading layer and the scrolling message, loaded on first use.
inline constexpr const char* LOADING_ATLAS = "res/images/loading.plist";
/// Loads the loading atlas into the frame cache unless it is there.
void loadLoadingAtlas();

class MUILoading;
using MUILoadingPtr = std::shared_ptr<MUILoading>;

/// The loading layer; at most one is on screen.
class MUILoading : public engine::widgets::Layout, public NodeExtend {
  public:
    /// Seconds until the layer gives up: a server reply, and a store payment (`normal`).
    static constexpr float TIMEOUT = 18;
    static constexpr float PAYMENT_TIMEOUT = 60;
    /// Seconds the visible part waits with `isdelay`.
    static constexpr float DELAY = 0.5f;
    /// The notice passed to the connection manager when a reply never came.
    static constexpr int TIMEOUT_NOTICE = 111;

    /// Builds a layer on the running scene unless one is shown (then the arguments are ignored).
    /// `info`: a short text instead of the turning light; `normal`: the long time-out of a store
    /// payment; `isdelay`: the dimming and content appear after 0.5 s (touches are blocked at once).
    static void show(const std::optional<std::string>& info = std::nullopt, bool normal = false,
                     bool isdelay = false);
    /// Removes the layer with clean-up, if there is one.
    static void hide();
    /// The layer on screen, or null.
    static MUILoadingPtr current();
    std::string getDescription() const override { return "MUILoading"; }

    void onExit() override;

    /// The pending delayed build (0 when none).
    engine::Scheduler::Handle handler = 0;
    /// Whether the visible part has been built.
    bool isBuilt() const { return built_; }

  private:
    void build(const std::optional<std::string>& info, bool normal);
    bool built_ = false;
};
