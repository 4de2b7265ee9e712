// An error escaping the function goes to the engine's callback error handler, so the sequence it
// belongs to carries on.
#include "engine/actions/CallFunc.h"

#include "engine/base/CallbackGuard.h"

namespace engine {

CallFuncPtr CallFunc::create(std::function<void()> fn) {
    auto a = std::make_shared<CallFunc>();
    a->fn_ = std::move(fn);
    return a;
}

void CallFunc::execute() {
    // Whoever steps an action holds a reference to it, so fn_ outlives the call.
    if (fn_) guarded(fn_);
}

} // namespace engine
