#pragma once

#include <QImage>
#include <QPointF>
#include <QSize>

namespace bw::pictures {

// A three-mirror kaleidoscope: coloured glass, beads and glowing threads are
// scattered over one equilateral triangle, and every point of the picture is
// reflected in the triangle's walls until it lands inside it.
class Kaleidoscope
{
public:
    Kaleidoscope(double side, unsigned seed);

    // The mirrored pattern, with one corner of the triangle at `centre` and the
    // triangle turned by `degrees`.
    QImage render(QSize size, QPointF centre, double degrees) const;

private:
    QPointF fold(QPointF point) const;
    QRgb sample(QPointF point) const;

    double mSide;
    double mHeight;
    QImage mSeed; // the pattern inside the triangle, in triangle coordinates
};

} // namespace bw::pictures
