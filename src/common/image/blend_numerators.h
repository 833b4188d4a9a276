#pragma once
// Exact integer forms of the blend modes whose X is a polynomial of the bytes.
//
// Each N gives 255 * X in integers, where X is its mode's formula in
// blend_modes.h with 1/255 in place of k. The formulas carry k's excess over
// 1/255 (under 1e-4 of a byte here), while N / 255 never lies within 1/510 of a
// rounding boundary unless it is a whole number, where the excess cannot move
// trunc(X + 0.5) either. So round(X) = (N + 127) / 255 for N >= 0, and X <= 0
// for N <= 0: the fast kernels produce the same bytes as the formulas, which
// the exhaustive tests confirm.
//
// I is int, or a vector of ints whose operators (the conditional included)
// work lane by lane.

namespace detail {
namespace blend_numerators {

template <typename I> constexpr I smaller(I x, I y)
{
    return x < y ? x : y;
}

template <typename I> constexpr I larger(I x, I y)
{
    return x < y ? y : x;
}

struct Normal
{
    template <typename I> static constexpr I N(I sC, I dC, I sA, I) { return 255 * sC + (255 - sA) * dC; }
};

struct Add
{
    template <typename I> static constexpr I N(I sC, I dC, I, I) { return 255 * (dC + sC); }
};

struct Subtract
{
    template <typename I> static constexpr I N(I sC, I dC, I, I dA) { return 255 * (dC + sC) - 2 * dA * sC; }
};

struct LinearBurn
{
    template <typename I> static constexpr I N(I sC, I dC, I sA, I dA) { return 255 * (dC + sC) - sA * dA; }
};

struct Darken
{
    template <typename I> static constexpr I N(I sC, I dC, I sA, I dA)
    {
        return smaller(sC * dA, dC * sA) + (255 - dA) * sC + (255 - sA) * dC;
    }
};

struct Lighten
{
    template <typename I> static constexpr I N(I sC, I dC, I sA, I dA)
    {
        return larger(sC * dA, dC * sA) + (255 - dA) * sC + (255 - sA) * dC;
    }
};

struct Multiply
{
    template <typename I> static constexpr I N(I sC, I dC, I sA, I dA)
    {
        return sC * dC + (255 - dA) * sC + (255 - sA) * dC;
    }
};

struct Screen
{
    template <typename I> static constexpr I N(I sC, I dC, I, I) { return 255 * (dC + sC) - dC * sC; }
};

struct Overlay
{
    template <typename I> static constexpr I N(I sC, I dC, I sA, I dA)
    {
        const I frame = (255 - dA) * sC + (255 - sA) * dC;
        return dA > 2 * dC ? frame + 2 * dC * sC : frame + sA * dA - 2 * (sA - sC) * (dA - dC);
    }
};

struct HardLight
{
    template <typename I> static constexpr I N(I sC, I dC, I sA, I dA)
    {
        const I frame = (255 - dA) * sC + (255 - sA) * dC;
        return sA > 2 * sC ? frame + 2 * sC * dC : frame + sA * dA - 2 * (dA - dC) * (sA - sC);
    }
};

struct LinearLight
{
    template <typename I> static constexpr I N(I sC, I dC, I sA, I dA)
    {
        return 255 * sC + sC * dA - sA * dA + 255 * dC;
    }
};

struct PinLight
{
    template <typename I> static constexpr I N(I sC, I dC, I sA, I dA)
    {
        return (2 * sC - sA) * dA > sA * dC ? (255 + dA) * sC - sA * dA + (255 - sA) * dC
               : sA * dC > 2 * sC * dA      ? (255 + dA) * sC + (255 - sA) * dC
                                            : 255 * dC + (255 - dA) * sC;
    }
};

// The test 1 - cb > cs of the formula gives, for every byte value, the answer
// of sC * dA + dC * sA < sA * dA; without source alpha the mode term is 0 either way.
struct HardMix
{
    template <typename I> static constexpr I N(I sC, I dC, I sA, I dA)
    {
        const I t = sC * dA + dC * sA < sA * dA ? 0 * sA : sA * dA;
        return t + (255 - dA) * sC + (255 - sA) * dC;
    }
};

struct Difference
{
    template <typename I> static constexpr I N(I sC, I dC, I sA, I dA)
    {
        return 255 * (dC + sC) - 2 * smaller(sC * dA, dC * sA);
    }
};

struct Exclusion
{
    template <typename I> static constexpr I N(I sC, I dC, I, I) { return 255 * (sC + dC) - 2 * sC * dC; }
};

} // namespace blend_numerators
} // namespace detail
