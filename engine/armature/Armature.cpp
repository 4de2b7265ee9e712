// Armature nodes: bones built from the registered data, animated by the node's own update.
#include "engine/armature/Armature.h"

#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace engine {

ArmaturePtr Armature::create(const std::string& name) {
    auto a = std::make_shared<Armature>();
    auto data = ArmatureDataManager::getInstance().getArmatureData(name);
    if (!data) {
        warn("armature: no armature named \"" + name + "\" is registered");
        return a;
    }
    a->name_ = name;
    a->data_ = data;
    // The frame cache may have been emptied since the file was registered: bring its atlases back.
    auto& frames = Director::getInstance()->getSpriteFrameCache();
    for (auto& atlas : data->atlases)
        if (!frames.isSpriteFramesWithFileLoaded(atlas)) frames.addSpriteFramesWithFile(atlas);
    for (auto& bd : data->bones) {
        auto bone = Bone::create(bd);
        Node* parent = bd.parent >= 0 ? static_cast<Node*>(a->bones_[size_t(bd.parent)].get()) : a.get();
        parent->addChild(bone, bd.z);
        a->bones_.push_back(bone);
    }
    return a;
}

Bone* Armature::getBone(const std::string& name) const {
    if (!data_) return nullptr;
    int i = data_->findBone(name);
    return i >= 0 ? bones_[size_t(i)].get() : nullptr;
}

void Armature::enter() {
    Node::enter();
    scheduleUpdate();
}

void Armature::update(float dt) {
    animation_.update(dt);
}

} // namespace engine
