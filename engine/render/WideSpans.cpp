// Textured spans and row copies eight pixels at a time with AVX2, where the CPU has it (chosen at
// run time): the same sums as the four-wide loops, lane for lane, so the picture does not depend on
// the CPU. The one eight-wide level: AVX-512 saved 0.03 % of a 60 Hz frame in bench_game, and new
// levels must show their share of a frame there (README.md in this folder).
#include "engine/render/Spans.h"

#include <algorithm>
#include <cstdlib>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(PIPPALO_PORTABLE_PIXELS)
#define PIPPALO_WIDE_SPANS 1
#include <immintrin.h>
#endif

#if PIPPALO_WIDE_SPANS

#pragma GCC push_options
#pragma GCC target("avx2")
#define PIPPALO_WIDE_FUNCTION __attribute__((target("avx2")))
#define PIPPALO_WIDE_INLINE inline __attribute__((always_inline, target("avx2")))
namespace engine::raster::spans::avx2 {

namespace {

using ops::Mode;
using ops::Tint;
using ops::TintOf;
using Oct = __m256i;

/// The 32-bit lanes of a and b (sixteen in all, a's first) that `at` names.
PIPPALO_WIDE_INLINE Oct pick16(Oct a, Oct at, Oct b) {
    return _mm256_blendv_epi8(_mm256_permutevar8x32_epi32(a, at), _mm256_permutevar8x32_epi32(b, at),
                              _mm256_cmpgt_epi32(at, _mm256_set1_epi32(7)));
}

/// 16-bit lanes x * f / 255, rounded (as ops::mulLanes).
PIPPALO_WIDE_INLINE Oct mulLanes8(Oct x, Oct f) {
    const Oct t = _mm256_add_epi16(_mm256_mullo_epi16(x, f), _mm256_set1_epi16(128));
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

PIPPALO_WIDE_INLINE Oct modulate8(Oct s, Oct factors) {
    const Oct z = _mm256_setzero_si256();
    return _mm256_packus_epi16(mulLanes8(_mm256_unpacklo_epi8(s, z), factors),
                               mulLanes8(_mm256_unpackhi_epi8(s, z), factors));
}

PIPPALO_WIDE_INLINE bool allClear8(Oct s) {
    return _mm256_testz_si256(s, s) != 0;
}

PIPPALO_WIDE_INLINE bool allOpaque8(Oct s) {
    const Oct a = _mm256_set1_epi32(int(0xFF000000u));
    return _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, a), a)) == -1;
}

/// s over d, as ops::over4. Each channel of d is weighed by 255 minus its pixel's alpha in s, which
/// one byte shuffle of s's complement spreads to the channels' 16-bit lanes.
PIPPALO_WIDE_INLINE Oct over8(Oct d, Oct s) {
    const Oct z = _mm256_setzero_si256();
    const Oct lowPixels = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1, 3, -1, 3,
                                           -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    const Oct highPixels = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1,
                                            11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
    const Oct clear = _mm256_xor_si256(s, _mm256_set1_epi32(-1));
    const Oct dlo = mulLanes8(_mm256_unpacklo_epi8(d, z), _mm256_shuffle_epi8(clear, lowPixels));
    const Oct dhi = mulLanes8(_mm256_unpackhi_epi8(d, z), _mm256_shuffle_epi8(clear, highPixels));
    return _mm256_add_epi8(s, _mm256_packus_epi16(dlo, dhi));
}

/// Light added, the target keeping its alpha, as ops::add4.
PIPPALO_WIDE_INLINE Oct add8(Oct d, Oct s) {
    return _mm256_adds_epu8(d, _mm256_andnot_si256(_mm256_set1_epi32(int(0xFF000000u)), s));
}

