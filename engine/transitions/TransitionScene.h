// The base of scene transitions: keeps the scene going out alive while the new one comes in, draws
// both into images of the design size, composes them over the duration, then hands over.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// Which way a flipping transition turns the scene over.
enum class TransitionOrientation { LeftOver, RightOver, UpOver, DownOver };

/// The screen edge a scene comes in from.
enum class TransitionEdge { Left, Right, Top, Bottom };

/// A scene that shows the running scene turning into another one. Both scenes are members, not
/// children: the transition draws them itself, and neither gets touches while it plays.
///
/// Life cycle: on enter the old scene gets "exitTransitionStart" and the new one "enter"; when the
/// duration is over the old scene gets "exit" and "cleanup", the new one "enterTransitionFinish",
/// and the director is told to show the new scene. A zero or negative duration hands over on the
/// first frame after the transition entered.
class TransitionScene : public Scene {
  public:
    ~TransitionScene() override;
    bool isTransition() const override { return true; }
    /// The name of the transition's class, e.g. "TransitionCrossFade".
    virtual std::string className() const = 0;
    std::string getDescription() const override { return className(); }

    /// Seconds the transition lasts (never negative).
    float getDuration() const { return duration_; }
    /// Seconds played so far.
    double getElapsed() const { return elapsed_; }
    /// How far the transition is: 0 at the start, 1 at the end.
    float getProgress() const;
    /// True once the new scene was handed over (or the transition was cut short).
    bool isDone() const { return done_; }
    /// The scene coming in; null after cleanup.
    const ScenePtr& getInScene() const { return in_; }
    /// The scene going out (the running scene when the transition was made); null once it ended.
    const ScenePtr& getOutScene() const { return out_; }

    void enter() override;
    /// Another transition is taking this one away: it stops where it is and is shown frozen.
    void exitTransitionDidStart() override;
    /// A transition replaced before it ended also ends both of its scenes.
    void exit() override;
    void cleanup() override;
    void update(float dt) override;
    void visit(DrawContext& ctx) override;
    /// Both scenes keep their physics running while they are shown.
    void stepPhysics(double dt) override;

  protected:
    /// Takes the director's running scene as the scene going out. The in-scene must not be null.
    TransitionScene(float duration, ScenePtr inScene);

    /// What every kind's create does: a transition of type T, or null with a warning for a null scene.
    template <class T, class... Args>
    static std::shared_ptr<T> make(float duration, const ScenePtr& inScene, Args&&... args) {
        if (!inScene) {
            warnNoScene(T::CLASS_NAME);
            return nullptr;
        }
        return std::make_shared<T>(duration, inScene, std::forward<Args>(args)...);
    }
    static void warnNoScene(const char* className);

    /// Draws one frame at progress p (0..1) onto the current target, which is already filled with
    /// the director's clear colour. outImage() and inImage() hold this frame's pictures of the scenes.
    virtual void compose(Renderer& r, float p) = 0;

    /// The picture of the scene going out (the clear colour when there is none).
    Texture* outImage() const { return outTex_.get(); }
    /// The picture of the scene coming in.
    Texture* inImage() const { return inTex_.get(); }
    /// The size of the pictures: the design size.
    Size imageSize() const { return size_; }

    /// Draws the rectangle `src` (design units) of a picture; `m` places the rectangle's own
    /// coordinates (0..width, 0..height) in the design space.
    void drawImage(Renderer& r, Texture* image, const Rect& src, const AffineTransform& m,
                   Color4B tint = Color4B()) const;
    /// Draws a whole picture placed by `m` (identity: where the scene would be).
    void drawImage(Renderer& r, Texture* image, const AffineTransform& m = AffineTransform(),
                   Color4B tint = Color4B()) const;
    /// Draws a whole picture as a grid of cols x rows cells whose corners `map` moves from design
    /// points to where they are shown; fine grids draw curved and perspective shapes.
    void drawImageMesh(Renderer& r, Texture* image, int cols, int rows, const std::function<Vec2(Vec2)>& map,
                       Color4B tint = Color4B()) const;
    /// Draws a convex polygon of a picture (design points, in order) where `m` puts it, each corner
    /// tinted by `tint` of its design point.
    void drawImagePolygon(Renderer& r, Texture* image, const std::vector<Vec2>& polygon,
                          const AffineTransform& m, const std::function<Color4B(Vec2)>& tint) const;
    /// Fills a convex polygon, each corner in the colour `color` gives it.
    void fillPolygon(Renderer& r, const std::vector<Vec2>& polygon,
                     const std::function<Color4B(Vec2)>& color) const;
    /// Fills the whole design rectangle.
    void fillScreen(Renderer& r, Color4B color) const;

  private:
    bool prepareImages(Renderer& r);
    void renderScene(Renderer& r, Texture* target, const ScenePtr& scene) const;
    void finish();
    void drawWithoutImages(DrawContext& ctx);

    float duration_ = 0;
    double elapsed_ = 0;
    ScenePtr in_, out_;
    bool inWasRunning_ = false;
    bool done_ = false;
    bool frozen_ = false;
    bool endIn_ = false;
    bool endOut_ = false;
    Size size_;
    TexturePtr outTex_, inTex_;
    uint64_t imagesOf_ = 0; ///< the serial number of the renderer the images belong to
    bool imagesFailed_ = false;
};

/// Shared pointer to any transition.
using TransitionPtr = std::shared_ptr<TransitionScene>;

} // namespace engine
