// The parsed content of an armature file: bones, movements and key frames (see ARMATURE.md).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// A bone's local values: its rest pose, or its pose at a key frame.
struct BonePose {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, opacity = 255;
};

/// How values go from one key frame to the next.
enum class Tween { Linear, EaseIn, EaseOut, EaseInOut, Step };

/// A bone's pose at one frame of a movement.
struct KeyFrame {
    float frame = 0;
    BonePose pose;
    Tween tween = Tween::Linear;
};

/// One bone: its place in the tree, its picture and its rest pose.
struct BoneData {
    std::string name;
    /// Index of the parent in ArmatureData::bones, or -1.
    int parent = -1;
    int z = 0;
    /// Sprite frame name, or empty.
    std::string displayFrame;
    /// Image file (resolved against the armature file's folder), or empty.
    std::string displayImage;
    float anchorX = 0.5f, anchorY = 0.5f;
    bool additive = false;
    BonePose rest;
};

/// One animation of an armature.
struct MovementData {
    std::string name;
    /// Length in frames at the file's frame rate.
    float duration = 0;
    bool loop = false;
    /// Key frames per bone index, ascending by frame.
    std::unordered_map<int, std::vector<KeyFrame>> tracks;
};

/// A whole armature.
struct ArmatureData {
    std::string name;
    float frameRate = 60;
    std::vector<BoneData> bones;
    std::vector<MovementData> movements;
    /// The file it came from, and the atlases that file names (loadable names).
    std::string file;
    std::vector<std::string> atlases;

    /// Index of a bone or a movement by name, or -1.
    int findBone(const std::string& bone) const;
    int findMovement(const std::string& movement) const;
};
using ArmatureDataPtr = std::shared_ptr<const ArmatureData>;

/// Everything one file declares.
struct ArmatureFile {
    std::vector<ArmatureDataPtr> armatures;
    std::vector<std::string> atlases;
    std::vector<std::string> images;
};

/// Parses the text of an armature file; file names stay as written. On a fault returns nothing and
/// describes it in `error`.
std::optional<ArmatureFile> parseArmatureFile(const std::string& text, const std::string& fileName,
                                              std::string& error);

/// The pose of a track at a (possibly fractional) frame.
BonePose sampleTrack(const std::vector<KeyFrame>& track, float frame);

} // namespace engine
