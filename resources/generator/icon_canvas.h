#pragma once

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

namespace bw::pictures {

// A square icon drawn on a 24-unit design grid, whatever its size in pixels, so
// every icon shares one line weight. Only alpha carries the shape: the program
// tints the glyph with its own colour.
class IconCanvas
{
public:
    static constexpr double kGrid = 24.0;
    static constexpr double kStroke = 1.75; // the line weight of every outline, in grid units

    explicit IconCanvas(int sizePixels);

    QPainter& painter() { return mPainter; }

    void stroke(const QPainterPath& path, double width = kStroke);
    void fill(const QPainterPath& path);
    void line(QPointF from, QPointF to, double width = kStroke);
    void polyline(std::initializer_list<QPointF> points, double width = kStroke);
    void dot(QPointF centre, double radius);
    void ring(QPointF centre, double radius, double width = kStroke);
    // Cuts the shape out of what is drawn so far, to keep overlapping outlines apart.
    void erase(const QPainterPath& path);

    // Ends the drawing and returns the picture as white on transparent.
    QImage finish();

private:
    QImage mImage;
    QPainter mPainter;
};

QPainterPath rounded_rect(double x, double y, double w, double h, double radius);
QPainterPath circle_path(QPointF centre, double radius);

} // namespace bw::pictures
