/*
 * Wraps Qt's number conversions so that a failed conversion gives the caller's fallback instead of
 * Qt's zero. Both box parsers are built from one regular expression: four comma-separated numbers
 * in square brackets. Integer boxes map to QRect's inclusive corners. Float boxes map to QRectF's
 * origin and size, with x1 and y1 as the far edges.
 */
#include "common/qt/conversions.h"

#include <QRegExp>
#include <cmath>

int variant_to_int(const QVariant& value, int fallback)
{
    bool ok = false;
    // Without the ok flag, a real 0 could not be told apart from a failed conversion.
    const int result = value.toInt(&ok);
    return ok ? result : fallback;
}

float variant_to_float(const QVariant& value, float fallback)
{
    bool ok = false;
    const float result = value.toFloat(&ok);
    return ok ? result : fallback;
}

int string_to_int(const QString& text, int fallback)
{
    bool ok = false;
    // The base is fixed at 10, so "0x1A" gives the fallback and a leading zero does not mean
    // octal.
    const int result = text.toInt(&ok, 10);
    return ok ? result : fallback;
}

float string_to_float(const QString& text, float fallback)
{
    bool ok = false;
    const float result = text.toFloat(&ok);
    return ok ? result : fallback;
}

bool string_to_bool(const QString& text, bool fallback)
{
    // Nothing is trimmed, so " true" or "yes" gives the fallback. Only letters are compared
    // without regard to case.
    if (text == QLatin1String("1") || text.compare(QLatin1String("t"), Qt::CaseInsensitive) == 0 ||
        text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text == QLatin1String("0") || text.compare(QLatin1String("f"), Qt::CaseInsensitive) == 0 ||
        text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return fallback;
}

namespace {

QRegExp box_pattern(const QString& number)
{
    // Whitespace is allowed only around the commas, so "[ 1,2,3,4]" does not match.
    const QString separator = QStringLiteral("\\s*,\\s*");
    return QRegExp(QStringLiteral("\\[") + number + separator + number + separator + number + separator +
                       number + QStringLiteral("\\]"),
                   Qt::CaseSensitive, QRegExp::RegExp);
}

// The conversion receives the captured text and an ok flag. An overflowing number clears the flag
// and yields the fallback.
template <typename T, typename Convert>
T capture_or(const QRegExp& match, int capture, T fallback, Convert convert)
{
    bool ok = false;
    const T value = convert(match.cap(capture), &ok);
    return ok ? value : fallback;
}

} // namespace

BoundingBox<int> parse_box(const QString& text)
{
    QRegExp pattern = box_pattern(QStringLiteral("(\\d+)"));
    // indexIn searches the whole text and returns -1 when no box appears anywhere.
    if (pattern.indexIn(text, 0) < 0)
        return BoundingBox<int>::Empty();
    const auto toInt = [](const QString& s, bool* ok) { return s.toInt(ok); };
    BoundingBox<int> box;
    // The integer number pattern has one group, so the four numbers are captures 1 to 4.
    box.x0 = capture_or(pattern, 1, 0, toInt);
    box.y0 = capture_or(pattern, 2, 0, toInt);
    box.x1 = capture_or(pattern, 3, -1, toInt);
    box.y1 = capture_or(pattern, 4, -1, toInt);
    return box;
}

BoundingBox<float> parse_box_f(const QString& text)
{
    QRegExp pattern = box_pattern(QStringLiteral("(\\d+(\\.\\d+)?)"));
    if (pattern.indexIn(text, 0) < 0)
        return BoundingBox<float>::Empty();
    const auto toFloat = [](const QString& s, bool* ok) { return s.toFloat(ok); };
    BoundingBox<float> box;
    // The float number pattern has two groups each, the number and its optional fraction, so the
    // numbers are captures 1, 3, 5 and 7. With "[1.5, 2, 3, 4]", capture 1 is "1.5" and capture 2
    // is ".5".
    box.x0 = capture_or(pattern, 1, 0.0f, toFloat);
    box.y0 = capture_or(pattern, 3, 0.0f, toFloat);
    box.x1 = capture_or(pattern, 5, -1.0f, toFloat);
    box.y1 = capture_or(pattern, 7, -1.0f, toFloat);
    return box;
}

QRect box_to_qrect(const BoundingBox<int>& box)
{
    if (box.IsEmpty())
        return QRect();
    // QRect includes both corner points, so box (0, 0, 9, 9) gives a width of 10.
    return QRect(QPoint(box.x0, box.y0), QPoint(box.x1, box.y1));
}

BoundingBox<int> box_from_qrect(const QRect& rect)
{
    return BoundingBox<int>{rect.left(), rect.top(), rect.right(), rect.bottom()};
}

QRectF box_to_qrectf(const BoundingBox<float>& box)
{
    if (box.IsEmpty())
        return QRectF(0, 0, 0, 0);
    // The widths are worked out in double, so box (0, 0, 10, 10) gives a 10 by 10 rectangle.
    return QRectF(box.x0, box.y0, static_cast<double>(box.x1) - box.x0, static_cast<double>(box.y1) - box.y0);
}

BoundingBox<float> box_from_qrectf(const QRectF& rect)
{
    return BoundingBox<float>{static_cast<float>(rect.x()), static_cast<float>(rect.y()),
                              static_cast<float>(rect.x() + rect.width()),
                              static_cast<float>(rect.y() + rect.height())};
}

BoundingBox<int> box_enclosing_qrectf(const QRectF& rect)
{
    // Example: x 0.5 and width 2 give x0 0 and x1 3 here, while box_inside_qrectf gives x0 1 and
    // x1 2.
    return BoundingBox<int>{static_cast<int>(std::floor(rect.x())), static_cast<int>(std::floor(rect.y())),
                            static_cast<int>(std::ceil(rect.x() + rect.width())),
                            static_cast<int>(std::ceil(rect.y() + rect.height()))};
}

BoundingBox<int> box_inside_qrectf(const QRectF& rect)
{
    return BoundingBox<int>{static_cast<int>(std::ceil(rect.x())), static_cast<int>(std::ceil(rect.y())),
                            static_cast<int>(std::floor(rect.x() + rect.width())),
                            static_cast<int>(std::floor(rect.y() + rect.height()))};
}

namespace {

template <typename T> T clamp_coordinate(T value, int low, int high)
{
    // The int bounds convert to T on return: a double 3.7 with bounds 0 and 3 gives 3.0.
    if (value < low)
        return low;
    if (value >= high)
        return high;
    return value;
}

} // namespace

QPointF clamp_to_box(const QPointF& point, const BoundingBox<int>& box)
{
    return QPointF(clamp_coordinate(point.x(), box.x0, box.x1), clamp_coordinate(point.y(), box.y0, box.y1));
}

QPoint clamp_to_box(const QPoint& point, const BoundingBox<int>& box)
{
    return QPoint(clamp_coordinate(point.x(), box.x0, box.x1), clamp_coordinate(point.y(), box.y0, box.y1));
}