/// Eight texels tinted and blended onto d. Drawn over, clear ones are skipped before they are
/// tinted; added, they are added as they come, since a test would cost more than adding nothing.
template <Mode B, Tint T> PIPPALO_WIDE_INLINE void put8(Pixel* d, Oct s, Oct factors) {
    if constexpr (B == Mode::Over)
        if (allClear8(s)) return;
    if constexpr (T == Tint::Grey || T == Tint::Color) s = modulate8(s, factors);
    Oct* at = reinterpret_cast<Oct*>(d);
    if constexpr (B == Mode::Copy) {
        _mm256_storeu_si256(at, s);
    } else if constexpr (B == Mode::Over && T == Tint::Grey) {
        // A grey tint short of white leaves no texel opaque.
        if (allClear8(s)) return;
        _mm256_storeu_si256(at, over8(_mm256_loadu_si256(at), s));
    } else if constexpr (B == Mode::Over) {
        if (allClear8(s)) return;
        _mm256_storeu_si256(at, allOpaque8(s) ? s : over8(_mm256_loadu_si256(at), s));
    } else {
        _mm256_storeu_si256(at, add8(_mm256_loadu_si256(at), s));
    }
}

/// Texel coordinates inside the texels fit 32 bits and row numbers 16, as in the four-wide loop.
template <Mode B, Tint T, Walk W>
PIPPALO_WIDE_FUNCTION int wideRow(Pixel* d, int n, const TexelWalk& w, const TintOf& tint) {
    const size_t stride = size_t(w.tex->width);
    if (stride >= 32768 || n < 8) return 0;
    const Pixel* base = w.tex->pixels.data();
    const Oct factors = _mm256_broadcastsi128_si256(tint.factors);
    const Oct steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    Oct u8 = _mm256_add_epi32(_mm256_set1_epi32(int32_t(w.u)),
                              _mm256_mullo_epi32(steps, _mm256_set1_epi32(int32_t(w.du))));
    const Oct du8 = _mm256_set1_epi32(int32_t(w.du * 8));
    int i = 0;
    if constexpr (W == Walk::AlongRow) {
        const size_t rowAt = size_t(w.v >> 16) * stride;
        const int* row = reinterpret_cast<const int*>(base + rowAt);
        // Where eight pixels take their texels from at most sixteen in a row that can be read
        // whole, two loads and two permutes pick them, far cheaper than a gather.
        const int64_t uLast = w.u + w.du * (n - 1);
        const size_t farthest = size_t(std::max(w.u, uLast) >> 16);
        if (std::abs(w.du) * 7 < (int64_t(15) << 16) && rowAt + farthest + 16 <= w.tex->pixels.size()) {
            int64_t u = w.u;
            const int64_t du7 = w.du * 7;
            for (; i + 8 <= n; i += 8) {
                const int lo = int(std::min(u, u + du7) >> 16);
                const Oct at = _mm256_sub_epi32(_mm256_srli_epi32(u8, 16), _mm256_set1_epi32(lo));
                const Oct a = _mm256_loadu_si256(reinterpret_cast<const Oct*>(row + lo));
                const Oct b = _mm256_loadu_si256(reinterpret_cast<const Oct*>(row + lo + 8));
                put8<B, T>(d + i, pick16(a, at, b), factors);
                u8 = _mm256_add_epi32(u8, du8), u += w.du * 8;
            }
            return i;
        }
        for (; i + 8 <= n; i += 8) {
            put8<B, T>(d + i, _mm256_i32gather_epi32(row, _mm256_srli_epi32(u8, 16), 4), factors);
            u8 = _mm256_add_epi32(u8, du8);
        }
    } else {
        Oct v8 = _mm256_add_epi32(_mm256_set1_epi32(int32_t(w.v)),
                                  _mm256_mullo_epi32(steps, _mm256_set1_epi32(int32_t(w.dv))));
        const Oct dv8 = _mm256_set1_epi32(int32_t(w.dv * 8));
        const Oct stride8 = _mm256_set1_epi32(int32_t(stride));
        const int* texels = reinterpret_cast<const int*>(base);
        for (; i + 8 <= n; i += 8) {
            const Oct at = _mm256_add_epi32(_mm256_madd_epi16(_mm256_srli_epi32(v8, 16), stride8),
                                            _mm256_srli_epi32(u8, 16));
            put8<B, T>(d + i, _mm256_i32gather_epi32(texels, at, 4), factors);
            u8 = _mm256_add_epi32(u8, du8), v8 = _mm256_add_epi32(v8, dv8);
        }
    }
    return i;
}

