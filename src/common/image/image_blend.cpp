/*
 * Routes the three Blend overloads to blend_planes. Each image is described as a BlendPlane of its
 * data, its current width and height, the pixel count of its whole buffer, and its integer scale.
 * The destination plane carries opacity 1 and the source plane carries the source image's opacity,
 * so only the source's opacity weighs in.
 */
#include "common/image/blend.h"
#include "common/image/image.h"

namespace detail {
namespace {

template <typename T> BlendPlane<T> destination_plane(Image<T>& image)
{
    // GetScale truncates the float scale, so a scale of 2.5 reaches blend_planes as 2.
    return {image.GetData(),       image.GetWidth(), image.GetHeight(),
            image.GetPixelCount(), image.GetScale(), 1.0f};
}

template <typename T> BlendPlane<const T> source_plane(const Image<T>& image)
{
    return {image.GetData(),       image.GetWidth(), image.GetHeight(),
            image.GetPixelCount(), image.GetScale(), image.GetOpacity()};
}

} // namespace

template <typename T> void Image<T>::Blend(const Image& src, BlendMode mode, BoundingBox<int> box)
{
    blend_planes(destination_plane(*this), source_plane(src), mode, box);
}

template <typename T>
void Image<T>::Blend(const Image& src, BlendMode mode, const ImageOneFrame_PixelsIndicesIterator* indices)
{
    blend_planes(destination_plane(*this), source_plane(src), mode, indices);
}

template <typename T> void Image<T>::Blend(const Image& src, BlendMode mode)
{
    // The full current box is passed; clipping is left to the box overload.
    Blend(src, mode, BoundingBox<int>{0, 0, mWidth - 1, mHeight - 1});
}

// The bodies are defined here and nowhere else, so each overload is instantiated for every pixel
// type.
template void Image<StraightColorA>::Blend(const Image&, BlendMode, BoundingBox<int>);
template void Image<StraightColorA>::Blend(const Image&, BlendMode,
                                           const ImageOneFrame_PixelsIndicesIterator*);
template void Image<StraightColorA>::Blend(const Image&, BlendMode);
template void Image<PremultipliedColorA>::Blend(const Image&, BlendMode, BoundingBox<int>);
template void Image<PremultipliedColorA>::Blend(const Image&, BlendMode,
                                                const ImageOneFrame_PixelsIndicesIterator*);
template void Image<PremultipliedColorA>::Blend(const Image&, BlendMode);
template void Image<unsigned char>::Blend(const Image&, BlendMode, BoundingBox<int>);
template void Image<unsigned char>::Blend(const Image&, BlendMode,
                                          const ImageOneFrame_PixelsIndicesIterator*);
template void Image<unsigned char>::Blend(const Image&, BlendMode);

} // namespace detail
