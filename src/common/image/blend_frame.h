#pragma once
// The compositing frame shared by every blend mode: the walk over the region,
// the sampling of the source, the opacity step, transparent pixels, the result
// alpha, clamping and rounding and, for straight pixels, the trip through
// premultiplied values. A mode enters only as a template parameter, so each
// (mode, pixel type, region) combination compiles to its own loop.

#include "common/image/blend_mode.h"
#include "common/image/blend_modes.h"
#include "common/image/blend_numerators.h"
#include "common/image/byte_math.h"
#include "common/image/color_space_utils.h"
#include "common/image/cpu_features.h"
#include "common/image/lanes.h"
#include "common/image/pixel_types.h"

#include <immintrin.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace detail {

// The pixels of one image as a blend sees them.
template <typename Pixel> struct BlendPlane
{
    Pixel* pixels = nullptr;
    int width = 0;      // pixels per row at the current scale
    int height = 0;     // rows at the current scale
    int pixelCount = 0; // pixels in the buffer
    int scale = 1;      // integer part of the image's scale
    float opacity = 1.0f;
};

using SeparableFunction = double (*)(double sC, double dC, double sA, double dA);
using LaneFunction = Double4 (*)(Double4 sC, Double4 dC, Double4 sA, Double4 dA);
using ComponentFunction = blend_modes::Hsv (*)(const blend_modes::Hsv& source,
                                               const blend_modes::Hsv& destination);

// A separable mode: its formula F and, for the polynomial modes, the exact
// integer form of the same formula (blend_numerators.h) that the kernels then
// compute instead; or, for the dividing modes, the same formula on four lanes.
// Whether a mode has a four-lane formula. A specialisation rather than
// L != nullptr: GCC's undefined-behaviour sanitizer does not take a function
// address compared with null as a constant expression.
template <LaneFunction L> constexpr bool has_lane_formula = true;
template <> constexpr bool has_lane_formula<nullptr> = false;

template <BlendMode M, SeparableFunction F, typename Numerator = void, LaneFunction L = nullptr>
struct SeparableMode
{
    static constexpr BlendMode kMode = M;
};

template <BlendMode M, ComponentFunction F> struct ComponentMode
{
    static constexpr BlendMode kMode = M;
};

// The opacity step: with p < 1 the alpha (and in premultiplied pixels the
// colour) bytes become round(byte * p). An opacity below 0 counts as 0.
class OpacityStep
{
public:
    explicit OpacityStep(float opacity) : mScales(opacity < 1.0f), mFactor(opacity > 0.0f ? opacity : 0.0) {}

    bool Scales() const { return mScales; }

    // True when every source alpha ends at 0, so that the blend changes nothing.
    bool HidesEverything() const { return mScales && scale_by_opacity(255, mFactor) == 0; }

    template <bool Premultiplied>
    void Apply(ColorA<unsigned char, std::integral_constant<bool, Premultiplied>>& s) const
    {
        if (!mScales)
            return;
        if (Premultiplied) {
            s.b = static_cast<unsigned char>(scale_by_opacity(s.b, mFactor));
            s.g = static_cast<unsigned char>(scale_by_opacity(s.g, mFactor));
            s.r = static_cast<unsigned char>(scale_by_opacity(s.r, mFactor));
        }
        s.a = static_cast<unsigned char>(scale_by_opacity(s.a, mFactor));
    }

private:
    bool mScales;
    double mFactor;
};

// Result alpha resA = sA + dA * (1 - sA * k), capped at 255, and its byte.
struct ResultAlpha
{
    double value;
    int byte;

    ResultAlpha(int sA, int dA) : value(sA + dA * (1.0 - sA * kInv255))
    {
        if (value >= 255.0) {
            value = 255.0;
            byte = 255;
        } else {
            byte = round_half_up(value);
        }
    }
};

// round(min(X, resA)) for X = n / 255 (see blend_numerators.h); outA = round(resA).
constexpr int round_numerator(int n, int outA)
{
    return n <= 0 ? 0 : std::min((n + 127) / 255, outA);
}