/// A row of texels copied one to one, eight at a time.
template <Mode B, Tint T>
PIPPALO_WIDE_FUNCTION int wideCopy(Pixel* d, const Pixel* s, int n, const TintOf& tint) {
    const Oct factors = _mm256_broadcastsi128_si256(tint.factors);
    int i = 0;
    for (; i + 8 <= n; i += 8)
        put8<B, T>(d + i, _mm256_loadu_si256(reinterpret_cast<const Oct*>(s + i)), factors);
    return i;
}

template <Mode B> WideCopyFn wideCopyFor(Tint kind) {
    switch (kind) {
    case Tint::None:
        return &wideCopy<B, Tint::None>;
    case Tint::Grey:
        return &wideCopy<B, Tint::Grey>;
    case Tint::Color:
        return &wideCopy<B, Tint::Color>;
    default:
        return nullptr;
    }
}

/// The most texel columns one filtered span is weighed from in one go.
constexpr int kMaxColumns = 1024;

/// A texture drawn larger along one row of texels, filtered: the two rows are weighed down once per
/// column into 16-bit channels, then each pixel weighs its two columns across, four pixels at a time.
template <Mode B, Tint T>
PIPPALO_WIDE_FUNCTION int wideFilteredRow(Pixel* d, int n, const TexelWalk& w, const TintOf& tint) {
    if (n < 4) return 0;
    const int64_t first = w.u - 0x8000, last = w.u + w.du * (n - 1) - 0x8000;
    const int64_t x0 = std::min(first, last) >> 16, x1 = (std::max(first, last) >> 16) + 1;
    if (x1 - x0 + 1 > kMaxColumns) return 0;
    const size_t stride = size_t(w.tex->width);
    const Pixel* upper = w.tex->pixels.data() + size_t((w.v - 0x8000) >> 16) * stride + size_t(x0);
    const uint32_t fy = uint32_t((w.v - 0x8000) >> 8) & 255;
    // A row that weighs its lower row by nothing does not read it (it may lie past the texels).
    const Pixel* lower = fy ? upper + stride : upper;
    // Room past the last column for the eight-column windows read below.
    alignas(32) uint16_t down[(kMaxColumns + 8) * 4];
    {
        const __m128i z = _mm_setzero_si128();
        const __m128i wy0 = _mm_set1_epi16(short(256 - fy)), wy1 = _mm_set1_epi16(short(fy));
        const int columns = int(x1 - x0) + 1;
        // Four columns a step, then two; an odd last column is read alone, never past the span's
        // texels.
        const Oct wy0x = _mm256_set1_epi16(short(256 - fy)), wy1x = _mm256_set1_epi16(short(fy));
        int c = 0;
        for (; c + 4 <= columns; c += 4) {
            const Oct a = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + c)));
            const Oct b = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + c)));
            _mm256_store_si256(
                reinterpret_cast<Oct*>(down + c * 4),
                _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, wy0x), _mm256_mullo_epi16(b, wy1x)),
                                  8));
        }
        for (; c < columns; c += 2) {
            const bool two = c + 1 < columns;
            auto load = [two](const Pixel* p) {
                return two ? _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))
                           : _mm_cvtsi32_si128(int(*p));
            };
            const __m128i a = _mm_unpacklo_epi8(load(upper + c), z);
            const __m128i b = _mm_unpacklo_epi8(load(lower + c), z);
            _mm_store_si128(
                reinterpret_cast<__m128i*>(down + c * 4),
                _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, wy0), _mm_mullo_epi16(b, wy1)), 8));
        }
    }
    // Eight pixels a step: each gathers its left and right columns (four 16-bit channels each) and
    // weighs them across with its own fx, spread to its four lanes.
    const Oct spread = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 8, 9, 8, 9, 8, 9, 8, 9, 0, 1, 0, 1, 0, 1, 0,
                                        1, 8, 9, 8, 9, 8, 9, 8, 9);
    const Oct full = _mm256_set1_epi16(256);
    const __m128i origin = _mm_set1_epi32(int32_t(x0)), half = _mm_set1_epi32(0x8000),
                  mask = _mm_set1_epi32(255);
    const auto* left = reinterpret_cast<const long long*>(down);
    const auto* right = reinterpret_cast<const long long*>(down + 4);
    const Oct factors = _mm256_broadcastsi128_si256(tint.factors);
    __m128i u4 = _mm_add_epi32(_mm_set1_epi32(int32_t(w.u)),
                               _mm_mullo_epi32(_mm_setr_epi32(0, 1, 2, 3), _mm_set1_epi32(int32_t(w.du))));
    const __m128i du4 = _mm_set1_epi32(int32_t(w.du * 4));
    auto four = [&]() {
        const __m128i su = _mm_sub_epi32(u4, half);
        u4 = _mm_add_epi32(u4, du4);
        const __m128i col = _mm_sub_epi32(_mm_srai_epi32(su, 16), origin);
        const Oct fx =
            _mm256_shuffle_epi8(_mm256_cvtepu32_epi64(_mm_and_si128(_mm_srai_epi32(su, 8), mask)), spread);
        const Oct l = _mm256_i32gather_epi64(left, col, 8), r = _mm256_i32gather_epi64(right, col, 8);
        return _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(l, _mm256_sub_epi16(full, fx)), _mm256_mullo_epi16(r, fx)),
            8);
    };
    int i = 0;
    // Where four pixels take their columns from a window of eight (a texel covers at least three
    // fifths of a pixel), the window's two loads and permutes pick them, far cheaper than gathers.
    if (std::abs(w.du) * 3 < (int64_t(5) << 16)) {
        const Oct two = _mm256_set1_epi32(2), pairs = _mm256_setr_epi32(0, 1, 0, 1, 0, 1, 0, 1);
        int64_t su = w.u - 0x8000;
        const int64_t du3 = w.du * 3;
        auto fourInWindow = [&]() {
            const int lo = int((std::min(su, su + du3) >> 16) - x0);
            const __m128i s4 = _mm_sub_epi32(u4, half);
            u4 = _mm_add_epi32(u4, du4), su += w.du * 4;
            const __m128i col = _mm_sub_epi32(_mm_srai_epi32(s4, 16), _mm_set1_epi32(int32_t(x0) + lo));
            const Oct fx = _mm256_shuffle_epi8(
                _mm256_cvtepu32_epi64(_mm_and_si128(_mm_srai_epi32(s4, 8), mask)), spread);
            // Each pixel's column as the pair of 32-bit words that hold its four channels.
            const Oct wide = _mm256_slli_epi32(_mm256_cvtepu32_epi64(col), 1);
            const Oct at = _mm256_add_epi32(_mm256_or_si256(wide, _mm256_slli_epi64(wide, 32)), pairs);
            const Oct atRight = _mm256_add_epi32(at, two);
            const Oct* window = reinterpret_cast<const Oct*>(down + size_t(lo) * 4);
            const Oct a = _mm256_loadu_si256(window), b = _mm256_loadu_si256(window + 1);
            const Oct l = pick16(a, at, b), r = pick16(a, atRight, b);
            return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(l, _mm256_sub_epi16(full, fx)),
                                                      _mm256_mullo_epi16(r, fx)),
                                     8);
        };
        for (; i + 8 <= n; i += 8) {
            const Oct a = fourInWindow(), b = fourInWindow();
            put8<B, T>(d + i, _mm256_permute4x64_epi64(_mm256_packus_epi16(a, b), 0xD8), factors);
        }
    }
    for (; i + 8 <= n; i += 8) {
        const Oct a = four(), b = four();
        put8<B, T>(d + i, _mm256_permute4x64_epi64(_mm256_packus_epi16(a, b), 0xD8), factors);
    }
    if (i + 4 <= n) {
        const Oct a = four();
        const __m128i q = _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packus_epi16(a, a), 0x08));
        if (B == Mode::Copy || !ops::allClear4(q)) ops::put4<B>(d + i, tint.apply4<T>(q));
        i += 4;
    }
    return i;
}

