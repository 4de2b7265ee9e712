// The one callback error handler.
#include "engine/base/CallbackGuard.h"

namespace engine {

namespace {
CallbackErrorHandler& handler() {
    static CallbackErrorHandler h;
    return h;
}
} // namespace

void setCallbackErrorHandler(CallbackErrorHandler h) {
    handler() = std::move(h);
}

void reportCallbackError(std::exception_ptr e) {
    if (!handler()) std::rethrow_exception(e);
    handler()(e);
}

} // namespace engine