// Premultiplying and unpremultiplying, looked up: entry [a][c] holds
// premultiply_channel(c, a) and unpremultiply_channel(c, a).
class AlphaTables
{
public:
    static const AlphaTables& Get()
    {
        static const AlphaTables tables;
        return tables;
    }
    int Premultiply(int c, int a) const { return mPremultiplied[a * 256 + c]; }
    int Unpremultiply(int c, int a) const { return mStraight[a * 256 + c]; }

private:
    AlphaTables()
    {
        for (int a = 0; a < 256; ++a)
            for (int c = 0; c < 256; ++c) {
                mPremultiplied[a * 256 + c] = static_cast<unsigned char>(premultiply_channel(c, a));
                mStraight[a * 256 + c] = static_cast<unsigned char>(a == 0 ? 0 : unpremultiply_channel(c, a));
            }
    }
    unsigned char mPremultiplied[256 * 256];
    unsigned char mStraight[256 * 256];
};

// NORMAL on premultiplied pixels without an opacity step, four pixels at a
// time in 16-bit lanes. N / 255 rounds to sC + round(dC * (255 - sA) / 255),
// which also gives outA in the alpha lane; round(x / 255) for
// x <= 65025 is (t + (t >> 8)) >> 8 with t = x + 128. Returns the number of
// pixels done; the caller finishes the rest.
inline int over_blocks(PremultipliedColorA* d, const PremultipliedColorA* s, int n)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i full = _mm_set1_epi16(255);
    const __m128i half = _mm_set1_epi16(128);
    const auto two_pixels = [&](__m128i sw, __m128i dw) {
        const __m128i sA = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sw, 0xFF), 0xFF);
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(dw, _mm_sub_epi16(full, sA)), half);
        const __m128i over = _mm_add_epi16(sw, _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8));
        const __m128i outA = _mm_shufflehi_epi16(_mm_shufflelo_epi16(over, 0xFF), 0xFF);
        return _mm_min_epi16(over, outA);
    };
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        const __m128i sEmpty = _mm_cmpeq_epi32(_mm_and_si128(sv, alphaMask), zero);
        if (_mm_movemask_epi8(sEmpty) == 0xFFFF)
            continue;
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
        const __m128i dEmpty = _mm_cmpeq_epi32(_mm_and_si128(dv, alphaMask), zero);
        __m128i r = _mm_packus_epi16(two_pixels(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero)),
                                     two_pixels(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero)));
        // An empty destination takes the source; an empty source leaves the destination.
        r = _mm_or_si128(_mm_and_si128(dEmpty, sv), _mm_andnot_si128(dEmpty, r));
        r = _mm_or_si128(_mm_and_si128(sEmpty, dv), _mm_andnot_si128(sEmpty, r));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), r);
    }
    return x;
}

// ADD on premultiplied pixels without an opacity step, four pixels at a time,
// one 32-bit lane per pixel. Each byte is min(sC + dC, outA) with
// outA = sA + round(dA * (255 - sA) / 255) <= sA + dA, so a saturating byte add
// followed by a byte minimum with outA gives every colour byte and outA itself.
// Returns the number of pixels done; the caller finishes the rest.
inline int add_blocks(PremultipliedColorA* d, const PremultipliedColorA* s, int n)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi32(255);
    const __m128i half = _mm_set1_epi32(128);
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        const __m128i sA = _mm_srli_epi32(sv, 24);
        const __m128i sEmpty = _mm_cmpeq_epi32(sA, zero);
        if (_mm_movemask_epi8(sEmpty) == 0xFFFF)
            continue;
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
        const __m128i dA = _mm_srli_epi32(dv, 24);
        const __m128i dEmpty = _mm_cmpeq_epi32(dA, zero);
        // round(t / 255) for t <= 65025 is (u + (u >> 8)) >> 8 with u = t + 128; all below 2^16.
        const __m128i u = _mm_add_epi32(_mm_mullo_epi16(dA, _mm_sub_epi32(full, sA)), half);
        const __m128i outA = _mm_add_epi32(sA, _mm_srli_epi32(_mm_add_epi32(u, _mm_srli_epi32(u, 8)), 8));
        const __m128i outA2 = _mm_or_si128(outA, _mm_slli_epi32(outA, 8));
        const __m128i outA4 = _mm_or_si128(outA2, _mm_slli_epi32(outA2, 16));
        __m128i r = _mm_min_epu8(_mm_adds_epu8(sv, dv), outA4);
        // An empty destination takes the source; an empty source leaves the destination.
        r = _mm_or_si128(_mm_and_si128(dEmpty, sv), _mm_andnot_si128(dEmpty, r));
        r = _mm_or_si128(_mm_and_si128(sEmpty, dv), _mm_andnot_si128(sEmpty, r));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), r);
    }
    return x;
}

