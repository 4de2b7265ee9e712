// This build runs on Linux; tests can pretend otherwise.
#include "engine/base/Platform.h"

#include <optional>

namespace engine {

namespace {
std::optional<Platform> g_override;
}

Platform getTargetPlatform() {
    if (g_override) return *g_override;
#if defined(_WIN32)
    return Platform::Windows;
#else
    return Platform::Linux;
#endif
}

void setTargetPlatformOverride(Platform p) {
    g_override = p;
}
void clearTargetPlatformOverride() {
    g_override.reset();
}

} // namespace engine
