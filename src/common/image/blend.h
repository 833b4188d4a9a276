#pragma once
// Blend dispatch over pixel planes: the mode picks a kernel from a table once
// per call. detail::Image::Blend builds the planes from its images.

#include "common/image/blend_frame.h"

namespace detail {

// Composites src onto dst over the box (clipped to both images) or over the listed
// pixels. Throws std::runtime_error for a mode outside 0 to 22.
template <typename Pixel>
void blend_planes(const BlendPlane<Pixel>& dst, const BlendPlane<const Pixel>& src, BlendMode mode,
                  BoundingBox<int> box);
template <typename Pixel>
void blend_planes(const BlendPlane<Pixel>& dst, const BlendPlane<const Pixel>& src, BlendMode mode,
                  const ImageOneFrame_PixelsIndicesIterator* indices);

extern template void blend_planes(const BlendPlane<StraightColorA>&, const BlendPlane<const StraightColorA>&,
                                  BlendMode, BoundingBox<int>);
extern template void blend_planes(const BlendPlane<PremultipliedColorA>&,
                                  const BlendPlane<const PremultipliedColorA>&, BlendMode, BoundingBox<int>);
extern template void blend_planes(const BlendPlane<unsigned char>&, const BlendPlane<const unsigned char>&,
                                  BlendMode, BoundingBox<int>);
extern template void blend_planes(const BlendPlane<StraightColorA>&, const BlendPlane<const StraightColorA>&,
                                  BlendMode, const ImageOneFrame_PixelsIndicesIterator*);
extern template void blend_planes(const BlendPlane<PremultipliedColorA>&,
                                  const BlendPlane<const PremultipliedColorA>&, BlendMode,
                                  const ImageOneFrame_PixelsIndicesIterator*);
extern template void blend_planes(const BlendPlane<unsigned char>&, const BlendPlane<const unsigned char>&,
                                  BlendMode, const ImageOneFrame_PixelsIndicesIterator*);

} // namespace detail