template <Mode B, Walk W> WideRowFn wideFor(Tint kind) {
    if constexpr (W == Walk::BilinearAlongRow) {
        switch (kind) {
        case Tint::None:
            return &wideFilteredRow<B, Tint::None>;
        case Tint::Grey:
            return &wideFilteredRow<B, Tint::Grey>;
        case Tint::Color:
            return &wideFilteredRow<B, Tint::Color>;
        default:
            return nullptr;
        }
    }
    switch (kind) {
    case Tint::None:
        return &wideRow<B, Tint::None, W>;
    case Tint::Grey:
        return &wideRow<B, Tint::Grey, W>;
    case Tint::Color:
        return &wideRow<B, Tint::Color, W>;
    default:
        return nullptr;
    }
}

template <Mode B> WideRowFn wideFor(Tint kind, Walk walk) {
    switch (walk) {
    case Walk::Free:
        return wideFor<B, Walk::Free>(kind);
    case Walk::AlongRow:
        return wideFor<B, Walk::AlongRow>(kind);
    case Walk::BilinearAlongRow:
        return wideFor<B, Walk::BilinearAlongRow>(kind);
    default:
        return nullptr;
    }
}

WideCopyFn copyFor(Blend blend, Tint kind) {
    switch (blend) {
    case Blend::Copy:
        return wideCopyFor<Mode::Copy>(kind);
    case Blend::Over:
        return wideCopyFor<Mode::Over>(kind);
    default:
        return wideCopyFor<Mode::Add>(kind);
    }
}

