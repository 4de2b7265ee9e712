// The installed shell services.
#include "native/Cashier.h"

#include "native/desktop/DesktopServices.h"

#include <mutex>

namespace native {

namespace {
std::mutex g_mutex;
std::shared_ptr<Cashier> g_instance;
} // namespace

Cashier* Cashier::getInstance() {
    std::lock_guard lock(g_mutex);
    if (!g_instance) g_instance = desktop::createDefaultCashier();
    return g_instance.get();
}

void Cashier::setInstance(std::shared_ptr<Cashier> cashier) {
    std::lock_guard lock(g_mutex);
    g_instance = std::move(cashier);
}

} // namespace native
