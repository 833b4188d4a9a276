#pragma once

#include "icons.h"

#include <vector>

namespace bw::pictures {

// Pictures whose pixels the widgets rely on: the disc stamp, the colour wheel,
// the value track, the round button background and the colour drag pixmap.
std::vector<NamedPicture> draw_functional_pictures();

// Hue in degrees (0 red at the top, growing clockwise) and saturation 0 to 1 that
// the colour wheel shows at (dx, dy) from its centre, y down, for a wheel of the
// given radius.
double wheel_hue(double dx, double dy);
double wheel_saturation(double distance, double radius);

} // namespace bw::pictures
