// The prop selection scene.
#include "src/ui/scene/main/PropScene.h"

#include "native/Clock.h"
#include "src/app/data/play.h"
#include "src/command/command.h"
#include "src/command/gameTexts.h"
#include "src/framework/GlobalEnum.h"
#include "src/framework/api/EventType.h"
#include "src/framework/debug/debug.h"
#include "src/framework/display.h"
#include "src/framework/functions.h"
#include "src/framework/studio/TextFit.h"
#include "src/framework/studio/UILayerExtend.h"
#include "src/gameInit.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {
// Runs the screen on which the player picks props, watches the energy refill and starts a game.
// build() fills the panel and the control vectors; touches then drive pick(), unpick() and play().
// The energy lives in Player, and updateLastTime() and tickPower() credit it from elapsed clock
// time, so units that fell due before the scene opened arrive on entry. shownRemaining_ ties the
// countdown to the message play() shows. Picked props are taken from Player in play(), just before
// the scene switch.
constexpr const char* POWER_FULL = "main_prop_img_06.png";
constexpr const char* POWER_EMPTY = "main_prop_img_07.png";
constexpr const char* NO_COUNTDOWN = "LAST 0m0s";
constexpr int PROP_COUNT = 12;
constexpr int PER_LINE = 4;
constexpr int SLOT_COUNT = 2;
constexpr float POWER_SCALE = 0.8f;
// Above the panel's plates and board.
constexpr int CONTROL_Z = 2;

/// Calls fn when a touch ends on the widget.
void onTouchEnded(const widgets::WidgetPtr& widget, std::function<void()> fn) {
    // Null is accepted, so the lookups in build() can be passed straight in without a check at
    // each button.
    if (!widget) return;
    widget->addTouchEventListener([fn = std::move(fn)](widgets::Widget*, widgets::TouchEventType type) {
        if (type == widgets::TouchEventType::Ended) fn();
    });
}
} // namespace

std::shared_ptr<PropScene> PropScene::create() {
    auto scene = std::make_shared<PropScene>();
    scene->build();
    return scene;
}

PropScene::PropScene() : PhysicsSceneExtend("PropScene") {
    setName("PropScene");
    addEvent(COMMAND_PLAYER_COIN_UPDATE);
}

void PropScene::handlerEvent(const EventId& event, const Value&) {
    if (event == EventId(COMMAND_PLAYER_COIN_UPDATE)) showCoins();
}

void PropScene::build() {
    // Without the panel build() stops here: the control vectors stay empty, the labels and buyView
    // stay null and no countdown starts.
    jsonLayout = Command ? Command->createNodeByjsonName("Prop_Panel") : nullptr;
    if (!jsonLayout) {
        ASSERT("PropScene: no panel Prop_Panel", DEBUG_ERROR);
        return;
    }
    addChild(jsonLayout);
    Node* root = jsonLayout.get();
    const float H = UI_VSIZE.h;

    if (auto score = UILayerExtend::getChildAs<widgets::Text>(root, "label_score")) {
        score->setString(numberToText(Player->getheightScore()));
        TextFit::fitInNamedFrame(*score, *root, "img_bestplate", "img_bestcap");
    }

    const float gap = H == 1136 ? 160 : 100;
    for (int i = 1; i <= PROP_COUNT; ++i) {
        auto tile = propControl::create(std::to_string(i));
        int line = (i - 1) / PER_LINE, place = (i - 1) % PER_LINE;
        tile->setPosition(80 + 162 * place, H - 310 - gap * line);
        tile->setTouchEnabled(true);
        // The listener is stored in the tile itself, so it captures a plain pointer; a shared one
        // would make the tile keep itself alive.
        propControl* raw = tile.get();
        onTouchEnded(tile, [this, raw] { pick(*raw); });
        jsonLayout->addChild(tile, CONTROL_Z);
        shopControls.push_back(tile);
    }
    for (int j = 1; j <= SLOT_COUNT; ++j) {
        auto slot = propControl::create();
        slot->setPosition(80 + 162 * (j - 1), 80);
        slot->setTouchEnabled(true);
        propControl* raw = slot.get();
        onTouchEnded(slot, [this, raw] { unpick(*raw); });
        jsonLayout->addChild(slot, CONTROL_Z);
        propControls.push_back(slot);
    }
    for (int k = 1; k <= MAX_POWER; ++k) {
        auto image = display::newImage(POWER_EMPTY);
        image->setScale(POWER_SCALE);
        image->setPosition(180 + 48 * (k - 1), H - 140);
        jsonLayout->addChild(image, CONTROL_Z);
        powerControls.push_back(image);
    }
    updatePower();

    label_powertime = UILayerExtend::getChildAs<widgets::Text>(root, "label_powertime");
    shownRemaining_ = 0;
    if (label_powertime) label_powertime->setString(NO_COUNTDOWN);
    label_coin_ = UILayerExtend::getChildAs<widgets::Text>(root, "label_coin");
    showCoins();

    onTouchEnded(UILayerExtend::getChild(root, "btn_play"), [this] { play(); });
    onTouchEnded(UILayerExtend::getChild(root, "btn_getitem"), [] { display::enterScene(LUCK_SCENE); });
    buyView = std::make_shared<buyPowerView>();
    buyView->addEventListener("EVENT_BUY", [this](const Event&) { onBought(); });
    onTouchEnded(UILayerExtend::getChild(root, "btn_addPower"), [this] { buyView->show(); });
    onTouchEnded(UILayerExtend::getChild(root, "btn_back"), [] { display::enterScene(BEGIN_SCENE); });

    // Left until the images and the label exist, because a credited unit updates both at once.
    updateLastTime();
    command::gameProxy("JNI_TRACKERSCREEN", "PropScene");
}

