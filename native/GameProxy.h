// Sends a native command (a code and a value) to the native side of the platform the game runs on.
#pragma once

#include <string>

namespace native {

/// Android: the bridge's JniHelperManager.gameProxy; iOS and the desktop builds (Windows, Linux):
/// Cashier's gameProxy, whose desktop service keeps the local ranking. Nothing comes back.
void dispatchGameProxy(const std::string& code, const std::string& value);

} // namespace native
