// Releasing and uninstalling the services, the same for the desktop's and the page's (whose own
// services are built on these).
#include "native/desktop/DesktopServices.h"

#include "native/Cashier.h"
#include "native/NoticeToolkit.h"
#include "native/PortServerInstance.h"
#include "native/PreferenceStore.h"
#include "native/SoundManager.h"
#include "native/desktop/SdlSoundManager.h"

namespace native::desktop {

void releaseDesktopServices() {
    if (auto* sound = dynamic_cast<SdlSoundManager*>(SoundManager::getInstance())) sound->release();
    PortServerInstance::getInstance()->closeSocket();
    PreferenceStore* store = PreferenceStore::getInstance();
    store->flush();
    store->close();
}

void uninstallDesktopServices() {
    releaseDesktopServices();
    HttpUtils::setBackendFactory({});
    PortServerInstance::setInstance(nullptr);
    NoticeToolkit::setInstance(nullptr);
    Cashier::setInstance(nullptr);
    SoundManager::setInstance(nullptr);
    PreferenceStore::setInstance(nullptr);
}

} // namespace native::desktop
