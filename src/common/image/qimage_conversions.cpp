/*
 * Moves pixels between detail::Image and QImage. image_from_qimage first limits the rectangle to
 * the source, then clip_span limits it again to the target at offset (dx, dy). copy_from_qimage
 * then runs a per-pixel converter picked from the source format; any other format is first
 * converted by Qt. image_to_qimage goes the other way, packing each pixel into a 32-bit word
 * through qimage_word. The qimage_view overloads wrap the image's own buffer in a QImage without
 * copying.
 */
#include "common/image/qimage_conversions.h"

#include "common/image/alpha.h"

#include <QObject>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <type_traits>

namespace {

// A range of indices, both ends inclusive; empty when first > last.
struct Span
{
    std::int64_t first;
    std::int64_t last;
};

// The indices i of [from, to] whose image offset + (i - from) lies in [0, size).
Span clip_span(std::int64_t from, std::int64_t to, std::int64_t offset, std::int64_t size)
{
    // Example: from 2, to 9, offset 5, size 10 gives first = max(2, -3) = 2 and last = min(9, 2 +
    // 4) = 6. Index 6 lands at 5 + 4 = 9, the last valid position. With offset -3 instead, first
    // becomes 5, which lands at position 0.
    return Span{std::max(from, from - offset), std::min(to, from + (size - 1 - offset))};
}

// Runs convert(source pixel bytes, target pixel) over the clipped rectangle;
// source pixels are depth / 8 bytes apart.
template <typename T, typename Convert>
void copy_from_qimage(const QImage& source, detail::Image<T>& target, BoundingBox<int> rect, int dx, int dy,
                      Convert convert)
{
    // An empty rectangle means the whole source.
    if (rect.IsEmpty()) {
        rect = BoundingBox<int>{0, 0, source.width() - 1, source.height() - 1};
    } else {
        // The destination stays at (dx, dy) when the near corner is raised.
        rect.x0 = std::max(rect.x0, 0);
        rect.y0 = std::max(rect.y0, 0);
        rect.x1 = std::min(rect.x1, source.width() - 1);
        rect.y1 = std::min(rect.y1, source.height() - 1);
    }
    // These spans are source coordinates whose destination dx + (x - rect.x0) falls inside the
    // target.
    const Span columns = clip_span(rect.x0, rect.x1, dx, target.GetWidth());
    const Span rows = clip_span(rect.y0, rect.y1, dy, target.GetHeight());
    // 4 bytes per pixel for the 32-bit formats, 1 for Grayscale8.
    const int step = source.depth() / 8;
    // With no columns left, every row is skipped; an empty row span runs no iterations.
    if (columns.first <= columns.last)
        for (std::int64_t y = rows.first; y <= rows.last; ++y) {
            const uchar* from = source.constScanLine(static_cast<int>(y)) + columns.first * step;
            T* to = target.GetPixel(static_cast<int>(dx + columns.first - rect.x0),
                                    static_cast<int>(dy + y - rect.y0));
            for (std::int64_t x = columns.first; x <= columns.last; ++x, from += step, ++to)
                convert(from, *to);
        }
    // The whole target is marked changed even when clipping left nothing to copy.
    target.MarkChanged(0, 0, target.GetWidth() - 1, target.GetHeight() - 1);
}

// The bytes of a 32-bit QImage pixel lie as B, G, R, A, like ColorA.
enum Byte
{
    B,
    G,
    R,
    A
};

template <typename T> void copy_bgra(const uchar* from, T& to)
{
    // The source and target bytes have the same B, G, R, A layout, so a plain copy suffices.
    std::memcpy(&to, from, 4);
}

template <typename T> void copy_bgr_opaque(const uchar* from, T& to)
{
    // The fourth byte of an RGB32 source is not used; alpha is set to 255.
    to = T{from[B], from[G], from[R], 255};
}

void unpremultiply(const uchar* from, StraightColorA& to)
{
    const uchar a = from[A];
    // A fully transparent pixel keeps no recoverable colour, so it becomes transparent black.
    if (a == 0) {
        to = StraightColorA{0, 0, 0, 0};
        return;
    }
    to = StraightColorA{unpremultiply_channel(from[B], a), unpremultiply_channel(from[G], a),
                        unpremultiply_channel(from[R], a), a};
}

void premultiply(const uchar* from, PremultipliedColorA& to)
{
    const uchar a = from[A];
    to = PremultipliedColorA{premultiply_channel(from[B], a), premultiply_channel(from[G], a),
                             premultiply_channel(from[R], a), a};
}

void throw_if_null(const QImage& image)
{
    // A null image, whether from a failed allocation or a failed conversion, is reported as out of
    // memory.
    if (image.isNull())
        throw std::bad_alloc();
}

// The pixel word of a QImage of the given format: premultiplied bytes as they
// are, or straight colours truncated (RGB32 keeps no alpha).
quint32 qimage_word(const PremultipliedColorA& p, QImage::Format format)
{
    if (format == QImage::Format_ARGB32_Premultiplied)
        return quint32(p.a) << 24 | quint32(p.r) << 16 | quint32(p.g) << 8 | p.b;
    const quint32 alpha = format == QImage::Format_RGB32 ? 255 : p.a;
    return alpha << 24 | quint32(unpremultiply_channel_truncated(p.r, p.a)) << 16 |
           quint32(unpremultiply_channel_truncated(p.g, p.a)) << 8 |
           unpremultiply_channel_truncated(p.b, p.a);
}

bool lies_inside(const BoundingBox<int>& rect, int width, int height)
{
    return rect.x0 >= 0 && rect.y0 >= 0 && rect.x1 < width && rect.y1 < height;
}

// uchar over a writable image, const uchar over a read-only one.
template <typename Pixel> using ByteOf = std::conditional_t<std::is_const<Pixel>::value, const uchar, uchar>;

template <typename ImageRef>
QImage view_of(ImageRef& image, QImage::Format format, int x, int y, std::int64_t w, std::int64_t h)
{
    // Sizes of 0 or less, or beyond int, give a null QImage.
    if (w <= 0 || h <= 0 || w > INT_MAX || h > INT_MAX)
        return QImage();
    auto* first = image.GetPixel(x, y);
    // ByteOf picks const uchar for a const image, so the read-only QImage constructor is chosen.
    return QImage(reinterpret_cast<ByteOf<std::remove_pointer_t<decltype(first)>>*>(first),
                  static_cast<int>(w), static_cast<int>(h), image.GetBytesPerLine(), format);
}

template <typename ImageRef>
QImage view_of_box(ImageRef& image, QImage::Format format, const BoundingBox<int>& box)
{
    if (box.IsEmpty())
        return QImage();
    // The width and height are computed in 64 bits so that x1 - x0 + 1 cannot overflow int.
    return view_of(image, format, box.x0, box.y0, std::int64_t{box.x1} - box.x0 + 1,
                   std::int64_t{box.y1} - box.y0 + 1);
}

} // namespace

