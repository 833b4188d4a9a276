/*
 * Allocation, copying, moving, scale selection and change tracking for the image template,
 * instantiated at the end for the three pixel types. Buffers come from AlignedAlloc, are sized
 * through checked_pixel_count so every byte count fits an int, and are owned by a unique_ptr whose
 * deleter calls AlignedFree. Construction goes through Allocate, while moves and assignments go
 * through Swap, which exchanges every member except the change callbacks. MarkChanged clips each
 * box to the current scaled size, grows the accumulated rectangle and forwards the box to the
 * callbacks until ResetChangedRect clears the record.
 */
#include "common/image/image.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

namespace detail {

namespace {

// 32 bytes is the width of a 256-bit AVX2 vector.
constexpr std::size_t kPixelAlignment = 32;

// The number of pixels of a w x h buffer, computed in 64 bits. Every byte count
// of the image must fit an int, so larger buffers are refused as unobtainable.
int checked_pixel_count(int w, int h, int bytesPerPixel, const char* function)
{
    // For example, Allocate(-1, 5) throws "detail::Image::Allocate: negative image size -1 x 5".
    if (w < 0 || h < 0)
        throw std::runtime_error(std::string(function) + ": negative image size " + std::to_string(w) +
                                 " x " + std::to_string(h));
    const std::int64_t count = std::int64_t{w} * h;
    // For example, 30000 x 20000 is 600000000 pixels, which fits an int as one-byte pixels, but at
    // 4 bytes a pixel it is 2400000000 bytes, above INT_MAX (2147483647), so it throws
    // std::bad_alloc.
    if (count * bytesPerPixel > INT_MAX)
        throw std::bad_alloc();
    return static_cast<int>(count);
}

} // namespace

// If Allocate throws, the constructor throws and no image exists.
template <typename T> Image<T>::Image(int w, int h)
{
    Allocate(w, h);
}

// The buffer is allocated in the initialiser list, so if AlignedAlloc throws, no member owns
// anything yet; an empty source gives a null buffer, which the memset guard skips.
template <typename T>
Image<T>::Image(const Image& other)
    : mPixels(AlignedAlloc(other.mPixelCount)), mPixelCount(other.mPixelCount), mWidth(other.mWidth),
      mHeight(other.mHeight), mFullWidth(other.mFullWidth), mFullHeight(other.mFullHeight),
      mScale(other.mScale), mOpacity(other.mOpacity), mBackground(other.mBackground),
      mChangedRect(other.mChangedRect), mChanged(other.mChanged), mChangeCallbacks(other.mChangeCallbacks)
{
    // The whole buffer, not only the current scale's pixels: nothing of it may
    // be left uninitialised.
    if (mPixels)
        std::memset(static_cast<void*>(mPixels.get()), 0, std::size_t(mPixelCount) * kBytesPerPixel);
}

// Every member starts at its default (no buffer, scale 1, opacity 1), and Swap hands those
// defaults to other, which keeps its own callbacks.
template <typename T> Image<T>::Image(Image&& other) noexcept
{
    Swap(other);
}

// Self-assignment swaps each member with itself and so changes nothing.
template <typename T> Image<T>& Image<T>::operator=(Image& other)
{
    Swap(other);
    return *this;
}

template <typename T> Image<T>& Image<T>::operator=(Image&& other)
{
    Swap(other);
    return *this;
}

template <typename T> T* Image<T>::AlignedAlloc(int n)
{
    if (n == 0)
        return nullptr;
    // A negative count is refused the same way as an oversized request.
    if (n < 0)
        throw std::bad_alloc();
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t bytes = std::size_t(n) * kBytesPerPixel;
    // For example, 40 one-byte pixels are 40 bytes, which round up to 64.
    const std::size_t rounded = (bytes + kPixelAlignment - 1) / kPixelAlignment * kPixelAlignment;
    void* block = std::aligned_alloc(kPixelAlignment, rounded);
    if (!block)
        throw std::bad_alloc();
    return static_cast<T*>(block);
}

template <typename T> void Image<T>::Allocate(int w, int h)
{
    const int count = checked_pixel_count(w, h, kBytesPerPixel, "detail::Image::Allocate");
    PixelBuffer pixels(AlignedAlloc(count));
    if (pixels)
        std::memset(static_cast<void*>(pixels.get()), 0, std::size_t(count) * kBytesPerPixel);

    // Nothing below throws, so a failed allocation leaves the image as it was.
    mPixels = std::move(pixels);
    mPixelCount = count;
    // The scale returns to 1, so the current size equals the full size.
    mScale = 1.0f;
    mWidth = mFullWidth = w;
    mHeight = mFullHeight = h;
    mBackground = T{};
    // The record is cleared before the mark, so it becomes exactly the new image's bounds instead
    // of growing an old box; the mark also notifies the callbacks.
    mChangedRect = BoundingBox<int>::Empty();
    MarkChanged(0, 0, mWidth - 1, mHeight - 1);
}

// For example, a full size of 1000 x 601 at s = 2.5 gives 400 x 240; GetScale then reports the
// truncated scale 2.
template <typename T> void Image<T>::SetScale(float s)
{
    if (!(s >= 1.0f)) // also catches NaN
        s = 1.0f;
    s = std::min(s, kLargestScale);
    mScale = s;
    mWidth = reduced_size(mFullWidth, s);
    mHeight = reduced_size(mFullHeight, s);
}

template <typename T> void Image<T>::MarkChanged(int x0, int y0, int x1, int y1)
{
    // Clipping uses the current scaled size. For example, marking (-5, 10, 2000, 20) on an 800 x
    // 600 image gives the box (0, 10, 799, 20).
    const BoundingBox<int> box{std::max(x0, 0), std::max(y0, 0), std::min(x1, mWidth - 1),
                               std::min(y1, mHeight - 1)};
    if (box.IsEmpty())
        return;
    // An empty record takes the box as it is; otherwise the record grows to the union of the two
    // boxes.
    if (mChangedRect.IsEmpty()) {
        mChangedRect = box;
    } else {
        mChangedRect.x0 = std::min(mChangedRect.x0, box.x0);
        mChangedRect.y0 = std::min(mChangedRect.y0, box.y0);
        mChangedRect.x1 = std::max(mChangedRect.x1, box.x1);
        mChangedRect.y1 = std::max(mChangedRect.y1, box.y1);
    }
    mChanged = true;
    // The box of this mark, not the accumulated one, so a listener can redo
    // exactly what changed.
    mChangeCallbacks.Process("", box);
}

template <typename T> void Image<T>::ResetChangedRect()
{
    mChangedRect = BoundingBox<int>::Empty();
    mChanged = false;
}

template <typename T>
void Image<T>::AddChangeCallback(QThread* thread, const std::function<void(BoundingBox<int>)>& fn,
                                 bool callNow)
{
    // Execute runs only the new function, with the whole current image, so the other listeners
    // hear nothing.
    const BoundingBox<int> whole{0, 0, mWidth - 1, mHeight - 1};
    mChangeCallbacks.Add(thread, fn);
    if (callNow)
        mChangeCallbacks.Execute("", thread, fn, whole);
}

template <typename T> void Image<T>::SwapCallbacks(Image& other)
{
    mChangeCallbacks.Swap(other.mChangeCallbacks);
}

template <typename T> void Image<T>::CopyCallbacksTo(Image& other) const
{
    // The copy goes from this image into other; copying onto itself is skipped.
    if (&other != this)
        other.mChangeCallbacks = mChangeCallbacks;
}

// mChangeCallbacks is not swapped, so listeners stay with the object they registered on.
template <typename T> void Image<T>::Swap(Image& other) noexcept
{
    using std::swap;
    swap(mPixels, other.mPixels);
    swap(mPixelCount, other.mPixelCount);
    swap(mWidth, other.mWidth);
    swap(mHeight, other.mHeight);
    swap(mFullWidth, other.mFullWidth);
    swap(mFullHeight, other.mFullHeight);
    swap(mScale, other.mScale);
    swap(mOpacity, other.mOpacity);
    swap(mBackground, other.mBackground);
    swap(mChangedRect, other.mChangedRect);
    swap(mChanged, other.mChanged);
}

// Member bodies live in this file, so these explicit instantiations provide what the header's
// extern template declarations promise.
template class Image<StraightColorA>;
template class Image<PremultipliedColorA>;
template class Image<unsigned char>;

} // namespace detail