// add_blocks on eight pixels; the division by 255 as a multiplication:
// round(t / 255) for t <= 65025 is ((t + 128) * 257) >> 16.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i added_eight(__m256i sv, __m256i dv)
{
    const __m256i zero = _mm256_setzero_si256();
    // The low byte of each pixel into all four of its bytes.
    const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 4, 4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12, 0, 0, 0, 0, 4,
                                            4, 4, 4, 8, 8, 8, 8, 12, 12, 12, 12);
    const __m256i sA = _mm256_srli_epi32(sv, 24);
    const __m256i dA = _mm256_srli_epi32(dv, 24);
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(dA, _mm256_xor_si256(sA, _mm256_set1_epi32(255))),
                                       _mm256_set1_epi32(128));
    const __m256i outA = _mm256_add_epi32(sA, _mm256_mulhi_epu16(t, _mm256_set1_epi32(257)));
    const __m256i r = _mm256_min_epu8(_mm256_adds_epu8(sv, dv), _mm256_shuffle_epi8(outA, spread));
    // An empty destination takes the source; an empty source leaves the destination.
    return _mm256_blendv_epi8(_mm256_blendv_epi8(r, sv, _mm256_cmpeq_epi32(dA, zero)), dv,
                              _mm256_cmpeq_epi32(sA, zero));
}

// add_blocks eight pixels at a time.
[[gnu::target("avx2")]] inline int add_blocks_avx2(PremultipliedColorA* d, const PremultipliedColorA* s,
                                                   int n)
{
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
        if (_mm256_testz_si256(sv, alphaMask))
            continue;
        const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), added_eight(sv, dv));
    }
    return x;
}

// The exact integer forms on premultiplied pixels without an opacity step,
// four pixels at a time, one lane per pixel. (N + 127) / 255 is taken as
// trunc((y + 0.5) * (1/255 in single precision)) with y = N + 127: y is a whole
// number below 2^24, (y + 0.5) / 255 lies at least 1/510 from a whole number,
// and the single-precision error stays below 1e-4 there. Returns the number of
// pixels done; the caller finishes the rest.
template <typename Numerator> int exact_blocks(PremultipliedColorA* d, const PremultipliedColorA* s, int n)
{
    const auto channel = [](Uint32x4 p, int shift) {
        return __builtin_convertvector((p >> shift) & 0xFFu, Int32x4);
    };
    const auto round_clamped = [](Int32x4 numerator, Int32x4 limit) {
        const Float32x4 y = __builtin_convertvector(numerator + 127, Float32x4) + 0.5f;
        const Int32x4 q = __builtin_convertvector(y * (1.0f / 255.0f), Int32x4);
        const Int32x4 clamped = q < limit ? q : limit;
        return numerator <= 0 ? 0 * q : clamped;
    };
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        Uint32x4 sp, dp;
        std::memcpy(&sp, s + x, 16);
        const Int32x4 sA = __builtin_convertvector(sp >> 24, Int32x4);
        if ((sA[0] | sA[1] | sA[2] | sA[3]) == 0)
            continue;
        std::memcpy(&dp, d + x, 16);
        const Int32x4 dA = __builtin_convertvector(dp >> 24, Int32x4);
        const Int32x4 outA =
            sA + __builtin_convertvector((__builtin_convertvector(dA * (255 - sA) + 127, Float32x4) + 0.5f) *
                                             (1.0f / 255.0f),
                                         Int32x4);
        const auto q = [&](int shift) {
            return round_clamped(Numerator::N(channel(sp, shift), channel(dp, shift), sA, dA), outA);
        };
        const auto byte = [](Int32x4 v) { return __builtin_convertvector(v, Uint32x4); };
        const Uint32x4 blended = byte(q(0)) | (byte(q(8)) << 8) | (byte(q(16)) << 16) | (byte(outA) << 24);
        // An empty destination takes the source; an empty source leaves the destination.
        const Uint32x4 result = sA == 0 ? dp : (dA == 0 ? sp : blended);
        std::memcpy(static_cast<void*>(d + x), &result, 16);
    }
    return x;
}

