// The null services' one notice each.
#include "native/ServiceSlot.h"

#include "engine/base/Log.h"

namespace native {

void NullServiceNotice::notice() const {
    std::call_once(once_, [this] { engine::warn(what_); });
}

} // namespace native
