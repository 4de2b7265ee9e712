// Plays the movements of an armature: key-frame interpolation, looping and movement events.
#pragma once

#include "engine/armature/ArmatureData.h"

#include <functional>
#include <string>

namespace engine {

class Armature;

/// What a movement event reports.
enum class MovementEventType { Start, Complete, LoopComplete };

/// Owned by its Armature. Time comes from the armature's per-frame update, so it stops while the
/// armature (or its scene) is paused.
class ArmatureAnimation {
  public:
    using MovementEventCallback =
        std::function<void(Armature*, MovementEventType, const std::string& movement)>;

    /// Plays the movements of this armature.
    explicit ArmatureAnimation(Armature* armature) : armature_(armature) {}

    /// Starts a movement by name from its first frame. loop: -1 the movement's own flag, 0 once,
    /// 1 forever. An unknown name warns and changes nothing.
    void play(const std::string& movement, int loop = -1);
    /// The same by index (from 0) in the file's order.
    void playWithIndex(int index, int loop = -1);
    /// Holds the current pose; play starts again.
    void stop();
    /// Pauses and resumes playback where it stands.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPlaying() const { return playing_ && !paused_; }
    /// True once a movement that does not loop has reached its end.
    bool isComplete() const { return complete_; }
    /// Playback rate (1: the file's frame rate).
    void setSpeedScale(float s) { speed_ = s > 0 ? s : 0; }
    float getSpeedScale() const { return speed_; }
    /// The name of the movement last started, or empty.
    const std::string& getCurrentMovementID() const { return current_; }
    /// Where playback stands, in frames (fractional).
    float getCurrentFrame() const { return frame_; }
    /// How many movements the armature has.
    int getMovementCount() const;
    void setMovementEventCallback(MovementEventCallback cb) { callback_ = std::move(cb); }

    /// Advances by dt seconds and poses the bones.
    void update(float dt);

  private:
    void start(int index, int loop);
    void pose();
    void emit(MovementEventType t);

    Armature* armature_;
    const MovementData* movement_ = nullptr;
    std::string current_;
    float frame_ = 0;
    float speed_ = 1;
    bool loop_ = false, playing_ = false, paused_ = false, complete_ = false;
    MovementEventCallback callback_;
};

} // namespace engine