// A lane's colour byte: the formula's X clamped to [0, resA] and rounded, as round_clamped does.
[[gnu::always_inline]] inline Uint32x4 round_clamped_lanes(Double4 x, Double4 limit)
{
    const Double4 m = x < limit ? x : limit;
    const Uint32x4 q = __builtin_convertvector(__builtin_convertvector(m + 0.5, Int32x4), Uint32x4);
    return q & __builtin_convertvector(m > 0.0, Uint32x4);
}

// The colour byte at shift of four pixels through the formula X.
template <LaneFunction X>
[[gnu::always_inline]] inline Uint32x4 blended_lanes(Uint32x4 sp, Uint32x4 dp, int shift, Double4 sA,
                                                     Double4 dA, Double4 resA)
{
    const Double4 sC = __builtin_convertvector((sp >> shift) & 0xFFu, Double4);
    const Double4 dC = __builtin_convertvector((dp >> shift) & 0xFFu, Double4);
    return round_clamped_lanes(X(sC, dC, sA, dA), resA);
}

// A formula on premultiplied pixels without an opacity step, four pixels at a
// time, one double lane per pixel: the same operations in the same order as
// the per-pixel frame, so the same bytes. Returns the number of pixels done;
// the caller finishes the rest.
template <LaneFunction X>
[[gnu::always_inline]] inline int formula_blocks(PremultipliedColorA* d, const PremultipliedColorA* s, int n)
{
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        Uint32x4 sp, dp;
        std::memcpy(&sp, s + x, 16);
        const Uint32x4 sAlpha = sp >> 24;
        if ((sAlpha[0] | sAlpha[1] | sAlpha[2] | sAlpha[3]) == 0)
            continue;
        std::memcpy(&dp, d + x, 16);
        const Uint32x4 dAlpha = dp >> 24;
        const Double4 sA = __builtin_convertvector(sAlpha, Double4);
        const Double4 dA = __builtin_convertvector(dAlpha, Double4);
        // ResultAlpha: resA capped at 255, outA its rounding.
        const Double4 value = sA + dA * (1.0 - sA * kInv255);
        const Double4 resA = value < 255.0 ? value : 255.0 + Double4{};
        const Uint32x4 outA = __builtin_convertvector(__builtin_convertvector(resA + 0.5, Int32x4), Uint32x4);
        const Uint32x4 blended = blended_lanes<X>(sp, dp, 0, sA, dA, resA) |
                                 (blended_lanes<X>(sp, dp, 8, sA, dA, resA) << 8) |
                                 (blended_lanes<X>(sp, dp, 16, sA, dA, resA) << 16) | (outA << 24);
        // An empty destination takes the source; an empty source leaves the destination.
        const Uint32x4 result = sAlpha == 0 ? dp : (dAlpha == 0 ? sp : blended);
        std::memcpy(static_cast<void*>(d + x), &result, 16);
    }
    return x;
}

template <LaneFunction X>
[[gnu::target("avx2")]] int formula_blocks_avx2(PremultipliedColorA* d, const PremultipliedColorA* s, int n)
{
    return formula_blocks<X>(d, s, n);
}

template <typename Mode, typename Pixel> class PixelCompositor;

