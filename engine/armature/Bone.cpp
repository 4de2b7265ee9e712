// Bones: a node and its picture.
#include "engine/armature/Bone.h"

#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The frame name wins when a bone names both a frame and an image. The rest pose is applied at the
// end, so a new bone shows it before any movement runs.
BonePtr Bone::create(const BoneData& data) {
    auto b = std::make_shared<Bone>(data);
    b->setName(data.name);
    if (!data.displayFrame.empty() || !data.displayImage.empty()) {
        SpritePtr s;
        if (!data.displayFrame.empty()) {
            auto frame =
                Director::getInstance()->getSpriteFrameCache().getSpriteFrameByName(data.displayFrame);
            if (frame)
                s = Sprite::createWithSpriteFrame(frame);
            else {
                warn("armature: bone \"" + data.name + "\": no sprite frame \"" + data.displayFrame + "\"");
                // An empty sprite stands in, so the anchor, the blend mode and display_ are still
                // set as for a bone with a picture.
                s = Sprite::create();
            }
        } else {
            s = Sprite::create(data.displayImage);
        }
        s->setAnchorPoint(Vec2(data.anchorX, data.anchorY));
        if (data.additive) s->setBlendMode(BlendMode::Additive);
        b->addChild(s, 0);
        b->display_ = s;
    }
    b->applyPose(data.rest);
    return b;
}

void Bone::applyPose(const BonePose& p) {
    setPosition(p.x, p.y);
    setRotation(p.rotation);
    setScaleX(p.scaleX);
    setScaleY(p.scaleY);
    // Rounded and clamped before narrowing: 254.6 gives 255 and 300 gives 255, where a bare cast
    // of 300 would wrap to 44.
    setOpacity(uint8_t(std::clamp(std::lround(p.opacity), 0L, 255L)));
}

} // namespace engine
