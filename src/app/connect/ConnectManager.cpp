// The default notice handler shows the player an alert; other handlers can be installed.
#include "src/app/connect/ConnectManager.h"

#include "src/app/data/play.h"
#include "src/framework/debug/debug.h"
#include "src/framework/mComponent/MUIAlter.h"

#include <string>

namespace {

// Routes a notice code to the one stored handler, or to the built-in alert while that handler is
// empty. The handler is a function-local static, built on first use, so setNoticeHandler and
// noticehandler can come in any order.
ConnectManager::Handler& installed() {
    static ConnectManager::Handler h;
    return h;
}

void defaultHandler(int code) {
    // Only the timeout has a text for the player; other codes end in the log.
    if (code != ConnectManager::NOTICE_TIMEOUT) {
        mlog("<ConnectManager> notice " + std::to_string(code), DEBUG_WARN);
        return;
    }
    bool english = Player->language() == "en";
    AlterInfo info;
    info.info =
        english
            ? std::string("The server did not answer in time.\nPlease check your connection and try again.")
            : std::string(
                  "サーバーから応答がありませんでした。\n通信環境をご確認のうえ、もう一度お試しください。");
    MUIAlter::show(info);
}

} // namespace

void ConnectManager::noticehandler(int code) {
    if (installed())
        installed()(code);
    else
        defaultHandler(code);
}

void ConnectManager::setNoticeHandler(Handler handler) {
    installed() = std::move(handler);
}
