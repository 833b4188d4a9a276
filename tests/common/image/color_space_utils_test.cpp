/*
 * Tests the ColorSpaceUtils conversions between RGB and HSV, HSL and HCY, in byte and float
 * overloads. Most tests run a table of cases through one conversion and compare channel by
 * channel. The local operator<< overloads print the triples, so a failure names its input and
 * output. hsv_to_rgb_bytes prefills its outputs, so a test can tell a conversion that writes
 * nothing from one that writes a value. The checks cover primaries, half-up rounding, hues outside
 * [0, 360), round trips, and every byte colour against a long double reference.
 */
#include "common/image/color_space_utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

using namespace ColorSpaceUtils;

namespace {

struct FloatTriple
{
    float x, y, z;
};

// int channels print as numbers rather than characters and compare with byte results after
// promotion.
struct ByteTriple
{
    int r, g, b;
};

std::ostream& operator<<(std::ostream& out, const FloatTriple& t)
{
    return out << "(" << t.x << ", " << t.y << ", " << t.z << ")";
}

std::ostream& operator<<(std::ostream& out, const ByteTriple& t)
{
    return out << "(" << t.r << ", " << t.g << ", " << t.b << ")";
}

// Prefills the outputs with start so a test can tell whether HsvToRgb wrote them; the default 7s
// match no expected byte here.
ByteTriple hsv_to_rgb_bytes(float h, float s, float v, ByteTriple start = {7, 7, 7})
{
    unsigned char r = start.r, g = start.g, b = start.b;
    HsvToRgb(h, s, v, r, g, b);
    return {r, g, b};
}

TEST(RgbToHsv, ByteFormGivesDegreesAndUnitValues)
{
    // 128 / 255 = 0.50196081 is the grey's V; greys and black get hue 0, and black also saturation
    // 0.
    const struct
    {
        ByteTriple rgb;
        FloatTriple hsv;
    } cases[] = {
        {{255, 0, 0}, {0, 1, 1}},
        {{0, 255, 0}, {120, 1, 1}},
        {{0, 0, 255}, {240, 1, 1}},
        {{255, 0, 255}, {300, 1, 1}},
        {{128, 128, 128}, {0, 0, 0.50196081f}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        // -1 matches no expected value, so an output left unwritten fails.
        float h = -1, s = -1, v = -1;
        RgbToHsv(static_cast<unsigned char>(c.rgb.r), static_cast<unsigned char>(c.rgb.g),
                 static_cast<unsigned char>(c.rgb.b), h, s, v);
        EXPECT_FLOAT_EQ(h, c.hsv.x) << "rgb " << c.rgb;
        EXPECT_FLOAT_EQ(s, c.hsv.y) << "rgb " << c.rgb;
        EXPECT_FLOAT_EQ(v, c.hsv.z) << "rgb " << c.rgb;
    }
}

// (60, 0.5, 1) puts blue at 255 * 0.5 = 127.5, which must become 128.
TEST(HsvToRgb, ByteFormRoundsHalfUp)
{
    const struct
    {
        FloatTriple hsv;
        ByteTriple rgb;
    } cases[] = {
        {{0, 1, 1}, {255, 0, 0}},
        {{120, 1, 1}, {0, 255, 0}},
        {{300, 1, 1}, {255, 0, 255}},
        {{60, 0.5f, 1}, {255, 255, 128}},
    };
    for (const auto& c : cases) {
        const ByteTriple got = hsv_to_rgb_bytes(c.hsv.x, c.hsv.y, c.hsv.z);
        EXPECT_EQ(got.r, c.rgb.r) << "hsv " << c.hsv << " gave " << got;
        EXPECT_EQ(got.g, c.rgb.g) << "hsv " << c.hsv << " gave " << got;
        EXPECT_EQ(got.b, c.rgb.b) << "hsv " << c.hsv << " gave " << got;
    }
}

TEST(HsvToRgb, HueOutsideTheCircleWritesNothing)
{
    // 360 counts as outside, like negatives and larger values: both overloads leave the prefilled
    // outputs untouched.
    for (const float h : {360.0f, 400.0f, -60.0f, -1000.0f}) {
        const ByteTriple got = hsv_to_rgb_bytes(h, 1, 1, {1, 2, 3});
        EXPECT_EQ(got.r, 1) << "h " << h;
        EXPECT_EQ(got.g, 2) << "h " << h;
        EXPECT_EQ(got.b, 3) << "h " << h;
        float r = 0.25f, g = 0.5f, b = 0.75f;
        HsvToRgb(h, 1, 1, r, g, b);
        EXPECT_EQ(r, 0.25f) << "h " << h;
        EXPECT_EQ(g, 0.5f) << "h " << h;
        EXPECT_EQ(b, 0.75f) << "h " << h;
    }
}

// Unlike HsvToRgb, the 0..255 form still converts a hue of 360: with p = 0.8 * (1 - 0.5) = 0.4 the
// result is 204, 102, 204.
TEST(HsvToRgb255, SectorFiveServesEveryHueBeyond)
{
    float r = 0, g = 0, b = 0;
    HsvToRgb255(360, 0.5f, 0.8f, r, g, b);
    // Sector 5 with f = 0: (v, p, v), p = v * (1 - s).
    EXPECT_FLOAT_EQ(r, 255 * 0.8f);
    EXPECT_FLOAT_EQ(g, 255 * 0.4f);
    EXPECT_FLOAT_EQ(b, 255 * 0.8f);
    HsvToRgb255(120, 1, 1, r, g, b);
    EXPECT_FLOAT_EQ(r, 0);
    EXPECT_FLOAT_EQ(g, 255);
    EXPECT_FLOAT_EQ(b, 0);
}

TEST(RgbToHsv, RoundTripKeepsPrimariesSecondariesAndGreys)
{
    std::vector<ByteTriple> colours = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                                       {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
    // Greys have saturation 0, so their round trip rests on V * 255 rounding back to the same
    // byte.
    for (int grey = 0; grey < 256; ++grey)
        colours.push_back({grey, grey, grey});
    for (const auto& c : colours) {
        float h, s, v;
        RgbToHsv(static_cast<unsigned char>(c.r), static_cast<unsigned char>(c.g),
                 static_cast<unsigned char>(c.b), h, s, v);
        const ByteTriple back = hsv_to_rgb_bytes(h, s, v);
        EXPECT_EQ(back.r, c.r) << c << " came back as " << back;
        EXPECT_EQ(back.g, c.g) << c << " came back as " << back;
        EXPECT_EQ(back.b, c.b) << c << " came back as " << back;
    }
}

// Every colour of the byte cube against the exact conversion in long double.
// Rgb255ToHsv works in double throughout. RgbToHsv, the blend modes'
// conversion, holds V and Vm in single precision, so its hue may stray by up
// to about 0.004 degrees divided by the chroma in bytes. Mismatches are
// counted, so a fault reports a few examples instead of millions of lines.
TEST(RgbToHsv, BothFormsMatchTheExactConversionOverTheWholeCube)
{
    long mismatches = 0;
    std::ostringstream examples;
    // Shortest distance around the circle: got 359.999 against exact 0 gives d = 359.999, then
    // 0.001.
    const auto hueError = [](float got, long double exact) {
        const double d = std::fabs(got - static_cast<double>(exact));
        return std::min(d, std::fabs(d - 360)); // 0 and 360 are the same hue
    };
    for (int r = 0; r < 256; ++r)
        for (int g = 0; g < 256; ++g)
            for (int b = 0; b < 256; ++b) {
                const long double R = r / 255.0L, G = g / 255.0L, B = b / 255.0L;
                const long double mx = std::max({R, G, B}), mn = std::min({R, G, B}), chroma = mx - mn;
                long double hue = 0;
                if (chroma > 0 && R == mx)
                    hue = std::fmod(60 * (G - B) / chroma + 360, 360.0L);
                else if (chroma > 0 && G == mx)
                    hue = 60 * (B - R) / chroma + 120;
                else if (chroma > 0)
                    hue = 60 * (R - G) / chroma + 240;
                const long double saturation = mx > 0 ? chroma / mx : 0;
                // Chroma in bytes scales RgbToHsv's hue tolerance: 0.01 / 100 = 1e-4 degrees at
                // chroma 100, and max(1, ...) keeps greys from dividing by zero.
                const int chromaBytes = std::max({r, g, b}) - std::min({r, g, b});

                float h1, s1, v1, h2, s2, v2;
                // Both forms take floats on the 0..255 scale here and are held to unit S and V,
                // since they are compared with mx below.
                RgbToHsv(float(r), float(g), float(b), h1, s1, v1);
                Rgb255ToHsv(float(r), float(g), float(b), h2, s2, v2);
                // Besides the tolerances, both hues must lie in [0, 360), so a hue of exactly 360
                // fails.
                const bool agree = hueError(h1, hue) < 0.01 / std::max(1, chromaBytes) &&
                                   hueError(h2, hue) < 1e-4 && std::fabs(s1 - saturation) < 1e-6 &&
                                   std::fabs(s2 - saturation) < 1e-6 && std::fabs(v1 - mx) < 1e-6 &&
                                   std::fabs(v2 - mx) < 1e-6 && h1 >= 0.0f && h1 < 360.0f && h2 >= 0.0f &&
                                   h2 < 360.0f;
                if (!agree && ++mismatches <= 5)
                    examples << " (" << r << ", " << g << ", " << b << "): " << h1 << " " << s1 << " " << v1
                             << " and " << h2 << " " << s2 << " " << v2 << ";";
            }
    EXPECT_EQ(mismatches, 0) << examples.str();
}

// (210, 0.5, 0.75) gives q = 0.875 and p = 0.625: red 159.4 and blue 223.1 round down, and green
// 0.75 * 255 = 191.25 gives 191. With s = 0 the hue is ignored: 0.4 * 255 = 102.
TEST(HslToRgb, ByteForm)
{
    const struct
    {
        FloatTriple hsl;
        ByteTriple rgb;
    } cases[] = {
        {{0, 1, 0.5f}, {255, 0, 0}},
        {{120, 1, 0.5f}, {0, 255, 0}},
        {{240, 1, 0.5f}, {0, 0, 255}},
        {{180, 1, 0.5f}, {0, 255, 255}},
        {{210, 0.5f, 0.75f}, {159, 191, 223}},
        {{77, 0, 0.4f}, {102, 102, 102}},
        {{300, 0, 0.4f}, {102, 102, 102}},
        // q = l + s - l s lies within a float's rounding of 0.7: in single
        // precision red and green land on the wrong side of a half byte. Blue
        // takes its t = 2/3 - 4e-8 from the single-precision third, just
        // inside the falling edge, and so p plus a hair.
        {{0, 0.4f, 0.5f}, {179, 76, 77}},
    };
    for (const auto& c : cases) {
        unsigned char r = 0, g = 0, b = 0;
        HslToRgb(c.hsl.x, c.hsl.y, c.hsl.z, r, g, b);
        const ByteTriple got{r, g, b};
        EXPECT_EQ(got.r, c.rgb.r) << "hsl " << c.hsl << " gave " << got;
        EXPECT_EQ(got.g, c.rgb.g) << "hsl " << c.hsl << " gave " << got;
        EXPECT_EQ(got.b, c.rgb.b) << "hsl " << c.hsl << " gave " << got;
    }
}

TEST(RgbToHsl, FloatForm)
{
    // The float form reads channels in [0, 1] and gives hue in degrees; the unsigned char first
    // argument below selects the byte form, which reads 0..255.
    float h, s, l;
    RgbToHsl(1.0f, 0.0f, 0.0f, h, s, l);
    EXPECT_FLOAT_EQ(h, 0);
    EXPECT_FLOAT_EQ(s, 1);
    EXPECT_FLOAT_EQ(l, 0.5f);
    RgbToHsl(0.5f, 0.5f, 0.5f, h, s, l);
    EXPECT_FLOAT_EQ(h, 0);
    EXPECT_FLOAT_EQ(s, 0);
    EXPECT_FLOAT_EQ(l, 0.5f);
    RgbToHsl(static_cast<unsigned char>(0), 0, 255, h, s, l);
    EXPECT_FLOAT_EQ(h, 240);
}

TEST(HcyToRgb, LumaWeightsAndGreys)
{
    // Compared bit for bit: the next float above kLumaBlue is 0.11435f, so the constant is one
    // step below it.
    EXPECT_EQ(kLumaBlue, 0.114349991083f);
    EXPECT_EQ(std::nextafter(kLumaBlue, 1.0f), 0.11435f);

    // Full red at chroma 1 has the luma RgbToHcy reports for red below; with chroma 0 any hue
    // gives the grey y * 255, so 0.25 gives 63.75 and then 64.
    const struct
    {
        FloatTriple hcy;
        ByteTriple rgb;
    } cases[] = {
        {{0, 1, 0.298839f}, {255, 0, 0}},
        {{1, 0.7f, 0.5f}, {128, 128, 128}}, // a hue of 1 is outside [0, 1): the grey of y
        {{1, 0, 0.5f}, {128, 128, 128}},
        {{0.3f, 0, 0.25f}, {64, 64, 64}},
    };
    for (const auto& c : cases) {
        unsigned char r = 0, g = 0, b = 0;
        HcyToRgb(c.hcy.x, c.hcy.y, c.hcy.z, r, g, b);
        const ByteTriple got{r, g, b};
        EXPECT_EQ(got.r, c.rgb.r) << "hcy " << c.hcy << " gave " << got;
        EXPECT_EQ(got.g, c.rgb.g) << "hcy " << c.hcy << " gave " << got;
        EXPECT_EQ(got.b, c.rgb.b) << "hcy " << c.hcy << " gave " << got;
    }
    // The float form clamps: y = 2 gives red 1, y = -1 gives green 0.
    float r, g, b;
    HcyToRgb(0.5f, 1.0f, 2.0f, r, g, b);
    EXPECT_EQ(r, 1.0f) << "float form clamps";
    HcyToRgb(0.5f, 1.0f, -1.0f, r, g, b);
    EXPECT_EQ(g, 0.0f) << "float form clamps";
}

TEST(RgbToHcy, HueChromaLuma)
{
    // HCY hue is in turns, not degrees: blue is 2/3. The cast on the first argument picks the byte
    // form.
    float h, c, y;
    RgbToHcy(static_cast<unsigned char>(255), 0, 0, h, c, y);
    EXPECT_FLOAT_EQ(h, 0);
    EXPECT_NEAR(c, 1, 1e-6);
    EXPECT_NEAR(y, 0.298839f, 1e-6);
    RgbToHcy(0.0f, 0.0f, 255.0f, h, c, y);
    EXPECT_FLOAT_EQ(h, 2.0f / 3.0f);
    // Greys every 17th byte from 0 to 255 must give hue and chroma exactly 0.
    for (int grey = 0; grey < 256; grey += 17) {
        RgbToHcy(static_cast<unsigned char>(grey), grey, grey, h, c, y);
        EXPECT_EQ(h, 0.0f) << grey;
        EXPECT_EQ(c, 0.0f) << grey;
    }
}

TEST(HcyToRgb, InvertsRgbToHcy)
{
    // Steps of 15 reach 255 exactly: 18 values per channel, 5832 colours, each back within one per
    // channel.
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 15)
            for (int b = 0; b < 256; b += 15) {
                float h, c, y;
                RgbToHcy(static_cast<unsigned char>(r), g, b, h, c, y);
                unsigned char r2, g2, b2;
                HcyToRgb(h, c, y, r2, g2, b2);
                EXPECT_NEAR(r2, r, 1) << r << " " << g << " " << b;
                EXPECT_NEAR(g2, g, 1) << r << " " << g << " " << b;
                EXPECT_NEAR(b2, b, 1) << r << " " << g << " " << b;
            }
}

// Out-of-range values such as 1.5 and -2 pass unchanged.
TEST(CopyComponents, PassesThrough)
{
    float a, b, c;
    CopyComponents(1.5f, -2.0f, 3.25f, a, b, c);
    EXPECT_EQ(a, 1.5f);
    EXPECT_EQ(b, -2.0f);
    EXPECT_EQ(c, 3.25f);
}

} // namespace
