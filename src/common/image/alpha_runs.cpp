#include "common/image/alpha_runs.h"

#include <emmintrin.h>

#include <cstring>

namespace detail {

namespace {

// Four pixels are one 16-byte vector, a pixel in each 32-bit lane. The
// arithmetic is the scalar formula's, operation by operation, in the same
// precision, so each lane gets the same bytes as the scalar function.

bool all_alphas_are(__m128i pixels, int alpha)
{
    const __m128i alphas = _mm_srli_epi32(pixels, 24);
    return _mm_movemask_epi8(_mm_cmpeq_epi32(alphas, _mm_set1_epi32(alpha))) == 0xFFFF;
}

__m128i channel(__m128i pixels, int shift)
{
    return _mm_and_si128(_mm_srli_epi32(pixels, shift), _mm_set1_epi32(0xFF));
}

__m128i with_channels(__m128i pixels, __m128i b, __m128i g, __m128i r)
{
    const __m128i alpha = _mm_and_si128(pixels, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
    return _mm_or_si128(_mm_or_si128(alpha, b), _mm_or_si128(_mm_slli_epi32(g, 8), _mm_slli_epi32(r, 16)));
}

// v = c * (a / 255) + 0.5 in single precision; a when v >= a, else trunc(v).
__m128i premultiplied(__m128i c, __m128 q, __m128 a)
{
    const __m128 v = _mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(c), q), _mm_set1_ps(0.5f));
    return _mm_cvttps_epi32(_mm_min_ps(v, a));
}

__m128i premultiply_four(__m128i pixels)
{
    const __m128 a = _mm_cvtepi32_ps(_mm_srli_epi32(pixels, 24));
    const __m128 q = _mm_div_ps(a, _mm_set1_ps(255.0f));
    return with_channels(pixels, premultiplied(channel(pixels, 0), q, a),
                         premultiplied(channel(pixels, 8), q, a), premultiplied(channel(pixels, 16), q, a));
}

// v = c * (255 / a) + 0.5 in double precision, two lanes; 255 when v >= 255, else trunc(v).
__m128i unpremultiplied_pair(__m128i c, __m128d k)
{
    const __m128d v = _mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(c), k), _mm_set1_pd(0.5));
    return _mm_cvttpd_epi32(_mm_min_pd(v, _mm_set1_pd(255.0)));
}

__m128i unpremultiplied(__m128i c, __m128d kLow, __m128d kHigh)
{
    const __m128i low = unpremultiplied_pair(c, kLow);
    const __m128i high = unpremultiplied_pair(_mm_shuffle_epi32(c, 0xEE), kHigh);
    return _mm_unpacklo_epi64(low, high);
}

// 255.0 / a for every alpha, divided once; 1 for a = 0 (those pixels are kept).
const double* unpremultiply_factors()
{
    static const struct Factors
    {
        double values[256];
        Factors()
        {
            values[0] = 1.0;
            for (int a = 1; a < 256; ++a)
                values[a] = 255.0 / a;
        }
    } factors;
    return factors.values;
}

__m128d unpremultiply_factor(const double* factors, __m128i alphas)
{
    return _mm_set_pd(factors[_mm_cvtsi128_si32(_mm_srli_si128(alphas, 4))],
                      factors[_mm_cvtsi128_si32(alphas)]);
}

__m128i unpremultiply_four(__m128i pixels, const double* factors)
{
    const __m128i alphas = _mm_srli_epi32(pixels, 24);
    const __m128d kLow = unpremultiply_factor(factors, alphas);
    const __m128d kHigh = unpremultiply_factor(factors, _mm_shuffle_epi32(alphas, 0xEE));
    const __m128i converted = with_channels(pixels, unpremultiplied(channel(pixels, 0), kLow, kHigh),
                                            unpremultiplied(channel(pixels, 8), kLow, kHigh),
                                            unpremultiplied(channel(pixels, 16), kLow, kHigh));
    const __m128i transparent = _mm_cmpeq_epi32(alphas, _mm_setzero_si128());
    return _mm_or_si128(_mm_and_si128(transparent, pixels), _mm_andnot_si128(transparent, converted));
}

// Runs convert_four over the pixels; blocks whose four alphas are all one of
// the kept alphas are left alone (their bytes would not change).
template <typename ConvertFour>
void convert_pixels(unsigned char* bgra, int count, ConvertFour convert_four, int keptAlpha,
                    int otherKeptAlpha)
{
    const auto convert_block = [&](unsigned char* block) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
        if (all_alphas_are(pixels, keptAlpha) || all_alphas_are(pixels, otherKeptAlpha))
            return;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(block), convert_four(pixels));
    };
    int i = 0;
    for (; i + 4 <= count; i += 4)
        convert_block(bgra + i * 4);
    if (i < count) {
        unsigned char tail[16] = {};
        std::memcpy(tail, bgra + i * 4, (count - i) * 4);
        convert_block(tail);
        std::memcpy(bgra + i * 4, tail, (count - i) * 4);
    }
}

} // namespace

void premultiply_pixels(unsigned char* bgra, int count)
{
    convert_pixels(bgra, count, premultiply_four, 255, 255);
}

void unpremultiply_pixels(unsigned char* bgra, int count)
{
    const double* factors = unpremultiply_factors();
    convert_pixels(
        bgra, count, [factors](__m128i pixels) { return unpremultiply_four(pixels, factors); }, 255, 0);
}

} // namespace detail
