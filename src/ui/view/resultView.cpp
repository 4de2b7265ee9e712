// The result pop-up: result music, the game's numbers, the coins credited at once, sharing and OK.
#include "src/ui/view/resultView.h"
#include "src/ui/scene/SceneNames.h"

#include "native/Cashier.h"
#include "native/SoundManager.h"
#include "src/app/data/play.h"
#include "src/command/gameTexts.h"
#include "src/framework/display.h"
#include "src/framework/functions.h"
#include "src/framework/studio/TextFit.h"
#include "src/framework/studio/UILayerExtend.h"
#include "src/gameLinks.h"

using namespace engine;

namespace {
constexpr const char* RESULT_MUSIC = "res/sound/result.mp3";

/// Shows the number in the label, shrunk to fit its plate or row, beside the row's caption or icon.
void showNumber(Node* root, const std::string& name, double value, const std::string& frame,
                const std::string& neighbour = "") {
    auto label = UILayerExtend::getChildAs<widgets::Text>(root, name);
    if (!label) return;
    label->setString(numberToText(value));
    TextFit::fitInNamedFrame(*label, *root, frame, neighbour);
}
/// Tells the player where the shared picture went and that the text is ready to paste.
void showShared(const native::Cashier::ShareResult& r) {
    std::string text =
        r.file.empty() ? gameText(GameText::ShareNotSaved) : gameText(GameText::ShareSaved, {r.file});
    if (r.copied) text += "\n" + gameText(GameText::ShareCopied);
    display::showMsg(text, LONG_NOTICE_SIZE);
}
} // namespace

std::string resultView::shareText(double score, const std::string& language) {
    const std::string points = numberToText(score);
    if (language == "en")
        return "I scored " + points + " #PIPPALO Free on ios " + links::SHARE_IOS_EN + " Android " +
               links::SHARE_ANDROID_EN + " #Tolvane";
    return "ピッパロで" + points + "点を獲得したよ！みんなで遊ぼう！ios " + links::SHARE_IOS_JP +
           " Android " + links::SHARE_ANDROID_JP + " #ピッパロ #トルヴェイン";
}

void resultView::init() {
    native::SoundManager::getInstance()->playMusic(RESULT_MUSIC, false);
    widgets::WidgetPtr panel = addPanel("Result_Panel");
    if (panel) {
        Node* root = panel.get();
        std::weak_ptr<resultView> self = weakSelf<resultView>();
        onTouchEnded(root, "btn_ok", [self] {
            auto view = self.lock();
            if (!view) return;
            Player->setHeightScore(view->score);
            display::enterScene(scenes::PROP_SCENE);
        });
        showNumber(root, "label_score", score, "img_scoreplate");
        showNumber(root, "label_combo", combo, "img_row_combo", "img_cap_combo");
        showNumber(root, "label_coin", coin, "img_row_coin", "img_coin");
        onTouchEnded(root, "btn_tw", [self] {
            auto view = self.lock();
            if (!view) return;
            native::Cashier::getInstance()->screenshot(
                shareText(view->score, Player->language()),
                [](const native::Cashier::ShareResult& r) { showShared(r); });
        });
    }
    // The coins belong to the player as soon as the game is over, panel or not, and only once.
    if (!credited_) {
        credited_ = true;
        Player->addcoin(coin);
    }
}

void resultView::onExit() {}
