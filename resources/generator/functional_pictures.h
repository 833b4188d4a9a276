#pragma once

#include "icons.h"

#include <vector>

namespace bw::pictures {

// Pictures whose pixels the widgets rely on: the disc stamp, the colour wheel,
// the value track, the round button background and the colour drag pixmap.
std::vector<NamedPicture> draw_functional_pictures();

} // namespace bw::pictures
