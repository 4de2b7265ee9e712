// The title screen: start, options, ranking, the maker's store page, and the terms on the first run.
#pragma once

#include "engine/widgets/Widget.h"
#include "src/framework/nodes/SceneExtend.h"
#include "src/ui/scene/SceneNames.h"
#include "src/ui/view/optionView.h"
#include "src/ui/view/treatyView.h"

#include <functional>
#include <memory>
#include <string>

/// The title scene. It holds the views it opens; they go with it.
class BeginScene : public PhysicsSceneExtend {
  public:
    /// The registered name of this scene.
    static constexpr const char* PATH = scenes::BEGIN_SCENE;
    /// The title music, looping while the title is shown.
    static constexpr const char* MUSIC = "res/sound/background.mp3";
    /// Seconds after the start before a new player sees the terms.
    static constexpr float TERMS_DELAY = 0.1f;

    /// Builds the title from its panel, starts its music and reports it to the native side.
    BeginScene();
    /// A new title scene.
    static engine::ScenePtr create() { return std::make_shared<BeginScene>(); }

    /// Removes the native advertising view.
    void onExit() override;
    /// Shows the title logo of the player's language.
    void refreshLanguage();

    /// The title panel.
    engine::widgets::WidgetPtr jsonLayout;
    /// The options view of the last settings press.
    std::shared_ptr<optionView> option;
    /// The terms view, when it was shown.
    std::shared_ptr<treatyView> treaty;

  private:
    /// Calls fn when a touch ends on the panel's widget of that name.
    void onTouchEnded(const std::string& name, std::function<void()> fn);
};
