/*
 * Converts between 8-bit RGBA channels and a 0 to 255 hue, saturation and brightness scale, and
 * reads and writes the "r, g, b, a" text form. Every float that becomes a channel passes through
 * toChannel, so the constructors, fromHsb, getInverted and operator+ all clamp and truncate the
 * same way. The HSB conversions round half up, so a round trip lands on the same numbers.
 */
#include "kit/ofColor.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>

namespace {

constexpr float kMax = 255.0f;

// NaN becomes 0 rather than undefined behaviour.
unsigned char toChannel(float value)
{
    // The negated test sends NaN, negatives and zero to 0 in one branch; larger values are capped
    // at 255 and then truncated, so 12.9 becomes 12.
    if (!(value > 0.0f)) {
        return 0;
    }
    return static_cast<unsigned char>(std::min(value, kMax));
}

float roundHalfUp(float value)
{
    return std::floor(value + 0.5f);
}

} // namespace

ofColor::ofColor(float red, float green, float blue, float alpha)
    : r(toChannel(red)), g(toChannel(green)), b(toChannel(blue)), a(toChannel(alpha))
{}

ofColor ofColor::fromHsb(float hue, float saturation, float brightness, float alpha)
{
    // fmod keeps the sign, so the hue is wrapped into 0 to below 255: -10 becomes 245 and 255
    // becomes 0.
    hue = std::fmod(hue, kMax);
    if (hue < 0.0f) {
        hue += kMax;
    }
    const float s = std::clamp(saturation, 0.0f, kMax) / kMax;
    const float v = std::clamp(brightness, 0.0f, kMax);

    // Six sectors of 42.5 hue steps each; f runs 0 to 1 within a sector.
    const float sixths = hue * 6.0f / kMax;
    // The % 6 keeps sector within 0 to 5 even if the float product reaches 6. For example, hue
    // 100, saturation 255 and brightness 200 give sixths 2.35, sector 2, f 0.35, p 0 and t 71, so
    // the colour is (0, 200, 71).
    const int sector = static_cast<int>(sixths) % 6;
    const float f = sixths - std::floor(sixths);
    const float p = roundHalfUp(v * (1.0f - s));
    const float q = roundHalfUp(v * (1.0f - s * f));
    const float t = roundHalfUp(v * (1.0f - s * (1.0f - f)));
    const float top = roundHalfUp(v);
    switch (sector) {
    case 0:
        return {top, t, p, alpha};
    case 1:
        return {q, top, p, alpha};
    case 2:
        return {p, top, t, alpha};
    case 3:
        return {p, q, top, alpha};
    case 4:
        return {t, p, top, alpha};
    default:
        return {top, p, q, alpha};
    }
}

float ofColor::getHue() const
{
    const float red = r;
    const float green = g;
    const float blue = b;
    const float top = std::max({red, green, blue});
    const float delta = top - std::min({red, green, blue});
    if (delta == 0.0f) {
        return 0.0f;
    }
    float sixths = 0.0f;
    if (top == red) {
        sixths = (green - blue) / delta;
        if (sixths < 0.0f) {
            sixths += 6.0f;
        }
    } else if (top == green) {
        sixths = 2.0f + (blue - red) / delta;
    } else {
        sixths = 4.0f + (red - green) / delta;
    }
    // Tracing (0, 200, 71) back: green is top, sixths = 2 + 71/200 = 2.355, and the hue rounds to
    // 100. A red-led hue just short of a full turn, such as (255, 0, 1), rounds to 255 and is
    // returned as 0.
    const float hue = roundHalfUp(sixths * kMax / 6.0f);
    return hue >= kMax ? 0.0f : hue;
}

float ofColor::getSaturation() const
{
    const float top = std::max({r, g, b});
    if (top == 0.0f) {
        return 0.0f;
    }
    const float bottom = std::min({r, g, b});
    // For (200, 100, 50) this is 150 * 255 / 200 = 191.25, which rounds to 191.
    return roundHalfUp((top - bottom) * kMax / top);
}

float ofColor::getBrightness() const
{
    return std::max({r, g, b});
}

void ofColor::getHsb(float& hue, float& saturation, float& brightness) const
{
    hue = getHue();
    saturation = getSaturation();
    brightness = getBrightness();
}

ofColor ofColor::getInverted() const
{
    return {kMax - r, kMax - g, kMax - b, static_cast<float>(a)};
}

ofColor ofColor::operator+(const ofColor& c) const
{
    // The sums are taken in int, so 200 + 100 gives 300, which toChannel caps at 255.
    return {static_cast<float>(r + c.r), static_cast<float>(g + c.g), static_cast<float>(b + c.b),
            static_cast<float>(a)};
}

std::ostream& operator<<(std::ostream& out, const ofColor& c)
{
    return out << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a);
}

std::istream& operator>>(std::istream& in, ofColor& c)
{
    // Four integers with one separator character after each of the first three, so the
    // written form "r, g, b, a" reads back; the colour changes only when all four are valid.
    int channels[4] = {0, 0, 0, 0};
    // in.get() swallows the comma and the next >> skips the space. The loop stops at the first
    // failed read.
    for (int i = 0; i < 4 && in; ++i) {
        in >> channels[i];
        if (i < 3) {
            in.get();
        }
    }
    const bool inRange =
        std::all_of(std::begin(channels), std::end(channels), [](int v) { return v >= 0 && v <= 255; });
    if (!in || !inRange) {
        in.setstate(std::ios::failbit);
        return in;
    }
    c = ofColor(channels[0], channels[1], channels[2], channels[3]);
    return in;
}
