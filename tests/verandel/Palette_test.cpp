// Palette and gradient: the gradient built from five colours, line colours, the icon and the
// positions of the fixed swatches.
#include "verandel/Palette.h"

#include <gtest/gtest.h>

#include <ostream>

// Lets EXPECT_EQ print mismatched RgbInt values as (r, g, b).
std::ostream& operator<<(std::ostream& out, const RgbInt& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

namespace {

Palette default_palette()
{
    Palette palette;
    palette.setColors(default_palette_colors());
    return palette;
}

TEST(Palette, DefaultGradientEntries)
{
    const Palette palette = default_palette();
    // Each colour sits 50 entries after the previous one over a cycle of 250, so 250 wraps to 0
    // and -1 to 249.
    const std::pair<int, RgbInt> cases[] = {
        {0, {5, 0, 204}},     // colour 0
        {25, {79, 0, 204}},   // halfway to colour 1: 5 + 148 * 0.5
        {50, {153, 0, 204}},  // colour 1
        {100, {204, 0, 115}}, // colour 2
        {150, {204, 54, 7}},  // colour 3
        {200, {201, 204, 0}}, // colour 4
        {249, {8, 4, 199}},   // one step short of colour 0: trunc(201 - 196 * 0.98) ...
        {250, {5, 0, 204}},   // the gradient is cyclic
        {-1, {8, 4, 199}},
    };
    for (const auto& [index, expected] : cases) {
        EXPECT_EQ(palette.gradientEntry(index), expected) << "entry " << index;
    }
}

// Three extra colours are dropped: the palette still reports only the defaults, and the last
// gradient entry is unchanged.
TEST(Palette, ColoursRoundTripAndExtraColoursAreIgnored)
{
    Palette palette = default_palette();
    auto colors = default_palette_colors();
    EXPECT_EQ(palette.colors(), colors);
    colors.push_back(ofColor(1, 2, 3));
    colors.push_back(ofColor(4, 5, 6));
    colors.push_back(ofColor(7, 8, 9));
    palette.setColors(colors);
    EXPECT_EQ(palette.colors(), default_palette_colors());
    EXPECT_EQ(palette.gradientEntry(249), (RgbInt{8, 4, 199}));
}

TEST(Palette, LineColours)
{
    const Palette palette = default_palette();
    struct Case
    {
        const char* what;
        int line;
        double spacing, phase, position;
        bool gradient;
        RgbInt expected;
    };
    // Each case names the rule it checks; the line index is ignored for a solid colour and for
    // black, white and other negative positions.
    const Case cases[] = {
        {"solid colour 1", 7, 0.0, 0.0, 50, false, {153, 0, 204}},
        {"gradient starts 200 after the selected colour", 0, 12.5, 0.0, 50, true, {5, 0, 204}},
        {"line 2 is 25 entries on", 2, 12.5, 0.0, 50, true, {79, 0, 204}},
        {"phase walks along", 0, 12.5, 25.5, 0, true, {103, 102, 102}},
        {"white", 3, 12.5, 7.0, WHITE_POSITION, true, {255, 255, 255}},
        {"black", 3, 12.5, 7.0, BLACK_POSITION, false, {0, 0, 0}},
        {"other negative is black", 0, 0, 0, -50, true, {0, 0, 0}},
        {"a long stroke's phase wraps", 0, 0, 250.0 * 1e6, 0, false, {5, 0, 204}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(palette.lineColor(c.line, c.spacing, c.phase, c.position, c.gradient), c.expected)
            << c.what;
    }
}

TEST(Palette, LineSpacingDividesInIntegers)
{
    // Spacing is 0 when the gradient is off or there are no lines.
    EXPECT_DOUBLE_EQ(line_color_spacing(true, 10), 12.5);
    EXPECT_DOUBLE_EQ(line_color_spacing(true, 3), 41.5);
    EXPECT_DOUBLE_EQ(line_color_spacing(false, 10), 0.0);
    EXPECT_DOUBLE_EQ(line_color_spacing(true, 0), 0.0);
}

TEST(Palette, OptionPositions)
{
    const int black = 5;
    const int white = 6;
    // Ordinary options are 50 entries apart, so option 2 starts at 100; the black and white option
    // indices map to their fixed positions.
    EXPECT_EQ(gradient_position_for_option(0, black, white), 0);
    EXPECT_EQ(gradient_position_for_option(2, black, white), 100);
    EXPECT_EQ(gradient_position_for_option(5, black, white), BLACK_POSITION);
    EXPECT_EQ(gradient_position_for_option(6, black, white), WHITE_POSITION);
}

TEST(Palette, GradientIconShowsHalfTheGradientInADisc)
{
    const Palette palette = default_palette();
    for (const int colorIndex : {0, 2, 5, 6, -40, 1000}) {
        ofPixels pixels;
        pixels.allocate(64, 64, 4);
        palette.paintGradientIcon(pixels, colorIndex);
        // Each column moves 125/64 entries, so the 64 columns span about 125 entries, half the
        // gradient, from 62 before the colour's own entry.
        const int start = 50 * colorIndex - 62;
        for (const int column : {2, 32, 62}) {
            const RgbInt expected = palette.gradientEntry(column * 125 / 64 + start);
            const ofColor got = pixels.getColor(column, 32);
            EXPECT_EQ((RgbInt{got.r, got.g, got.b}), expected)
                << "colour " << colorIndex << " column " << column;
            EXPECT_EQ(got.a, 255) << "inside the disc, column " << column;
        }
        // The corner and the last column at mid-height fall outside the disc and stay fully
        // transparent.
        EXPECT_EQ(pixels.getColor(0, 0).a, 0) << "corner outside the disc";
        EXPECT_EQ(pixels.getColor(63, 32).a, 0) << "right edge";
    }
    // For colour 2 the left edge is entry 100 - 62 = 38.
    ofPixels pixels;
    pixels.allocate(64, 64, 4);
    palette.paintGradientIcon(pixels, 2);
    const ofColor left = pixels.getColor(0, 32);
    EXPECT_EQ((RgbInt{left.r, left.g, left.b}), palette.gradientEntry(38));
}

} // namespace
