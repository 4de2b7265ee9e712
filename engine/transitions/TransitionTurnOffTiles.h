// The old scene's tiles switch off one by one in a shuffled order, showing the new scene.
#pragma once

#include "engine/transitions/TransitionScene.h"

#include <cstdint>
#include <vector>

namespace engine {

/// Tiles of the old scene turn off in random order, evenly over the duration. The order comes from
/// a seed, so the same seed always gives the same sequence.
class TransitionTurnOffTiles : public TransitionScene {
  public:
    static constexpr const char* CLASS_NAME = "TransitionTurnOffTiles";
    /// Columns of the tile grid; rows follow from the screen's shape so tiles are square.
    static constexpr int COLUMNS = 12;
    /// The seed used unless another one is set.
    static constexpr uint64_t DEFAULT_SEED = 0x7113u;

    /// Null (with a warning) without a scene.
    static std::shared_ptr<TransitionTurnOffTiles> create(float duration, const ScenePtr& inScene) {
        return make<TransitionTurnOffTiles>(duration, inScene);
    }
    TransitionTurnOffTiles(float duration, ScenePtr inScene)
        : TransitionScene(duration, std::move(inScene)) {}
    std::string className() const override { return CLASS_NAME; }

    /// Chooses the order in which tiles turn off.
    void setSeed(uint64_t seed);
    /// The tile indices (row by row from the bottom left) in the order they turn off, for a grid of
    /// `count` tiles.
    std::vector<int> turnOffOrder(int count) const;

  protected:
    void compose(Renderer& r, float p) override;

  private:
    uint64_t seed_ = DEFAULT_SEED;
    std::vector<int> order_;
};

} // namespace engine
