#pragma once
// Helpers for the blend tests: single pixels and small planes over std::vector.

#include "common/image/blend.h"

#include <ostream>
#include <vector>

template <typename Premultiplied>
bool operator==(const ColorA<unsigned char, Premultiplied>& x, const ColorA<unsigned char, Premultiplied>& y)
{
    return x.b == y.b && x.g == y.g && x.r == y.r && x.a == y.a;
}

template <typename Premultiplied>
std::ostream& operator<<(std::ostream& out, const ColorA<unsigned char, Premultiplied>& p)
{
    return out << (Premultiplied::value ? "premultiplied" : "straight") << " (B " << int(p.b) << ", G "
               << int(p.g) << ", R " << int(p.r) << ", A " << int(p.a) << ")";
}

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

// Pixels written (B, G, R, A), the order of their bytes in memory.
inline StraightColorA straight(int b, int g, int r, int a)
{
    return {static_cast<unsigned char>(b), static_cast<unsigned char>(g), static_cast<unsigned char>(r),
            static_cast<unsigned char>(a)};
}

inline PremultipliedColorA premultiplied(int b, int g, int r, int a)
{
    return {static_cast<unsigned char>(b), static_cast<unsigned char>(g), static_cast<unsigned char>(r),
            static_cast<unsigned char>(a)};
}
