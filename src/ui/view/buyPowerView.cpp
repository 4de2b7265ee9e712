// The buy-energy pop-up.
#include "src/ui/view/buyPowerView.h"

#include "engine/widgets/ImageView.h"
#include "src/app/data/play.h"
#include "src/command/gameTexts.h"
#include "src/framework/display.h"
#include "src/framework/functions.h"
#include "src/framework/studio/UILayerExtend.h"

using namespace engine;

void buyPowerView::init() {
    sold_ = false;
    widgets::WidgetPtr panel = addPanel("buyPower_Panel");
    // sold_ is already reset here, so buy(), which needs no panel, can sell even when none loaded.
    if (!panel) return;
    Node* root = panel.get();
    if (auto title = UILayerExtend::getChildAs<widgets::ImageView>(root, "img_title")) {
        std::string lang = Player->language();
        title->loadTexture("res/images/language/" + lang + "/la_font_05.png", widgets::TextureResType::Local);
    }
    // The handlers hold the view weakly: a press after it is gone finds lock() empty and does
    // nothing.
    std::weak_ptr<buyPowerView> self = weakSelf<buyPowerView>();
    onTouchEnded(root, "btn_close", [self] {
        if (auto view = self.lock()) view->close();
    });
    onTouchEnded(root, "btn_ok", [self] {
        if (auto view = self.lock()) view->buy();
    });
}

void buyPowerView::onExit() {}

bool buyPowerView::buy() {
    if (sold_) return false;
    // A balance equal to the price is enough: 1000 coins buy and leave 0, 999 do not.
    if (Player->coin() < PRICE) {
        // Nothing changes and the view stays open for a second try; the player hears the price.
        display::showMsg(gameText(GameText::NotEnoughCoins, {numberToText(PRICE)}));
        return false;
    }
    // Marked before anything else happens, so a listener of the event below that calls buy() again
    // gets false.
    sold_ = true;
    Player->addcoin(-PRICE);
    Player->fullPower();
    close();
    // Sent last, so listeners find the coins taken and the energy filled.
    dispatchEvent(Event{"EVENT_BUY", {}});
    return true;
}
