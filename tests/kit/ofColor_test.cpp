/*
 * Tests the colour type through its text form: each colour is printed as "r, g, b, a" and compared
 * as a string, so a failure shows every channel at once. The tests cover construction and
 * clamping, conversion to and from hue, saturation and brightness on a 0 to 255 hue scale, adding
 * and inverting, and parsing that text back in.
 */
#include "kit/ofColor.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::string text(const ofColor& c)
{
    std::ostringstream out;
    out << c;
    return out.str();
}

} // namespace

TEST(ofColorTest, DefaultsToOpaqueWhite)
{
    EXPECT_EQ("255, 255, 255, 255", text(ofColor()));
    EXPECT_EQ("200, 200, 200, 77", text(ofColor(200, 77)));
    // 300 clamps to 255, -4 clamps to 0, and 12.9 truncates to 12 rather than rounding to 13.
    EXPECT_EQ("255, 0, 12, 255", text(ofColor(300, -4, 12.9f))) << "clamped and truncated";
}

TEST(ofColorTest, FromHsbMatchesHandComputedColours)
{
    struct Case
    {
        float h, s, v;
        std::string expected;
    };
    // Hue runs 0 to 255 and wraps, so 255 gives the same red as 0, and 85 (a third of the way)
    // gives green; half saturation at full brightness lifts the other channels to 127.
    const std::vector<Case> cases = {
        {0, 255, 255, "255, 0, 0, 255"},       {85, 255, 255, "0, 255, 0, 255"},
        {170, 255, 255, "0, 0, 255, 255"},     {255, 255, 255, "255, 0, 0, 255"},
        {128, 255, 255, "0, 252, 255, 255"},   {0, 0, 204, "204, 204, 204, 255"},
        {42.5f, 255, 204, "204, 204, 0, 255"}, {0, 128, 255, "255, 127, 127, 255"},
        {30, 255, 0, "0, 0, 0, 255"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, text(ofColor::fromHsb(c.h, c.s, c.v)))
            << "hsb " << c.h << ", " << c.s << ", " << c.v;
    }
}

TEST(ofColorTest, HsbSurvivesARoundTripOverAllHues)
{
    struct Tone
    {
        int s, v;
    };
    for (const Tone tone : {Tone{255, 255}, Tone{255, 204}, Tone{200, 200}, Tone{179, 204}}) {
        // Hues 0 to 254 only, since 255 wraps to 0 and would read back as 0.
        for (int hue = 0; hue < 255; ++hue) {
            const ofColor c = ofColor::fromHsb(hue, tone.s, tone.v);
            EXPECT_EQ(hue, c.getHue())
                << "hsb " << hue << ", " << tone.s << ", " << tone.v << " -> " << text(c);
            EXPECT_EQ(tone.v, c.getBrightness()) << "hue " << hue;
            // Saturation is checked only for the full-brightness tones; brightness is checked for
            // every tone.
            if (tone.v == 255) {
                EXPECT_EQ(tone.s, c.getSaturation()) << "hue " << hue << " -> " << text(c);
            }
        }
    }
}

TEST(ofColorTest, GreysHaveNoHueOrSaturation)
{
    // Includes black, where brightness is zero and saturation still has to come out as 0.
    for (int grey : {0, 1, 128, 255}) {
        const ofColor c(grey);
        EXPECT_EQ(0.0f, c.getHue()) << grey;
        EXPECT_EQ(0.0f, c.getSaturation()) << grey;
        EXPECT_EQ(grey, c.getBrightness()) << grey;
    }
}

TEST(ofColorTest, AddsWithSaturationAndInverts)
{
    // Channels add and stop at 255 (200 + 100 gives 255), and the sum keeps the left operand's
    // alpha: 40, not 255.
    EXPECT_EQ("255, 150, 20, 40", text(ofColor(200, 100, 10, 40) + ofColor(100, 50, 10, 255)));
    // Each colour channel becomes 255 minus itself (255 - 200 = 55), while alpha stays 40.
    EXPECT_EQ("55, 155, 245, 40", text(ofColor(200, 100, 10, 40).getInverted()));
}

TEST(ofColorTest, ReadsItsTextForm)
{
    struct Case
    {
        std::string input;
        bool ok;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"1, 2, 3, 4", true, "1, 2, 3, 4"},
        {"10,20,30,40", true, "10, 20, 30, 40"},
        {"  0,  0,\t0,0", true, "0, 0, 0, 0"},
        {"0 , 0, 0, 0", false, ""},
        {"1, 2, 3", false, ""},
        {"", false, ""},
        {"red", false, ""},
        {"1;2;3;4", true, "1, 2, 3, 4"},
        {"256, 0, 0, 255", false, ""},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.input);
        // Starts from 9s so that a successful read must overwrite all four channels to match the
        // expected text.
        ofColor color(9, 9, 9, 9);
        in >> color;
        EXPECT_EQ(c.ok, !in.fail()) << '"' << c.input << '"';
        if (c.ok) {
            EXPECT_EQ(c.expected, text(color)) << '"' << c.input << '"';
        }
    }
}
