// The process-wide settings.
#include "native/Settings.h"

namespace native {

Settings& settings() {
    static Settings s;
    return s;
}

} // namespace native
