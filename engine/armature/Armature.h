// A node showing a registered armature: its bones as nested nodes, and their animation.
#pragma once

#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureData.h"
#include "engine/armature/Bone.h"
#include "engine/scene/Node.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class Armature;
using ArmaturePtr = std::shared_ptr<Armature>;

/// Bones without a parent hang from the armature node's origin (its position).
class Armature : public Node {
  public:
    /// An armature of a name registered with ArmatureDataManager; unknown: an empty node and a
    /// warning.
    static ArmaturePtr create(const std::string& name);
    std::string getDescription() const override { return "Armature"; }
    /// The armature's name (empty for an unknown one).
    const std::string& getArmatureName() const { return name_; }
    /// Plays the armature's movements.
    ArmatureAnimation* getAnimation() { return &animation_; }
    /// A bone by name, or null.
    Bone* getBone(const std::string& name) const;
    /// Bones in the file's order.
    const std::vector<BonePtr>& getBones() const { return bones_; }
    /// Null for an unknown armature.
    const ArmatureDataPtr& getArmatureData() const { return data_; }

    /// Starts the per-frame update that drives the animation.
    void enter() override;
    /// Advances the animation.
    void update(float dt) override;

    /// Made through create.
    Armature() : animation_(this) {}

  private:
    std::string name_;
    ArmatureDataPtr data_;
    std::vector<BonePtr> bones_;
    ArmatureAnimation animation_;
};

} // namespace engine
