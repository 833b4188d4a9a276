#pragma once
// Exact integer forms of the blend modes whose X is a polynomial of the bytes.
//
// Each function gives N = 255 * X in integers, where X is its mode's formula in
// blend_modes.h with 1/255 in place of k. The formulas carry k's excess over
// 1/255 (under 1e-4 of a byte here), while N / 255 never lies within 1/510 of a
// rounding boundary unless it is a whole number, where the excess cannot move
// trunc(X + 0.5) either. So round(X) = (N + 127) / 255 for N >= 0, and X <= 0
// for N <= 0: the fast kernels produce the same bytes as the formulas, which
// the exhaustive tests confirm.

#include <algorithm>

namespace detail {
namespace blend_numerators {

constexpr int normal(int sC, int dC, int sA, int)
{
    return 255 * sC + (255 - sA) * dC;
}

constexpr int add(int sC, int dC, int, int)
{
    return 255 * (dC + sC);
}

constexpr int subtract(int sC, int dC, int, int dA)
{
    return 255 * (dC + sC) - 2 * dA * sC;
}

constexpr int linear_burn(int sC, int dC, int sA, int dA)
{
    return 255 * (dC + sC) - sA * dA;
}

constexpr int darken(int sC, int dC, int sA, int dA)
{
    return std::min(sC * dA, dC * sA) + (255 - dA) * sC + (255 - sA) * dC;
}

constexpr int lighten(int sC, int dC, int sA, int dA)
{
    return std::max(sC * dA, dC * sA) + (255 - dA) * sC + (255 - sA) * dC;
}

constexpr int multiply(int sC, int dC, int sA, int dA)
{
    return sC * dC + (255 - dA) * sC + (255 - sA) * dC;
}

constexpr int screen(int sC, int dC, int, int)
{
    return 255 * (dC + sC) - dC * sC;
}

constexpr int overlay(int sC, int dC, int sA, int dA)
{
    const int frame = (255 - dA) * sC + (255 - sA) * dC;
    return dA > 2 * dC ? frame + 2 * dC * sC : frame + sA * dA - 2 * (sA - sC) * (dA - dC);
}

constexpr int hard_light(int sC, int dC, int sA, int dA)
{
    const int frame = (255 - dA) * sC + (255 - sA) * dC;
    return sA > 2 * sC ? frame + 2 * sC * dC : frame + sA * dA - 2 * (dA - dC) * (sA - sC);
}

constexpr int linear_light(int sC, int dC, int sA, int dA)
{
    return 255 * sC + sC * dA - sA * dA + 255 * dC;
}

constexpr int pin_light(int sC, int dC, int sA, int dA)
{
    if ((2 * sC - sA) * dA > sA * dC)
        return (255 + dA) * sC - sA * dA + (255 - sA) * dC;
    if (sA * dC > 2 * sC * dA)
        return (255 + dA) * sC + (255 - sA) * dC;
    return 255 * dC + (255 - dA) * sC;
}

// The test 1 - cb > cs of the formula gives, for every byte value, the answer
// of sC * dA + dC * sA < sA * dA; without source alpha the mode term is 0 either way.
constexpr int hard_mix(int sC, int dC, int sA, int dA)
{
    const int t = sC * dA + dC * sA < sA * dA ? 0 : sA * dA;
    return t + (255 - dA) * sC + (255 - sA) * dC;
}

constexpr int difference(int sC, int dC, int sA, int dA)
{
    return 255 * (dC + sC) - 2 * std::min(sC * dA, dC * sA);
}

constexpr int exclusion(int sC, int dC, int, int)
{
    return 255 * (sC + dC) - 2 * sC * dC;
}

} // namespace blend_numerators
} // namespace detail
