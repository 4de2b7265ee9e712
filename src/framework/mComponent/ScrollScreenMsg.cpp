// Building the message strip, its pop-in and fade-out, and the two-message queue.
#include "src/framework/mComponent/ScrollScreenMsg.h"

#include "engine/actions/Actions.h"
#include "src/framework/GameServices.h"
#include "src/framework/GlobalEnum.h"
#include "src/framework/display.h"
#include "src/framework/mComponent/LabelElement.h"
#include "src/framework/mComponent/MUILoading.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr float MIN_HEIGHT = 88;

std::vector<std::weak_ptr<ScrollScreenMsg>>& holderList() {
    // The entries are weak, so the list keeps no holder alive; the scene owns them once they are
    // added.
    static std::vector<std::weak_ptr<ScrollScreenMsg>> l;
    return l;
}

} // namespace

ScrollScreenMsgPtr ScrollScreenMsg::makeHolder(const NodePtr& content, float contentHeight, float contentX) {
    loadLoadingAtlas();
    auto h = std::make_shared<ScrollScreenMsg>();
    h->setContentSize(Size(1, 1));
    h->setPosition(UI_VSIZE.w / 2, UI_VSIZE.h / 2);
    h->setLocalZOrder(TOP_ORDER + 100);
    NodeExtend::setNodeEventEnabled(h.get(), true);

    // Content up to 58 high gets the minimum strip of 88; content 100 high gets 130.
    const float H = std::max(contentHeight + 30, MIN_HEIGHT);
    auto panel = display::newImage("public_loading_panel.png");
    panel->setScale9Enabled(true);
    panel->setCapInsets(Rect(315, 40, 10, 8));
    panel->setContentSize(Size(UI_VSIZE.w, H));
    panel->setTouchEnabled(false);
    panel->setPosition(0.5f, 0.5f);
    // The content's anchor point lands at mid-height of the panel, so content anchored at its
    // vertical middle sits centred.
    content->setPosition(contentX, H / 2);
    panel->addChild(content);
    h->addChild(panel);
    h->uilayout = panel;
    h->size = Size(UI_VSIZE.w, H);
    return h;
}

ScrollScreenMsgPtr ScrollScreenMsg::build(const std::string& message, float fontsize) {
    auto label = LabelElement::create(message, fontsize, DEFAULT_FONT, DEFAULT_COLOR,
                                      GameServices::getInstance()->styleSet("alter"));
    label->setDimentWidth(UI_VSIZE.w - 20);
    label->setHorType(ALIGN_CENTER);
    // The label must be laid out before its height is read below, because that height sizes the
    // panel.
    label->updataViewRightNow();
    return makeHolder(label, label->getContentSize().height, UI_VSIZE.w / 2);
}

ScrollScreenMsgPtr ScrollScreenMsg::build(const NodePtr& message) {
    // The message must not be null here; show filters that out before calling.
    Size s = message->getContentSize();
    // This x suits a node anchored at its left edge: on a 640 wide design, a node 200 wide starts
    // at 220 and ends at 420.
    return makeHolder(message, s.height, (UI_VSIZE.w - s.width) / 2);
}

void ScrollScreenMsg::show(const std::string& message, float fontsize) {
    present(build(message, fontsize));
}

void ScrollScreenMsg::show(const NodePtr& message, float /*fontsize*/) {
    if (message) present(build(message));
}

void ScrollScreenMsg::present(const ScrollScreenMsgPtr& holder) {
    Scene* scene = display::getRunningScene();
    // Without a running scene the message is dropped, not kept for later.
    if (!scene) return;
    auto& list = holderList();
    // Dead entries go first, so that the size tests below count only living holders.
    std::erase_if(list, [](const std::weak_ptr<ScrollScreenMsg>& w) { return w.expired(); });
    if (!list.empty()) {
        if (list.size() > 1) {
            // Its exit takes it out of the list.
            if (auto oldest = list.front().lock()) oldest->removeFromParent(true);
        }
        // The list is tested again because removing the oldest holder runs onExit, which erases
        // from this same list.
        if (!list.empty()) {
            if (auto older = list.front().lock())
                older->runAction(
                    MoveTo::create(0.1f, Vec2(UI_VSIZE.w / 2, UI_VSIZE.h / 2 + holder->size.height)));
        }
    }
    list.push_back(holder);
    scene->addChild(holder, holder->getLocalZOrder());
}

std::vector<ScrollScreenMsgPtr> ScrollScreenMsg::holders() {
    std::vector<ScrollScreenMsgPtr> out;
    for (auto& w : holderList())
        if (auto h = w.lock()) out.push_back(h);
    return out;
}

void ScrollScreenMsg::onEnter() {
    // A holder that enters again after its panel has removed itself has nothing left to animate.
    if (!uilayout || uilayout->getParent() != this) return;
    uilayout->setScale(0.5f);
    uilayout->setOpacity(0);
    // The scale steps, 0.1 and 0.2 s, last as long as the 0.3 s fade beside them. With the 1 s
    // wait and the 0.3 s pop-out the panel lives 1.6 s.
    auto popIn = Spawn::create(Sequence::create(ScaleTo::create(0.1f, 1.05f), ScaleTo::create(0.2f, 1.0f)),
                               FadeIn::create(0.3f));
    auto popOut = Spawn::create(Sequence::create(ScaleTo::create(0.2f, 1.05f), ScaleTo::create(0.1f, 0.75f)),
                                FadeOut::create(0.3f));
    uilayout->runAction(Sequence::create(popIn, DelayTime::create(1.0f), popOut, RemoveSelf::create(true)));
}

void ScrollScreenMsg::onExit() {
    // Whichever holder leaves, the oldest entry goes: holders leave oldest first.
    auto& list = holderList();
    if (!list.empty()) list.erase(list.begin());
}
