/*
 * Converts colours between QColor and packed or float pixel values. channel() pulls one byte out
 * of a packed pixel by its shift: alpha 24, red 16, green 8 and blue 0. The premultiplied readers
 * divide each colour channel by alpha before QColor gets straight values. The writers copy
 * QColor's 0..255 or 0..1 channels into the BGRA structs in blue, green, red, alpha order. The two
 * equality helpers pick one colour model from the specs of both colours.
 */
#include "common/qt/color_utils.h"

#include <algorithm>

namespace {

// Shifting and masking leaves only the wanted byte: pixel 0x80FF4020 with shift 8 gives 0x40,
// which is 64.
int channel(uint32_t pixel, int shift)
{
    return static_cast<int>((pixel >> shift) & 0xFFu);
}

// trunc(255 / alpha * c), worked out in integers: the floating-point form
// truncates 25 * (255 / 25.0) to 254. Channels above alpha are capped at 255.
int unpremultiply(int c, int alpha)
{
    // The caller keeps alpha above zero. c * 255 is at most 65025, so the product fits in int.
    return std::min(255, c * 255 / alpha);
}

} // namespace

QColor color_from_argb(uint32_t pixel)
{
    QColor color;
    color.setRgb(channel(pixel, 16), channel(pixel, 8), channel(pixel, 0), channel(pixel, 24));
    return color;
}

QColor color_from_premultiplied_argb(uint32_t pixel)
{
    const int alpha = channel(pixel, 24);
    QColor color;
    // Returns before unpremultiply is reached, since unpremultiply divides by alpha.
    if (alpha == 0) {
        color.setRgb(0, 0, 0, 0);
        return color;
    }
    // Example: pixel 0x80402010 has alpha 128, and red 64, green 32 and blue 16 give 127, 63 and
    // 31.
    color.setRgb(unpremultiply(channel(pixel, 16), alpha), unpremultiply(channel(pixel, 8), alpha),
                 unpremultiply(channel(pixel, 0), alpha), alpha);
    return color;
}

QColor color_from_bgra_float(float blue, float green, float red, float alpha)
{
    QColor color;
    color.setRedF(red);
    color.setGreenF(green);
    color.setBlueF(blue);
    color.setAlphaF(alpha);
    return color;
}

QColor color_from_premultiplied_bgra_float(float blue, float green, float red, float alpha)
{
    // A factor of 0 makes every channel 0 without any division. Example: alpha 0.5 and red 0.25
    // give factor 2 and straight red 0.5.
    const float factor = alpha != 0.0f ? 1.0f / alpha : 0.0f;
    // red * (1 / alpha) may land a hair above 1 even when red == alpha.
    const auto straight = [factor](float c) { return std::min(1.0f, factor * c); };
    QColor color;
    color.setRedF(straight(red));
    color.setGreenF(straight(green));
    color.setBlueF(straight(blue));
    color.setAlphaF(alpha);
    return color;
}

QColor color_from_grey(uint32_t pixel)
{
    const int v = channel(pixel, 0);
    QColor color;
    color.setRgb(v, v, v, 255);
    return color;
}

StraightColorA color_to_bgra(const QColor& color)
{
    StraightColorA bgra;
    bgra.b = static_cast<unsigned char>(color.blue());
    bgra.g = static_cast<unsigned char>(color.green());
    bgra.r = static_cast<unsigned char>(color.red());
    bgra.a = static_cast<unsigned char>(color.alpha());
    return bgra;
}

BgraFloat color_to_bgra_float(const QColor& color)
{
    BgraFloat bgra;
    bgra.b = static_cast<float>(color.blueF());
    bgra.g = static_cast<float>(color.greenF());
    bgra.r = static_cast<float>(color.redF());
    bgra.a = static_cast<float>(color.alphaF());
    return bgra;
}

bool colors_equal(const QColor& a, const QColor& b)
{
    // If either colour is HSL, both are read through QColor's HSL accessors, so an RGB colour is
    // converted for the comparison. HSV is tried only when neither colour is HSL. Integer
    // accessors let colours that differ by less than one step compare equal.
    if (a.spec() == QColor::Hsl || b.spec() == QColor::Hsl)
        return a.hslHue() == b.hslHue() && a.hslSaturation() == b.hslSaturation() &&
               a.lightness() == b.lightness();
    if (a.spec() == QColor::Hsv || b.spec() == QColor::Hsv)
        return a.hsvHue() == b.hsvHue() && a.hsvSaturation() == b.hsvSaturation() && a.value() == b.value();
    return a.red() == b.red() && a.green() == b.green() && a.blue() == b.blue();
}

bool colors_equal_f(const QColor& a, const QColor& b)
{
    // The exact float comparison makes colours that differ only by rounding compare unequal.
    if (a.spec() == QColor::Hsl || b.spec() == QColor::Hsl)
        return a.hslHueF() == b.hslHueF() && a.hslSaturationF() == b.hslSaturationF() &&
               a.lightnessF() == b.lightnessF();
    if (a.spec() == QColor::Hsv || b.spec() == QColor::Hsv)
        return a.hsvHueF() == b.hsvHueF() && a.hsvSaturationF() == b.hsvSaturationF() &&
               a.valueF() == b.valueF();
    return a.redF() == b.redF() && a.greenF() == b.greenF() && a.blueF() == b.blueF();
}
