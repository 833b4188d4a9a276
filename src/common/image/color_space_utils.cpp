/*
 * Converts colours between RGB and the HSL, HCY and HSV models. Each public overload pair feeds
 * one private routine, so float and byte versions share the arithmetic and differ only in input
 * scale and in how results are stored. HSL hue is in degrees with unit-scale RGB, HCY hue is a
 * fraction of a turn with byte-scale RGB, and HSV takes and gives byte-scale RGB. hcy_to_rgb
 * returns unclamped channels that its callers limit.
 */
#include "common/image/color_space_utils.h"

#include "common/image/byte_math.h"

namespace ColorSpaceUtils {
namespace {

using internal::Rgb;

// Rises linearly from p to q over the first sixth of t, stays at q up to one half, falls back to p
// by two thirds, then stays at p.
double hsl_component(double p, double q, float t)
{
    if (t < 1.0 / 6.0)
        return p + (q - p) * 6.0 * t;
    if (t < 0.5)
        return q;
    if (t < 2.0 / 3.0)
        return p + (q - p) * (2.0 / 3.0 - t) * 6.0;
    return p;
}

// Shifts by one at most once; for hues in [0, 360) the offsets H ± 1/3 lie in [-1/3, 4/3), which
// one shift brings into [0, 1].
float wrap_once(float t)
{
    if (t < 0.0f)
        return t + 1.0f;
    if (t > 1.0f)
        return t - 1.0f;
    return t;
}

Rgb hsl_to_rgb(float h, float s, float l)
{
    // l + s in single precision moves some bytes by one.
    const double q = l < 0.5f ? l * (1.0 + s) : static_cast<double>(l) + s - static_cast<double>(l) * s;
    // p and q are the lowest and highest channel levels; for h = 0, s = 1, l = 0.5 they are 0 and
    // 1, so red takes q at t = 1/3 and green takes p at t = 0.
    const double p = 2.0 * l - q;
    const double H = h / 360.0;
    const float third = 1.0f / 3.0f;
    const float tR = wrap_once(static_cast<float>(H + third));
    const float tG = wrap_once(static_cast<float>(H));
    const float tB = wrap_once(static_cast<float>(H - third));
    return {hsl_component(p, q, tR), hsl_component(p, q, tG), hsl_component(p, q, tB)};
}

void rgb_to_hsl(double r, double g, double b, float& h, float& s, float& l)
{
    const double mx = std::max(r, std::max(g, b));
    const double mn = std::min(r, std::min(g, b));
    // k turns a channel difference into degrees; it is 0 for a grey, whose red branch gives 360,
    // wrapped to 0.
    const double k = mx == mn ? 0.0 : 60.0 / (mx - mn);
    double hue;
    // Ties for the maximum go to red, then green. Example: (1, 0.5, 0) gives k = 60 and hue 390,
    // wrapped to 30.
    if (r == mx) {
        hue = k * (g - b) + 360.0;
        if (hue >= 360.0)
            hue -= 360.0;
    } else if (g == mx) {
        hue = k * (b - r) + 120.0;
    } else {
        hue = k * (r - g) + 240.0;
    }
    const double lightness = (mx + mn) * 0.5;
    // d is the largest chroma this lightness allows, so a fully saturated colour gets s = 1; a
    // grey skips the division, where d can be 0.
    const double d = lightness <= 0.5 ? 2.0 * lightness : 2.0 - 2.0 * lightness;
    h = static_cast<float>(hue);
    s = mx == mn ? 0.0f : static_cast<float>((mx - mn) / d);
    l = static_cast<float>(lightness);
}

// Before the final clamp: the grey of y plus the chroma of the hue's sector.
Rgb hcy_to_rgb(float h, float c, float y)
{
    // h is a fraction of a turn, so h * 6 picks the sector; outside [0, 6) the chroma stays zero
    // and the result is a grey of y.
    const float sector = static_cast<float>(h * 6.0);
    const float x = static_cast<float>(c * (1.0 - std::fabs(std::fmod(h * 6.0, 2.0) - 1.0)));
    Rgb rgb{0.0, 0.0, 0.0};
    if (sector >= 0.0f && sector < 1.0f)
        rgb = {c, x, 0.0};
    else if (sector >= 1.0f && sector < 2.0f)
        rgb = {x, c, 0.0};
    else if (sector >= 2.0f && sector < 3.0f)
        rgb = {0.0, c, x};
    else if (sector >= 3.0f && sector < 4.0f)
        rgb = {0.0, x, c};
    else if (sector >= 4.0f && sector < 5.0f)
        rgb = {x, 0.0, c};
    else if (sector >= 5.0f && sector < 6.0f)
        rgb = {c, 0.0, x};
    // m shifts all channels equally so their luma equals y; the sums can leave [0, 1].
    const double m = y - (static_cast<double>(kLumaRed) * rgb.r + static_cast<double>(kLumaGreen) * rgb.g +
                          static_cast<double>(kLumaBlue) * rgb.b);
    return {rgb.r + m, rgb.g + m, rgb.b + m};
}

float clamp_unit(double v)
{
    // NaN fails both tests and gives 0.
    if (v > 0.0 && v < 1.0)
        return static_cast<float>(v);
    return v >= 1.0 ? 1.0f : 0.0f;
}

void rgb_to_hcy(double r, double g, double b, float& h, float& c, float& y)
{
    const double mx = std::max(r, std::max(g, b));
    const double mn = std::min(r, std::min(g, b));
    const double ch = mx - mn;
    double hue = 0.0;
    // Red's branch adds 6 before fmod so a negative g - b still lands in [0, 6).
    if (ch == 0.0)
        hue = 0.0;
    else if (r == mx)
        hue = static_cast<float>(std::fmod((g - b) / ch + 6.0, 6.0)) / 6.0;
    else if (g == mx)
        hue = ((b - r) / ch + 2.0) / 6.0;
    else
        hue = ((r - g) / ch + 4.0) / 6.0;
    h = static_cast<float>(hue);
    c = static_cast<float>(ch * detail::kInv255);
    y = static_cast<float>((kLumaRed * r + kLumaGreen * g + kLumaBlue * b) * detail::kInv255);
}

} // namespace

void HslToRgb(float h, float s, float l, float& r, float& g, float& b)
{
    const Rgb c = hsl_to_rgb(h, s, l);
    r = static_cast<float>(c.r);
    g = static_cast<float>(c.g);
    b = static_cast<float>(c.b);
}

void HslToRgb(float h, float s, float l, unsigned char& r, unsigned char& g, unsigned char& b)
{
    const Rgb c = hsl_to_rgb(h, s, l);
    r = internal::unit_to_byte(c.r);
    g = internal::unit_to_byte(c.g);
    b = internal::unit_to_byte(c.b);
}

void RgbToHsl(float r, float g, float b, float& h, float& s, float& l)
{
    rgb_to_hsl(r, g, b, h, s, l);
}

// Dividing by 255 gives rgb_to_hsl the unit scale that the float overload passes directly.
void RgbToHsl(unsigned char r, unsigned char g, unsigned char b, float& h, float& s, float& l)
{
    rgb_to_hsl(r / 255.0, g / 255.0, b / 255.0, h, s, l);
}

void HcyToRgb(float h, float c, float y, float& r, float& g, float& b)
{
    const Rgb v = hcy_to_rgb(h, c, y);
    r = clamp_unit(v.r);
    g = clamp_unit(v.g);
    b = clamp_unit(v.b);
}

void HcyToRgb(float h, float c, float y, unsigned char& r, unsigned char& g, unsigned char& b)
{
    const Rgb v = hcy_to_rgb(h, c, y);
    r = internal::unit_to_byte(v.r);
    g = internal::unit_to_byte(v.g);
    b = internal::unit_to_byte(v.b);
}

// Unlike RgbToHsl, the float overload takes byte-scale values, since rgb_to_hcy scales by k
// itself.
void RgbToHcy(float r, float g, float b, float& h, float& c, float& y)
{
    rgb_to_hcy(r, g, b, h, c, y);
}

void RgbToHcy(unsigned char r, unsigned char g, unsigned char b, float& h, float& c, float& y)
{
    rgb_to_hcy(r, g, b, h, c, y);
}

void Rgb255ToHsv(float r, float g, float b, float& h, float& s, float& v)
{
    const double R = r / 255.0;
    const double G = g / 255.0;
    const double B = b / 255.0;
    const double mx = std::max(R, std::max(G, B));
    const double mn = std::min(R, std::min(G, B));
    // A grey has no hue; v is the common level on the unit scale.
    if (mn == mx) {
        h = 0.0f;
        s = 0.0f;
        v = static_cast<float>(mn);
        return;
    }
    double sector;
    double d;
    // The minimum channel picks the sector, red tested before blue. Example: (0, 0, 1) has R
    // minimal, d = -1, h = (3 + 1) * 60 = 240.
    if (R == mn) {
        sector = 3.0;
        d = G - B;
    } else if (B == mn) {
        sector = 1.0;
        d = R - G;
    } else {
        sector = 5.0;
        d = B - R;
    }
    h = static_cast<float>((sector - d / (mx - mn)) * 60.0);
    s = static_cast<float>((mx - mn) / mx);
    v = static_cast<float>(mx);
}

void HsvToRgb255(float h, float s, float v, float& r, float& g, float& b)
{
    Rgb c;
    internal::hsv_sector(h, s, v, true, c);
    // Each channel is narrowed to float before scaling by 255, and the product narrowed again.
    r = static_cast<float>(static_cast<float>(c.r) * 255.0);
    g = static_cast<float>(static_cast<float>(c.g) * 255.0);
    b = static_cast<float>(static_cast<float>(c.b) * 255.0);
}

void CopyComponents(float a, float b, float c, float& outA, float& outB, float& outC)
{
    outA = a;
    outB = b;
    outC = c;
}

} // namespace ColorSpaceUtils
