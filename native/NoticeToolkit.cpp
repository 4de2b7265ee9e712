// The installed toolkit.
#include "native/NoticeToolkit.h"

#include "native/desktop/DesktopServices.h"

#include <mutex>

namespace native {

namespace {
std::mutex g_mutex;
std::shared_ptr<NoticeToolkit> g_instance;
} // namespace

NoticeToolkit* NoticeToolkit::getInstance() {
    std::lock_guard lock(g_mutex);
    if (!g_instance) g_instance = desktop::createDefaultNoticeToolkit();
    return g_instance.get();
}

void NoticeToolkit::setInstance(std::shared_ptr<NoticeToolkit> toolkit) {
    std::lock_guard lock(g_mutex);
    g_instance = std::move(toolkit);
}

} // namespace native
