#pragma once
// Byte arithmetic shared by the compositing code. Every byte the image library
// produces from colour arithmetic goes through one of these functions, so the
// rounding is the same everywhere. Do not rearrange a formula for speed where
// it could change a byte.

#include <algorithm>

namespace detail {

// k = 1/255 as the nearest single-precision value (8421505 / 2^31), multiplied in
// where a true division is not asked for. It is a hair above 1/255.
inline constexpr double kInv255 = static_cast<double>(0.003921569f);

// round(v) = trunc(v + 0.5); v is never negative where this is used.
constexpr int round_half_up(double v)
{
    return static_cast<int>(v + 0.5);
}

// Q = round(m) for m > 0, else 0, where m = min(x, limit) and limit <= 255.
constexpr int round_clamped(double x, double limit)
{
    const double m = x < limit ? x : limit;
    return m > 0.0 ? round_half_up(m) : 0;
}

// premultiplied c' = min(a, round(c * (a / 255))), with a / 255 a true division.
constexpr int premultiply_channel(int c, int a)
{
    return std::min(a, round_half_up(c * (a / 255.0)));
}

// straight c = 255 when c' * (255 / a) + 0.5 >= 255, else trunc(c' * (255 / a) + 0.5); a >= 1.
constexpr int unpremultiply_channel(int c, int a)
{
    const double v = c * (255.0 / a) + 0.5;
    return v >= 255.0 ? 255 : static_cast<int>(v);
}

// round(b * p) for an opacity 0 <= p < 1.
constexpr int scale_by_opacity(int byte, double p)
{
    return round_half_up(byte * p);
}

} // namespace detail
