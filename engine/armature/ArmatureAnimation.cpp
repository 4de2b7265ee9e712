// Movement playback: frame time, wrapping, and the bones' poses.
#include "engine/armature/ArmatureAnimation.h"

#include "engine/armature/Armature.h"
#include "engine/base/CallbackGuard.h"
#include "engine/base/Log.h"

#include <cmath>

namespace engine {

// Turns elapsed seconds into a frame position and poses the armature's bones from it. play and
// playWithIndex check their argument and pass on to start, which resets the state, shows the first
// frame and reports Start. From then on update advances the frame, wraps or ends the movement,
// poses, and reports events.
int ArmatureAnimation::getMovementCount() const {
    auto& d = armature_->getArmatureData();
    return d ? int(d->movements.size()) : 0;
}

void ArmatureAnimation::play(const std::string& movement, int loop) {
    auto& d = armature_->getArmatureData();
    int i = d ? d->findMovement(movement) : -1;
    if (i < 0) {
        warn("armature \"" + armature_->getArmatureName() + "\": no movement named \"" + movement + "\"");
        return;
    }
    start(i, loop);
}

void ArmatureAnimation::playWithIndex(int index, int loop) {
    if (index < 0 || index >= getMovementCount()) {
        warn("armature \"" + armature_->getArmatureName() + "\": no movement number " +
             std::to_string(index));
        return;
    }
    start(index, loop);
}

void ArmatureAnimation::start(int index, int loop) {
    // Points into the armature's data, so that data must stay in place while the movement is in
    // use.
    movement_ = &armature_->getArmatureData()->movements[size_t(index)];
    current_ = movement_->name;
    loop_ = loop < 0 ? movement_->loop : loop > 0;
    frame_ = 0;
    playing_ = true;
    paused_ = false;
    complete_ = false;
    // Bones the movement does not animate go back to their rest pose.
    for (auto& b : armature_->getBones())
        b->applyPose(b->getData().rest);
    pose();
    emit(MovementEventType::Start);
}

void ArmatureAnimation::stop() {
    // resume does not undo this, as it clears only paused_.
    playing_ = false;
}

void ArmatureAnimation::update(float dt) {
    if (!playing_ || paused_ || !movement_ || !(dt > 0)) return;
    // With dt 0.5, speed 2 and 60 frames a second, this adds 60 frames.
    frame_ += dt * speed_ * armature_->getArmatureData()->frameRate;
    float duration = movement_->duration;
    int wraps = 0;
    if (frame_ >= duration) {
        if (loop_) {
            // At frame 65 of a 30-frame loop this counts 2 wraps and leaves frame 5.
            wraps = int(frame_ / duration);
            frame_ = std::fmod(frame_, duration);
        } else {
            frame_ = duration;
            playing_ = false;
            complete_ = true;
        }
    }
    pose();
    // Events last, so a callback that starts another movement is not overwritten.
    for (int i = 0; i < wraps; ++i)
        emit(MovementEventType::LoopComplete);
    if (complete_ && !playing_) emit(MovementEventType::Complete);
}

void ArmatureAnimation::pose() {
    auto& bones = armature_->getBones();
    for (auto& [index, track] : movement_->tracks)
        bones[size_t(index)]->applyPose(sampleTrack(track, frame_));
}

void ArmatureAnimation::emit(MovementEventType t) {
    if (!callback_) return;
    // Copies, because the callback may replace callback_ or start a movement, which reassigns
    // current_, while it runs.
    auto cb = callback_;
    std::string name = current_;
    guarded([&] { cb(armature_, t, name); });
}

} // namespace engine
