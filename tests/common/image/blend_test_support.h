#pragma once
// Helpers for the blend tests: mode names, single pixels and small planes over std::vector.

#include "common/image/blend.h"

#include "test_image_support.h"

#include <vector>

inline const char* mode_name(BlendMode mode)
{
    static const char* const names[kBlendModeCount] = {
        "NORMAL",     "ADD",         "SUBTRACT",     "LINEAR_BURN", "DARKEN",   "LIGHTEN",
        "MULTIPLY",   "SCREEN",      "COLOR_DODGE",  "COLOR_BURN",  "OVERLAY",  "HARD_LIGHT",
        "SOFT_LIGHT", "VIVID_LIGHT", "LINEAR_LIGHT", "PIN_LIGHT",   "HARD_MIX", "DIFFERENCE",
        "EXCLUSION",  "HUE",         "SATURATION",   "COLOR",       "VALUE"};
    return mode >= 0 && mode < kBlendModeCount ? names[mode] : "(invalid)";
}

template <typename Pixel>
detail::BlendPlane<Pixel> plane_of(std::vector<Pixel>& pixels, int width, int scale = 1)
{
    return {pixels.data(), width, static_cast<int>(pixels.size()) / width, static_cast<int>(pixels.size()),
            scale,         1.0f};
}

template <typename Pixel>
detail::BlendPlane<const Pixel> source_plane_of(const std::vector<Pixel>& pixels, int width,
                                                float opacity = 1.0f, int scale = 1)
{
    return {pixels.data(), width,  static_cast<int>(pixels.size()) / width, static_cast<int>(pixels.size()),
            scale,         opacity};
}

// The destination after compositing one source pixel onto it.
template <typename Pixel>
Pixel blend_one(Pixel source, Pixel destination, BlendMode mode, float opacity = 1.0f)
{
    std::vector<Pixel> d{destination};
    const std::vector<Pixel> s{source};
    detail::blend_planes(plane_of(d, 1), source_plane_of(s, 1, opacity), mode, BoundingBox<int>{0, 0, 0, 0});
    return d[0];
}

// A cursor over a whole list; as always, the entry at mCurrent itself is not visited.
inline ImageOneFrame_PixelsIndicesIterator index_list(const std::vector<int>& list)
{
    return {list.data(), list.data() + list.size() - 1};
}