void image_from_qimage(const QImage& source, StraightImage& target, BoundingBox<int> rect, int dx, int dy)
{
    throw_if_null(source);
    switch (source.format()) {
    case QImage::Format_ARGB32:
        return copy_from_qimage(source, target, rect, dx, dy, copy_bgra<StraightColorA>);
    case QImage::Format_ARGB32_Premultiplied:
        return copy_from_qimage(source, target, rect, dx, dy, unpremultiply);
    case QImage::Format_RGB32:
        return copy_from_qimage(source, target, rect, dx, dy, copy_bgr_opaque<StraightColorA>);
    default:
        // Other formats are converted to ARGB32 by Qt, then copied byte for byte.
        return copy_from_qimage(source.convertToFormat(QImage::Format_ARGB32), target, rect, dx, dy,
                                copy_bgra<StraightColorA>);
    }
}

void image_from_qimage(const QImage& source, detail::Image<PremultipliedColorA>& target,
                       BoundingBox<int> rect, int dx, int dy)
{
    throw_if_null(source);
    switch (source.format()) {
    case QImage::Format_ARGB32_Premultiplied:
        return copy_from_qimage(source, target, rect, dx, dy, copy_bgra<PremultipliedColorA>);
    case QImage::Format_ARGB32:
        return copy_from_qimage(source, target, rect, dx, dy, premultiply);
    case QImage::Format_RGB32:
        return copy_from_qimage(source, target, rect, dx, dy, copy_bgr_opaque<PremultipliedColorA>);
    default:
        return copy_from_qimage(source.convertToFormat(QImage::Format_ARGB32), target, rect, dx, dy,
                                premultiply);
    }
}

void image_from_qimage(const QImage& source, ImageOneChannel& target, BoundingBox<int> rect, int dx, int dy)
{
    throw_if_null(source);
    // Any format is converted to 8-bit grey, so each source pixel is one byte.
    copy_from_qimage(source.convertToFormat(QImage::Format_Grayscale8), target, rect, dx, dy,
                     [](const uchar* from, unsigned char& to) { to = *from; });
}

