// Frame animations (a list of sprite frames with a delay) and the cache that names them.
#pragma once

#include "engine/render/SpriteFrame.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// Frames shown one after another, each for delayPerUnit seconds, `loops` times.
class Animation {
  public:
    static std::shared_ptr<Animation> create(std::vector<SpriteFramePtr> frames, float delayPerUnit,
                                             int loops = 1);
    const std::vector<SpriteFramePtr>& getFrames() const { return frames_; }
    void addSpriteFrame(const SpriteFramePtr& f) { frames_.push_back(f); }
    float getDelayPerUnit() const { return delay_; }
    void setDelayPerUnit(float d) { delay_ = d; }
    int getLoops() const { return loops_; }
    void setLoops(int l) { loops_ = l; }
    /// When set, the sprite shows its original frame again once the animation ends.
    void setRestoreOriginalFrame(bool r) { restore_ = r; }
    bool getRestoreOriginalFrame() const { return restore_; }
    /// The duration of one loop.
    float getDuration() const { return delay_ * float(frames_.size()); }

  private:
    std::vector<SpriteFramePtr> frames_;
    float delay_ = 0.1f;
    int loops_ = 1;
    bool restore_ = false;
};
using AnimationPtr = std::shared_ptr<Animation>;

/// Animations by name.
class AnimationCache {
  public:
    void addAnimation(const AnimationPtr& a, const std::string& name) { anims_[name] = a; }
    AnimationPtr getAnimation(const std::string& name) const {
        auto it = anims_.find(name);
        return it == anims_.end() ? nullptr : it->second;
    }
    void removeAnimation(const std::string& name) { anims_.erase(name); }
    void clear() { anims_.clear(); }

  private:
    std::unordered_map<std::string, AnimationPtr> anims_;
};

} // namespace engine
