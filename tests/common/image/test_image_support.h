/*
 * Shared helpers for the image tests: builders of BGRA pixels from ints, sample_pixel for distinct
 * non-zero test values of each pixel type, and stream operators that let gtest print pixels and
 * bounding boxes in failure messages.
 */
#pragma once
// Shared helpers of the image tests: readable pixel values and printing.

#include "common/image/image.h"

#include <gtest/gtest.h>

#include <ostream>

inline StraightColorA straight_bgra(int b, int g, int r, int a)
{
    return StraightColorA{static_cast<unsigned char>(b), static_cast<unsigned char>(g),
                          static_cast<unsigned char>(r), static_cast<unsigned char>(a)};
}

inline PremultipliedColorA premultiplied_bgra(int b, int g, int r, int a)
{
    return PremultipliedColorA{static_cast<unsigned char>(b), static_cast<unsigned char>(g),
                               static_cast<unsigned char>(r), static_cast<unsigned char>(a)};
}

// A distinct non-zero value of each pixel type, for filling and comparing.
template <typename T> T sample_pixel(int seed);

template <> inline StraightColorA sample_pixel<StraightColorA>(int seed)
{
    // Alpha 1 + seed % 255 runs from 1 to 255, so no sample is the zero pixel; seed 9 gives (9,
    // 63, 117, 10).
    return straight_bgra(seed & 255, (seed * 7) & 255, (seed * 13) & 255, 1 + seed % 255);
}

template <> inline PremultipliedColorA sample_pixel<PremultipliedColorA>(int seed)
{
    const int a = 1 + seed % 255;
    // Each channel is reduced modulo a + 1 so it never exceeds alpha, as a premultiplied pixel
    // needs; seed 9 gives a = 10 and channels 9, 63 % 11 = 8 and 117 % 11 = 7.
    return premultiplied_bgra(seed % (a + 1), (seed * 7) % (a + 1), (seed * 13) % (a + 1), a);
}

template <> inline unsigned char sample_pixel<unsigned char>(int seed)
{
    // The value runs from 1 to 255, never 0.
    return static_cast<unsigned char>(1 + seed % 255);
}

template <typename T, typename P> std::ostream& operator<<(std::ostream& out, const ColorA<T, P>& c)
{
    return out << "(b " << int(c.b) << ", g " << int(c.g) << ", r " << int(c.r) << ", a " << int(c.a) << ")";
}

template <typename T> std::ostream& operator<<(std::ostream& out, const BoundingBox<T>& box)
{
    return out << "(" << box.x0 << ", " << box.y0 << ", " << box.x1 << ", " << box.y1 << ")";
}

using PixelTypes = ::testing::Types<StraightColorA, PremultipliedColorA, unsigned char>;
