// window.open with "noopener": the opened page cannot reach or navigate the game's page.
#include "native/web/WebNoticeToolkit.h"

#include "engine/base/Log.h"
#include "native/NativeLog.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace native::web {

void WebNoticeToolkit::openUrl(const std::string& url, OpenFailed failed) {
    if (refuseAddress(url, failed)) return;
    // The caller hears of a failure on the game thread, never inside this call.
    auto fail = [failed](const std::string& why) { reportFailure(failed, why); };
#ifdef __EMSCRIPTEN__
    const int opened = EM_ASM_INT(
        {
            try {
                window.open(UTF8ToString($0), "_blank", "noopener");
                return 1;
            } catch (e) {
                return 0;
            }
        },
        url.c_str());
    if (!opened) {
        engine::warn("openUrl: the browser did not open " + url);
        fail("the browser did not open a new tab");
        return;
    }
#endif
    log("openUrl " + url);
}

} // namespace native::web
