// Worked examples of the blend modes, as tables. Pixels are written (B, G, R, A),
// the order of their bytes in memory; in a pair such as "200 over 100" the first
// value is the source channel.

#include "blend_test_support.h"

#include <gtest/gtest.h>

namespace {

// Plain ints, so expectations are written and printed as numbers rather than as characters.
struct Bgra
{
    int b, g, r, a;
};

// EXPECT_EQ in check needs equality on the expected and obtained pixels.
bool operator==(const Bgra& x, const Bgra& y)
{
    return x.b == y.b && x.g == y.g && x.r == y.r && x.a == y.a;
}

// Selects which pixel type run instantiates: StraightColorA or PremultipliedColorA.
enum Kind
{
    STRAIGHT,
    PREMULTIPLIED
};

// One table row: the source is blended over the destination with the given opacity, and the result
// must equal expected in all four bytes.
struct PixelCase
{
    BlendMode mode;
    Kind kind;
    Bgra source;
    Bgra destination;
    float opacity;
    Bgra expected;
};

// Lets gtest print the source, destination and result of a failing row.
std::ostream& operator<<(std::ostream& out, const Bgra& p)
{
    return out << "(" << p.b << ", " << p.g << ", " << p.r << ", " << p.a << ")";
}

// Casts the int fields to bytes, blends one pixel with blend_one and copies the result back into
// ints for comparison.
template <typename Pixel> Bgra run(const PixelCase& c)
{
    const auto pixel = [](const Bgra& p) {
        return Pixel{static_cast<unsigned char>(p.b), static_cast<unsigned char>(p.g),
                     static_cast<unsigned char>(p.r), static_cast<unsigned char>(p.a)};
    };
    const Pixel s = pixel(c.source);
    const Pixel d = pixel(c.destination);
    const Pixel out = blend_one(s, d, c.mode, c.opacity);
    return {out.b, out.g, out.r, out.a};
}

void check(const std::vector<PixelCase>& cases)
{
    for (const PixelCase& c : cases) {
        // The same row layout serves both kinds; only the pixel type passed to blend_one differs.
        const Bgra got = c.kind == STRAIGHT ? run<StraightColorA>(c) : run<PremultipliedColorA>(c);
        EXPECT_EQ(got, c.expected) << mode_name(c.mode)
                                   << (c.kind == STRAIGHT ? " straight " : " premultiplied ") << c.source
                                   << " at opacity " << c.opacity << " over " << c.destination;
    }
}

// One colour channel, source and destination opaque: the straight and the
// premultiplied kernels agree there and the result alpha is 255.
struct OpaqueCase
{
    BlendMode mode;
    int source;
    int destination;
    int expected;
};

void check_opaque(const std::vector<OpaqueCase>& cases)
{
    // Each opaque case becomes two grey rows, one per kind, with the same expected grey, since
    // opaque pixels read the same either way.
    std::vector<PixelCase> pixels;
    for (const OpaqueCase& c : cases)
        for (const Kind kind : {STRAIGHT, PREMULTIPLIED})
            pixels.push_back({c.mode,
                              kind,
                              {c.source, c.source, c.source, 255},
                              {c.destination, c.destination, c.destination, 255},
                              1.0f,
                              {c.expected, c.expected, c.expected, 255}});
    check(pixels);
}

TEST(BlendNormal, WorkedExamples)
{
    // E.g. premultiplied (0, 0, 128, 128) over opaque blue keeps 255 * (1 - 128 / 255) = 127 of
    // the blue, adds 128 of red and gives alpha 255. Over (0, 0, 0, 128) the alpha is 128 + 128 -
    // 64.25, rounded to 192.
    check({
        {NORMAL, PREMULTIPLIED, {0, 0, 255, 255}, {0, 0, 0, 0}, 0.5f, {0, 0, 128, 128}},
        {NORMAL, STRAIGHT, {0, 0, 255, 255}, {0, 0, 0, 0}, 0.5f, {0, 0, 255, 128}},
        {NORMAL, PREMULTIPLIED, {0, 0, 128, 128}, {255, 0, 0, 255}, 1.0f, {127, 0, 128, 255}},
        {NORMAL, PREMULTIPLIED, {0, 0, 128, 128}, {0, 0, 0, 128}, 1.0f, {0, 0, 128, 192}},
        {NORMAL, STRAIGHT, {0, 0, 255, 128}, {255, 0, 0, 255}, 1.0f, {127, 0, 128, 255}},
        {NORMAL, STRAIGHT, {0, 0, 255, 255}, {255, 0, 0, 255}, 0.5f, {127, 0, 128, 255}},
        {NORMAL, STRAIGHT, {10, 20, 30, 200}, {40, 50, 60, 255}, 0.0f, {40, 50, 60, 255}},
        // Opacity 1 or more uses the source bytes as stored.
        {NORMAL, PREMULTIPLIED, {0, 0, 128, 128}, {255, 0, 0, 255}, 1.5f, {127, 0, 128, 255}},
        {NORMAL, STRAIGHT, {0, 0, 255, 128}, {255, 0, 0, 255}, 3.0f, {127, 0, 128, 255}},
    });
}

TEST(BlendAddSubtractLinearBurn, WorkedExamples)
{
    // The expected values fit a straight source whose 100 at alpha 128 premultiplies to 50 first:
    // straight ADD gives 200 + 50 = 250. Premultiplied, the source's 100 adds directly: 200 + 100
    // is clamped to 255, and LINEAR_BURN gives 200 + 100 - 128 = 172.
    const Bgra s{100, 100, 100, 128};
    const Bgra d{200, 50, 0, 255};
    check({
        {ADD, PREMULTIPLIED, s, d, 1.0f, {255, 150, 100, 255}},
        {SUBTRACT, PREMULTIPLIED, s, d, 1.0f, {100, 0, 0, 255}},
        {LINEAR_BURN, PREMULTIPLIED, s, d, 1.0f, {172, 22, 0, 255}},
        {ADD, STRAIGHT, s, d, 1.0f, {250, 100, 50, 255}},
        {SUBTRACT, STRAIGHT, s, d, 1.0f, {150, 0, 0, 255}},
        {LINEAR_BURN, STRAIGHT, s, d, 1.0f, {122, 0, 0, 255}},
        {ADD, PREMULTIPLIED, {50, 50, 50, 128}, {100, 25, 0, 128}, 1.0f, {150, 75, 50, 192}},
        {SUBTRACT, PREMULTIPLIED, {50, 50, 50, 128}, {100, 25, 0, 128}, 1.0f, {100, 25, 0, 192}},
        {LINEAR_BURN, PREMULTIPLIED, {50, 50, 50, 128}, {100, 25, 0, 128}, 1.0f, {86, 11, 0, 192}},
    });
}

TEST(BlendDarkenToColorBurn, OpaqueChannels)
{
    // Worked numbers: MULTIPLY 128 by 128 is 64.25, so 64. COLOR_DODGE 128 over 100 is 100 * 255 /
    // 127 = 200.8, so 201. COLOR_BURN 200 over 100 is 255 - 155 * 255 / 200 = 57.4, so 57. A dodge
    // by 255 gives 0 over 0 but 255 over 1.
    check_opaque({
        {DARKEN, 100, 200, 100},     {DARKEN, 200, 100, 100},      {DARKEN, 0, 100, 0},
        {LIGHTEN, 100, 200, 200},    {LIGHTEN, 0, 100, 100},       {LIGHTEN, 255, 100, 255},
        {MULTIPLY, 128, 128, 64},    {MULTIPLY, 100, 200, 78},     {MULTIPLY, 255, 100, 100},
        {MULTIPLY, 0, 100, 0},       {SCREEN, 128, 128, 192},      {SCREEN, 100, 200, 222},
        {SCREEN, 0, 100, 100},       {SCREEN, 255, 100, 255},      {COLOR_DODGE, 128, 100, 201},
        {COLOR_DODGE, 30, 100, 113}, {COLOR_DODGE, 0, 100, 100},   {COLOR_DODGE, 255, 0, 0},
        {COLOR_DODGE, 255, 1, 255},  {COLOR_DODGE, 128, 128, 255}, {COLOR_DODGE, 128, 127, 255},
        {COLOR_BURN, 200, 100, 57},  {COLOR_BURN, 100, 200, 115},  {COLOR_BURN, 128, 128, 2},
        {COLOR_BURN, 128, 127, 0},   {COLOR_BURN, 100, 50, 0},     {COLOR_BURN, 0, 255, 255},
        {COLOR_BURN, 0, 254, 0},     {COLOR_BURN, 255, 254, 254},
    });
}

TEST(BlendDarkenToColorBurn, TranslucentPixels)
{
    const auto grey = [](int c, int a) { return Bgra{c, c, c, a}; };
    // The result alpha in these rows, 192 or 228, is the usual union of the two alphas: 128 + 128
    // - 64.25 and 128 + 200 - 100.4, both rounded.
    std::vector<PixelCase> cases = {
        {COLOR_DODGE, PREMULTIPLIED, grey(128, 128), grey(0, 128), 1.0f, grey(64, 192)},
        {COLOR_DODGE, PREMULTIPLIED, grey(128, 128), grey(60, 128), 1.0f, grey(158, 192)},
        {COLOR_BURN, PREMULTIPLIED, grey(0, 128), grey(200, 200), 1.0f, grey(200, 228)},
        {COLOR_BURN, PREMULTIPLIED, grey(0, 128), grey(150, 200), 1.0f, grey(75, 228)},
        {COLOR_BURN, PREMULTIPLIED, grey(100, 128), grey(200, 200), 1.0f, grey(222, 228)},
    };
    const struct
    {
        BlendMode mode;
        // All three columns are greys, so one number per row stands for every colour channel.
        int premultipliedOverTranslucent; // (100, 128) over (50, 200)
        int straightHalfOverOpaque;       // straight (255, 128) over opaque 100
        int straightOpacityHalf;          // straight (100, 255) at opacity 0.5 over opaque 200
    } rows[] = {
        {DARKEN, 72, 100, 150},  {LIGHTEN, 125, 178, 200},     {MULTIPLY, 66, 100, 139},
        {SCREEN, 130, 178, 211}, {COLOR_DODGE, 147, 178, 228}, {COLOR_BURN, 50, 100, 157},
    };
    // Each mode gets the same four situations. The last row relies on opacity 0.004 taking alpha
    // 100 to 0.4, which rounds to an empty source.
    for (const auto& r : rows) {
        cases.push_back({r.mode, PREMULTIPLIED, grey(100, 128), grey(50, 200), 1.0f,
                         grey(r.premultipliedOverTranslucent, 228)});
        cases.push_back(
            {r.mode, STRAIGHT, grey(255, 128), grey(100, 255), 1.0f, grey(r.straightHalfOverOpaque, 255)});
        cases.push_back(
            {r.mode, STRAIGHT, grey(100, 255), grey(200, 255), 0.5f, grey(r.straightOpacityHalf, 255)});
        // The opacity step brings the source alpha to 0: the destination stays.
        cases.push_back({r.mode, PREMULTIPLIED, grey(40, 100), grey(90, 180), 0.004f, grey(90, 180)});
    }
    check(cases);
}

TEST(BlendOverlayToVividLight, OpaqueChannels)
{
    // E.g. OVERLAY 200 over 100: the destination is below half, so the result is 2 * 200 * 100 /
    // 255 = 156.9, so 157. Over 128 a source of 0 still gives 1, not 0.
    check_opaque({
        {OVERLAY, 200, 100, 157},     {OVERLAY, 100, 200, 188},    {OVERLAY, 0, 128, 1},
        {OVERLAY, 255, 100, 200},     {OVERLAY, 200, 50, 78},      {OVERLAY, 128, 128, 128},
        {HARD_LIGHT, 200, 100, 188},  {HARD_LIGHT, 100, 200, 157}, {HARD_LIGHT, 0, 128, 0},
        {HARD_LIGHT, 255, 100, 255},  {HARD_LIGHT, 200, 50, 167},  {SOFT_LIGHT, 100, 200, 191},
        {SOFT_LIGHT, 200, 50, 86},    {SOFT_LIGHT, 200, 100, 134}, {SOFT_LIGHT, 0, 128, 64},
        {SOFT_LIGHT, 255, 100, 160},  {SOFT_LIGHT, 128, 128, 128}, {VIVID_LIGHT, 200, 100, 232},
        {VIVID_LIGHT, 100, 200, 185}, {VIVID_LIGHT, 200, 50, 116}, {VIVID_LIGHT, 50, 50, 0},
        {VIVID_LIGHT, 255, 100, 255},
    });
}

TEST(BlendOverlayToVividLight, TranslucentPixels)
{
    const auto grey = [](int c, int a) { return Bgra{c, c, c, a}; };
    // The channels of s and d differ from each other, so a channel mix-up in the translucent path
    // would show.
    const Bgra s{100, 30, 120, 128};
    const Bgra d{40, 150, 90, 200};
    const Bgra colourful{20, 100, 200, 255};
    const Bgra under{50, 150, 250, 255};
    // The opacity 0.001 rows expect d unchanged because a source alpha of 40 scaled by 0.001
    // rounds to 0.
    check({
        {OVERLAY, PREMULTIPLIED, s, d, 1.0f, {73, 143, 155, 228}},
        {HARD_LIGHT, PREMULTIPLIED, s, d, 1.0f, {107, 116, 164, 228}},
        {SOFT_LIGHT, PREMULTIPLIED, s, d, 1.0f, {76, 146, 135, 228}},
        {VIVID_LIGHT, PREMULTIPLIED, s, d, 1.0f, {87, 128, 228, 228}},
        {OVERLAY, STRAIGHT, grey(255, 128), grey(100, 255), 1.0f, grey(150, 255)},
        {HARD_LIGHT, STRAIGHT, grey(255, 128), grey(100, 255), 1.0f, grey(178, 255)},
        {SOFT_LIGHT, STRAIGHT, grey(255, 128), grey(100, 255), 1.0f, grey(130, 255)},
        {VIVID_LIGHT, STRAIGHT, grey(255, 128), grey(100, 255), 1.0f, grey(178, 255)},
        {OVERLAY, STRAIGHT, grey(200, 255), grey(100, 128), 1.0f, grey(178, 255)},
        {HARD_LIGHT, STRAIGHT, grey(200, 255), grey(100, 128), 1.0f, grey(194, 255)},
        {SOFT_LIGHT, STRAIGHT, grey(200, 255), grey(100, 128), 1.0f, grey(167, 255)},
        {VIVID_LIGHT, STRAIGHT, grey(200, 255), grey(100, 128), 1.0f, grey(216, 255)},
        {OVERLAY, PREMULTIPLIED, colourful, under, 0.5f, {29, 138, 251, 255}},
        {HARD_LIGHT, PREMULTIPLIED, colourful, under, 0.5f, {29, 134, 251, 255}},
        {SOFT_LIGHT, PREMULTIPLIED, colourful, under, 0.5f, {33, 143, 251, 255}},
        {VIVID_LIGHT, PREMULTIPLIED, colourful, under, 0.5f, {0, 135, 255, 255}},
        {OVERLAY, PREMULTIPLIED, grey(255, 255), grey(100, 200), 1.0f, grey(255, 255)},
        {HARD_LIGHT, PREMULTIPLIED, grey(255, 255), grey(100, 200), 1.0f, grey(255, 255)},
        {SOFT_LIGHT, PREMULTIPLIED, grey(255, 255), grey(100, 200), 1.0f, grey(196, 255)},
        {VIVID_LIGHT, PREMULTIPLIED, grey(255, 255), grey(100, 200), 1.0f, grey(255, 255)},
        {OVERLAY, PREMULTIPLIED, {10, 20, 30, 40}, d, 0.001f, d},
        {HARD_LIGHT, PREMULTIPLIED, {10, 20, 30, 40}, d, 0.001f, d},
        {SOFT_LIGHT, PREMULTIPLIED, {10, 20, 30, 40}, d, 0.001f, d},
        {VIVID_LIGHT, PREMULTIPLIED, {10, 20, 30, 40}, d, 0.001f, d},
    });
}

// A black source channel would divide by zero in the burn half: it yields 0,
// the limit of the burn, except over a full destination channel, which stays.
TEST(BlendOverlayToVividLight, VividLightWithBlackSource)
{
    const auto grey = [](int c, int a) { return Bgra{c, c, c, a}; };
    // A black source over 254 gives 0, while over a full 255 channel the destination's 255 stays.
    check_opaque({{VIVID_LIGHT, 0, 100, 0}, {VIVID_LIGHT, 0, 254, 0}, {VIVID_LIGHT, 0, 255, 255}});
    check({
        {VIVID_LIGHT, PREMULTIPLIED, grey(0, 128), grey(100, 200), 1.0f, grey(0, 228)},
        {VIVID_LIGHT, PREMULTIPLIED, grey(0, 128), grey(200, 200), 1.0f, grey(200, 228)},
        {VIVID_LIGHT, STRAIGHT, grey(0, 128), grey(255, 200), 1.0f, grey(224, 228)},
    });
    // Next to it a dark but not black source gives the same dark result.
    check_opaque({{VIVID_LIGHT, 1, 100, 0}, {VIVID_LIGHT, 1, 255, 255}});
}

TEST(BlendLinearLightToExclusion, OpaqueChannels)
{
    // E.g. LINEAR_LIGHT 128 over 100 is 100 + 2 * 128 - 255 = 101. PIN_LIGHT 200 over 100 is
    // max(100, 2 * 200 - 255) = 145. HARD_MIX gives 255 when the two values sum to 255 or more
    // (100 + 155), else 0 (100 + 154).
    check_opaque({
        {LINEAR_LIGHT, 0, 100, 0},   {LINEAR_LIGHT, 255, 100, 255}, {LINEAR_LIGHT, 128, 100, 101},
        {LINEAR_LIGHT, 64, 200, 73}, {PIN_LIGHT, 200, 100, 145},    {PIN_LIGHT, 30, 100, 60},
        {PIN_LIGHT, 100, 100, 100},  {PIN_LIGHT, 128, 0, 1},        {HARD_MIX, 100, 155, 255},
        {HARD_MIX, 100, 154, 0},     {HARD_MIX, 0, 255, 255},       {HARD_MIX, 255, 0, 255},
        {DIFFERENCE, 200, 50, 150},  {DIFFERENCE, 77, 77, 0},       {EXCLUSION, 128, 128, 127},
        {EXCLUSION, 255, 255, 0},    {EXCLUSION, 255, 0, 255},      {EXCLUSION, 0, 90, 90},
        {EXCLUSION, 255, 90, 165},
    });
}

TEST(BlendLinearLightToExclusion, TranslucentPixels)
{
    const auto grey = [](int c, int a) { return Bgra{c, c, c, a}; };
    // Premultiplied HARD_MIX flips from 192 to 63 between destinations 128 and 126, the threshold
    // showing through a half-alpha source.
    std::vector<PixelCase> cases = {
        {LINEAR_LIGHT, PREMULTIPLIED, grey(64, 128), grey(64, 128), 1.0f, grey(96, 192)},
        {HARD_MIX, PREMULTIPLIED, grey(64, 128), grey(128, 255), 1.0f, grey(192, 255)},
        {HARD_MIX, PREMULTIPLIED, grey(64, 128), grey(126, 255), 1.0f, grey(63, 255)},
        {DIFFERENCE, PREMULTIPLIED, grey(64, 128), grey(200, 255), 1.0f, grey(136, 255)},
    };
    const struct
    {
        BlendMode mode;
        int straightHalfOverOpaque; // straight (255, 128) over opaque 100
    } rows[] = {{LINEAR_LIGHT, 228}, {PIN_LIGHT, 178}, {HARD_MIX, 178}, {DIFFERENCE, 128}, {EXCLUSION, 128}};
    for (const auto& r : rows) {
        cases.push_back(
            {r.mode, STRAIGHT, grey(255, 128), grey(100, 255), 1.0f, grey(r.straightHalfOverOpaque, 255)});
        cases.push_back({r.mode, PREMULTIPLIED, grey(40, 100), grey(90, 180), 0.004f, grey(90, 180)});
    }
    check(cases);
}

// Hard mix forms cs = sC * 255 / sA: without source coverage the mode term is 0.
TEST(BlendLinearLightToExclusion, HardMixWithoutSourceAlphaDividesByNothing)
{
    // With both zero arguments in place, the first call returns its second argument, 90, and the
    // second returns 0; neither divides by the zero.
    EXPECT_EQ(detail::blend_modes::hard_mix(0, 90, 0, 180), 90.0);
    EXPECT_EQ(detail::blend_modes::hard_mix(0, 0, 0, 1), 0.0);
}

// Component modes; the cases are written here (B, G, R, A) like all the others.
TEST(BlendComponentModes, WorkedExamples)
{
    const Bgra red{0, 0, 255, 255};
    const Bgra green{0, 255, 0, 255};
    const Bgra blue{255, 0, 0, 255};
    const Bgra grey128{128, 128, 128, 255};
    std::vector<PixelCase> cases;
    // Every case here uses opaque pixels, which read the same straight and premultiplied, so each
    // is checked for both kinds.
    for (const Kind kind : {STRAIGHT, PREMULTIPLIED}) {
        cases.push_back({HUE, kind, red, blue, 1.0f, red});
        cases.push_back({COLOR, kind, red, blue, 1.0f, red});
        cases.push_back({SATURATION, kind, red, blue, 1.0f, blue});
        cases.push_back({VALUE, kind, red, blue, 1.0f, blue});
        cases.push_back({VALUE, kind, {64, 64, 64, 255}, red, 1.0f, {0, 0, 64, 255}});
        cases.push_back({SATURATION, kind, green, grey128, 1.0f, {0, 0, 128, 255}});
        cases.push_back({COLOR, kind, red, grey128, 1.0f, {0, 0, 128, 255}});
        // A grey destination has no saturation, so taking only the red source's hue leaves it
        // grey.
        cases.push_back({HUE, kind, red, grey128, 1.0f, grey128});
        // Opacity 0.5 gives the same mix as the half-alpha NORMAL example, (127, 0, 128, 255).
        cases.push_back({HUE, kind, red, blue, 0.5f, {127, 0, 128, 255}});
        // A source without stored alpha changes nothing.
        cases.push_back({HUE, kind, {0, 0, 255, 0}, blue, 1.0f, blue});
    }
    cases.push_back({HUE, STRAIGHT, {0, 0, 255, 128}, blue, 1.0f, {127, 0, 128, 255}});
    cases.push_back({HUE, PREMULTIPLIED, {0, 0, 128, 128}, blue, 1.0f, {127, 0, 128, 255}});
    // The destination keeps its alpha.
    cases.push_back({HUE, STRAIGHT, red, {255, 0, 0, 128}, 1.0f, {85, 0, 170, 128}});
    cases.push_back({HUE, PREMULTIPLIED, red, {128, 0, 0, 128}, 1.0f, {43, 0, 85, 128}});
    // A source whose alpha the opacity step takes to 0 leaves the destination.
    cases.push_back({HUE, PREMULTIPLIED, red, {128, 0, 0, 128}, 0.001f, {128, 0, 0, 128}});
    cases.push_back({HUE, STRAIGHT, red, {255, 0, 0, 128}, 0.001f, {255, 0, 0, 128}});
    // These modes never paint on an empty destination.
    cases.push_back({HUE, STRAIGHT, red, {30, 60, 90, 0}, 1.0f, {30, 60, 90, 0}});
    // The premultiplied case expects all zeros, while the straight one keeps the destination's
    // colour bytes under alpha 0.
    cases.push_back({HUE, PREMULTIPLIED, red, {30, 60, 90, 0}, 1.0f, {0, 0, 0, 0}});
    check(cases);
}

} // namespace
