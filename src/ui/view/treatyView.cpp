// The terms pop-up: the full terms open outside the game; agreeing ends the new-player mark.
#include "src/ui/view/treatyView.h"

#include "src/app/data/play.h"
#include "src/gameLinks.h"
#include "src/ui/openPage.h"

using namespace engine;

void treatyView::init() {
    widgets::WidgetPtr panel = addPanel("treatyPanel");
    if (!panel) return;
    Node* root = panel.get();
    std::weak_ptr<treatyView> self = weakSelf<treatyView>();

    onTouchEnded(root, "btn_lookgy", [] { openPage(links::TERMS); });
    onTouchEnded(root, "btn_ok", [self] {
        Player->setisNewPlayer();
        if (auto view = self.lock()) view->close();
    });
}

void treatyView::onExit() {}