// Separable modes on colour pixels.
template <BlendMode M, SeparableFunction F, typename Numerator, LaneFunction L, bool Premultiplied>
class PixelCompositor<SeparableMode<M, F, Numerator, L>,
                      ColorA<unsigned char, std::integral_constant<bool, Premultiplied>>>
{
public:
    using Pixel = ColorA<unsigned char, std::integral_constant<bool, Premultiplied>>;

    explicit PixelCompositor(float opacity) : mOpacity(opacity) {}
    bool HidesEverything() const { return mOpacity.HidesEverything(); }

    void operator()(Pixel& d, Pixel s) const
    {
        if (s.a == 0)
            return;
        mOpacity.Apply(s);
        // Also after the opacity step: a source without coverage changes nothing,
        // not even by re-rounding a straight destination.
        if (s.a == 0)
            return;
        if (d.a == 0) {
            d = s;
            return;
        }
        if constexpr (!std::is_void<Numerator>::value)
            CompositeExactly(d, s);
        else
            CompositeByFormula(d, s);
    }

    // Pixels done by a vector kernel at the start of a row, or 0.
    int LeadingBlocks(Pixel* d, const Pixel* s, int n) const
    {
        if constexpr (Premultiplied && M == ADD) {
            if (!mOpacity.Scales()) {
                const int done = has_avx2() ? add_blocks_avx2(d, s, n) : 0;
                return done + add_blocks(d + done, s + done, n - done);
            }
        } else if constexpr (Premultiplied && M == NORMAL) {
            if (!mOpacity.Scales())
                return over_blocks(d, s, n);
        } else if constexpr (Premultiplied && !std::is_void<Numerator>::value) {
            if (!mOpacity.Scales())
                return exact_blocks<Numerator>(d, s, n);
        } else if constexpr (Premultiplied && has_lane_formula<L>) {
            if (!mOpacity.Scales())
                return has_avx2() ? formula_blocks_avx2<L>(d, s, n) : formula_blocks<L>(d, s, n);
        }
        return 0;
    }

private:
    void CompositeExactly(Pixel& d, const Pixel& s) const
    {
        const int sA = s.a;
        const int dA = d.a;
        // outA = round(resA), which is below 255 for sA, dA >= 1 unless exactly 255.
        const int outA = sA + (dA * (255 - sA) + 127) / 255;
        if (Premultiplied) {
            d.b = static_cast<unsigned char>(
                round_numerator(Numerator::template N<int>(s.b, d.b, sA, dA), outA));
            d.g = static_cast<unsigned char>(
                round_numerator(Numerator::template N<int>(s.g, d.g, sA, dA), outA));
            d.r = static_cast<unsigned char>(
                round_numerator(Numerator::template N<int>(s.r, d.r, sA, dA), outA));
        } else {
            const AlphaTables& t = AlphaTables::Get();
            const auto channel = [&](int sC, int dC) {
                const int q = round_numerator(
                    Numerator::template N<int>(t.Premultiply(sC, sA), t.Premultiply(dC, dA), sA, dA), outA);
                return static_cast<unsigned char>(t.Unpremultiply(q, outA));
            };
            d.b = channel(s.b, d.b);
            d.g = channel(s.g, d.g);
            d.r = channel(s.r, d.r);
        }
        d.a = static_cast<unsigned char>(outA);
    }

    void CompositeByFormula(Pixel& d, const Pixel& s) const
    {
        const int sA = s.a;
        const int dA = d.a;
        int sB = s.b, sG = s.g, sR = s.r;
        int dB = d.b, dG = d.g, dR = d.r;
        if (!Premultiplied) {
            sB = premultiply_channel(sB, sA);
            sG = premultiply_channel(sG, sA);
            sR = premultiply_channel(sR, sA);
            dB = premultiply_channel(dB, dA);
            dG = premultiply_channel(dG, dA);
            dR = premultiply_channel(dR, dA);
        }
        const ResultAlpha res(sA, dA);
        int qB = round_clamped(F(sB, dB, sA, dA), res.value);
        int qG = round_clamped(F(sG, dG, sA, dA), res.value);
        int qR = round_clamped(F(sR, dR, sA, dA), res.value);
        if (!Premultiplied) {
            qB = unpremultiply_channel(qB, res.byte);
            qG = unpremultiply_channel(qG, res.byte);
            qR = unpremultiply_channel(qR, res.byte);
        }
        d.b = static_cast<unsigned char>(qB);
        d.g = static_cast<unsigned char>(qG);
        d.r = static_cast<unsigned char>(qR);
        d.a = static_cast<unsigned char>(res.byte);
    }

    OpacityStep mOpacity;
};

