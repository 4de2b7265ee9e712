// The lucky draw scene.
#include "src/ui/scene/luck/LuckScene.h"

#include "engine/actions/Actions.h"
#include "native/Cashier.h"
#include "native/SoundManager.h"
#include "src/app/data/play.h"
#include "src/command/command.h"
#include "src/command/gameTexts.h"
#include "src/framework/api/EventType.h"
#include "src/framework/debug/debug.h"
#include "src/framework/display.h"
#include "src/framework/functions.h"
#include "src/framework/mComponent/MUILoading.h"
#include "src/framework/studio/TextFit.h"
#include "src/framework/studio/UILayerExtend.h"

#include <cmath>

using namespace engine;

namespace {
constexpr const char* START_IDLE = "main_btn_26.png";
constexpr const char* START_SPINNING = "main_btn_27.png";
constexpr const char* NO_COINS_MESSAGE = "la_font_02.png";
constexpr int WHEEL_SEGMENTS = 12;
constexpr double ICON_RADIUS = 225;
// Where icon 1 starts, in radians from the top of the wheel, clockwise.
constexpr double ICON_START = 16.5;
constexpr float WHEEL_ICON_SCALE = 0.8f;
// The store's fixed second argument of a coin purchase.
constexpr int PAY_AMOUNT = 88;

/// Calls fn when a touch begins on the widget.
void onTouchBegan(const widgets::WidgetPtr& widget, std::function<void()> fn) {
    if (!widget) return;
    widget->addTouchEventListener([fn = std::move(fn)](widgets::Widget*, widgets::TouchEventType type) {
        if (type == widgets::TouchEventType::Began) fn();
    });
}
} // namespace

// Panel and handlers are built only once a shared pointer owns the scene.
std::shared_ptr<LuckScene> LuckScene::create() {
    auto scene = std::make_shared<LuckScene>();
    scene->build();
    return scene;
}

LuckScene::LuckScene() : PhysicsSceneExtend("LuckScene") {
    setName("LuckScene");
    // An event arriving before build() does no harm, as showCoins() returns while there is no
    // label.
    addEvent(COMMAND_PLAYER_COIN_UPDATE);
}

void LuckScene::handlerEvent(const EventId& event, const Value&) {
    if (event == EventId(COMMAND_PLAYER_COIN_UPDATE)) showCoins();
}

void LuckScene::build() {
    jsonLayout = Command ? Command->createNodeByjsonName("luckPanel") : nullptr;
    if (!jsonLayout) {
        ASSERT("LuckScene: no panel luckPanel", DEBUG_ERROR);
        return;
    }
    addChild(jsonLayout);
    Node* root = jsonLayout.get();
    img_luck = UILayerExtend::getChildAs<widgets::ImageView>(root, "img_luck");
    if (img_luck) {
        img_luck->setTouchEnabled(false);
        Size size = img_luck->getContentSize();
        float cx = size.width / 2, cy = size.height / 2;
        for (int i = 1; i <= WHEEL_SEGMENTS; ++i) {
            auto icon = DynamicImage::create("res/images/icon/prop_" + std::to_string(i) + ".png");
            icon->setScale(WHEEL_ICON_SCALE);
            double a = (i + 0.5) * (2 * M_PI / WHEEL_SEGMENTS) + ICON_START;
            icon->setPosition(float(cx + ICON_RADIUS * std::sin(a)), float(cy + ICON_RADIUS * std::cos(a)));
            img_luck->addChild(icon);
            icons.push_back(icon);
        }
        onTouchBegan(img_luck, [this] { stopSpin(); });
        wheel = std::make_unique<LuckWheel>(img_luck);
        wheel->onLanded = [this] { showPrize(); };
    }
    label_coin_ = UILayerExtend::getChildAs<widgets::Text>(root, "label_coin");
    showCoins();

    btn_start_ = UILayerExtend::getChildAs<widgets::Button>(root, "btn_start");
    onTouchBegan(btn_start_, [this] { startSpin(); });
    onTouchBegan(UILayerExtend::getChild(root, "btn_back"), [this] {
        // The spin ends with the scene: the switch comes after this frame's steps, which must not
        // add a prize any more.
        if (spin_action) {
            stopAction(spin_action);
            spin_action = nullptr;
        }
        display::enterScene(PROP_SCENE);
    });
    for (int pack = 1; pack <= int(PACK_COINS.size()); ++pack)
        onTouchBegan(UILayerExtend::getChild(root, "btn_buy" + std::to_string(pack)),
                     [this, pack] { buy(pack); });

    command::gameProxy("JNI_TRACKERSCREEN", "LuckScene");
}

