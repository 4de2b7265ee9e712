// The screen turns over like a card: the old scene on its front, the new one on its back.
#pragma once

#include "engine/transitions/TransitionScene.h"

namespace engine {

/// Turns the screen over about an axis in its plane, in perspective; the zoom kinds also move the
/// card away and back while it turns.
class TransitionFlip : public TransitionScene {
  public:
    /// The axis the card turns about.
    enum class Axis { Vertical, Horizontal, Diagonal };

    TransitionFlip(float duration, ScenePtr inScene, Axis axis, TransitionOrientation orientation, bool zoom)
        : TransitionScene(duration, std::move(inScene)), axis_(axis), orientation_(orientation), zoom_(zoom) {
    }

  protected:
    void compose(Renderer& r, float p) override;

  private:
    Axis axis_;
    TransitionOrientation orientation_;
    bool zoom_;
};

/// Flips about the vertical axis: left-over (the default) or right-over.
class TransitionFlipX : public TransitionFlip {
  public:
    static constexpr const char* CLASS_NAME = "TransitionFlipX";
    /// Null (with a warning) without a scene.
    static std::shared_ptr<TransitionFlipX>
    create(float duration, const ScenePtr& inScene,
           TransitionOrientation o = TransitionOrientation::LeftOver) {
        return make<TransitionFlipX>(duration, inScene, o);
    }
    TransitionFlipX(float duration, ScenePtr inScene, TransitionOrientation o)
        : TransitionFlip(duration, std::move(inScene), Axis::Vertical, o, false) {}
    std::string className() const override { return CLASS_NAME; }
};

/// Flips about the horizontal axis: up-over (the default) or down-over.
class TransitionFlipY : public TransitionFlip {
  public:
    static constexpr const char* CLASS_NAME = "TransitionFlipY";
    /// Null (with a warning) without a scene.
    static std::shared_ptr<TransitionFlipY> create(float duration, const ScenePtr& inScene,
                                                   TransitionOrientation o = TransitionOrientation::UpOver) {
        return make<TransitionFlipY>(duration, inScene, o);
    }
    TransitionFlipY(float duration, ScenePtr inScene, TransitionOrientation o)
        : TransitionFlip(duration, std::move(inScene), Axis::Horizontal, o, false) {}
    std::string className() const override { return CLASS_NAME; }
};

/// Flips about a diagonal: left-over (the default, the top-left corner comes over) or right-over.
class TransitionFlipAngular : public TransitionFlip {
  public:
    static constexpr const char* CLASS_NAME = "TransitionFlipAngular";
    /// Null (with a warning) without a scene.
    static std::shared_ptr<TransitionFlipAngular>
    create(float duration, const ScenePtr& inScene,
           TransitionOrientation o = TransitionOrientation::LeftOver) {
        return make<TransitionFlipAngular>(duration, inScene, o);
    }
    TransitionFlipAngular(float duration, ScenePtr inScene, TransitionOrientation o)
        : TransitionFlip(duration, std::move(inScene), Axis::Diagonal, o, false) {}
    std::string className() const override { return CLASS_NAME; }
};

/// FlipX that also zooms out to half size and back.
class TransitionZoomFlipX : public TransitionFlip {
  public:
    static constexpr const char* CLASS_NAME = "TransitionZoomFlipX";
    /// Null (with a warning) without a scene.
    static std::shared_ptr<TransitionZoomFlipX>
    create(float duration, const ScenePtr& inScene,
           TransitionOrientation o = TransitionOrientation::LeftOver) {
        return make<TransitionZoomFlipX>(duration, inScene, o);
    }
    TransitionZoomFlipX(float duration, ScenePtr inScene, TransitionOrientation o)
        : TransitionFlip(duration, std::move(inScene), Axis::Vertical, o, true) {}
    std::string className() const override { return CLASS_NAME; }
};

/// FlipY that also zooms out to half size and back.
class TransitionZoomFlipY : public TransitionFlip {
  public:
    static constexpr const char* CLASS_NAME = "TransitionZoomFlipY";
    /// Null (with a warning) without a scene.
    static std::shared_ptr<TransitionZoomFlipY>
    create(float duration, const ScenePtr& inScene, TransitionOrientation o = TransitionOrientation::UpOver) {
        return make<TransitionZoomFlipY>(duration, inScene, o);
    }
    TransitionZoomFlipY(float duration, ScenePtr inScene, TransitionOrientation o)
        : TransitionFlip(duration, std::move(inScene), Axis::Horizontal, o, true) {}
    std::string className() const override { return CLASS_NAME; }
};

/// FlipAngular that also zooms out to half size and back; right-over by default.
class TransitionZoomFlipAngular : public TransitionFlip {
  public:
    static constexpr const char* CLASS_NAME = "TransitionZoomFlipAngular";
    /// Null (with a warning) without a scene.
    static std::shared_ptr<TransitionZoomFlipAngular>
    create(float duration, const ScenePtr& inScene,
           TransitionOrientation o = TransitionOrientation::RightOver) {
        return make<TransitionZoomFlipAngular>(duration, inScene, o);
    }
    TransitionZoomFlipAngular(float duration, ScenePtr inScene, TransitionOrientation o)
        : TransitionFlip(duration, std::move(inScene), Axis::Diagonal, o, true) {}
    std::string className() const override { return CLASS_NAME; }
};

} // namespace engine
