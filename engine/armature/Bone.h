// One bone of an armature node: a node that carries the bone's picture and its child bones.
#pragma once

#include "engine/armature/ArmatureData.h"
#include "engine/scene/Sprite.h"

namespace engine {

class Bone;
using BonePtr = std::shared_ptr<Bone>;

/// Its position, rotation, scale and opacity are the bone's pose relative to its parent bone; its
/// picture is a child sprite at z 0, so child bones with a negative z are drawn behind it.
class Bone : public Node {
  public:
    static BonePtr create(const BoneData& data);
    std::string getDescription() const override { return "Bone"; }
    /// The bone's picture, or null for a bone without one.
    Sprite* getDisplay() const { return display_.get(); }
    /// Shows a pose.
    void applyPose(const BonePose& pose);
    const BoneData& getData() const { return data_; }

    /// Made through create.
    explicit Bone(const BoneData& data) : data_(data) {}

  private:
    BoneData data_;
    SpritePtr display_;
};

} // namespace engine