// Component modes: the blended colour, laid over the destination with coverage
// A = min(sA, dA); the destination keeps its alpha.
template <BlendMode M, ComponentFunction F, bool Premultiplied>
class PixelCompositor<ComponentMode<M, F>, ColorA<unsigned char, std::integral_constant<bool, Premultiplied>>>
{
public:
    using Pixel = ColorA<unsigned char, std::integral_constant<bool, Premultiplied>>;

    explicit PixelCompositor(float opacity) : mOpacity(opacity) {}
    bool HidesEverything() const { return mOpacity.HidesEverything(); }
    int LeadingBlocks(Pixel*, const Pixel*, int) const { return 0; }

    void operator()(Pixel& d, Pixel s) const
    {
        if (s.a == 0)
            return;
        mOpacity.Apply(s);
        if (s.a == 0)
            return;
        // These modes never paint where the destination is empty; a premultiplied
        // empty pixel is normalised to all zeros.
        if (d.a == 0) {
            if (Premultiplied)
                d = Pixel{};
            return;
        }
        const int sA = s.a;
        const int dA = d.a;
        const Straight source = straight(s);
        const Straight destination = straight(d);
        blend_modes::Hsv sourceHsv;
        blend_modes::Hsv destinationHsv;
        ColorSpaceUtils::RgbToHsv(destination.r, destination.g, destination.b, destinationHsv.h,
                                  destinationHsv.s, destinationHsv.v);
        ColorSpaceUtils::RgbToHsv(source.r, source.g, source.b, sourceHsv.h, sourceHsv.s, sourceHsv.v);
        const blend_modes::Hsv blended = F(sourceHsv, destinationHsv);
        unsigned char bR = 0, bG = 0, bB = 0;
        ColorSpaceUtils::HsvToRgb(blended.h, blended.s, blended.v, bR, bG, bB);

        const int coverage = std::min(sA, dA);
        const double j = 1.0 - coverage * kInv255;
        const ResultAlpha res(coverage, dA);
        const auto channel = [&](int blendedByte, int destinationStored) {
            const int bp = premultiply_channel(blendedByte, coverage);
            const int dp = Premultiplied ? destinationStored : premultiply_channel(destinationStored, dA);
            const int q = round_clamped(bp + j * dp, res.value);
            const int u = unpremultiply_channel(q, res.byte);
            return static_cast<unsigned char>(Premultiplied ? premultiply_channel(u, dA) : u);
        };
        d.r = channel(bR, d.r);
        d.g = channel(bG, d.g);
        d.b = channel(bB, d.b);
    }

private:
    struct Straight
    {
        unsigned char r, g, b;
    };

    static Straight straight(const Pixel& p)
    {
        if (!Premultiplied)
            return {p.r, p.g, p.b};
        return {static_cast<unsigned char>(unpremultiply_channel(p.r, p.a)),
                static_cast<unsigned char>(unpremultiply_channel(p.g, p.a)),
                static_cast<unsigned char>(unpremultiply_channel(p.b, p.a))};
    }

    OpacityStep mOpacity;
};

// One-channel pixels: the same for every mode, v = s + (1 - s * k) * d; the
// opacity does not enter.
template <typename Mode> class PixelCompositor<Mode, unsigned char>
{
public:
    explicit PixelCompositor(float) {}
    bool HidesEverything() const { return false; }

    void operator()(unsigned char& d, unsigned char s) const
    {
        const double v = s + (1.0 - s * kInv255) * d;
        d = static_cast<unsigned char>(v >= 255.0 ? 255 : round_half_up(v));
    }
};

// True when none of the four pixels from p on has any alpha.
template <typename Premultiplied> bool four_transparent(const ColorA<unsigned char, Premultiplied>* p)
{
    std::uint64_t first, second;
    std::memcpy(&first, p, 8);
    std::memcpy(&second, p + 2, 8);
    return ((first | second) & 0xFF000000FF000000ull) == 0;
}

