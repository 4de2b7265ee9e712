// Where errors that escape a callback go: to one installed handler, or up to the caller when none is.
#pragma once

#include <exception>
#include <functional>

namespace engine {

/// Receives an error that escaped a timer, action, touch or node-event callback.
using CallbackErrorHandler = std::function<void(std::exception_ptr)>;

/// Installs the handler (empty: errors propagate out of Director::mainLoop).
void setCallbackErrorHandler(CallbackErrorHandler h);
/// Hands an escaped error to the handler; rethrows it when there is none.
void reportCallbackError(std::exception_ptr e);

/// Runs f, handing anything it throws to the installed handler.
template <class F> void guarded(F&& f) {
    try {
        f();
    } catch (...) {
        reportCallbackError(std::current_exception());
    }
}

} // namespace engine
