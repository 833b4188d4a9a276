/*
 * Tests the conversions between packed or float pixels and QColor, and the two colour comparisons.
 * Each conversion case builds the expected QColor and compares both colours through describe, so a
 * mismatch prints readable channel values. The premultiplied cases cover division by alpha,
 * truncation, capping at 255, and alpha zero. The round-trip test packs a colour back into bytes,
 * and the last test checks comparisons across colour models and precisions.
 */
#include "common/qt/color_utils.h"

#include <QColor>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Renders the four 8-bit channels as text. Comparing these strings, rather than using QColor's own
// equality, ignores the colour spec and Qt's finer stored values, and a failure prints the
// channels. Every invalid colour gives the same word.
std::string describe(const QColor& c)
{
    if (!c.isValid())
        return "invalid";
    return "rgba(" + std::to_string(c.red()) + ", " + std::to_string(c.green()) + ", " +
           std::to_string(c.blue()) + ", " + std::to_string(c.alpha()) + ")";
}

// One packed pixel and the 8-bit channels expected from it. Alpha is the top byte, then red, green
// and blue.
struct ArgbCase
{
    uint32_t pixel;
    int red, green, blue, alpha;
};

} // namespace

TEST(ColorUtils, FromArgbTakesChannelsFromTheirBytes)
{
    const ArgbCase cases[] = {
        {0x00000000u, 0, 0, 0, 0},
        {0xFF102030u, 0x10, 0x20, 0x30, 255},
        {0x80FF0001u, 255, 0, 1, 128},
    };
    for (const auto& c : cases) {
        const QColor expected(c.red, c.green, c.blue, c.alpha);
        // The streamed hex pixel names the failing case, since the loop gives no index.
        EXPECT_EQ(describe(color_from_argb(c.pixel)), describe(expected))
            << std::hex << "pixel 0x" << c.pixel;
    }
}

TEST(ColorUtils, FromPremultipliedArgbDividesByAlpha)
{
    const ArgbCase cases[] = {
        {0x00FFFFFFu, 0, 0, 0, 0},         // alpha 0: transparent black, not white
        {0x80404040u, 127, 127, 127, 128}, // 255 / 128 * 64 = 127.5, truncated
        {0xFF102030u, 0x10, 0x20, 0x30, 255},
        {0x19191919u, 255, 255, 255, 25}, // a channel equal to alpha is full
        {0x0A0A0A0Au, 255, 255, 255, 10},
        {0x10FF2000u, 255, 255, 0, 16}, // channels above alpha are capped
    };
    for (const auto& c : cases) {
        const QColor expected(c.red, c.green, c.blue, c.alpha);
        EXPECT_EQ(describe(color_from_premultiplied_argb(c.pixel)), describe(expected))
            << std::hex << "pixel 0x" << c.pixel;
    }
}

TEST(ColorUtils, FromPremultipliedArgbMakesEveryFullChannelWhite)
{
    // Every nonzero alpha whose colour channels equal it must come out as full white. Alpha 0 is
    // left out because the previous test expects transparent black for it.
    for (uint32_t alpha = 1; alpha < 256; ++alpha) {
        // Copies alpha into all four bytes, for example 0x19 gives 0x19191919.
        const uint32_t pixel = alpha << 24 | alpha << 16 | alpha << 8 | alpha;
        EXPECT_EQ(describe(color_from_premultiplied_argb(pixel)), describe(QColor(255, 255, 255, alpha)))
            << "alpha " << alpha;
    }
}

TEST(ColorUtils, FromFloatChannels)
{
    // Arguments come in blue, green, red, alpha order, so blue 0.0 and red 1.0 here become
    // fromRgbF(1.0, 0.5, 0.0).
    EXPECT_EQ(describe(color_from_bgra_float(0.0f, 0.5f, 1.0f, 1.0f)),
              describe(QColor::fromRgbF(1.0, 0.5, 0.0)));
    EXPECT_EQ(describe(color_from_bgra_float(1.0f, 0.0f, 0.0f, 0.0f)),
              describe(QColor::fromRgbF(0.0, 0.0, 1.0, 0.0)));

    // Each colour channel is divided by alpha 0.5: blue 0.25 becomes 0.5, and green and red 0.5
    // become 1.0.
    EXPECT_EQ(describe(color_from_premultiplied_bgra_float(0.25f, 0.5f, 0.5f, 0.5f)),
              describe(QColor::fromRgbF(1.0, 1.0, 0.5, 0.5)));
    // Zero alpha gives transparent black instead of a division by zero.
    EXPECT_EQ(describe(color_from_premultiplied_bgra_float(0.7f, 0.7f, 0.7f, 0.0f)),
              describe(QColor(0, 0, 0, 0)));
    // 0.3 * (1 / 0.3) rounds above 1 in float arithmetic.
    EXPECT_EQ(describe(color_from_premultiplied_bgra_float(0.3f, 0.3f, 0.3f, 0.3f)),
              describe(QColor::fromRgbF(1.0, 1.0, 1.0, 0.3f)));
    // Red 0.9 / 0.5 = 1.8 is capped at 1.0.
    EXPECT_EQ(describe(color_from_premultiplied_bgra_float(0.0f, 0.0f, 0.9f, 0.5f)),
              describe(QColor::fromRgbF(1.0, 0.0, 0.0, 0.5)));
}

