// The first scene: the logo on white while the start images, animations and sounds load, paced by a
// hidden progress bar; then the title.
#pragma once

#include "engine/render/Texture.h"
#include "engine/widgets/Layout.h"
#include "src/command/command.h"
#include "src/framework/mComponent/MUIProgressBar.h"
#include "src/framework/nodes/SceneExtend.h"
#include "src/ui/scene/SceneNames.h"

#include <memory>
#include <string>
#include <vector>

/// The loading scene. Images load one at a time, largest first; sounds preload one per arrival of
/// the bar at its next target.
class LoadingScene : public SceneExtend {
  public:
    /// The registered name of this scene.
    static constexpr const char* PATH = scenes::LOADING_SCENE;
    /// The scene that follows.
    static constexpr const char* NEXT_SCENE = scenes::BEGIN_SCENE;
    /// The pixel count of a start image whose catalogue entry gives none.
    static constexpr double UNKNOWN_IMAGE_SIZE = 4194304;

    /// Builds the logo screen with its hidden bar.
    LoadingScene();
    /// What a request for the scene does: the game initialisation (once), the start atlas, the scene.
    static engine::ScenePtr create();
    /// Textures of the start images kept for the whole run.
    static const std::vector<engine::TexturePtr>& retainedTextures();

    /// Starts the load.
    void onEnter() override;
    /// Removes the image handler, so a late image cannot reach the scene.
    void onExit() override;
    /// Starts loading the start images.
    void loadtexture();
    /// Prepares the sound preloads; the first runs when the bar arrives at 100 %.
    void loadSounds();

    /// The white full-screen layout carrying the logo.
    engine::widgets::LayoutPtr background;
    /// The hidden bar that paces the steps.
    MUIProgressBarPtr loadingbar;

  private:
    void imageStep();
    void imageLoaded(const engine::TexturePtr& texture);
    void soundStep();

    size_t imageCount_ = 0;
    size_t imageIndex_ = 0;
    double loadStart_ = 0;
    double lastImageEnd_ = 0;
    std::vector<SoundEntry> soundList_;
    size_t soundIndex_ = 0;
};
