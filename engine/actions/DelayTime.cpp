// DelayTime only lets time pass.
#include "engine/actions/DelayTime.h"

#include "engine/actions/Interpolate.h"

namespace engine {

DelayTimePtr DelayTime::create(float duration) {
    auto a = std::make_shared<DelayTime>();
    a->duration_ = sanitizeDuration(duration);
    return a;
}

} // namespace engine
