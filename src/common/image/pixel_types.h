#pragma once
// Value types of the raster image library that the rest of the common layer
// borrows. This header depends on nothing, so anyone may include it.

#include <climits>
#include <cstdint>
#include <limits>
#include <type_traits>

// A rectangle with both corners inclusive; any box with x1 < x0 or y1 < y0 is empty.
template <typename T> struct BoundingBox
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

    friend constexpr bool operator==(const BoundingBox& a, const BoundingBox& b)
    {
        return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
    }
    friend constexpr bool operator!=(const BoundingBox& a, const BoundingBox& b) { return !(a == b); }
};

// One pixel, in memory as blue, green, red, alpha: the byte order of QImage's
// 32-bit formats and of GL_BGRA on a little-endian machine. Premultiplied says
// whether the colour bytes are already multiplied by alpha / 255.
template <typename T, typename Premultiplied> struct ColorA
{
    T b = 0;
    T g = 0;
    T r = 0;
    T a = 0;

    friend constexpr bool operator==(const ColorA& p, const ColorA& q)
    {
        return p.b == q.b && p.g == q.g && p.r == q.r && p.a == q.a;
    }
    friend constexpr bool operator!=(const ColorA& p, const ColorA& q) { return !(p == q); }
};

using StraightColorA = ColorA<unsigned char, std::integral_constant<bool, false>>;
using PremultipliedColorA = ColorA<unsigned char, std::integral_constant<bool, true>>;
static_assert(sizeof(StraightColorA) == 4 && sizeof(PremultipliedColorA) == 4, "a pixel is four bytes");

// A cursor over a list of linear pixel indices (x + y * width). The entries to
// visit are those after mCurrent up to and including mLast; the cursor itself
// is never advanced, so one list serves any number of passes.
struct ImageOneFrame_PixelsIndicesIterator
{
    const int* mCurrent = nullptr;
    const int* mLast = nullptr;
};

// Calls visit(index) for every listed index; negative entries mark gaps and
// are skipped.
template <typename Visit>
void for_each_pixel_index(const ImageOneFrame_PixelsIndicesIterator* indices, Visit&& visit)
{
    for (const int* entry = indices->mCurrent; entry < indices->mLast;) {
        const int index = *++entry;
        if (index >= 0)
            visit(index);
    }
}
