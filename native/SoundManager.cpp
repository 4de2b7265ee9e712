// The installed sound service.
#include "native/SoundManager.h"

#include "native/desktop/DesktopServices.h"

#include <mutex>

namespace native {

namespace {
std::mutex g_mutex;
std::shared_ptr<SoundManager> g_instance;
} // namespace

SoundManager* SoundManager::getInstance() {
    std::lock_guard lock(g_mutex);
    if (!g_instance) g_instance = desktop::createDefaultSoundManager();
    return g_instance.get();
}

void SoundManager::setInstance(std::shared_ptr<SoundManager> sound) {
    std::lock_guard lock(g_mutex);
    g_instance = std::move(sound);
}

} // namespace native
