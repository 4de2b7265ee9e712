// The entry point every fuzz target defines, called by libFuzzer or by the corpus replay.
#pragma once

#include <cstddef>
#include <cstdint>

/// Runs the target on one input; the return value is always 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