void LuckScene::startSpin() {
    if (spin_action || !img_luck) return;
    if (Player->coin() < NEED_COIN) {
        command::alertShow(NO_COINS_MESSAGE);
        return;
    }
    Player->addcoin(-NEED_COIN);
    showCoins();
    if (btn_start_) {
        btn_start_->setTouchEnabled(false);
        btn_start_->loadTextureNormal(START_SPINNING, widgets::TextureResType::Plist);
    }
    steps = 0;
    spin_action = NodeExtend::schedule(
        img_luck.get(), [this] { step(); }, STEP_TIME);
    img_luck->setTouchEnabled(true);
    if (Command) native::SoundManager::getInstance()->playEffect(Command->getSound("zhuan"));
}

void LuckScene::step() {
    float r = img_luck->getRotation();
    // The wrap comes before the addition, so the wheel can rest at a full 360; prizeAt() allows
    // for that.
    if (r >= 360) r -= 360;
    r += SEGMENT;
    img_luck->setRotation(r);
    if (wheel) wheel->stepped(SEGMENT);
    if (++steps >= MAX_STEPS) stopSpin();
}

void LuckScene::stopSpin() {
    if (!spin_action) return;
    img_luck->stopAction(spin_action);
    spin_action = nullptr;
    img_luck->setTouchEnabled(false);
    if (btn_start_) {
        btn_start_->loadTextureNormal(START_IDLE, widgets::TextureResType::Plist);
        btn_start_->setTouchEnabled(true);
    }
    lastPrize_ = prizeAt(img_luck->getRotation());
    Player->addProp(std::to_string(lastPrize_), 1);
    if (wheel) wheel->land();
}

int LuckScene::prizeAt(double rotation) {
    // Rounding absorbs small float errors in the angle. If SEGMENT is 30, 90 gives 3 and
    // PRIZES[2], while 360 gives 12 % 12 = 0, raised to 12 and PRIZES[11]. A negative angle is
    // raised the same way: -30 gives -1, then 11.
    int k = int(std::lround(rotation / SEGMENT)) % WHEEL_SEGMENTS;
    if (k <= 0) k += WHEEL_SEGMENTS;
    return PRIZES[size_t(k - 1)];
}

void LuckScene::showPrize() {
    // A prize number without an icon shows nothing.
    if (lastPrize_ < 1 || lastPrize_ > int(icons.size())) return;
    auto& icon = icons[size_t(lastPrize_ - 1)];
    // The icon grows from 0.8 to 1.08 and returns to 0.8, the scale build() gave it.
    icon->runAction(Sequence::create(ScaleTo::create(0.15f, WHEEL_ICON_SCALE * 1.35f),
                                     ScaleTo::create(0.25f, WHEEL_ICON_SCALE)));
}

void LuckScene::buy(int pack) {
    // The waiting layer (with a store payment's long time-out) stands from the request until the
    // store answers; it also keeps a second pack from being asked for meanwhile.
    display::showLoading(std::nullopt, true);
    std::weak_ptr<MUILoading> waiting = MUILoading::current();
    // The answer may come after the player left: the coins are the player's either way, and every
    // coin display on screen follows the profile's change.
    native::Cashier::getInstance()->pay(pack, PAY_AMOUNT, [waiting](int result) {
        // Only this purchase's layer: after a scene switch another one may be waiting for something else.
        if (auto layer = waiting.lock(); layer && layer == MUILoading::current()) display::closeLoading();
        consolePrint("result--------------------------------------------" + std::to_string(result));
        if (result == native::Cashier::PAY_UNAVAILABLE) {
            display::showMsg(gameText(GameText::StoreUnavailable));
            return;
        }
        if (result <= 0) return;
        if (result <= int(PACK_COINS.size())) Player->addcoin(PACK_COINS[size_t(result - 1)]);
    });
}

void LuckScene::showCoins() {
    if (!label_coin_) return;
    label_coin_->setString(numberToText(Player->coin()));
    if (jsonLayout) TextFit::fitInNamedFrame(*label_coin_, *jsonLayout, "img_coinplate", "img_coin");
}

void LuckScene::onExit() {
    consolePrint("LuckScene onExit");
}
