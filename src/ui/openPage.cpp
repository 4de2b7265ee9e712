// The page's failure reaches the player as a scrolling message; the console has the reason.
#include "src/ui/openPage.h"

#include "native/NoticeToolkit.h"
#include "src/command/gameTexts.h"
#include "src/framework/display.h"

void openPage(const std::string& url) {
    native::NoticeToolkit::getInstance()->openUrl(url, [url](const std::string&) {
        display::showMsg(gameText(GameText::PageNotOpened, {url}), LONG_NOTICE_SIZE);
    });
}