TEST(ColorUtils, FromGreyUsesTheLowestByte)
{
    // Only the low byte 0x42 is used, and alpha is 255 here as well as for input 0.
    EXPECT_EQ(describe(color_from_grey(0xFFABCD42u)), describe(QColor(0x42, 0x42, 0x42, 255)));
    EXPECT_EQ(describe(color_from_grey(0u)), describe(QColor(0, 0, 0, 255)));
}

TEST(ColorUtils, ToBgraKeepsChannelOrder)
{
    const QColor color(10, 20, 30, 40);
    // The fields are named b, g, r, a, and each must hold its own channel, not a reversed one.
    const StraightColorA bytes = color_to_bgra(color);
    EXPECT_EQ(bytes.b, 30);
    EXPECT_EQ(bytes.g, 20);
    EXPECT_EQ(bytes.r, 10);
    EXPECT_EQ(bytes.a, 40);

    const BgraFloat floats = color_to_bgra_float(QColor::fromRgbF(1.0, 0.5, 0.0, 0.25));
    EXPECT_FLOAT_EQ(floats.b, 0.0f);
    // Green and alpha go through Qt's 16-bit storage, so they are only near 0.5 and 0.25.
    EXPECT_NEAR(floats.g, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(floats.r, 1.0f);
    EXPECT_NEAR(floats.a, 0.25f, 1e-4);
}

TEST(ColorUtils, ArgbRoundTripsThroughBgraBytes)
{
    // Alpha 0x80, red 0xC0, green 0x40, blue 0x20.
    const uint32_t pixel = 0x80C04020u;
    const StraightColorA bytes = color_to_bgra(color_from_argb(pixel));
    uint32_t back;
    static_assert(sizeof back == sizeof bytes, "one pixel is one 32-bit value");
    // memcpy reads the struct's bytes as one integer without breaking aliasing rules. Equality
    // means the struct's byte order in memory matches the packed pixel on this platform.
    std::memcpy(&back, &bytes, sizeof back);
    EXPECT_EQ(back, pixel);
}

TEST(ColorUtils, ColorsEqualComparesInTheColourModel)
{
    const QColor red(255, 0, 0);
    const QColor halfRed(255, 0, 0, 128);
    EXPECT_TRUE(colors_equal(red, halfRed)); // alpha is ignored
    EXPECT_TRUE(colors_equal_f(red, halfRed));

    EXPECT_FALSE(colors_equal(QColor(255, 0, 0), QColor(255, 0, 1)));
    EXPECT_FALSE(colors_equal_f(QColor(255, 0, 0), QColor(255, 0, 1)));

    // An HSL colour and the same colour given in RGB compare hue, saturation and lightness.
    const QColor hsl = QColor::fromHsl(120, 255, 128);
    // toRgb changes the spec, so colors_equal has to compare colours given in different models.
    const QColor rgb = hsl.toRgb();
    EXPECT_TRUE(colors_equal(hsl, rgb));
    EXPECT_TRUE(colors_equal(rgb, hsl));

    // Black has no hue: in HSV it differs from an HSV black with a hue,
    // in RGB the two are the same.
    const QColor hsvBlackWithHue = QColor::fromHsv(200, 0, 0);
    EXPECT_FALSE(colors_equal(hsvBlackWithHue, QColor(0, 0, 0).toHsv()));
    EXPECT_TRUE(colors_equal(hsvBlackWithHue.toRgb(), QColor(0, 0, 0)));

    EXPECT_FALSE(colors_equal(QColor::fromHsv(10, 200, 200), QColor::fromHsv(11, 200, 200)));
    EXPECT_FALSE(colors_equal_f(QColor::fromHslF(0.5, 0.5, 0.5), QColor::fromHslF(0.5, 0.5, 0.51)));

    // Channels that agree in 8 bits may still differ in Qt's 16-bit storage.
    const QColor a = QColor::fromRgbF(0.5, 0.0, 0.0);
    // colors_equal sees both colours as equal, while colors_equal_f tells them apart.
    const QColor b = QColor::fromRgbF(0.501, 0.0, 0.0);
    EXPECT_TRUE(colors_equal(a, b));
    EXPECT_FALSE(colors_equal_f(a, b));
}
