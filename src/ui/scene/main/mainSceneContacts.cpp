// The play scene's contact rules and its list of live balls.
#include "src/ui/scene/main/mainScene.h"

#include "engine/physics/PhysicsShape.h"
#include "src/command/constantCommand.h"

#include <algorithm>

using namespace engine;

namespace {
// The category of a shape's body, and its node as a field object of type T (null otherwise).
uint32_t categoryOf(PhysicsShape* shape) {
    return shape->getBody()->getCategoryBitmask();
}
template <class T> std::shared_ptr<T> nodeOf(PhysicsShape* shape) {
    Node* node = shape->getBody()->getNode();
    if (!node) return nullptr;
    return std::dynamic_pointer_cast<T>(node->shared_from_this());
}
} // namespace

void mainScene::clearBall(const ballControlPtr& ball, bool remove) {
    if (!ball) return;
    auto it = std::find_if(ballControls.begin(), ballControls.end(),
                           [&](const std::weak_ptr<ballControl>& b) { return b.lock() == ball; });
    if (it != ballControls.end()) ballControls.erase(it);
    if (remove) ball->removeFromParent();
}

bool mainScene::onContactBegin(PhysicsContact& contact) {
    PhysicsShape* a = contact.getShapeA();
    PhysicsShape* b = contact.getShapeB();
    // Categories are compared whole: a whirlpool (0x03) shares the finger's bit but is no finger.
    if (categoryOf(b) == BALL_TYPE && categoryOf(a) != BALL_TYPE) std::swap(a, b);
    if (categoryOf(a) != BALL_TYPE) return true;
    auto ball = nodeOf<ballControl>(a);
    if (!ball || ball->isCleared()) return true;
    const uint32_t other = categoryOf(b);

    if (other == WHIRLPOOL_TYPE) {
        Node* pool = b->getBody()->getNode();
        clearBall(ball, false);
        ball->clear(pool ? pool->getPosition() : ball->getPosition());
        addScore(ball->balltype);
        return false;
    }
    if (other == FINGER_TYPE) {
        catchBall(ball); // mainSceneCatchAndFlick.cpp
        return true;
    }
    if (other == EDGE_TYPE) {
        clearBall(ball, true);
        return true;
    }
    return true;
}
