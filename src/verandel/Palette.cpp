/*
 * Keeps five palette colours and the 250-entry cyclic gradient blended from them. Every change to
 * the colours goes through buildGradient, so lookups stay in step with the colours. lineColor and
 * paintGradientIcon read the gradient only through gradientEntry, which wraps any index into
 * range. The free functions turn selector options and line counts into the positions and spacings
 * that lineColor takes.
 */
#include "verandel/Palette.h"

#include "kit/ofMath.h"

#include <algorithm>
#include <cmath>

void Palette::setColors(const std::vector<ofColor>& colors)
{
    // Extra colours are ignored; with fewer than five, the remaining slots keep their earlier
    // values.
    const int count = std::min<int>(int(colors.size()), PALETTE_COLOR_COUNT);
    for (int k = 0; k < count; ++k) {
        mColors[k] = {colors[k].r, colors[k].g, colors[k].b};
    }
    buildGradient();
}

void Palette::randomizeColors()
{
    const float base = ofRandom(1.0f);
    for (int i = 0; i < PALETTE_COLOR_COUNT; ++i) {
        // With base 0.5, colour 1 gets int(255 * 0.62) = 158; the % 255 wraps sums past a full
        // turn.
        const int hue = int(255 * (i * 0.12 + base)) % 255;
        const float saturation = (ofRandom(0.3f) + 0.7f) * 255.0f;
        const ofColor color = ofColor::fromHsb(float(hue), saturation, 204.0f, 255.0f);
        mColors[i] = {color.r, color.g, color.b};
    }
    buildGradient();
}

std::vector<ofColor> Palette::colors() const
{
    std::vector<ofColor> result;
    for (int i = 0; i < PALETTE_COLOR_COUNT; ++i) {
        result.emplace_back(float(mColors[i].r), float(mColors[i].g), float(mColors[i].b), 255.0f);
    }
    return result;
}

void Palette::buildGradient()
{
    // Copying colour 0 into slot 5 first lets band 4 blend back to it through the same mColors[s +
    // 1] read.
    mColors[PALETTE_COLOR_COUNT] = mColors[0];
    for (int s = 0; s < PALETTE_COLOR_COUNT; ++s) {
        const RgbInt& from = mColors[s];
        const RgbInt& to = mColors[s + 1];
        for (int j = 0; j < GRADIENT_BAND; ++j) {
            // f runs from 0 to 49/50, so a band starts exactly on its colour and stops one step
            // short of the next. For example, red 5 to 153 at j = 25 gives 5 + 148 * 0.5 = 79.
            const float f = float(j) / GRADIENT_BAND;
            mGradient[GRADIENT_BAND * s + j] = {int(from.r + (to.r - from.r) * f),
                                                int(from.g + (to.g - from.g) * f),
                                                int(from.b + (to.b - from.b) * f)};
        }
    }
}

RgbInt Palette::gradientEntry(int index) const
{
    // C++ % keeps the sign, so -1 % 250 is -1 and becomes 249.
    const int wrapped = index % GRADIENT_LENGTH;
    return mGradient[wrapped < 0 ? wrapped + GRADIENT_LENGTH : wrapped];
}

RgbInt Palette::lineColor(int line, double lineSpacing, double phase, double position,
                          bool gradientMode) const
{
    // White is tested before the general negative case, which would otherwise turn it black.
    if (position == WHITE_POSITION) {
        return {255, 255, 255};
    }
    if (position < 0) {
        return {0, 0, 0};
    }
    const double entry =
        double(float(line * lineSpacing)) + phase + (position + (gradientMode ? 200.0 : 0.0));
    // fmod keeps a long stroke's growing phase from overflowing the conversion to int.
    return gradientEntry(int(std::fmod(entry, GRADIENT_LENGTH)));
}

void Palette::paintGradientIcon(ofPixels& pixels, int colorIndex) const
{
    if (!pixels.isAllocated()) {
        return;
    }
    const int n = pixels.getWidth();
    const int half = n / 2;
    const float radius = float(half - 1);
    const float centre = float(half);
    const int span = int(GRADIENT_LENGTH * 0.5);
    // With span 125, start is int(-62.5) = -62. For n = 64, the middle column i = 32 reads 62 - 62
    // = 0 plus the option's band start.
    const int start = int(span * -0.5);
    for (int i = 0; i < n; ++i) {
        const RgbInt c = gradientEntry((i * span) / n + start + GRADIENT_BAND * colorIndex);
        for (int j = 0; j < std::min(n, pixels.getHeight()); ++j) {
            const float dx = float(i) - centre;
            const float dy = float(j) - centre;
            const bool outside = std::sqrt(dx * dx + dy * dy) >= radius;
            pixels.setColor(i, j, ofColor(float(c.r), float(c.g), float(c.b), outside ? 0.0f : 255.0f));
        }
    }
}

std::vector<ofColor> default_palette_colors()
{
    return {ofColor(5, 0, 204), ofColor(153, 0, 204), ofColor(204, 0, 115), ofColor(204, 54, 7),
            ofColor(201, 204, 0)};
}

int gradient_position_for_option(int index, int blackIndex, int whiteIndex)
{
    if (index == blackIndex) {
        return BLACK_POSITION;
    }
    if (index == whiteIndex) {
        return WHITE_POSITION;
    }
    // Option 3 gives 150.
    return index * GRADIENT_BAND;
}

double line_color_spacing(bool gradientMode, int lineCount)
{
    const double g = gradientMode ? 0.5 : 0.0;
    // With five lines in gradient mode this is 0.5 * (250 / 5) = 25. A count of zero or less gives
    // 0.
    return lineCount > 0 ? g * (GRADIENT_LENGTH / lineCount) : 0.0;
}
