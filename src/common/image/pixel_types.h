#pragma once
// Value types of the raster image library that the rest of the common layer
// borrows. This header depends on nothing, so anyone may include it.

#include <climits>
#include <cstdint>
#include <limits>
#include <type_traits>

// A rectangle with both corners inclusive; any box with x1 < x0 or y1 < y0 is empty.
template <typename T>
struct BoundingBox
{
    T x0 = Largest();
    T y0 = Largest();
    T x1 = Smallest();
    T y1 = Smallest();

    static constexpr T Largest() { return std::numeric_limits<T>::max(); }
    static constexpr T Smallest()
    {
        return std::is_integral<T>::value ? std::numeric_limits<T>::min() : -std::numeric_limits<T>::max();
    }
    static constexpr BoundingBox Empty() { return BoundingBox{}; }

    constexpr bool IsEmpty() const { return x1 < x0 || y1 < y0; }
};

// One pixel, in memory as blue, green, red, alpha: the byte order of QImage's
// 32-bit formats and of GL_BGRA on a little-endian machine. Premultiplied says
// whether the colour bytes are already multiplied by alpha / 255.
template <typename T, typename Premultiplied>
struct ColorA
{
    T b = 0;
    T g = 0;
    T r = 0;
    T a = 0;
};

using StraightColorA = ColorA<unsigned char, std::integral_constant<bool, false>>;
using PremultipliedColorA = ColorA<unsigned char, std::integral_constant<bool, true>>;
static_assert(sizeof(StraightColorA) == 4 && sizeof(PremultipliedColorA) == 4, "a pixel is four bytes");
