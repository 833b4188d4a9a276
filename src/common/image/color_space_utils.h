#pragma once
// Conversions between RGB and the cylindrical models HSV, HSL and HCY.
//
// Scales: HSV and HSL hues in degrees [0, 360), the HCY hue as a fraction of a
// turn [0, 1), saturation, value, lightness, chroma and luma 0 to 1. The float
// forms of HsvToRgb, HslToRgb and HcyToRgb write 0 to 1; RgbToHsl's float form
// reads 0 to 1; RgbToHsv, RgbToHcy and Rgb255ToHsv read 0 to 255.
//
// The byte forms of RgbToHsv and HsvToRgb run for every pixel of the component
// blend modes, so they live here, inline.

#include <algorithm>
#include <cmath>

namespace ColorSpaceUtils {

// HCY luma weights; the blue one is 1 - red - green of the two single-precision
// values, which lands one unit in the last place below the float nearest 0.11435.
inline constexpr float kLumaRed = 0.298839f;
inline constexpr float kLumaGreen = 0.586811f;
inline constexpr float kLumaBlue = static_cast<float>(1.0 - static_cast<double>(kLumaRed) - kLumaGreen);

namespace internal {

// Byte of a 0 to 1 component: trunc(c * 255 + 0.5); out-of-range values (and NaN) clamp.
inline unsigned char unit_to_byte(double c)
{
    if (!(c > 0.0))
        return 0;
    return c >= 1.0 ? 255 : static_cast<unsigned char>(c * 255.0 + 0.5);
}

struct Rgb
{
    double r, g, b;
};

// The HSV sector table. Sectors are 60 degrees wide; row 5 also serves any
// index above 5 when rowFiveBeyond is set (HsvToRgb255).
inline bool hsv_sector(float h, float s, float v, bool rowFiveBeyond, Rgb& out)
{
    const double H = h / 60.0;
    const double i = std::trunc(H);
    const double f = H - i;
    const double p = v * (1.0 - s);
    const double q = v * (1.0 - s * f);
    const double t = v * (1.0 - s * (1.0 - f));
    if (i == 0.0)
        out = {v, t, p};
    else if (i == 1.0)
        out = {q, v, p};
    else if (i == 2.0)
        out = {p, v, t};
    else if (i == 3.0)
        out = {p, q, v};
    else if (i == 4.0)
        out = {t, p, v};
    else if (i == 5.0 || rowFiveBeyond)
        out = {v, p, q};
    else
        return false;
    return true;
}

// RgbToHsv for bytes and for floats on the byte scale: the same arithmetic, the
// comparisons made on the inputs as given.
template <typename C> void rgb_to_hsv(C r, C g, C b, float& h, float& s, float& v)
{
    const double R = r / 255.0;
    const double G = g / 255.0;
    const double B = b / 255.0;
    const C mx = std::max(r, std::max(g, b));
    const C mn = std::min(r, std::min(g, b));
    const float V = static_cast<float>(mx / 255.0);
    const float Vm = static_cast<float>(mn / 255.0);
    const double k = mx == mn ? 0.0 : 60.0 / (static_cast<double>(V) - Vm);
    double hue;
    if (r == mx) {
        hue = k * (G - B) + 360.0;
        if (hue >= 360.0)
            hue -= 360.0;
    } else if (g == mx) {
        hue = k * (B - R) + 120.0;
    } else {
        hue = k * (R - G) + 240.0;
    }
    h = static_cast<float>(hue);
    // A hue a hair below 360 may round up to it in single precision.
    if (h >= 360.0f)
        h = 0.0f;
    s = mx == 0 ? 0.0f : static_cast<float>(1.0 - static_cast<double>(Vm) / V);
    v = V;
}

} // namespace internal

// Hue h in degrees; a hue of 360 or more, or of -60 or less, writes nothing.
inline void HsvToRgb(float h, float s, float v, float& r, float& g, float& b)
{
    internal::Rgb c;
    if (!internal::hsv_sector(h, s, v, false, c))
        return;
    r = static_cast<float>(c.r);
    g = static_cast<float>(c.g);
    b = static_cast<float>(c.b);
}

inline void HsvToRgb(float h, float s, float v, unsigned char& r, unsigned char& g, unsigned char& b)
{
    internal::Rgb c;
    if (!internal::hsv_sector(h, s, v, false, c))
        return;
    r = internal::unit_to_byte(c.r);
    g = internal::unit_to_byte(c.g);
    b = internal::unit_to_byte(c.b);
}

inline void RgbToHsv(float r, float g, float b, float& h, float& s, float& v)
{
    internal::rgb_to_hsv(r, g, b, h, s, v);
}

inline void RgbToHsv(unsigned char r, unsigned char g, unsigned char b, float& h, float& s, float& v)
{
    internal::rgb_to_hsv(r, g, b, h, s, v);
}

void HslToRgb(float h, float s, float l, float& r, float& g, float& b);
void HslToRgb(float h, float s, float l, unsigned char& r, unsigned char& g, unsigned char& b);
void RgbToHsl(float r, float g, float b, float& h, float& s, float& l);
void RgbToHsl(unsigned char r, unsigned char g, unsigned char b, float& h, float& s, float& l);

// Hue h as a fraction of a turn; a hue outside [0, 1) gives the grey of y.
void HcyToRgb(float h, float c, float y, float& r, float& g, float& b);
void HcyToRgb(float h, float c, float y, unsigned char& r, unsigned char& g, unsigned char& b);
void RgbToHcy(float r, float g, float b, float& h, float& c, float& y);
void RgbToHcy(unsigned char r, unsigned char g, unsigned char b, float& h, float& c, float& y);

// HSV on the 0 to 255 float scale, in the min-based formulation.
void Rgb255ToHsv(float r, float g, float b, float& h, float& s, float& v);
void HsvToRgb255(float h, float s, float v, float& r, float& g, float& b);

void CopyComponents(float a, float b, float c, float& outA, float& outB, float& outC);

} // namespace ColorSpaceUtils
