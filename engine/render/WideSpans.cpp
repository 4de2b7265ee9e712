// Textured spans eight pixels at a time with AVX2, or with AVX-512 where the CPU has it, chosen at
// run time: the same sums as the four-wide loops, lane for lane, so the picture does not depend on
// the CPU.
#include "engine/render/Spans.h"

#include <algorithm>
#include <cstdlib>

#if defined(__x86_64__) && defined(__GNUC__)
#define PIPPALO_WIDE_SPANS 1
#include <immintrin.h>
#endif

#if PIPPALO_WIDE_SPANS

#pragma GCC push_options
#pragma GCC target("avx2")
#define PIPPALO_WIDE_FUNCTION __attribute__((target("avx2")))
#define PIPPALO_WIDE_INLINE inline __attribute__((always_inline, target("avx2")))
#define PIPPALO_WIDE_PERMUTE2 0
namespace engine::raster::spans::avx2 {
#include "engine/render/WideSpanLoops.inc"
} // namespace engine::raster::spans::avx2
#undef PIPPALO_WIDE_FUNCTION
#undef PIPPALO_WIDE_INLINE
#undef PIPPALO_WIDE_PERMUTE2
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx2,avx512f,avx512vl,avx512bw")
#define PIPPALO_WIDE_FUNCTION __attribute__((target("avx2,avx512f,avx512vl,avx512bw")))
#define PIPPALO_WIDE_INLINE inline __attribute__((always_inline, target("avx2,avx512f,avx512vl,avx512bw")))
#define PIPPALO_WIDE_PERMUTE2 1
namespace engine::raster::spans::avx512 {
#include "engine/render/WideSpanLoops.inc"
} // namespace engine::raster::spans::avx512
#undef PIPPALO_WIDE_FUNCTION
#undef PIPPALO_WIDE_INLINE
#undef PIPPALO_WIDE_PERMUTE2
#pragma GCC pop_options

#endif

namespace engine::raster::spans {

namespace {

/// The widest loops the CPU has, at most `level`.
WideLoops availableUpTo(WideLoops level) {
#if PIPPALO_WIDE_SPANS
    static const bool avx2 = __builtin_cpu_supports("avx2");
    static const bool avx512 = avx2 && __builtin_cpu_supports("avx512f") &&
                               __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512bw");
    if (level == WideLoops::Widest && !avx512) level = WideLoops::Avx2;
    if (level == WideLoops::Avx2 && !avx2) level = WideLoops::None;
    return level;
#else
    (void)level;
    return WideLoops::None;
#endif
}

} // namespace

WideCopyFn wideCopyFor(Blend blend, ops::Tint kind, WideLoops level) {
    switch (availableUpTo(level)) {
#if PIPPALO_WIDE_SPANS
    case WideLoops::Avx2:
        return avx2::copyFor(blend, kind);
    case WideLoops::Widest:
        return avx512::copyFor(blend, kind);
#endif
    default:
        return nullptr;
    }
}

WideRowFn wideRowFor(Blend blend, ops::Tint kind, Walk walk, WideLoops level) {
    switch (availableUpTo(level)) {
#if PIPPALO_WIDE_SPANS
    case WideLoops::Avx2:
        return avx2::rowFor(blend, kind, walk);
    case WideLoops::Widest:
        return avx512::rowFor(blend, kind, walk);
#endif
    default:
        return nullptr;
    }
}

} // namespace engine::raster::spans

namespace engine::raster {

WideLoops availableWideLoops() {
    return spans::availableUpTo(WideLoops::Widest);
}

} // namespace engine::raster
