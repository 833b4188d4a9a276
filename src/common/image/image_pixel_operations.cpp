/*
 * Pixel operations of the image template: fills, copies, clipped line and rectangle drawing,
 * opacity scans and alpha conversion, instantiated at the end for the three pixel types. Fill,
 * FillCheckerboard, the line drawing and the opacity scans index through GetRow and GetPixel,
 * which step rows by the current scaled width. Clear, CopyFrom and the alpha conversions cover the
 * whole buffer of mPixelCount pixels, and CopyRect steps rows by the full width. DrawLine and
 * DrawRect clip through walk_clipped_line; the other operations trust their arguments.
 */
#include "common/image/alpha_runs.h"
#include "common/image/image.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

namespace detail {

namespace {

template <typename T> constexpr bool is_one_channel = std::is_same<T, unsigned char>::value;

template <typename T> bool counts_as_opaque(const T& pixel)
{
    if constexpr (is_one_channel<T>)
        return pixel == 0;
    else
        return pixel.a != 0;
}

// Walks a Bresenham line along its major axis a (a0, moving by sa for da
// steps) while the minor axis b (b0, moving by sb, db <= da steps in all)
// follows, and plots the points whose a lies in [0, sizeA) and b in [0, sizeB).
// After k steps the minor axis has moved m = floor((2 db k + da) / (2 da))
// times, so the walk starts at the first step inside the image instead of at
// a0, and 64-bit arithmetic keeps every coordinate pair safe.
template <typename Plot>
void walk_clipped_line(std::int64_t a0, int sa, std::int64_t da, int sizeA, std::int64_t b0, int sb,
                       std::int64_t db, int sizeB, Plot plot)
{
    // first is the number of steps before a enters [0, sizeA) and last the step where it leaves.
    // For example, a0 = -3, sa = 1, da = 4 and sizeA = 10 give first = 3 and last = 4.
    const std::int64_t first =
        sa > 0 ? std::max<std::int64_t>(0, -a0) : std::max<std::int64_t>(0, a0 - (sizeA - 1));
    const std::int64_t last =
        sa > 0 ? std::min<std::int64_t>(da, sizeA - 1 - a0) : std::min<std::int64_t>(da, a0);
    if (first > last)
        return;

    // The minor axis moves on the step after k when D = 2 db (k + 1) - da (2 m + 1) >= 0.
    std::int64_t m = 0;
    std::int64_t d = 0;
    // c is 0 or 1, because 2r + da < 4da. Tracing from (-3, 0) to (1, 2) with db = 2 and first =
    // 3: the product is 6, q = 1, r = 2, c = 1, so m = 2 and d = -4, the same state a walk from
    // step 0 would reach.
    if (da > 0) {
        const std::uint64_t product = std::uint64_t(db) * std::uint64_t(first); // below 2^64
        const std::int64_t q = std::int64_t(product / std::uint64_t(da));
        const std::int64_t r = std::int64_t(product % std::uint64_t(da));
        const std::int64_t c = (2 * r + da) / (2 * da);
        m = q + c;
        d = 2 * r + 2 * db - 2 * da * c - da;
    }
    for (std::int64_t k = first; k <= last; ++k) {
        const std::int64_t b = b0 + sb * m;
        // The minor coordinate is checked point by point, since a line can enter and leave the
        // image across the minor axis.
        if (b >= 0 && b < sizeB)
            plot(static_cast<int>(a0 + sa * k), static_cast<int>(b));
        // A step with d >= 0 moves the minor axis once and restores d to the next step's decision
        // value; db <= da keeps it to at most one move a step.
        if (d >= 0) {
            ++m;
            d -= 2 * da;
        }
        d += 2 * db;
    }
}

int clamp_to_int(std::int64_t v)
{
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

} // namespace

template <typename T> void Image<T>::Fill(const BoundingBox<int>& box, T value)
{
    if (box.IsEmpty())
        return;
    // The box corners are inclusive, so x0 = 2 and x1 = 5 fill 4 pixels a row.
    for (int y = box.y0; y <= box.y1; ++y)
        std::fill_n(GetPixel(box.x0, y), box.x1 - box.x0 + 1, value);
}

template <typename T> void Image<T>::Clear(T value)
{
    mBackground = value;
    // The whole buffer is filled, including pixels beyond the current scaled size.
    std::fill_n(mPixels.get(), mPixelCount, value);
}

template <typename T> void Image<T>::FillCheckerboard(int cell, T odd, T even)
{
    mBackground = T{};
    for (int y = 0; y < mHeight; ++y) {
        T* row = GetRow(y);
        for (int x = 0; x < mWidth; ++x)
            row[x] = (x / cell + y / cell) % 2 ? odd : even;
    }
}

template <typename T> void Image<T>::CopyFrom(const Image& src)
{
    // Copying onto itself would change nothing, so it returns early.
    if (&src == this)
        return;
    // The count is this image's buffer size, so src must hold at least that many pixels.
    std::copy_n(src.mPixels.get(), mPixelCount, mPixels.get());
    mBackground = src.mBackground;
}

template <typename T>
void Image<T>::CopyRect(const Image& src, int srcX, int srcY, const BoundingBox<int>& box)
{
    if (box.IsEmpty())
        return;
    const int count = box.x1 - box.x0 + 1;
    for (int r = 0; r <= box.y1 - box.y0; ++r) {
        // For example, a destination full width of 100 and a box starting at (5, 2) writes its
        // first row at offset 5 + 2 * 100 = 205; the row offsets are computed in 64 bits.
        const T* from = src.mPixels.get() + srcX + std::int64_t(srcY + r) * src.mFullWidth;
        T* to = mPixels.get() + box.x0 + std::int64_t(box.y0 + r) * mFullWidth;
        std::copy_n(from, count, to);
    }
}

template <typename T> void Image<T>::CopyRect(const Image& src, const BoundingBox<int>& box)
{
    CopyRect(src, box.x0, box.y0, box);
}

template <typename T>
void Image<T>::CopyPixels(const Image& src, const ImageOneFrame_PixelsIndicesIterator* indices)
{
    const T* from = src.mPixels.get();
    T* to = mPixels.get();
    for_each_pixel_index(indices, [from, to](int index) { to[index] = from[index]; });
}

template <typename T> void Image<T>::DrawLine(int x0, int y0, int x1, int y1, T value)
{
    // The differences are taken in 64 bits because x1 - x0 can exceed the int range. When two ends
    // are equal their step sign is unused, as that axis never moves.
    const std::int64_t dx = std::abs(std::int64_t{x1} - x0);
    const std::int64_t dy = std::abs(std::int64_t{y1} - y0);
    const int sx = x1 > x0 ? 1 : -1;
    const int sy = y1 > y0 ? 1 : -1;
    // The axis with the larger difference is walked, and the second lambda puts the coordinates
    // back in x, y order.
    if (dx >= dy)
        walk_clipped_line(x0, sx, dx, mWidth, y0, sy, dy, mHeight,
                          [this, value](int x, int y) { *GetPixel(x, y) = value; });
    else
        walk_clipped_line(y0, sy, dy, mHeight, x0, sx, dx, mWidth,
                          [this, value](int y, int x) { *GetPixel(x, y) = value; });
}

template <typename T> void Image<T>::DrawRect(int x, int y, int w, int h, T value)
{
    // The sides are axis-parallel, so pulling a far corner back into the int
    // range changes no pixel of the image.
    const int r = clamp_to_int(std::int64_t{x} + w - 1);
    const int b = clamp_to_int(std::int64_t{y} + h - 1);
    // Each corner is drawn by two sides, and writing the same value twice leaves it as it was.
    DrawLine(x, y, r, y, value);
    DrawLine(r, y, r, b, value);
    DrawLine(r, b, x, b, value);
    DrawLine(x, b, x, y, value);
}

template <typename T> BoundingBox<int> Image<T>::GetOpaqueBounds() const
{
    if (mWidth == 0 || mHeight == 0)
        return BoundingBox<int>::Empty();
    // The start box is inverted (x0 at the full width, x1 at 0), so the first opaque pixel sets
    // the low sides and the high sides only grow from 0; with no opaque pixel it stays inverted.
    BoundingBox<int> bounds{mFullWidth, mFullHeight, 0, 0};
    for (int y = 0; y < mHeight; ++y) {
        const T* row = GetRow(y);
        for (int x = 0; x < mWidth; ++x) {
            if (counts_as_opaque(row[x])) {
                bounds.x0 = std::min(bounds.x0, x);
                bounds.y0 = std::min(bounds.y0, y);
                bounds.x1 = std::max(bounds.x1, x);
                bounds.y1 = std::max(bounds.y1, y);
            }
        }
    }
    return bounds;
}

template <typename T> bool Image<T>::IsTransparent() const
{
    for (int y = 0; y < mHeight; ++y) {
        const T* row = GetRow(y);
        // The scan covers only the current scaled size and stops at the first row holding an
        // opaque pixel.
        if (std::any_of(row, row + mWidth, [](const T& pixel) { return counts_as_opaque(pixel); }))
            return false;
    }
    return true;
}

template <typename T> void Image<T>::PremultiplyAlpha()
{
    if constexpr (!is_one_channel<T>) {
        // The whole buffer is converted as raw bytes, whatever the scale; the one-channel type
        // compiles to nothing.
        premultiply_pixels(reinterpret_cast<unsigned char*>(mPixels.get()), mPixelCount);
    }
}

template <typename T> void Image<T>::UnpremultiplyAlpha()
{
    if constexpr (!is_one_channel<T>) {
        unpremultiply_pixels(reinterpret_cast<unsigned char*>(mPixels.get()), mPixelCount);
    }
}

// Every out-of-line pixel operation must appear here for each pixel type, or code in other files
// that calls it for that type has nothing to link against.
#define VERANDEL_INSTANTIATE_PIXEL_OPERATIONS(T)                                                             \
    template void Image<T>::Fill(const BoundingBox<int>&, T);                                                \
    template void Image<T>::Clear(T);                                                                        \
    template void Image<T>::FillCheckerboard(int, T, T);                                                     \
    template void Image<T>::CopyFrom(const Image<T>&);                                                       \
    template void Image<T>::CopyRect(const Image<T>&, int, int, const BoundingBox<int>&);                    \
    template void Image<T>::CopyRect(const Image<T>&, const BoundingBox<int>&);                              \
    template void Image<T>::CopyPixels(const Image<T>&, const ImageOneFrame_PixelsIndicesIterator*);         \
    template void Image<T>::DrawLine(int, int, int, int, T);                                                 \
    template void Image<T>::DrawRect(int, int, int, int, T);                                                 \
    template BoundingBox<int> Image<T>::GetOpaqueBounds() const;                                             \
    template bool Image<T>::IsTransparent() const;                                                           \
    template void Image<T>::PremultiplyAlpha();                                                              \
    template void Image<T>::UnpremultiplyAlpha();

VERANDEL_INSTANTIATE_PIXEL_OPERATIONS(StraightColorA)
VERANDEL_INSTANTIATE_PIXEL_OPERATIONS(PremultipliedColorA)
VERANDEL_INSTANTIATE_PIXEL_OPERATIONS(unsigned char)

} // namespace detail
