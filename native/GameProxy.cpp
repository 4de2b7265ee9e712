// The platform switch of native commands.
#include "native/GameProxy.h"

#include "engine/base/Platform.h"
#include "native/Cashier.h"
#include "native/JniHelperManager.h"

namespace native {

void dispatchGameProxy(const std::string& code, const std::string& value) {
    switch (engine::getTargetPlatform()) {
    case engine::Platform::Android:
        JniHelperManager::gameProxy(code, value); // the bridge's answer is of no use to the game
        break;
    case engine::Platform::Windows:
    case engine::Platform::Linux:
    case engine::Platform::IOS:
        Cashier::getInstance()->gameProxy(code, value);
        break;
    }
}

} // namespace native
