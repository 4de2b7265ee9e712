// The page's side is Module.pippaloShare (shell/web/pre.js), which answers later through
// pippalo_share_done: the share sheet, or the download and the clipboard.
#include "native/web/WebCashier.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "native/NativeLog.h"

#include <map>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace native::web {

namespace {
/// Shares the page has not answered yet, by number.
std::map<int, Cashier::ShareDone>& pendingShares() {
    static std::map<int, Cashier::ShareDone> pending;
    return pending;
}
} // namespace

void WebCashier::screenshot(const std::string& text, ShareDone done) {
    auto* renderer = engine::Director::getInstance()->getRenderer();
    std::string png;
    if (!renderer || !renderer->encodeScreenshot(png)) {
        log("screenshot: the picture could not be made; sharing the text only");
        png.clear();
    }
    static int next = 0;
    const int id = ++next;
    pendingShares()[id] = std::move(done);
#ifdef __EMSCRIPTEN__
    EM_ASM(
        {
            if (typeof Module.pippaloShare == "function")
                Module.pippaloShare($3, HEAPU8.slice($0, $0 + $1), UTF8ToString($2));
        },
        png.data(), png.size(), text.c_str(), id);
#endif
    log("share text: " + text);
}

} // namespace native::web

#ifdef __EMSCRIPTEN__
/// The page's answer to share number `id`: the downloaded file's name (empty when nothing was saved)
/// and whether the text reached the clipboard; `sheet` when the browser's own share sheet took it.
extern "C" EMSCRIPTEN_KEEPALIVE void pippalo_share_done(int id, const char* file, int copied, int sheet) {
    auto& pending = native::web::pendingShares();
    auto it = pending.find(id);
    if (it == pending.end()) return;
    native::Cashier::ShareDone done = std::move(it->second);
    pending.erase(it);
    if (sheet || !done) return;
    native::Cashier::ShareResult r;
    r.file = file ? file : "";
    r.copied = copied != 0;
    engine::Director::getInstance()->post([done, r] { done(r); });
}
#endif
