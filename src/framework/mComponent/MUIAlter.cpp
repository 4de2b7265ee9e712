// Building the alert's panel from a request, the priority stack and the answer to a touch.
#include "src/framework/mComponent/MUIAlter.h"

#include "engine/actions/Actions.h"
#include "engine/widgets/Text.h"
#include "src/framework/GameServices.h"
#include "src/framework/GlobalEnum.h"
#include "src/framework/display.h"
#include "src/framework/mComponent/LabelArea.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr const char* ATLAS = "res/images/tips.plist";
constexpr float PANEL_W = 583, PANEL_H = 621;

// The alerts on screen, bottom first. The running scene owns them.
std::vector<std::weak_ptr<MUIAlter>>& alertStack() {
    static std::vector<std::weak_ptr<MUIAlter>> s;
    return s;
}

void loadAtlas() {
    auto& frames = display::getFrameCache();
    if (!frames.isSpriteFramesWithFileLoaded(ATLAS)) frames.addSpriteFramesWithFile(ATLAS);
}

widgets::ButtonPtr textButton(const std::string& skin, const std::string& caption) {
    auto b = display::newTextButton(skin, "tips_button_3.png", "", display::PLIST_PATH,
                                    display::trans(caption), 32, DEFAULT_COLOR);
    return b;
}

} // namespace

