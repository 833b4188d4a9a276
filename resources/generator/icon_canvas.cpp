/*
 * Draws monochrome icons by wrapping a QPainter around a square premultiplied image scaled to a
 * 24-unit grid, so callers give every coordinate and width in grid units. All stroke and fill
 * helpers paint opaque white; erase punches transparent holes; finish ends the painter and returns
 * straight-alpha pixels with colour forced to white. The painter is active from construction until
 * finish, so all drawing must happen in between and finish is called once. rounded_rect and
 * circle_path build the paths the helpers and the icon recipes share.
 */
#include "icon_canvas.h"

namespace bw::pictures {

IconCanvas::IconCanvas(int sizePixels) : mImage(sizePixels, sizePixels, QImage::Format_ARGB32_Premultiplied)
{
    // A new QImage holds uninitialised pixels, so it is cleared to transparent before anything is
    // drawn.
    mImage.fill(Qt::transparent);
    mPainter.begin(&mImage);
    mPainter.setRenderHint(QPainter::Antialiasing);
    // At 160 pixels this is about 6.67 pixels per grid unit, so kStroke of 1.75 comes out near
    // 11.7 pixels.
    mPainter.scale(sizePixels / kGrid, sizePixels / kGrid);
}

void IconCanvas::stroke(const QPainterPath& path, double width)
{
    mPainter.strokePath(path, QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void IconCanvas::fill(const QPainterPath& path)
{
    mPainter.fillPath(path, Qt::white);
}

void IconCanvas::line(QPointF from, QPointF to, double width)
{
    QPainterPath path(from);
    path.lineTo(to);
    stroke(path, width);
}

void IconCanvas::polyline(std::initializer_list<QPointF> points, double width)
{
    QPainterPath path;
    for (const QPointF& point : points) {
        // The first point opens the path and the rest extend it; an empty list strokes an empty
        // path and draws nothing.
        if (path.elementCount() == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    stroke(path, width);
}

void IconCanvas::dot(QPointF centre, double radius)
{
    fill(circle_path(centre, radius));
}

void IconCanvas::ring(QPointF centre, double radius, double width)
{
    stroke(circle_path(centre, radius), width);
}

void IconCanvas::erase(const QPainterPath& path)
{
    mPainter.save();
    // Clear mode makes every covered pixel transparent whatever the brush colour; save and restore
    // return the painter to normal drawing afterwards.
    mPainter.setCompositionMode(QPainter::CompositionMode_Clear);
    mPainter.fillPath(path, Qt::black);
    mPainter.restore();
}

QImage IconCanvas::finish()
{
    mPainter.end();
    QImage result = mImage.convertToFormat(QImage::Format_ARGB32);
    // Un-premultiplying leaves rounding noise in the colour of soft edges; the
    // glyph is pure white and only its coverage varies.
    for (int y = 0; y < result.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            row[x] = qRgba(255, 255, 255, qAlpha(row[x]));
    }
    return result;
}

QPainterPath rounded_rect(double x, double y, double w, double h, double radius)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), radius, radius);
    return path;
}

QPainterPath circle_path(QPointF centre, double radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

} // namespace bw::pictures
