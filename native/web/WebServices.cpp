// Making and installing the page's services; the desktop's store, sound and store front serve as they
// are, on the page's file system and Web Audio.
#include "native/web/WebServices.h"

#include "native/Cashier.h"
#include "native/NoticeToolkit.h"
#include "native/PortServerInstance.h"
#include "native/PreferenceStore.h"
#include "native/Settings.h"
#include "native/SoundManager.h"
#include "native/desktop/DesktopServices.h"
#include "native/desktop/SdlSoundManager.h"
#include "native/desktop/SqlitePreferenceStore.h"
#include "native/desktop/UserDirs.h"
#include "native/web/FetchHttpBackend.h"
#include "native/web/WebCashier.h"
#include "native/web/WebNoticeToolkit.h"
#include "native/web/WebPortServer.h"
#include "native/web/WebPreferenceStore.h"

namespace native::web {

// Reads headless and sandboxStore once, while building the services, so the settings must be
// filled in before this call.
void installWebServices() {
    auto sqlite = std::make_shared<desktop::SqlitePreferenceStore>(desktop::dataDir() + "/prefs.sqlite");
    // Only the wrapper is installed: a write made straight to the inner store would change the
    // file without asking the page to copy it.
    PreferenceStore::setInstance(std::make_shared<WebPreferenceStore>(sqlite));
    // The flag is inverted: a headless run passes false.
    SoundManager::setInstance(std::make_shared<desktop::SdlSoundManager>(!settings().headless));
    Cashier::setInstance(std::make_shared<WebCashier>(settings().sandboxStore, [] { releaseWebServices(); }));
    NoticeToolkit::setInstance(std::make_shared<WebNoticeToolkit>());
    PortServerInstance::setInstance(std::make_shared<WebPortServer>());
    // HTTP gets a factory instead of a shared instance: each call builds a new backend from its
    // options, and the caller owns it.
    HttpUtils::setBackendFactory(
        [](const HttpUtils::Options& o) { return std::make_unique<FetchHttpBackend>(o); });
}

// Has no sync step of its own: the folder is copied when the store's flush goes through
// WebPreferenceStore.
void releaseWebServices() {
    desktop::releaseDesktopServices();
}

void uninstallWebServices() {
    desktop::uninstallDesktopServices();
}

} // namespace native::web
