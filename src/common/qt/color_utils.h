#pragma once
// Colours moved between QColor and the pixel layouts of the layer's images:
// four channels stored blue, green, red, alpha, as bytes (one 32-bit value
// 0xAARRGGBB on a little-endian machine) or as floats 0..1, straight or
// premultiplied by alpha.

#include "common/image/pixel_types.h"

#include <QColor>
#include <cstdint>
#include <type_traits>

// Four float channels 0..1, blue, green, red, alpha, not premultiplied.
using BgraFloat = ColorA<float, std::integral_constant<bool, false>>;

QColor color_from_argb(uint32_t pixel);
// Transparent black when alpha is 0; channels above alpha give 255.
QColor color_from_premultiplied_argb(uint32_t pixel);
QColor color_from_bgra_float(float blue, float green, float red, float alpha);
// Black with alpha 0 when alpha is 0; channels above alpha give 1.
QColor color_from_premultiplied_bgra_float(float blue, float green, float red, float alpha);
// The lowest byte of the pixel as an opaque grey.
QColor color_from_grey(uint32_t pixel);

StraightColorA color_to_bgra(const QColor& color);
BgraFloat color_to_bgra_float(const QColor& color);

// Same colour in the colours' own model (HSL, then HSV, else RGB); alpha is ignored.
bool colors_equal(const QColor& a, const QColor& b);
// The same with the floating-point accessors, compared exactly.
bool colors_equal_f(const QColor& a, const QColor& b);
