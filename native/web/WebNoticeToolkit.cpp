// window.open with "noopener": the opened page cannot reach or navigate the game's page.
#include "native/web/WebNoticeToolkit.h"

#include "engine/base/Log.h"
#include "native/HttpUtils.h"
#include "native/NativeLog.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace native::web {

void WebNoticeToolkit::openUrl(const std::string& url) {
    if (!HttpUtils::isHttpUrl(url)) {
        engine::warn("openUrl refused: only http and https addresses are opened, not \"" + url + "\"");
        return;
    }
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
        return;
    }
#endif
    log("openUrl " + url);
}

} // namespace native::web
