#pragma once
// The raster image buffer: one class template for straight BGRA, premultiplied
// BGRA and one-byte pixels. An image owns a 32-byte aligned pixel buffer and
// carries its geometry, a scale that selects a reduced image packed at the
// start of the buffer, an opacity for blending, a background value and a
// record of what changed since the last reset.

#include "common/image/blend_mode.h"
#include "common/image/pixel_types.h"
#include "common/qt/callbacks.h"

#include <QImage>
#include <QSize>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>

class QDataStream;
class QThread;

namespace detail {

// What a pixel type tells Qt and OpenGL about itself.
template <typename T> struct PixelTraits;

constexpr int kGLBGRA = 0x80E1;
constexpr int kGLRed = 0x1903;
constexpr int kGLUnsignedByte = 0x1401;

template <> struct PixelTraits<StraightColorA>
{
    static constexpr int kChannels = 4;
    static constexpr QImage::Format kQImageFormat = QImage::Format_ARGB32;
    static constexpr int kGLFormat = kGLBGRA;
};

template <> struct PixelTraits<PremultipliedColorA>
{
    static constexpr int kChannels = 4;
    static constexpr QImage::Format kQImageFormat = QImage::Format_ARGB32_Premultiplied;
    static constexpr int kGLFormat = kGLBGRA;
};

template <> struct PixelTraits<unsigned char>
{
    static constexpr int kChannels = 1;
    static constexpr QImage::Format kQImageFormat = QImage::Format_Grayscale8;
    static constexpr int kGLFormat = kGLRed;
};

// The width or height at scale s >= 1: trunc(full / s) in float division,
// never above full (a float quotient near INT_MAX may round up past it).
inline int reduced_size(int full, float s)
{
    return static_cast<int>(std::min<std::int64_t>(full, static_cast<std::int64_t>(full / s)));
}

template <typename T> class Image
{
public:
    using Pixel = T;
    static constexpr int kBytesPerPixel = static_cast<int>(sizeof(T));
    // Scales are kept within [1, kLargestScale]: below 1 the reduced image
    // would not fit the buffer, and the integer scale must stay an int.
    static constexpr float kLargestScale = 1073741824.0f;

    Image() = default;
    Image(int w, int h);
    // A copy has the other image's geometry, settings, changed record and
    // callbacks, but all-zero pixels.
    Image(const Image& other);
    // Takes the other image's pixels and settings and leaves it empty; the
    // callbacks stay with the other image.
    Image(Image&& other) noexcept;
    virtual ~Image() = default;

    // Assignment exchanges pixels and settings with the source (the source
    // receives this image's former state); callbacks stay where they were.
    Image& operator=(Image& other);
    Image& operator=(Image&& other);

    // Makes the image w x h at scale 1 with all pixels and the background zero,
    // and marks it changed. Throws std::runtime_error for a negative size and
    // std::bad_alloc for a buffer that cannot be had; the image is then unchanged.
    void Allocate(int w, int h);

    // Selects the reduced image of the full size divided by s; the buffer stays.
    void SetScale(float s);
    int GetScale() const { return static_cast<int>(mScale); }

    void SetOpacity(float opacity) { mOpacity = opacity; }
    float GetOpacity() const { return mOpacity; }
    void SetBackground(T background) { mBackground = background; }
    T GetBackground() const { return mBackground; }

    int GetWidth() const { return mWidth; }
    int GetStride() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    int GetFullWidth() const { return mFullWidth; }
    int GetFullHeight() const { return mFullHeight; }
    QSize GetSize() const { return QSize(mWidth, mHeight); }
    int GetPixelCount() const { return mPixelCount; }
    int GetByteSize() const { return mWidth * mHeight * kBytesPerPixel; }
    int GetBytesPerLine() const { return mWidth * kBytesPerPixel; }

    static constexpr int GetChannels() { return PixelTraits<T>::kChannels; }
    static constexpr QImage::Format GetQImageFormat() { return PixelTraits<T>::kQImageFormat; }
    static constexpr int GetGLFormat() { return PixelTraits<T>::kGLFormat; }
    static constexpr int GetGLType() { return kGLUnsignedByte; }

    T* GetData() { return mPixels.get(); }
    const T* GetData() const { return mPixels.get(); }
    T* GetRow(int y) { return mPixels.get() + y * mWidth; }
    const T* GetRow(int y) const { return mPixels.get() + y * mWidth; }
    T* GetPixel(int index) { return mPixels.get() + index; }
    const T* GetPixel(int index) const { return mPixels.get() + index; }
    T* GetPixel(int x, int y) { return mPixels.get() + GetIndex(x, y); }
    const T* GetPixel(int x, int y) const { return mPixels.get() + GetIndex(x, y); }
    int GetIndex(int x, int y) const { return x + y * mWidth; }

    // A 32-byte aligned, uninitialised buffer of n pixels; null for n = 0.
    static T* AlignedAlloc(int n);
    static void AlignedFree(T* pixels) { std::free(pixels); }

    // Change tracking. Pixel operations mark nothing: whoever changes pixels
    // marks the box it touched.
    const BoundingBox<int>& GetChangedRect() const { return mChangedRect; }
    bool IsChanged() const { return mChanged; }
    void MarkChanged(int x0, int y0, int x1, int y1);
    void MarkChanged() { MarkChanged(0, 0, mWidth - 1, mHeight - 1); }
    void ResetChangedRect();

    // Registers fn to receive every marked box in the thread given (any_thread()
    // for whichever thread marks); with callNow it is told the whole image at once.
    void AddChangeCallback(QThread* thread, const std::function<void(BoundingBox<int>)>& fn, bool callNow);
    // The two images exchange their callbacks.
    void SwapCallbacks(Image& other);
    // The other image's callbacks become those of this image; both then share
    // the records.
    void CopyCallbacksTo(Image& other) const;

    // Pixel operations. They check no arguments: boxes, offsets and indices
    // must lie inside the images (only DrawLine and DrawRect clip), and they
    // mark nothing changed.
    void Fill(const BoundingBox<int>& box, T value);
    // Every pixel of the buffer, whatever the scale, and the background.
    void Clear(T value);
    // Squares of cell x cell pixels, even at (0, 0); the background becomes 0.
    void FillCheckerboard(int cell, T odd, T even);
    // The whole buffer and the background; src holds at least as many pixels.
    void CopyFrom(const Image& src);
    // The box-sized block of src at (srcX, srcY) into box. Both images step
    // rows by their full width, whatever the scale.
    void CopyRect(const Image& src, int srcX, int srcY, const BoundingBox<int>& box);
    void CopyRect(const Image& src, const BoundingBox<int>& box);
    // The listed pixels of src into the same places.
    void CopyPixels(const Image& src, const ImageOneFrame_PixelsIndicesIterator* indices);
    // A one-pixel Bresenham line with both ends, clipped to the image: any
    // coordinates are safe.
    void DrawLine(int x0, int y0, int x1, int y1, T value);
    // The outline of the w x h rectangle at (x, y), clipped like DrawLine.
    void DrawRect(int x, int y, int w, int h, T value);
    // The box around the pixels that count as opaque (alpha not 0; for one
    // channel, the value 0). Empty when there is none.
    BoundingBox<int> GetOpaqueBounds() const;
    bool IsTransparent() const;
    // Convert the colour bytes of the whole buffer in place; one-channel
    // pixels stay as they are.
    void PremultiplyAlpha();
    void UnpremultiplyAlpha();

    // The record of geometry, scale, opacity, background and the whole buffer.
    // Neither marks changes nor touches the callbacks.
    void Write(QDataStream& stream) const;
    // Takes the next record only when all of it is sound: sizes not negative
    // and consistent with the scale, exact array lengths, no stream error.
    // Otherwise the image stays as it was, the stream's status becomes
    // ReadCorruptData unless it already tells an error, and the result is false.
    bool Read(QDataStream& stream);

    // Exchanges all pixel state with other; the callbacks stay.
    void Swap(Image& other) noexcept;

    // Composites src onto this image with the mode, over the box (clipped to both
    // images), over the listed pixels, or over the whole image. Throws
    // std::runtime_error for a mode outside 0 to 22. Marks nothing changed.
    void Blend(const Image& src, BlendMode mode, BoundingBox<int> box);
    void Blend(const Image& src, BlendMode mode, const ImageOneFrame_PixelsIndicesIterator* indices);
    void Blend(const Image& src, BlendMode mode);

private:
    struct AlignedDeleter
    {
        void operator()(T* pixels) const { AlignedFree(pixels); }
    };
    using PixelBuffer = std::unique_ptr<T[], AlignedDeleter>;

    PixelBuffer mPixels;
    int mPixelCount = 0;
    int mWidth = 0;
    int mHeight = 0;
    int mFullWidth = 0;
    int mFullHeight = 0;
    float mScale = 1.0f;
    float mOpacity = 1.0f;
    T mBackground{};
    BoundingBox<int> mChangedRect;
    bool mChanged = false;
    Callbacks<const BoundingBox<int>> mChangeCallbacks;
};

extern template class Image<StraightColorA>;
extern template class Image<PremultipliedColorA>;
extern template class Image<unsigned char>;

} // namespace detail

using StraightImage = detail::Image<StraightColorA>;
using ImageOneChannel = detail::Image<unsigned char>;

// The premultiplied image, as the library offers it to its users.
class Image : public detail::Image<PremultipliedColorA>
{
public:
    using detail::Image<PremultipliedColorA>::Image;
    Image() = default;
    Image(const Image& other) = default;
    Image(Image&& other) noexcept = default;
    ~Image() override = default;

    Image& operator=(Image& other)
    {
        detail::Image<PremultipliedColorA>::operator=(other);
        return *this;
    }
    Image& operator=(Image&& other)
    {
        detail::Image<PremultipliedColorA>::operator=(other);
        return *this;
    }
};
