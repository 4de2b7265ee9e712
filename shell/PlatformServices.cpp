// The one place the shell chooses between the desktop's and the browser's services.
#include "shell/PlatformServices.h"

#ifdef __EMSCRIPTEN__
#include "native/web/WebServices.h"
#else
#include "native/desktop/DesktopServices.h"
#endif

namespace shell {

#ifdef __EMSCRIPTEN__
void installPlatformServices() {
    native::web::installWebServices();
}
void uninstallPlatformServices() {
    native::web::uninstallWebServices();
}
#else
void installPlatformServices() {
    native::desktop::installDesktopServices();
}
void uninstallPlatformServices() {
    native::desktop::uninstallDesktopServices();
}
#endif

} // namespace shell