// One row of a box at equal scales. Fully transparent runs of source pixels
// are passed over four at a time.
template <typename Compositor, typename Premultiplied>
void composite_row(const Compositor& composite, ColorA<unsigned char, Premultiplied>* d,
                   const ColorA<unsigned char, Premultiplied>* s, int n)
{
    int x = composite.LeadingBlocks(d, s, n);
    for (; x + 4 <= n; x += 4) {
        if (four_transparent(s + x))
            continue;
        for (int i = x; i < x + 4; ++i)
            composite(d[i], s[i]);
    }
    for (; x < n; ++x)
        composite(d[x], s[x]);
}

template <typename Compositor>
void composite_row(const Compositor& composite, unsigned char* d, const unsigned char* s, int n)
{
    for (int x = 0; x < n; ++x)
        composite(d[x], s[x]);
}

// The largest coordinate c with c * step inside [0, extent), or -1 when there is none.
constexpr int last_sampled(int extent, int step)
{
    if (extent < 1)
        return -1;
    return step < 1 ? INT_MAX : (extent - 1) / step;
}

// Box walk. When the integer scales agree, one linear index serves both images;
// otherwise destination (x, y) reads the source at (x * s, y * s), s being the
// destination's scale. The box is clipped once to what both images hold.
template <typename Pixel, typename Compositor>
void walk_box(const BlendPlane<Pixel>& dst, const BlendPlane<const Pixel>& src, BoundingBox<int> box,
              const Compositor& composite)
{
    box.x0 = std::max(box.x0, 0);
    box.y0 = std::max(box.y0, 0);
    box.x1 = std::min(box.x1, dst.width - 1);
    box.y1 = std::min(box.y1, dst.height - 1);
    const int w = dst.width;
    if (dst.scale == src.scale) {
        // The same linear index must stay inside the source's buffer.
        if (box.x1 >= 0 && w > 0)
            box.y1 = std::min(box.y1, (src.pixelCount - 1 - box.x1) / w);
        if (box.IsEmpty() || box.x1 >= src.pixelCount)
            return;
        for (int y = box.y0; y <= box.y1; ++y) {
            const long start = static_cast<long>(y) * w + box.x0;
            composite_row(composite, dst.pixels + start, src.pixels + start, box.x1 - box.x0 + 1);
        }
        return;
    }
    const int step = dst.scale;
    box.x1 = std::min(box.x1, last_sampled(src.width, step));
    box.y1 = std::min(box.y1, last_sampled(src.height, step));
    if (box.IsEmpty())
        return;
    for (int y = box.y0; y <= box.y1; ++y) {
        Pixel* d = dst.pixels + static_cast<long>(y) * w;
        const Pixel* s = src.pixels + static_cast<long>(y) * step * src.width;
        for (int x = box.x0; x <= box.x1; ++x)
            composite(d[x], s[static_cast<long>(x) * step]);
    }
}

// Index-list walk: the caller's range is not advanced; a repeated index is
// composited once per occurrence; indices outside either buffer are skipped.
template <typename Pixel, typename Compositor>
void walk_indices(const BlendPlane<Pixel>& dst, const BlendPlane<const Pixel>& src,
                  const ImageOneFrame_PixelsIndicesIterator* indices, const Compositor& composite)
{
    const int limit = std::min(dst.pixelCount, src.pixelCount);
    for (const int* c = indices->mCurrent; c < indices->mLast;) {
        const int i = *++c;
        if (i >= 0 && i < limit)
            composite(dst.pixels[i], src.pixels[i]);
    }
}

template <typename Mode, typename Pixel>
void blend_kernel(const BlendPlane<Pixel>& dst, const BlendPlane<const Pixel>& src, BoundingBox<int> box)
{
    const PixelCompositor<Mode, Pixel> composite(src.opacity);
    if (!composite.HidesEverything())
        walk_box(dst, src, box, composite);
}

template <typename Mode, typename Pixel>
void blend_kernel(const BlendPlane<Pixel>& dst, const BlendPlane<const Pixel>& src,
                  const ImageOneFrame_PixelsIndicesIterator* indices)
{
    const PixelCompositor<Mode, Pixel> composite(src.opacity);
    if (!composite.HidesEverything())
        walk_indices(dst, src, indices, composite);
}

} // namespace detail
