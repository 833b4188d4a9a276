/*
 * Pixel and widget helpers on Qt types: an alpha-uniformity test, a grey mask from an image,
 * in-place byte inversion, a QObject ancestry test, a text pixmap, a one-pixel screen sample and
 * extra icon state pixmaps. image_to_mask chooses its rule through has_uniform_alpha, and
 * add_icon_state_pixmaps builds its pixmaps through image_to_grey.
 */
#include "common/qt/image_utils.h"

#include "common/qt/qt_helpers.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QScreen>
#include <algorithm>

bool has_uniform_alpha(const QImage& image)
{
    // A null image counts as uniform; otherwise pixel (0, 0) sets the alpha every other pixel must
    // match.
    if (image.isNull())
        return true;
    // Only 32-bit pixels carry alpha in their fourth byte.
    const QImage pixels = image.depth() == 32 ? image : image.convertToFormat(QImage::Format_ARGB32);
    const int alpha = qAlpha(reinterpret_cast<const QRgb*>(pixels.constScanLine(0))[0]);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            if (qAlpha(row[x]) != alpha)
                return false;
        }
    }
    return true;
}

void image_to_mask(const QImage& source, QImage& mask)
{
    const QImage pixels = source.convertToFormat(QImage::Format_ARGB32);
    // With uniform alpha the mask is the mean of red, green and blue, so (30, 60, 90) gives 60;
    // otherwise it is 255 minus alpha, so opaque pixels give 0 and fully transparent ones 255.
    const bool uniform = has_uniform_alpha(pixels);
    mask = QImage(pixels.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        uchar* out = mask.scanLine(y);
        for (int x = 0; x < pixels.width(); ++x) {
            const QRgb pixel = in[x];
            out[x] = static_cast<uchar>(uniform ? (qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3
                                                : 255 - qAlpha(pixel));
        }
    }
}

void invert_image_bytes(QImage& image)
{
    // Images of fewer than 8 bits per pixel have rows shorter than their width.
    const int bytes = std::min(image.width(), image.bytesPerLine());
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < bytes; ++x)
            row[x] = static_cast<uchar>(255 - row[x]);
    }
}

bool is_descendant_of(const QObject* object, const QObject* ancestor)
{
    // The walk starts at the parent, so an object is not its own descendant; a null object or a
    // null ancestor gives false.
    for (const QObject* parent = object ? object->parent() : nullptr; parent; parent = parent->parent()) {
        if (parent == ancestor)
            return true;
    }
    return false;
}

QPixmap text_pixmap(int width, int height, int flags, const QString& text, const QColor& color)
{
    QPixmap pixmap(width, height);
    pixmap.fill(QColor(0, 0, 0, 0));
    QPainter painter(&pixmap);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setPen(color);
    // The inclusive corners (0, 0) and (width - 1, height - 1) make a rectangle of exactly width x
    // height.
    painter.drawText(QRect(QPoint(0, 0), QPoint(width - 1, height - 1)), flags, text);
    painter.end();
    return pixmap;
}

QColor screen_color_at(const QPoint& position)
{
    QScreen* screen = QGuiApplication::screenAt(position);
    // Falls back to the primary screen when no screen holds the point; an invalid QColor means no
    // screen or a failed grab.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QColor();
    // Window 0 is the whole desktop.
    const QImage grabbed = screen->grabWindow(0, position.x(), position.y(), 1, 1).toImage();
    if (grabbed.isNull())
        return QColor();
    QColor color = grabbed.pixelColor(0, 0);
    color.setAlpha(255);
    return color;
}

void add_icon_state_pixmaps(QAbstractButton* button)
{
    QIcon icon = button->icon();
    if (icon.isNull())
        return;
    QList<QSize> sizes = icon.availableSizes(QIcon::Normal, QIcon::Off);
    if (sizes.isEmpty())
        return;
    // Sorted by area so the last entry is the largest, e.g. 32 x 32 after 16 x 16.
    std::sort(sizes.begin(), sizes.end(),
              [](const QSize& a, const QSize& b) { return a.width() * a.height() < b.width() * b.height(); });
    const QSize size = sizes.last();

    const QPixmap normal = icon.pixmap(size, QIcon::Normal, QIcon::Off);
    // Straight alpha, so that the grey of half-transparent edges is not darkened twice.
    const QImage picture = normal.toImage().convertToFormat(QImage::Format_ARGB32);
    QImage disabled(picture.size(), QImage::Format_ARGB32);
    QImage selected(picture.size(), QImage::Format_ARGB32);
    image_to_grey(picture, disabled, 0.75f);
    image_to_grey(picture, selected, 0.5f);

    // Both states get the same pixmaps: Active reuses the normal one, Disabled and Selected the
    // greys made with 0.75 and 0.5.
    for (const QIcon::State state : {QIcon::On, QIcon::Off}) {
        icon.addPixmap(normal, QIcon::Active, state);
        icon.addPixmap(QPixmap::fromImage(disabled), QIcon::Disabled, state);
        icon.addPixmap(QPixmap::fromImage(selected), QIcon::Selected, state);
    }
    // icon() returned a copy, so the added pixmaps reach the button only through setIcon.
    button->setIcon(icon);
}
