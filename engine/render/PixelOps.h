// Blending premultiplied pixels, one at a time and four at a time (SSE2 where the CPU has it).
#pragma once

#include "engine/render/Raster.h"

#include <algorithm>
#include <cstdint>

// The four-wide loops use SSE2 where the target has it (every x86-64), and portable code elsewhere
// (the WebAssembly build) or where the build asks for it (PIPPALO_PORTABLE_PIXELS), so that the
// portable code is built and tested on x86-64 too. Both give every pixel the same value.
#if defined(__SSE2__) && !defined(PIPPALO_PORTABLE_PIXELS)
#define PIPPALO_SSE2 1
#include <emmintrin.h>
#else
#define PIPPALO_SSE2 0
#endif

#define PIPPALO_PIXEL_INLINE inline __attribute__((always_inline))

namespace engine::raster::ops {

using Pixel = uint32_t;

/// x * f / 255, rounded, for one channel.
PIPPALO_PIXEL_INLINE uint32_t mulChannel(uint32_t x, uint32_t f) {
    uint32_t t = x * f + 128;
    return (t + (t >> 8)) >> 8;
}

/// Every channel of p times f / 255, rounded, two channels per multiply.
PIPPALO_PIXEL_INLINE Pixel scale(Pixel p, uint32_t f) {
    uint32_t rb = (p & 0x00FF00FFu) * f + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((p >> 8) & 0x00FF00FFu) * f + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}

/// Channel by channel product of two premultiplied colours.
PIPPALO_PIXEL_INLINE Pixel modulate(Pixel s, Pixel m) {
    return mulChannel(s >> 24, m >> 24) << 24 | mulChannel((s >> 16) & 255, (m >> 16) & 255) << 16 |
           mulChannel((s >> 8) & 255, (m >> 8) & 255) << 8 | mulChannel(s & 255, m & 255);
}

/// s over d. A premultiplied colour never has a channel above its alpha, so the sum cannot carry.
PIPPALO_PIXEL_INLINE Pixel over(Pixel d, Pixel s) {
    uint32_t a = s >> 24;
    if (a == 255) return s;
    if (a == 0) return d;
    return s + scale(d, 255 - a);
}

/// Light added to the target's colour, each channel saturating; the target keeps its alpha.
PIPPALO_PIXEL_INLINE Pixel add(Pixel d, Pixel s) {
    if ((s & 0x00FFFFFFu) == 0) return d;
    uint32_t r = std::min(255u, ((d >> 16) & 255) + ((s >> 16) & 255));
    uint32_t g = std::min(255u, ((d >> 8) & 255) + ((s >> 8) & 255));
    uint32_t b = std::min(255u, (d & 255) + (s & 255));
    return (d & 0xFF000000u) | r << 16 | g << 8 | b;
}

#if PIPPALO_SSE2

/// Four pixels.
using Quad = __m128i;

PIPPALO_PIXEL_INLINE Quad load4(const Pixel* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
PIPPALO_PIXEL_INLINE void store4(Pixel* p, Quad q) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), q);
}
PIPPALO_PIXEL_INLINE Quad gather4(Pixel a, Pixel b, Pixel c, Pixel d) {
    return _mm_set_epi32(int(d), int(c), int(b), int(a));
}
PIPPALO_PIXEL_INLINE Quad splat4(Pixel p) {
    return _mm_set1_epi32(int(p));
}

/// Factors for the channels of two pixels (16-bit lanes in memory order B, G, R, A).
using Factors = __m128i;
PIPPALO_PIXEL_INLINE Factors factorsOf(Pixel m) {
    auto c = [m](int shift) { return short((m >> shift) & 255); };
    return _mm_setr_epi16(c(0), c(8), c(16), c(24), c(0), c(8), c(16), c(24));
}

/// 16-bit lanes x * f / 255, rounded: with t = x * f + 128, (t + (t >> 8)) >> 8, which for every
/// 16-bit t is the high half of t * 257.
PIPPALO_PIXEL_INLINE __m128i mulLanes(__m128i x, __m128i f) {
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, f), _mm_set1_epi16(128));
    return _mm_mulhi_epu16(t, _mm_set1_epi16(257));
}

PIPPALO_PIXEL_INLINE Quad modulate4(Quad s, Factors m) {
    const __m128i z = _mm_setzero_si128();
    return _mm_packus_epi16(mulLanes(_mm_unpacklo_epi8(s, z), m), mulLanes(_mm_unpackhi_epi8(s, z), m));
}

PIPPALO_PIXEL_INLINE bool allClear4(Quad s) {
    return _mm_movemask_epi8(_mm_cmpeq_epi32(s, _mm_setzero_si128())) == 0xFFFF;
}
PIPPALO_PIXEL_INLINE bool allOpaque4(Quad s) {
    const __m128i a = _mm_set1_epi32(int(0xFF000000u));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, a), a)) == 0xFFFF;
}

