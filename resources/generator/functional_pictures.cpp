#include "functional_pictures.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace bw::pictures {
namespace {

// Coverage of a pixel whose centre lies `distance` from the centre of a shape
// whose edge is at `edge`: a one-pixel ramp across the edge.
double edge_coverage(double distance, double edge)
{
    return std::clamp(edge - distance + 0.5, 0.0, 1.0);
}

QRgb with_coverage(QRgb colour, double coverage)
{
    return qRgba(qRed(colour), qGreen(colour), qBlue(colour), int(std::lround(coverage * 255)));
}

// A disc of one colour filling the square but for `margin` pixels on every side.
QImage disc(int size, double margin, QRgb colour)
{
    QImage image(size, size, QImage::Format_ARGB32);
    const double centre = size / 2.0;
    const double radius = centre - margin;
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size; ++x)
            row[x] =
                with_coverage(colour, edge_coverage(std::hypot(x + 0.5 - centre, y + 0.5 - centre), radius));
    }
    return image;
}

// Hue in degrees that the colour wheel shows at (dx, dy) from its centre.
double wheel_hue(double dx, double dy)
{
    // Clockwise from the top on a y-down screen.
    const double degrees = std::atan2(dx, -dy) * 180.0 / M_PI;
    return degrees < 0 ? degrees + 360.0 : degrees;
}

// Saturation 0 to 1 at `distance` from the centre of a wheel of `radius`.
double wheel_saturation(double distance, double radius)
{
    // Handle centres stop at the usable radius, 209 of a 230 radius (the wheel
    // less half a handle); everything further out shows full saturation.
    const double usable = radius * 209.0 / 230.0;
    return std::min(1.0, distance / usable);
}

QImage colour_wheel(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    const double centre = size / 2.0;
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size; ++x) {
            const double dx = x + 0.5 - centre;
            const double dy = y + 0.5 - centre;
            const double distance = std::hypot(dx, dy);
            const QColor colour =
                QColor::fromHsvF(wheel_hue(dx, dy) / 360.0, wheel_saturation(distance, centre), 1.0);
            const double coverage = edge_coverage(distance, centre);
            row[x] = qRgba(colour.red(), colour.green(), colour.blue(), int(std::lround(coverage * 255)));
        }
    }
    return image;
}

// The value slider's track: a capsule from black to white across the knob's
// travel, which runs between half a track height from either end.
QImage value_track(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    const double radius = height / 2.0;
    const double travelStart = radius;
    const double travelEnd = width - radius;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            const double nearest = std::clamp(px, travelStart, travelEnd);
            const double coverage = edge_coverage(std::hypot(px - nearest, py - radius), radius);
            const double value = (nearest - travelStart) / (travelEnd - travelStart);
            const int grey = int(std::lround(value * 255));
            row[x] = qRgba(grey, grey, grey, int(std::lround(coverage * 255)));
        }
    }
    return image;
}

// What a colour drag carries under the pointer: a drop of paint, light with a
// dark rim so that it shows on any background.
QImage colour_drag_pixmap(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 24.0, size / 24.0);
    QPainterPath drop(QPointF(12, 2.5));
    drop.cubicTo(QPointF(12, 2.5), QPointF(19.5, 10.5), QPointF(19.5, 14.5));
    drop.cubicTo(QPointF(19.5, 18.6), QPointF(16.1, 21.5), QPointF(12, 21.5));
    drop.cubicTo(QPointF(7.9, 21.5), QPointF(4.5, 18.6), QPointF(4.5, 14.5));
    drop.cubicTo(QPointF(4.5, 10.5), QPointF(12, 2.5), QPointF(12, 2.5));
    painter.strokePath(drop, QPen(QColor(20, 20, 20, 220), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(drop, QColor(235, 235, 235));
    QPainterPath shine(QPointF(8.2, 13.5));
    shine.quadTo(QPointF(8.2, 10.8), QPointF(10.6, 8.2));
    painter.strokePath(shine, QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

std::vector<NamedPicture> draw_functional_pictures()
{
    return {
        {QStringLiteral("images/circle.png"), disc(512, 8, qRgb(255, 255, 255))},
        {QStringLiteral("images/hsvCircle.png"), colour_wheel(960)},
        {QStringLiteral("images/valueSlider.png"), value_track(528, 80)},
        {QStringLiteral("images/drag.png"), colour_drag_pixmap(48)},
        // The round face of the toolbar buttons: dark, so the white icons stand out on any picture.
        {QStringLiteral("icons/icon-bg-iPad.png"), disc(164, 0, qRgb(62, 62, 62))},
    };
}

} // namespace bw::pictures