WideRowFn rowFor(Blend blend, Tint kind, Walk walk) {
    switch (blend) {
    case Blend::Copy:
        return wideFor<Mode::Copy>(kind, walk);
    case Blend::Over:
        return wideFor<Mode::Over>(kind, walk);
    default:
        return wideFor<Mode::Add>(kind, walk);
    }
}

} // namespace
} // namespace engine::raster::spans::avx2
#undef PIPPALO_WIDE_FUNCTION
#undef PIPPALO_WIDE_INLINE
#pragma GCC pop_options

#endif

namespace engine::raster::spans {

namespace {

/// The widest loops the CPU has, at most `level`.
WideLoops availableUpTo(WideLoops level) {
#if PIPPALO_WIDE_SPANS
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2 ? level : WideLoops::None;
#else
    (void)level;
    return WideLoops::None;
#endif
}

} // namespace

WideCopyFn wideCopyFor(Blend blend, ops::Tint kind, WideLoops level) {
#if PIPPALO_WIDE_SPANS
    if (availableUpTo(level) == WideLoops::Avx2) return avx2::copyFor(blend, kind);
#else
    (void)blend, (void)kind, (void)level;
#endif
    return nullptr;
}

WideRowFn wideRowFor(Blend blend, ops::Tint kind, Walk walk, WideLoops level) {
#if PIPPALO_WIDE_SPANS
    if (availableUpTo(level) == WideLoops::Avx2) return avx2::rowFor(blend, kind, walk);
#else
    (void)blend, (void)kind, (void)walk, (void)level;
#endif
    return nullptr;
}

} // namespace engine::raster::spans

namespace engine::raster {

WideLoops availableWideLoops() {
    return spans::availableUpTo(WideLoops::Avx2);
}

} // namespace engine::raster