// Completes the caller's request in place before copying it into the alert. A request used again
// therefore keeps what the first build filled in: one built with flag 1 still carries "##101" as
// its confirm caption if flag is then changed to 2.
MUIAlterPtr MUIAlter::build(AlterInfo& info) {
    loadAtlas();
    int flag = info.flag.value_or(1);
    info.flag = flag;
    if (!info.confirmtext) info.confirmtext = flag == 1 ? "##101" : "##102";
    if (!info.canceltext) info.canceltext = "##103";
    if (!info.confirtype) info.confirtype = 1;
    if (!info.canceltype) info.canceltype = 1;
    if (!info.infoflag) info.infoflag = 1;

    auto a = std::make_shared<MUIAlter>();
    a->alterinfo = info;
    a->priority = info.priority.value_or(10);
    // The root: a full-screen mask that takes all touches, faded in on entering.
    a->setContentSize(Size(UI_VSIZE.w, UI_VSIZE.h));
    a->setBackGroundColorEnabled(true);
    a->setBackGroundColor(display::COLOR_BLACK);
    a->setBackGroundColorOpacity(100);
    a->setTouchEnabled(true);
    a->setOpacity(0);
    NodeExtend::setNodeEventEnabled(a.get(), true);

    // The layer sits at the screen's centre and the panel is shifted back by half its size, to
    // (-291.5, -310.5), so that scaling the layer in onEnter grows the panel from its middle.
    a->_animalayout = widgets::Layout::create();
    a->_animalayout->setPosition(UI_VSIZE.w / 2, UI_VSIZE.h / 2);
    a->_animalayout->setScale(0.7f);
    a->addChild(a->_animalayout);

    auto panel = widgets::Layout::create();
    panel->setContentSize(Size(PANEL_W, PANEL_H));
    panel->setBackGroundImage("tips_panel_1.png");
    // The panel takes touches itself, so that one landing on it does not count as a touch on the
    // root, which closes the alert.
    panel->setTouchEnabled(true);
    panel->setPosition(-PANEL_W / 2, -PANEL_H / 2);
    a->_animalayout->addChild(panel);
    a->panel = panel;

    // A raw pointer is enough because the widgets holding this handler are descendants of the
    // alert; a shared pointer here would make a cycle that keeps the alert alive.
    MUIAlter* self = a.get();
    auto handler = [self](widgets::Widget* sender) { self->buttonHandler(sender); };

    a->closeButton = display::newButton("tips_closebutton_1.png");
    a->closeButton->setPosition(524, 579);
    a->closeButton->addClickEventListener(handler);
    panel->addChild(a->closeButton, 11);

    auto confirmSkin = [&](bool typeTwoIsPlain) -> std::string {
        int t = *info.confirtype;
        if (typeTwoIsPlain) return t == 1 || t == 3 ? "tips_button_2.png" : t == 2 ? "tips_button_1.png" : "";
        return t == 1 || t == 2 ? "tips_button_2.png" : "";
    };
    std::string confirm;
    // A lone confirm button is centred on the 583 wide panel. With a cancel button the two stand
    // at 180 and 403, each 111.5 from that centre.
    Vec2 confirmAt(291.5f, 80);
    if (flag == 1 || flag == 2) {
        confirm = confirmSkin(true);
    } else if (flag == 3) {
        confirm = confirmSkin(false);
        confirmAt = Vec2(403, 80);
        if (*info.canceltype == 1 || *info.canceltype == 2) {
            a->cancelButton = textButton("tips_button_1.png", *info.canceltext);
            a->cancelButton->setPosition(180, 80);
            a->cancelButton->addClickEventListener(handler);
            panel->addChild(a->cancelButton, 11);
        }
    }
    // Flag 4 leaves confirm unset, so no button is made and confirmButton stays null.
    if (!confirm.empty()) {
        a->confirmButton = textButton(confirm, *info.confirmtext);
        a->confirmButton->setPosition(confirmAt);
        a->confirmButton->addClickEventListener(handler);
        panel->addChild(a->confirmButton, 11);
    }

    // Both message areas end at the same top edge, 35 + 500 = 135 + 400 = 535; without buttons the
    // area only reaches 100 further down, into their row.
    const Size area(500, flag == 4 ? 500 : 400);
    const Vec2 areaAt(39, flag == 4 ? 35 : 135);
    if (auto* text = std::get_if<std::string>(&info.info)) {
        auto la = LabelArea::create(*text, area, info.size.value_or(28), DEFAULT_FONT,
                                    info.color.value_or(COLOR_BROWN),
                                    GameServices::getInstance()->styleSet("alter"));
        la->setLeading(info.leader.value_or(3));
        la->setVerType(info.vtype.value_or(ALIGN_CENTER));
        la->setHorType(info.htype.value_or(ALIGN_CENTER));
        la->updataViewRightNow();
        la->setPosition(areaAt);
        panel->addChild(la);
        // A null node is skipped: the alert then has no message area and message stays null.
        a->message = la;
    } else if (auto node = std::get<NodePtr>(info.info)) {
        Size ns = node->getContentSize();
        if (*info.infoflag == 2) {
            auto sv = display::newScrollView(display::Direction::BOTH);
            sv->setContentSize(area);
            sv->setInnerContainerSize(ns);
            // Centres the node along a side where it is smaller than the area and starts it at 0
            // where it is larger, leaving the rest to scrolling. A 300 by 600 node in the 500 by
            // 400 area goes to (100, 0).
            float w = std::max(area.width, ns.width), h = std::max(area.height, ns.height);
            node->setPosition((w - ns.width) / 2, (h - ns.height) / 2);
            sv->addChild(node);
            sv->setPosition(areaAt);
            panel->addChild(sv);
            a->message = sv;
        } else {
            auto box = widgets::Layout::create();
            box->setContentSize(area);
            // The node is not scaled to fit. One that is larger than the area gets a negative
            // offset and sticks out equally on both sides, for example by 50 each when it is 600
            // wide.
            node->setPosition((area.width - ns.width) / 2, (area.height - ns.height) / 2);
            box->addChild(node);
            box->setPosition(areaAt);
            panel->addChild(box);
            a->message = box;
        }
    }

    auto title = display::newText(36, DEFAULT_COLOR, display::trans(info.title.value_or("##100")));
    title->enableOutline(Color4B(0, 0, 0, 255), 1.5f);
    title->enableShadow(Color4B(0, 0, 0, 255), Vec2(5, -3), 1, 0.3f);
    title->setPosition(291, 582);
    panel->addChild(title);

    // Order 10 puts the mask over the message and title but under the buttons, which were added at
    // 11 and so still get their own touches.
    if (info.mask) {
        a->maskLayout = widgets::Layout::create();
        a->maskLayout->setContentSize(Size(PANEL_W, PANEL_H));
        a->maskLayout->setTouchEnabled(true);
        a->maskLayout->addClickEventListener(handler);
        panel->addChild(a->maskLayout, 10);
    }
    if (!info.nottouchclose) a->addClickEventListener(handler);
    return a;
}

