// The installed server connection and the frame layout.
#include "native/PortServerInstance.h"

#include "native/desktop/DesktopServices.h"

#include <mutex>

namespace native {

namespace {
std::mutex g_mutex;
std::shared_ptr<PortServerInstance> g_instance;
} // namespace

PortServerInstance* PortServerInstance::getInstance() {
    std::lock_guard lock(g_mutex);
    if (!g_instance) g_instance = desktop::createDefaultPortServer();
    return g_instance.get();
}

void PortServerInstance::setInstance(std::shared_ptr<PortServerInstance> server) {
    std::lock_guard lock(g_mutex);
    g_instance = std::move(server);
}

std::vector<uint8_t> encodeFrame(int kind, int port, const std::vector<uint8_t>& payload) {
    uint32_t len = uint32_t(3 + payload.size());
    std::vector<uint8_t> f;
    f.reserve(4 + len);
    f.push_back(uint8_t(len >> 24));
    f.push_back(uint8_t(len >> 16));
    f.push_back(uint8_t(len >> 8));
    f.push_back(uint8_t(len));
    f.push_back(uint8_t(kind));
    f.push_back(uint8_t(port >> 8));
    f.push_back(uint8_t(port));
    f.insert(f.end(), payload.begin(), payload.end());
    return f;
}

} // namespace native
