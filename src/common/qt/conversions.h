#pragma once
// Numbers and booleans read from QVariants and text with a fallback, boxes
// parsed from text, and conversions between Qt's points and rectangles and
// the layer's BoundingBox.

#include "common/image/pixel_types.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QVariant>

int variant_to_int(const QVariant& value, int fallback);
float variant_to_float(const QVariant& value, float fallback);
int string_to_int(const QString& text, int fallback);
float string_to_float(const QString& text, float fallback);
// "1", "t" and "true" are true, "0", "f" and "false" false (letters in any case).
bool string_to_bool(const QString& text, bool fallback);

// The first "[x0, y0, x1, y1]" in the text, numbers without sign; the empty
// box when there is none. A number too large for int gives 0 for x0 and y0
// and -1 for x1 and y1.
BoundingBox<int> parse_box(const QString& text);
// The same with numbers that may have a fraction.
BoundingBox<float> parse_box_f(const QString& text);

// The null QRect for an empty box.
QRect box_to_qrect(const BoundingBox<int>& box);
BoundingBox<int> box_from_qrect(const QRect& rect);
// (0, 0, 0, 0) for an empty box.
QRectF box_to_qrectf(const BoundingBox<float>& box);
BoundingBox<float> box_from_qrectf(const QRectF& rect);
// The smallest pixel box that covers the rectangle.
BoundingBox<int> box_enclosing_qrectf(const QRectF& rect);
// The largest pixel box inside the rectangle.
BoundingBox<int> box_inside_qrectf(const QRectF& rect);

// Each coordinate brought into [x0, x1] and [y0, y1].
QPointF clamp_to_box(const QPointF& point, const BoundingBox<int>& box);
QPoint clamp_to_box(const QPoint& point, const BoundingBox<int>& box);

// Between Qt's points and any plain point with fields x and y (such as the
// parameter model's coordinates): to_float_point<Coord2d<float>>(p).
template <typename FloatPoint> FloatPoint to_float_point(const QPointF& point)
{
    return FloatPoint{static_cast<float>(point.x()), static_cast<float>(point.y())};
}

template <typename FloatPoint> QPointF to_qpointf(const FloatPoint& point)
{
    return QPointF(static_cast<double>(point.x), static_cast<double>(point.y));
}

template <typename IntPoint> IntPoint to_int_point(const QPoint& point)
{
    return IntPoint{point.x(), point.y()};
}

template <typename IntPoint> QPoint to_qpoint(const IntPoint& point)
{
    return QPoint(point.x, point.y);
}