// Shared by the buttons, the mask and the root; a sender other than the confirm button answers
// FLAG_NO. The callback runs while the alert is still on the scene and in the stack, so an alert
// it shows is ranked against this one.
void MUIAlter::buttonHandler(widgets::Widget* sender) {
    // The callback may close or open alerts: keep this one alive until it is done.
    auto keep = std::static_pointer_cast<MUIAlter>(shared_from_this());
    _flag = confirmButton && sender == confirmButton.get() ? FLAG_OK : FLAG_NO;
    if (alterinfo.callback) alterinfo.callback(_flag);
    // Close the alert that was answered, even when the callback opened another one above it.
    if (getParent()) removeFromParent(true);
}

// The request is built even when there is no running scene; the new alert is then dropped on
// return, after the open ones are closed.
void MUIAlter::show(AlterInfo& info) {
    auto a = build(info);
    auto& stack = alertStack();
    Scene* scene = display::getRunningScene();
    if (!scene) {
        hideAll();
        return;
    }
    // Forget alerts that went without leaving a scene.
    std::erase_if(stack, [](const std::weak_ptr<MUIAlter>& w) { return w.expired(); });
    const int n = int(stack.size());
    auto top = n > 0 ? stack.back().lock() : nullptr;
    // A smaller number ranks higher, so a new alert goes just below the top one only if its own
    // number is larger; an equal one goes on top. With one alert of priority 5 open, a new one of
    // priority 10 takes TOP_ORDER + 1 and the old one moves up to TOP_ORDER + 2. Only the top
    // alert is compared.
    if (top && top->priority < a->priority) {
        stack.insert(stack.end() - 1, a);
        top->setLocalZOrder(TOP_ORDER + n + 1);
        a->setLocalZOrder(TOP_ORDER + n);
    } else {
        stack.push_back(a);
        a->setLocalZOrder(TOP_ORDER + n);
    }
    // The scene becomes the owner here; the stack holds the alert weakly, and the local pointer
    // ends with this call.
    scene->addChild(a, a->getLocalZOrder());
}

// Drops expired entries from the top until it finds a live alert, closes that one and stops. The
// request's callback is not called, so an alert closed this way gives no answer.
void MUIAlter::hide() {
    auto& stack = alertStack();
    while (!stack.empty()) {
        auto top = stack.back().lock();
        if (!top) {
            stack.pop_back();
            continue;
        }
        // Removal normally runs onExit, which takes the alert out of this same stack; the local
        // shared pointer keeps it alive for the comparison that follows.
        if (top->getParent()) top->removeFromParent(true);
        // An alert that never reached a scene has no exit to take it out.
        if (!stack.empty() && stack.back().lock() == top) stack.pop_back();
        return;
    }
}

void MUIAlter::hideAll() {
    auto& stack = alertStack();
    // The loop ends because each hide takes at least one entry off the stack, whether expired or
    // live.
    while (!stack.empty())
        hide();
}

// The returned pointers are shared, so a caller that keeps them also keeps closed alerts alive.
std::vector<MUIAlterPtr> MUIAlter::getStack() {
    std::vector<MUIAlterPtr> out;
    for (auto& w : alertStack())
        if (auto a = w.lock()) out.push_back(a);
    return out;
}

void MUIAlter::onEnter() {
    setOpacity(0);
    runAction(FadeTo::create(0.3f, 255));
    _animalayout->setScale(0.7f);
    _animalayout->runAction(Sequence::create(ScaleTo::create(0.2f, 1.05f), ScaleTo::create(0.1f, 1.0f)));
}

// Keeps the stack in step with the scene however the alert was removed. An alert that was added by
// hand after build is not in the stack, and then nothing is erased.
void MUIAlter::onExit() {
    auto& stack = alertStack();
    auto it = std::find_if(stack.begin(), stack.end(),
                           [this](const std::weak_ptr<MUIAlter>& w) { return w.lock().get() == this; });
    if (it != stack.end()) stack.erase(it);
}