PIPPALO_PIXEL_INLINE Quad over4(Quad d, Quad s) {
    const __m128i z = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    __m128i slo = _mm_unpacklo_epi8(s, z), shi = _mm_unpackhi_epi8(s, z);
    __m128i alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, 0xFF), 0xFF);
    __m128i ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, 0xFF), 0xFF);
    __m128i dlo = mulLanes(_mm_unpacklo_epi8(d, z), _mm_sub_epi16(full, alo));
    __m128i dhi = mulLanes(_mm_unpackhi_epi8(d, z), _mm_sub_epi16(full, ahi));
    return _mm_add_epi8(s, _mm_packus_epi16(dlo, dhi));
}

PIPPALO_PIXEL_INLINE Quad add4(Quad d, Quad s) {
    return _mm_adds_epu8(d, _mm_andnot_si128(_mm_set1_epi32(int(0xFF000000u)), s));
}

#else

struct Quad {
    Pixel p[4];
};
PIPPALO_PIXEL_INLINE Quad load4(const Pixel* p) {
    return Quad{{p[0], p[1], p[2], p[3]}};
}
PIPPALO_PIXEL_INLINE void store4(Pixel* p, Quad q) {
    std::copy(q.p, q.p + 4, p);
}
PIPPALO_PIXEL_INLINE Quad gather4(Pixel a, Pixel b, Pixel c, Pixel d) {
    return Quad{{a, b, c, d}};
}
PIPPALO_PIXEL_INLINE Quad splat4(Pixel p) {
    return Quad{{p, p, p, p}};
}
using Factors = Pixel;
PIPPALO_PIXEL_INLINE Factors factorsOf(Pixel m) {
    return m;
}
PIPPALO_PIXEL_INLINE Quad modulate4(Quad s, Factors m) {
    for (Pixel& p : s.p)
        p = modulate(p, m);
    return s;
}
PIPPALO_PIXEL_INLINE bool allClear4(Quad s) {
    return (s.p[0] | s.p[1] | s.p[2] | s.p[3]) == 0;
}
PIPPALO_PIXEL_INLINE bool allOpaque4(Quad s) {
    return (s.p[0] & s.p[1] & s.p[2] & s.p[3]) >> 24 == 255;
}
PIPPALO_PIXEL_INLINE Quad over4(Quad d, Quad s) {
    for (int i = 0; i < 4; ++i)
        d.p[i] = over(d.p[i], s.p[i]);
    return d;
}
PIPPALO_PIXEL_INLINE Quad add4(Quad d, Quad s) {
    for (int i = 0; i < 4; ++i)
        d.p[i] = add(d.p[i], s.p[i]);
    return d;
}

#endif

using Mode = Blend;

template <Mode B> PIPPALO_PIXEL_INLINE void put(Pixel& d, Pixel s) {
    if constexpr (B == Mode::Copy)
        d = s;
    else if constexpr (B == Mode::Over)
        d = over(d, s);
    else
        d = add(d, s);
}

template <Mode B> PIPPALO_PIXEL_INLINE void put4(Pixel* d, Quad s) {
    if constexpr (B == Mode::Copy) {
        store4(d, s);
    } else if constexpr (B == Mode::Over) {
        if (allClear4(s)) return;
        store4(d, allOpaque4(s) ? s : over4(load4(d), s));
    } else {
        if (allClear4(s)) return;
        store4(d, add4(load4(d), s));
    }
}

/// How a texel is tinted before it is blended: not at all, by one grey (opacity alone), by one
/// colour, or by a colour that changes from pixel to pixel.
enum class Tint { None, Grey, Color, Varying };

/// A constant tint, ready for both widths.
struct TintOf {
    Pixel color;
    Factors factors;
    explicit TintOf(Pixel c) : color(c), factors(factorsOf(c)) {}
    template <Tint T> PIPPALO_PIXEL_INLINE Pixel apply(Pixel p) const {
        if constexpr (T == Tint::Grey)
            return scale(p, color & 255);
        else if constexpr (T == Tint::Color)
            return modulate(p, color);
        else
            return p;
    }
    template <Tint T> PIPPALO_PIXEL_INLINE Quad apply4(Quad q) const {
        if constexpr (T == Tint::Grey || T == Tint::Color)
            return modulate4(q, factors);
        else
            return q;
    }
};

/// The kind of a constant premultiplied tint.
inline Tint tintKind(Pixel c) {
    if (c == 0xFFFFFFFFu) return Tint::None;
    const Pixel k = c & 255;
    return c == (k << 24 | k << 16 | k << 8 | k) ? Tint::Grey : Tint::Color;
}

} // namespace engine::raster::ops
