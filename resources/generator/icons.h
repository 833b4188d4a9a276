#pragma once

#include <QImage>
#include <QString>

#include <vector>

namespace bw::pictures {

struct NamedPicture
{
    QString name; // path below the resource root, e.g. "icons/play.png"
    QImage image;
};

// Every glyph of the interface, white on transparent.
std::vector<NamedPicture> draw_icons();

} // namespace bw::pictures
