// Row animations: the panel grows or shrinks by a fixed step each frame, and an opening panel that
// would reach below the list's visible part scrolls the list by the missing height as it grows.
#include "src/framework/mComponent/RootNode.h"

#include "engine/core/Director.h"
#include "src/framework/GlobalEnum.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {
Scheduler& scheduler() {
    return pScheduler ? *pScheduler : Director::getInstance()->getScheduler();
}
} // namespace

RootNode::RootNode(float duration, const MUIListTreePtr& list)
    : _count(std::max(1, int(std::ceil(60 * duration)))), _targetlist(list) {}

void RootNode::setUp() {
    setTouchEnabled(true);
    NodeExtend::setNodeEventEnabled(this, true);
}

void RootNode::releaseUpEvent() {
    Layout::releaseUpEvent();
    dispachEvent();
}

void RootNode::onExit() {
    stopEffect();
    _mlistener = nullptr;
    _leafNode = nullptr;
}

void RootNode::startEffect(std::function<void()> step) {
    std::weak_ptr<RootNode> weak = std::static_pointer_cast<RootNode>(shared_from_this());
    _effectID = int64_t(scheduler().schedule(
        [weak, step = std::move(step)](float) {
            if (auto self = weak.lock()) step();
        },
        0));
}

void RootNode::stopEffect() {
    if (_effectID < 0) return;
    scheduler().unschedule(Scheduler::Handle(_effectID));
    _effectID = -1;
}

void RootNode::dispachEvent() {
    if (_leafNode && !_ishiding)
        close();
    else
        open();
}

void RootNode::close() {
    auto list = _targetlist.lock();
    if (!list) return;
    stopEffect();
    _ishiding = true;
    auto panel = _leafNode;
    float width = panel->getContentSize().width;
    auto height = std::make_shared<float>(panel->getContentSize().height);
    startEffect([this, panel, width, height] {
        auto tree = _targetlist.lock();
        *height -= float(_step);
        if (*height > 0) {
            panel->setContentSize(Size(width, *height));
        } else {
            stopEffect();
            if (auto done = panel->effectOverListener) done(false);
            if (tree) {
                long at = tree->getIndex(panel.get());
                if (at >= 0) tree->removeItem(size_t(at));
            }
            if (_leafNode == panel) _leafNode = nullptr;
        }
        if (tree) tree->doLayout();
    });
}

void RootNode::open() {
    auto list = _targetlist.lock();
    if (!list) return;
    _ishiding = false;
    // How far the row's bottom edge is above the list's bottom edge: what an opening panel may take
    // before the list has to scroll.
    float rowBottom = list->getInnerContainer()->convertToWorldSpace(getPosition()).y;
    float listBottom = list->convertToWorldSpace(Vec2(0, 0)).y;
    float room = rowBottom - listBottom;

    struct Opening {
        float h = 0, full = 0, width = 0, room = 0, scroll = 0;
        bool follow = false, blocked = false;
    };
    auto o = std::make_shared<Opening>();
    o->room = room;
    if (_leafNode) {
        // Closing: turn round from the height reached.
        stopAllActions();
        stopEffect();
        o->h = _leafNode->getContentSize().height;
        o->full = _endHeigh;
        if (o->full - o->h > room) o->scroll = (o->full - o->h - room) / float(_count);
    } else {
        _leafNode = list->getLeafNode(*this);
        if (auto listener = _mlistener) listener(_leafNode);
        o->full = _leafNode->getContentSize().height;
        _endHeigh = o->full;
        _step = int(std::ceil(o->full / float(_count)));
        if (o->full > room) o->scroll = (o->full - room) / float(_count);
        o->h = 0;
    }
    auto panel = _leafNode;
    o->width = panel->getContentSize().width;
    panel->setContentSize(Size(o->width, o->h));
    list->doLayout();
    if (_step <= 0) {
        // A panel of no height has nothing to animate.
        if (auto done = panel->effectOverListener) done(true);
        return;
    }
    startEffect([this, panel, o] {
        auto tree = _targetlist.lock();
        if (!tree) {
            stopEffect();
            return;
        }
        o->h += float(_step);
        if (o->h < o->full) {
            panel->setContentSize(Size(o->width, o->h));
        } else {
            panel->setContentSize(Size(o->width, o->full));
            stopEffect();
            if (auto done = panel->effectOverListener) done(true);
        }
        tree->doLayout();
        if (o->scroll == 0) return;
        Vec2 inner = tree->getInnerContainerPosition();
        // The content never moves past its lower end (y 0), which the spread step could overshoot.
        if (o->follow) {
            tree->setInnerContainerPosition(Vec2(inner.x, std::min(0.f, inner.y + o->scroll)));
            tree->doLayout();
            return;
        }
        float y = inner.y + o->scroll;
        if (y <= 0.5f) {
            if (o->blocked) {
                // The content has grown enough to scroll again: spread what is left over the frames left.
                o->blocked = false;
                o->follow = true;
                float framesLeft = (o->full - o->h) / float(_step);
                if (framesLeft > 0) o->scroll = (o->full - o->room + y) / framesLeft;
            }
            tree->setInnerContainerPosition(Vec2(inner.x, std::min(0.f, y)));
            tree->doLayout();
        } else {
            o->blocked = true;
        }
    });
}
