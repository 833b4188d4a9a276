#pragma once
// The blend modes, one function each.
//
// A separable mode maps one colour channel to X, the value that the compositing
// frame then clamps to [0, resA] and rounds. All arguments are premultiplied and
// on the byte scale: sC, dC the source and destination channel, sA the source
// alpha after the opacity step, dA the destination alpha (at least 1). With
// a = sA * k and b = dA * k (k = kInv255), each X has the shape
//     X = T + (1 - b) * sC + (1 - a) * dC,
// T being the mode's own term; the functions compute the forms noted, which are
// not always that sum written out, and keep their order of evaluation.
//
// A component mode picks hue, saturation and value from the source or the
// destination colour.

#include "common/image/byte_math.h"
#include "common/image/lanes.h"

#include <cmath>

namespace detail {
namespace blend_modes {

constexpr double normal(double sC, double dC, double sA, double)
{
    return sC + (1.0 - sA * kInv255) * dC;
}

constexpr double add(double sC, double dC, double, double)
{
    return dC + sC;
}

// Over an opaque destination the factor of sC is -1: X = dC - sC.
constexpr double subtract(double sC, double dC, double, double dA)
{
    return dC + (1.0 - 2.0 * (dA * kInv255)) * sC;
}

constexpr double linear_burn(double sC, double dC, double sA, double dA)
{
    return dC + sC - (sA * kInv255) * dA;
}

// min(sC * b, dC * a) compares cs with cb, both scaled by sA * dA / 255.
constexpr double darken(double sC, double dC, double sA, double dA)
{
    const double a = sA * kInv255;
    const double b = dA * kInv255;
    const double t = sC * b > dC * a ? dC * a : sC * b;
    return t + (1.0 - b) * sC + (1.0 - a) * dC;
}

constexpr double lighten(double sC, double dC, double sA, double dA)
{
    const double a = sA * kInv255;
    const double b = dA * kInv255;
    const double t = dC * a <= sC * b ? sC * b : dC * a;
    return t + (1.0 - b) * sC + (1.0 - a) * dC;
}

constexpr double multiply(double sC, double dC, double sA, double dA)
{
    const double a = sA * kInv255;
    const double b = dA * kInv255;
    return sC * dC * kInv255 + (1.0 - b) * sC + (1.0 - a) * dC;
}

constexpr double screen(double sC, double dC, double, double)
{
    return dC + sC - dC * (sC * kInv255);
}

// B = min(1, cb / (1 - cs)); 0 where cb = 0 and 1 where cs = 1. The quotients
// 255 / sA and 255 / dA are single precision. D is double or Double4: every
// case is computed and the conditional picks one, so four pixels need no branch.
template <typename D> [[gnu::always_inline]] inline D color_dodge(D sC, D dC, D sA, D dA)
{
    const D a = sA * kInv255;
    const D b = dA * kInv255;
    const D f = a * dA;
    const D kept = (1.0 - b) * sC;
    const D faded = (1.0 - a) * dC;
    // f is 0 only for sA = 0, where the mode term vanishes and 255 / sA is undefined.
    const D q = (dC * single(255.0 / dA)) / (255.0 - sC * single(255.0 / sA));
    const D g = f != 0.0 ? (q < 1.0 ? q * f : f) : D{};
    return sC == sA ? (dC == 0.0 ? kept : faded + f + kept) : kept + g + faded;
}

// B = 1 - min(1, (1 - cb) / cs); 1 where cb = 1 and 0 where cs = 0. D as for color_dodge.
template <typename D> [[gnu::always_inline]] inline D color_burn(D sC, D dC, D sA, D dA)
{
    const D a = sA * kInv255;
    const D b = dA * kInv255;
    const D f = a * dA;
    const D faded = (1.0 - a) * dC;
    const D r = (255.0 - dC * single(255.0 / dA)) / (single(255.0 / sA) * sC);
    const D h = (f != 0.0) & (r < 1.0) ? (1.0 - r) * f : D{};
    return sC == 0.0 ? (dC == dA ? faded + f : faded) : faded + h + (1.0 - b) * sC;
}

// Multiply where cb < 1/2, screen otherwise; the test dA > 2 * dC needs no division.
constexpr double overlay(double sC, double dC, double sA, double dA)
{
    const double a = sA * kInv255;
    const double b = dA * kInv255;
    if (dA > 2.0 * dC)
        return (1.0 - b) * sC + (1.0 - a) * dC + 2.0 * dC * sC * kInv255;
    return (1.0 - b) * sC + (1.0 - a) * dC + sA * b - 2.0 * (sA - sC) * (b - dC * kInv255);
}

// Overlay with source and destination exchanged.
constexpr double hard_light(double sC, double dC, double sA, double dA)
{
    const double a = sA * kInv255;
    const double b = dA * kInv255;
    if (sA > 2.0 * sC)
        return (1.0 - b) * sC + (1.0 - a) * dC + 2.0 * sC * dC * kInv255;
    return (1.0 - b) * sC + (1.0 - a) * dC + a * dA - 2.0 * (dA - dC) * (a - sC * kInv255);
}

// The three cases of the W3C soft-light formula, with m = cb formed by one division.
[[gnu::always_inline]] inline double soft_light(double sC, double dC, double sA, double dA)
{
    const double a = sA * kInv255;
    const double b = dA * kInv255;
    const double m = dC * (255.0 / dA) * kInv255;
    if (sA >= 2.0 * sC)
        return dC * (a + (2.0 * sC * kInv255 - a) * (1.0 - m)) + (1.0 - b) * sC + (1.0 - a) * dC;
    if (4.0 * dC <= dA) {
        // P(m) = D(m) - m for the curve D(m) = ((16m - 12)m + 4)m, in this factored form.
        const double p = 4.0 * m * (4.0 * m + 1.0) * (m - 1.0) + 7.0 * m;
        return p * (2.0 * sC - sA) * b + a * dC + (1.0 - b) * sC + (1.0 - a) * dC;
    }
    return (std::sqrt(m) - m) * (2.0 * sC - sA) * b + sC - sC * b + dC;
}

// Colour burn of cb with 2 * cs below the middle, colour dodge with 2 * cs - 1
// above it; neither half is limited to [0, 1], only X is clamped by the frame.
[[gnu::always_inline]] constexpr double vivid_light(double sC, double dC, double sA, double dA)
{
    const double a = sA * kInv255;
    const double b = dA * kInv255;
    // B = 1: no source coverage, a source channel at full intensity (where the
    // dodge would divide by zero), or a black source over a full destination
    // channel (the limit of the burn as cs falls to 0 there).
    if (a == 0.0 || sC == sA || (sC == 0.0 && dC == dA))
        return (1.0 - b) * sC + dA * a + (1.0 - a) * dC;
    // A black source over anything else: the burn falls without bound, so the channel is 0.
    if (sC == 0.0)
        return 0.0;
    if (sA >= 2.0 * sC)
        return (1.0 - b) * sC + (dA + (dC - dA) * a / (2.0 * sC * kInv255)) * a + (1.0 - a) * dC;
    return (1.0 - b) * sC + dC * a * a / (2.0 * (a - sC * kInv255)) + (1.0 - a) * dC;
}

constexpr double linear_light(double sC, double dC, double sA, double dA)
{
    const double a = sA * kInv255;
    const double b = dA * kInv255;
    return sC * (1.0 + b) - a * dA + dC;
}

// Three cases by two strict tests on premultiplied values: cb < 2cs - 1, cb > 2cs, otherwise.
constexpr double pin_light(double sC, double dC, double sA, double dA)
{
    const double a = sA * kInv255;
    const double b = dA * kInv255;
    if ((2.0 * sC - sA) * b > a * dC)
        return (1.0 + b) * sC - a * dA + (1.0 - a) * dC;
    if (a * dC > 2.0 * sC * b)
        return sC + b * sC + (1.0 - a) * dC;
    return dC + (1.0 - b) * sC;
}

// B = 1 where cs + cb >= 1, else 0; the straight values take one division each.
constexpr double hard_mix(double sC, double dC, double sA, double dA)
{
    const double a = sA * kInv255;
    const double b = dA * kInv255;
    double t = 0.0;
    if (sA != 0.0) {
        const double cs = sC * (255.0 / sA) * kInv255;
        const double cb = dC * (255.0 / dA) * kInv255;
        t = 1.0 - cb > cs ? 0.0 : b * 255.0 * a;
    }
    return (1.0 - b) * sC + t + (1.0 - a) * dC;
}

constexpr double difference(double sC, double dC, double sA, double dA)
{
    const double a = sA * kInv255;
    const double b = dA * kInv255;
    const double smaller = sC * b < dC * a ? sC * b : dC * a;
    return dC + sC - 2.0 * smaller;
}

// Written in the general shape itself; algebraically sC + dC - 2 * sC * dC / 255.
constexpr double exclusion(double sC, double dC, double sA, double dA)
{
    const double a = sA * kInv255;
    const double b = dA * kInv255;
    return b * sC + a * dC - 2.0 * sC * dC * kInv255 + (1.0 - b) * sC + (1.0 - a) * dC;
}

struct Hsv
{
    float h, s, v;
};

constexpr Hsv hue(const Hsv& source, const Hsv& destination)
{
    return {source.h, destination.s, destination.v};
}

constexpr Hsv saturation(const Hsv& source, const Hsv& destination)
{
    return {destination.h, source.s, destination.v};
}

constexpr Hsv color(const Hsv& source, const Hsv& destination)
{
    return {source.h, source.s, destination.v};
}

constexpr Hsv value(const Hsv& source, const Hsv& destination)
{
    return {destination.h, destination.s, source.v};
}

} // namespace blend_modes
} // namespace detail
