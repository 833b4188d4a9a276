// The modes pixman lacks, checked against a plain double-precision reference
// written from their blend functions B(cs, cb) in straight terms, with exact
// quotients: X = B * sA * dA / 255 + (1 - dA / 255) * sC + (1 - sA / 255) * dC.

#include "blend_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

namespace {

// Each blend covers all the pairs as one row of kPairs pixels.
constexpr int kPairs = 1000000;

// B of one channel, from the premultiplied values and alphas.
using BlendFunction = std::function<double(double sC, double dC, double sA, double dA)>;

// Divides each premultiplied channel by its alpha: sC = 64 at sA = 128 gives cs = 0.5.
// reference_blend returns before calling f when either alpha is 0, so neither division is by zero.
BlendFunction straight_terms(double (*b)(double cs, double cb))
{
    return [b](double sC, double dC, double sA, double dA) { return b(sC / sA, dC / dA); };
}

// The linear modes are not limited to [0, 1]: only X is clamped.
double vivid_light(double cs, double cb)
{
    // cs of exactly 1 or 0 is settled first, keeping both divisions below finite; at cs = 0 with
    // cb < 1, -1e9 ends as 0 after the clamp in reference_blend. Examples: cs = 0.25, cb = 0.75
    // gives 1 - 0.25 / 0.5 = 0.5; cs = 0.75, cb = 0.3 gives 0.3 / 0.5 = 0.6.
    if (cs == 1.0)
        return 1.0;
    if (cs == 0.0)
        return cb == 1.0 ? 1.0 : -1e9;
    return cs <= 0.5 ? 1.0 - (1.0 - cb) / (2.0 * cs) : cb / (2.0 * (1.0 - cs));
}

double pin_light(double cs, double cb)
{
    if (cb < 2.0 * cs - 1.0)
        return 2.0 * cs - 1.0;
    if (cb > 2.0 * cs)
        return 2.0 * cs;
    return cb;
}

struct Reference
{
    BlendMode mode;
    BlendFunction function;
};

// HARD_MIX tests cs + cb >= 1 multiplied through by sA * dA: sC = 64, sA = 128, dC = 100, dA = 200
// gives 12800 + 12800 = 25600 = sA * dA, so the step is 1 exactly at the edge.
const Reference kReferences[] = {
    {SUBTRACT, straight_terms([](double cs, double cb) { return cb - cs; })},
    {LINEAR_BURN, straight_terms([](double cs, double cb) { return cb + cs - 1.0; })},
    {LINEAR_LIGHT, straight_terms([](double cs, double cb) { return cb + 2.0 * cs - 1.0; })},
    {PIN_LIGHT, straight_terms(pin_light)},
    {VIVID_LIGHT, straight_terms(vivid_light)},
    // A step: 1 where cs + cb >= 1, decided on the integers so that the step itself
    // is compared exactly.
    {HARD_MIX,
     [](double sC, double dC, double sA, double dA) { return sC * dA + dC * sA >= sA * dA ? 1.0 : 0.0; }},
};

// Premultiplied result of one pixel pair by the reference.
PremultipliedColorA reference_blend(const BlendFunction& f, PremultipliedColorA s, PremultipliedColorA d)
{
    // A transparent pixel leaves the other unchanged, so f is only reached with both alphas
    // nonzero.
    if (s.a == 0)
        return d;
    if (d.a == 0)
        return s;
    const double sA = s.a, dA = d.a;
    // Union alpha: sA = 128, dA = 200 give 128 + 200 - 100.39 = 227.61, stored as 228.
    const double resA = sA + dA - sA * dA / 255.0;
    const auto channel = [&](double sC, double dC) {
        const double x =
            f(sC, dC, sA, dA) * sA * dA / 255.0 + (1.0 - dA / 255.0) * sC + (1.0 - sA / 255.0) * dC;
        // Clamping to [0, resA] is the only limit the linear modes meet, and keeps the
        // premultiplied colour no greater than alpha; floor(x + 0.5) rounds halves up.
        return static_cast<unsigned char>(std::floor(std::clamp(x, 0.0, resA) + 0.5));
    };
    return {channel(s.b, d.b), channel(s.g, d.g), channel(s.r, d.r),
            static_cast<unsigned char>(std::floor(resA + 0.5))};
}

// Each colour byte is reduced modulo a + 1 so it never exceeds alpha; alpha 0 gives an all-zero
// pixel, which reference_blend treats as transparent.
std::vector<PremultipliedColorA> random_premultiplied(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<PremultipliedColorA> pixels(n);
    for (PremultipliedColorA& p : pixels) {
        const unsigned v = rng();
        p.a = static_cast<unsigned char>(v >> 24);
        p.b = static_cast<unsigned char>((v & 255) % (p.a + 1u));
        p.g = static_cast<unsigned char>(((v >> 8) & 255) % (p.a + 1u));
        p.r = static_cast<unsigned char>(((v >> 16) & 255) % (p.a + 1u));
    }
    return pixels;
}

int channel_gap(const PremultipliedColorA& x, const PremultipliedColorA& y)
{
    return std::max({std::abs(x.b - y.b), std::abs(x.g - y.g), std::abs(x.r - y.r), std::abs(x.a - y.a)});
}

TEST(BlendAgainstReference, UnclampedLinearModesAndHardMixWithinOne)
{
    const auto source = random_premultiplied(kPairs, 31);
    const auto start = random_premultiplied(kPairs, 32);
    for (const Reference& r : kReferences) {
        // Each mode starts from a fresh copy, since blend_planes writes the destination in place;
        // the reference reads start[i], the pixel before blending.
        auto destination = start;
        detail::blend_planes(plane_of(destination, kPairs), source_plane_of(source, kPairs), r.mode,
                             BoundingBox<int>{0, 0, kPairs - 1, 0});
        int failures = 0;
        for (int i = 0; i < kPairs; ++i) {
            const PremultipliedColorA expected = reference_blend(r.function, source[i], start[i]);
            // Only gaps above one count, and the && keeps ++failures from running on agreeing
            // pixels; the first five are printed.
            if (channel_gap(destination[i], expected) > 1 && ++failures <= 5)
                ADD_FAILURE() << mode_name(r.mode) << ": " << source[i] << " over " << start[i] << " gives "
                              << destination[i] << ", the reference " << expected;
        }
        EXPECT_EQ(failures, 0) << mode_name(r.mode);
    }
}

// The component modes: HSV of the straight colours in double precision, the
// blended colour laid over the destination at coverage min(sA, dA), and the
// destination's alpha kept.
struct Hsv
{
    // h in degrees within [0, 360), s and v within [0, 1].
    double h, s, v;
};

Hsv to_hsv(double r, double g, double b)
{
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    // Greys keep hue 0, and black also gets saturation 0. In the red branch fmod folds negative
    // hues: (1, 0, 0.5) gives -30 + 360 = 330.
    Hsv out{0.0, mx == 0.0 ? 0.0 : (mx - mn) / mx, mx};
    if (mx != mn) {
        if (r == mx)
            out.h = std::fmod(60.0 * (g - b) / (mx - mn) + 360.0, 360.0);
        else if (g == mx)
            out.h = 60.0 * (b - r) / (mx - mn) + 120.0;
        else
            out.h = 60.0 * (r - g) / (mx - mn) + 240.0;
    }
    return out;
}

// Sector i = floor(h / 60) picks a row and f is the position within it: h = 90 gives i = 1, f =
// 0.5, so (q, v, p).
void to_rgb(const Hsv& c, double& r, double& g, double& b)
{
    const double h = c.h / 60.0;
    const int i = static_cast<int>(h);
    const double f = h - i;
    const double p = c.v * (1 - c.s), q = c.v * (1 - c.s * f), t = c.v * (1 - c.s * (1 - f));
    const double rows[6][3] = {{c.v, t, p}, {q, c.v, p}, {p, c.v, t}, {p, q, c.v}, {t, p, c.v}, {c.v, p, q}};
    r = rows[i][0];
    g = rows[i][1];
    b = rows[i][2];
}

StraightColorA reference_component(BlendMode mode, StraightColorA s, StraightColorA d)
{
    if (s.a == 0 || d.a == 0)
        return d;
    const Hsv sh = to_hsv(s.r / 255.0, s.g / 255.0, s.b / 255.0);
    const Hsv dh = to_hsv(d.r / 255.0, d.g / 255.0, d.b / 255.0);
    // HUE, SATURATION and COLOR take the named components from the source; any other mode falls to
    // the last branch, which takes only V from the source.
    const Hsv mixed = mode == HUE          ? Hsv{sh.h, dh.s, dh.v}
                      : mode == SATURATION ? Hsv{dh.h, sh.s, dh.v}
                      : mode == COLOR      ? Hsv{sh.h, sh.s, dh.v}
                                           : Hsv{dh.h, dh.s, sh.v};
    double r, g, b;
    to_rgb(mixed, r, g, b);
    // Coverage min(sA, dA), and outA is that layer over the destination; with an opaque
    // destination outA = 1 whatever the coverage.
    const double coverage = std::min(s.a, d.a) / 255.0;
    const double dA = d.a / 255.0;
    const double outA = coverage + dA * (1 - coverage);
    // Straight result of the blended colour at coverage over the destination.
    const auto channel = [&](double blended, int destination) {
        const double premultiplied = blended * coverage + destination / 255.0 * dA * (1 - coverage);
        // Divides by outA back to straight colour, caps at 1 and rounds halves up to a byte; the
        // alpha returned is the destination's, not outA.
        return static_cast<unsigned char>(std::floor(std::min(1.0, premultiplied / outA) * 255.0 + 0.5));
    };
    return {channel(b, d.b), channel(g, d.g), channel(r, d.r), d.a};
}

TEST(BlendAgainstReference, ComponentModesWithinOne)
{
    std::mt19937 rng(35);
    const int n = 200000;
    std::vector<StraightColorA> source(n), start(n);
    for (int i = 0; i < n; ++i) {
        const unsigned u = rng(), v = rng();
        // Successive bytes of u fill b, g, r, a from low to high, so source alphas vary freely.
        source[i] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                     static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
        // Opaque destinations keep the comparison free of the coarse rounding
        // that re-expressing a colour at a small alpha brings.
        start[i] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                    static_cast<unsigned char>(v >> 16), 255};
    }
    // Straight pixels here; each mode again blends a fresh copy of start.
    for (const BlendMode mode : {HUE, SATURATION, COLOR, VALUE}) {
        auto destination = start;
        detail::blend_planes(plane_of(destination, n), source_plane_of(source, n), mode,
                             BoundingBox<int>{0, 0, n - 1, 0});
        int failures = 0;
        for (int i = 0; i < n; ++i) {
            const StraightColorA expected = reference_component(mode, source[i], start[i]);
            const int gap =
                std::max({std::abs(destination[i].b - expected.b), std::abs(destination[i].g - expected.g),
                          std::abs(destination[i].r - expected.r), std::abs(destination[i].a - expected.a)});
            if (gap > 1 && ++failures <= 5)
                ADD_FAILURE() << mode_name(mode) << ": " << source[i] << " over " << start[i] << " gives "
                              << destination[i] << ", the reference " << expected;
        }
        EXPECT_EQ(failures, 0) << mode_name(mode);
    }
}

} // namespace