QImage image_to_qimage(const detail::Image<PremultipliedColorA>& image, BoundingBox<int> rect)
{
    if (rect.IsEmpty())
        rect = BoundingBox<int>{0, 0, image.GetWidth() - 1, image.GetHeight() - 1};
    const std::int64_t width = std::int64_t{rect.x1} - rect.x0 + 1;
    const std::int64_t height = std::int64_t{rect.y1} - rect.y0 + 1;
    // A width beyond INT_MAX is possible, for example a box spanning INT_MIN to INT_MAX.
    if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX)
        return QImage();
    QImage result(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return QImage();
    // Only a rectangle reaching outside the image needs the fill; otherwise every result pixel is
    // overwritten below.
    if (!lies_inside(rect, image.GetWidth(), image.GetHeight()))
        result.fill(Qt::transparent);
    return image_to_qimage(image, result, rect);
}

QImage& image_to_qimage(const detail::Image<PremultipliedColorA>& image, QImage& target,
                        BoundingBox<int> rect)
{
    throw_if_null(target);
    const QImage::Format format = target.format();
    if (format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_ARGB32 &&
        format != QImage::Format_RGB32)
        throw std::runtime_error(
            QObject::tr("Invalid image format (%1).").arg(int(format)).toUtf8().toStdString());
    if (rect.IsEmpty())
        rect = BoundingBox<int>{0, 0, target.width() - 1, target.height() - 1};

    // Image pixel (x0 + j, y0 + i) goes to target pixel (j, i), where both exist.
    const Span columns = clip_span(0, std::int64_t{rect.x1} - rect.x0, rect.x0, image.GetWidth());
    const Span rows = clip_span(0, std::int64_t{rect.y1} - rect.y0, rect.y0, image.GetHeight());
    const std::int64_t lastColumn = std::min<std::int64_t>(columns.last, target.width() - 1);
    const std::int64_t lastRow = std::min<std::int64_t>(rows.last, target.height() - 1);
    // The column test in the loop condition skips all rows when no column is left.
    for (std::int64_t i = rows.first; i <= lastRow && columns.first <= lastColumn; ++i) {
        // Writing whole quint32 words is valid because the format was checked to be one of the
        // three 32-bit formats.
        auto* line = reinterpret_cast<quint32*>(target.scanLine(static_cast<int>(i)));
        const PremultipliedColorA* from =
            image.GetPixel(static_cast<int>(rect.x0 + columns.first), static_cast<int>(rect.y0 + i));
        for (std::int64_t j = columns.first; j <= lastColumn; ++j, ++from)
            line[j] = qimage_word(*from, format);
    }
    return target;
}

QImage qimage_view(detail::Image<PremultipliedColorA>& image)
{
    // Delegates to the format overload with the image's own format.
    return qimage_view(image, image.GetQImageFormat());
}

QImage qimage_view(detail::Image<PremultipliedColorA>& image, const BoundingBox<int>& box)
{
    return view_of_box(image, image.GetQImageFormat(), box);
}

QImage qimage_view(detail::Image<PremultipliedColorA>& image, int x, int y, int w, int h)
{
    return view_of(image, image.GetQImageFormat(), x, y, w, h);
}

QImage qimage_view(detail::Image<PremultipliedColorA>& image, QImage::Format format)
{
    // Here Qt derives the row length from the width, while the box and x, y, w, h views pass the
    // image's own GetBytesPerLine.
    return QImage(reinterpret_cast<uchar*>(image.GetData()), image.GetWidth(), image.GetHeight(), format);
}

QImage qimage_view(detail::Image<PremultipliedColorA>& image, QImage::Format format,
                   const BoundingBox<int>& box)
{
    return view_of_box(image, format, box);
}

QImage qimage_view(detail::Image<PremultipliedColorA>& image, QImage::Format format, int x, int y, int w,
                   int h)
{
    return view_of(image, format, x, y, w, h);
}

QImage qimage_view(const detail::Image<PremultipliedColorA>& image)
{
    return qimage_view(image, image.GetQImageFormat());
}

QImage qimage_view(const detail::Image<PremultipliedColorA>& image, const BoundingBox<int>& box)
{
    return view_of_box(image, image.GetQImageFormat(), box);
}

QImage qimage_view(const detail::Image<PremultipliedColorA>& image, int x, int y, int w, int h)
{
    return view_of(image, image.GetQImageFormat(), x, y, w, h);
}

QImage qimage_view(const detail::Image<PremultipliedColorA>& image, QImage::Format format)
{
    return QImage(reinterpret_cast<const uchar*>(image.GetData()), image.GetWidth(), image.GetHeight(),
                  format);
}

QImage qimage_view(const detail::Image<PremultipliedColorA>& image, QImage::Format format,
                   const BoundingBox<int>& box)
{
    return view_of_box(image, format, box);
}

QImage qimage_view(const detail::Image<PremultipliedColorA>& image, QImage::Format format, int x, int y,
                   int w, int h)
{
    return view_of(image, format, x, y, w, h);
}
