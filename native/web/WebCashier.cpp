// The page's side is Module.pippaloShare (shell/web/pre.js), which answers asynchronously: the share
// sheet, or the download and the clipboard.
#include "native/web/WebCashier.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "native/NativeLog.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace native::web {

void WebCashier::screenshot(const std::string& text) {
    auto* renderer = engine::Director::getInstance()->getRenderer();
    std::string png;
    if (!renderer || !renderer->encodeScreenshot(png)) {
        log("screenshot: the picture could not be made; sharing the text only");
        png.clear();
    }
#ifdef __EMSCRIPTEN__
    EM_ASM(
        {
            if (typeof Module.pippaloShare == "function")
                Module.pippaloShare(HEAPU8.slice($0, $0 + $1), UTF8ToString($2));
        },
        png.data(), png.size(), text.c_str());
#endif
    log("share text: " + text);
}

} // namespace native::web
