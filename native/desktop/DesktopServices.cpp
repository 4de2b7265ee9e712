// Making and installing the desktop services.
#include "native/desktop/DesktopServices.h"

#include "native/Cashier.h"
#include "native/NoticeToolkit.h"
#include "native/PortServerInstance.h"
#include "native/PreferenceStore.h"
#include "native/Settings.h"
#include "native/SoundManager.h"
#include "native/desktop/CurlHttpBackend.h"
#include "native/desktop/DesktopCashier.h"
#include "native/desktop/DesktopNoticeToolkit.h"
#include "native/desktop/SdlSoundManager.h"
#include "native/desktop/SqlitePreferenceStore.h"
#include "native/desktop/TcpPortServer.h"
#include "native/desktop/UserDirs.h"

namespace native::desktop {

std::shared_ptr<PreferenceStore> createDefaultPreferenceStore() {
    return std::make_shared<SqlitePreferenceStore>(dataDir() + "/prefs.sqlite", settings().storeReadOnly);
}

std::shared_ptr<SoundManager> createDefaultSoundManager() {
    return std::make_shared<SdlSoundManager>(!settings().headless);
}

std::shared_ptr<Cashier> createDefaultCashier() {
    // The function captures nothing and looks the services up when it runs, so it releases
    // whichever are installed at that moment.
    return std::make_shared<DesktopCashier>(settings().sandboxStore, [] { releaseDesktopServices(); });
}

std::shared_ptr<NoticeToolkit> createDefaultNoticeToolkit() {
    return std::make_shared<DesktopNoticeToolkit>();
}

std::unique_ptr<HttpUtils::Backend> createHttpBackend(const HttpUtils::Options& options) {
    return std::make_unique<CurlHttpBackend>(options);
}

std::shared_ptr<PortServerInstance> createDefaultPortServer() {
    return std::make_shared<TcpPortServer>(settings().serverHost, settings().serverPort);
}

void installDesktopServices() {
    PreferenceStore::setInstance(createDefaultPreferenceStore());
    SoundManager::setInstance(createDefaultSoundManager());
    Cashier::setInstance(createDefaultCashier());
    NoticeToolkit::setInstance(createDefaultNoticeToolkit());
    PortServerInstance::setInstance(createDefaultPortServer());
    // Hands over the maker itself; no HTTP backend is created here.
    HttpUtils::setBackendFactory(createHttpBackend);
}

} // namespace native::desktop
