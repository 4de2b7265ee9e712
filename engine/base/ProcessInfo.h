// What the process can tell about itself: the calls on its stack and the heap it uses.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

/// The caller's stack, innermost first, without the innermost `skip` frames (this function's own
/// frame is never listed); names are demangled where the platform gives them. Empty where the
/// platform cannot walk the stack.
std::vector<std::string> stackFrames(int skip = 0);
/// Bytes of the heap the program has allocated and not freed.
size_t heapBytesInUse();

} // namespace engine