void PropScene::updatePower() {
    double power = Player->power();
    // Image k stands for unit k + 1. The power is a double, so 2.5 units would light two images
    // and leave the third empty.
    for (size_t k = 0; k < powerControls.size(); ++k)
        powerControls[k]->loadTexture(double(k + 1) <= power ? POWER_FULL : POWER_EMPTY,
                                      widgets::TextureResType::Plist);
}

void PropScene::updateLastTime() {
    if (Player->power() >= MAX_POWER) {
        shownRemaining_ = 0;
        if (label_powertime) label_powertime->setString(NO_COUNTDOWN);
        return;
    }
    // The first step runs directly, so the label is right at once and not a second later. The
    // repeating action is added when none exists, which keeps a second call from doubling the
    // ticks.
    tickPower();
    // A tick that filled the energy has nothing left to count.
    if (!power_action && Player->power() < MAX_POWER)
        power_action = NodeExtend::schedule(
            this, [this] { tickPower(); }, 1.0f);
}

// Turns elapsed time into whole units and carries the rest over. If GET_POWER_TIME were 600 and
// 1500 seconds had passed, gained would be 2 and the time handed to addPower() now - 300, which
// keeps the 300 seconds already waited for the next unit.
void PropScene::tickPower() {
    double now = double(native::Clock::getInstance().now());
    Player->settleFuturePowertime(now);
    double elapsed = now - Player->powertime();
    double gained = std::floor(elapsed / GET_POWER_TIME);
    if (gained > 0) {
        Player->addPower(gained, now - std::fmod(elapsed, GET_POWER_TIME));
        updatePower();
        if (Player->power() >= MAX_POWER) {
            stopCountdown();
            shownRemaining_ = 0;
            if (label_powertime) label_powertime->setString(NO_COUNTDOWN);
            return;
        }
    }
    shownRemaining_ = nextUnitIn(now);
    if (label_powertime) label_powertime->setString("LAST " + timeFormat(shownRemaining_));
}

double PropScene::nextUnitIn(double now) const {
    double remaining = GET_POWER_TIME - (now - (Player ? Player->powertime() : now));
    // A unit falls due on the countdown's next tick, within the second.
    return std::max(remaining, 1.0);
}

void PropScene::stopCountdown() {
    if (!power_action) return;
    stopAction(power_action);
    // Cleared so that a later updateLastTime() can schedule a new action and a second stop does
    // nothing.
    power_action = nullptr;
}

void PropScene::showCoins() {
    if (!label_coin_) return;
    label_coin_->setString(numberToText(Player->coin()));
    if (jsonLayout) TextFit::fitInNamedFrame(*label_coin_, *jsonLayout, "img_coinplate", "img_coin");
}

void PropScene::onBought() {
    stopCountdown();
    updatePower();
    shownRemaining_ = 0;
    if (label_powertime) label_powertime->setString(NO_COUNTDOWN);
    showCoins();
}

void PropScene::onExit() {
    consolePrint("PropScene onExit");
}

// The checks come before any change: a tile with none left, a prop already in a slot, or two full
// slots leave the tile's count as it was.
void PropScene::pick(propControl& tile) {
    if (tile.count <= 0) return;
    for (auto& slot : propControls)
        if (slot->sid == tile.sid) return;
    for (auto& slot : propControls) {
        if (slot->prop) continue;
        tile.useCount();
        slot->addProp(tile.sid);
        return;
    }
}

// The tile is found through slot.sid, so the slot is emptied last, after the search. Tiles without
// data are passed over.
void PropScene::unpick(propControl& slot) {
    if (!slot.prop) return;
    for (auto& tile : shopControls) {
        if (tile->data && tile->data->sid == slot.sid) {
            tile->addCount();
            break;
        }
    }
    slot.removeProp();
}

void PropScene::play() {
    if (starting_) return;
    // Without energy the press spends nothing; the player is told why and when the next unit comes.
    if (Player->power() <= 0) {
        // The time the countdown shows, so the two never disagree by the second between its ticks.
        double left =
            shownRemaining_ > 0 ? shownRemaining_ : nextUnitIn(double(native::Clock::getInstance().now()));
        display::showMsg(gameText(GameText::NoEnergy, {timeFormat(left)}));
        return;
    }
    if (!display::isSceneRegistered(MAIN_SCENE)) {
        // Spending first would lose the energy and the props to a switch that cannot happen.
        ASSERT(std::string("PropScene: no scene ") + MAIN_SCENE, DEBUG_ERROR);
        return;
    }
    starting_ = true;
    Player->usePower();
    Value args = Value::array();
    // Empty slots are passed on too, which keeps the positions: with prop 3 in the second slot
    // alone, args holds an empty text and then "3", and Player is charged for the second slot
    // alone.
    for (auto& slot : propControls) {
        if (!slot->sid.empty()) Player->addProp(slot->sid, -1);
        args.push_back(slot->sid);
    }
    display::enterScene(MAIN_SCENE, args);
}
