// The instant actions that only set a property of their node.
#include "engine/actions/Hide.h"
#include "engine/actions/Place.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Show.h"
#include "engine/scene/Node.h"

namespace engine {

void Show::execute() {
    if (target_) target_->setVisible(true);
}

void Hide::execute() {
    if (target_) target_->setVisible(false);
}

PlacePtr Place::create(Vec2 position) {
    auto a = std::make_shared<Place>();
    a->position_ = position;
    return a;
}

void Place::execute() {
    if (target_) target_->setPosition(position_);
}

RemoveSelfPtr RemoveSelf::create(bool cleanup) {
    auto a = std::make_shared<RemoveSelf>();
    a->cleanup_ = cleanup;
    return a;
}

void RemoveSelf::execute() {
    if (!target_) return;
    // With cleanup this action is stopped (target_ cleared) and the node may be destroyed during
    // the call; nothing here touches either afterwards.
    Node* node = target_;
    node->removeFromParent(cleanup_);
}

} // namespace engine
