#include "common/image/alpha_runs.h"

#include "common/image/alpha.h"
#include "common/image/cpu_features.h"

#include <immintrin.h>

#include <cstdint>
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

[[gnu::always_inline]] inline __m128i unpremultiply_four(__m128i pixels, const double* factors)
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

// Eight pixels at a time in single precision: with k = 255 / a raised by one
// part in 2^20, trunc(c * k + 0.5) is the rounding of the exact quotient, since
// c * 255 / a + 0.5 is either a whole number (which then rounds up) or at least
// 1/510 away from one. The double formula rounds some of those whole numbers
// down; their alphas are marked, and a block where a marked alpha meets a whole
// number takes the double formula instead.
class WholeNumberMarks
{
public:
    static const std::uint32_t* Get()
    {
        static const WholeNumberMarks marks;
        return marks.mBits;
    }

private:
    WholeNumberMarks()
    {
        for (int a = 1; a < 256; ++a)
            for (int c = 0; c < a; ++c) {
                const int doubled = 510 * c + a;
                if (doubled % (2 * a) == 0 &&
                    unpremultiply_channel(static_cast<unsigned char>(c), static_cast<unsigned char>(a)) <
                        doubled / (2 * a))
                    mBits[a / 32] |= 1u << (a % 32);
            }
    }
    alignas(32) std::uint32_t mBits[8] = {};
};

// trunc(c * k + 0.5) of eight colour bytes; lanes within 1/1024 above a whole number join wholes.
[[gnu::target("avx2")]] inline __m256i unpremultiplied_eight(__m256i c, __m256 k, __m256i& wholes)
{
    const __m256 v = _mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(c), k), _mm256_set1_ps(0.5f));
    const __m256i t = _mm256_cvttps_epi32(v);
    const __m256 fraction = _mm256_sub_ps(v, _mm256_cvtepi32_ps(t));
    const __m256 nearWhole = _mm256_cmp_ps(fraction, _mm256_set1_ps(1.0f / 1024), _CMP_LT_OQ);
    wholes = _mm256_or_si256(wholes, _mm256_castps_si256(nearWhole));
    return t;
}

// Converts the pixels from eight to eight; returns how many it did.
[[gnu::target("avx2")]] int unpremultiply_eights(unsigned char* bgra, int count,
                                                 const std::uint32_t* markBits, const double* factors)
{
    const __m256i marks = _mm256_load_si256(reinterpret_cast<const __m256i*>(markBits));
    const __m256i byte = _mm256_set1_epi32(0xFF);
    const __m256i green = _mm256_setr_epi8(1, -1, -1, -1, 5, -1, -1, -1, 9, -1, -1, -1, 13, -1, -1, -1, 1, -1,
                                           -1, -1, 5, -1, -1, -1, 9, -1, -1, -1, 13, -1, -1, -1);
    const __m256i red = _mm256_setr_epi8(2, -1, -1, -1, 6, -1, -1, -1, 10, -1, -1, -1, 14, -1, -1, -1, 2, -1,
                                         -1, -1, 6, -1, -1, -1, 10, -1, -1, -1, 14, -1, -1, -1);
    const __m256i interleave = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 0, 4, 8,
                                                12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    const __m256 raised255 = _mm256_set1_ps(static_cast<float>(255.0 * (1.0 + 1.0 / (1 << 20))));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        unsigned char* block = bgra + i * 4;
        const __m256i pixels = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
        const __m256i alphas = _mm256_srli_epi32(pixels, 24);
        const __m256i transparent = _mm256_cmpeq_epi32(alphas, _mm256_setzero_si256());
        const __m256i opaque = _mm256_cmpeq_epi32(alphas, byte);
        if (_mm256_movemask_epi8(_mm256_or_si256(opaque, transparent)) == -1)
            continue;
        // Infinite for a = 0; those pixels are put back below.
        const __m256 k = _mm256_div_ps(raised255, _mm256_cvtepi32_ps(alphas));
        __m256i wholes = _mm256_setzero_si256();
        const __m256i b = unpremultiplied_eight(_mm256_and_si256(pixels, byte), k, wholes);
        const __m256i g = unpremultiplied_eight(_mm256_shuffle_epi8(pixels, green), k, wholes);
        const __m256i r = unpremultiplied_eight(_mm256_shuffle_epi8(pixels, red), k, wholes);
        // The mark of each alpha moved to its lane's sign bit.
        const __m256i marked =
            _mm256_sllv_epi32(_mm256_permutevar8x32_epi32(marks, _mm256_srli_epi32(alphas, 5)),
                              _mm256_andnot_si256(alphas, _mm256_set1_epi32(31)));
        // A marked alpha met a whole number: the double formula for these pixels.
        if (!_mm256_testz_ps(_mm256_castsi256_ps(wholes), _mm256_castsi256_ps(marked))) {
            for (unsigned char* four = block; four < block + 32; four += 16)
                _mm_storeu_si128(
                    reinterpret_cast<__m128i*>(four),
                    unpremultiply_four(_mm_loadu_si128(reinterpret_cast<const __m128i*>(four)), factors));
            continue;
        }
        // Saturating packs limit each byte to 255 and bring the channels together.
        const __m256i packed = _mm256_packus_epi16(_mm256_packs_epi32(b, g), _mm256_packs_epi32(r, alphas));
        const __m256i converted = _mm256_shuffle_epi8(packed, interleave);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(block),
                            _mm256_blendv_epi8(converted, pixels, transparent));
    }
    return i;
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
    if (has_avx2()) {
        const int done = unpremultiply_eights(bgra, count, WholeNumberMarks::Get(), factors);
        bgra += done * 4;
        count -= done;
    }
    convert_pixels(
        bgra, count, [factors](__m128i pixels) { return unpremultiply_four(pixels, factors); }, 255, 0);
}

} // namespace detail
