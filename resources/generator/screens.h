#pragma once

#include "icons.h"

#include <QString>

#include <vector>

namespace bw::pictures {

// The full-window screens and the logo. `fontFamily` names the interface font;
// the help screen shows the toolbar's own icons, found by name in `icons`.
std::vector<NamedPicture> draw_screens(const QString& fontFamily, const std::vector<NamedPicture>& icons);

} // namespace bw::pictures
