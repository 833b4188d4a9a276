#pragma once

#include "kit/ofColor.h"
#include "kit/ofPixels.h"

#include <array>
#include <vector>

constexpr int PALETTE_COLOR_COUNT = 5;
// Each palette colour blends into the next over this many gradient entries.
constexpr int GRADIENT_BAND = 50;
constexpr int GRADIENT_LENGTH = PALETTE_COLOR_COUNT * GRADIENT_BAND;
// Gradient positions that stand for the fixed white and black swatches.
constexpr int WHITE_POSITION = -1;
constexpr int BLACK_POSITION = -2;

struct RgbInt
{
    int r = 0;
    int g = 0;
    int b = 0;

    bool operator==(const RgbInt& o) const { return r == o.r && g == o.g && b == o.b; }
};

// Five colours and the cyclic gradient of 250 entries built from them: five bands of 50 that
// blend each colour into the next and the fifth back into the first.
class Palette
{
public:
    Palette() = default;
    explicit Palette(const std::vector<ofColor>& colors) { setColors(colors); }

    // Takes up to five colours (r, g, b), then rebuilds the gradient.
    void setColors(const std::vector<ofColor>& colors);
    // Five colours 0.12 of the hue circle apart from a random start, saturated, brightness 204.
    void randomizeColors();
    std::vector<ofColor> colors() const;

    // Entry 50 s + j = trunc(c_s + (c_{s+1} - c_s) * j / 50), per channel.
    void buildGradient();
    // Entry index modulo the gradient length.
    RgbInt gradientEntry(int index) const;

    // The colour of brush line `line`: white or black for their positions (any other negative
    // position is black); otherwise the gradient entry
    //   trunc(float(line * lineSpacing) + phase + position + (200 in gradient mode)) mod 250.
    RgbInt lineColor(int line, double lineSpacing, double phase, double position, bool gradientMode) const;

    // The gradient icon: a disc showing half the gradient from left to right, centred on the
    // band of the selected option. `pixels` must be RGBA.
    void paintGradientIcon(ofPixels& pixels, int colorIndex) const;

private:
    // Entry 5 repeats colour 0, so the last band blends back to it.
    std::array<RgbInt, PALETTE_COLOR_COUNT + 1> mColors{};
    std::array<RgbInt, GRADIENT_LENGTH> mGradient{};
};

// The palette a new installation starts with.
std::vector<ofColor> default_palette_colors();

// The gradient position of a palette selector option: its band start, or the white or black position.
int gradient_position_for_option(int index, int blackIndex, int whiteIndex);

// Lines of a stroke sit this many gradient entries apart: half of 250 / lines (integer
// division) in gradient mode, 0 in solid mode.
double line_color_spacing(bool gradientMode, int lineCount);
