/*
 * Independent helpers for Qt threads, spin box text, files, hex dumps, images, layouts, object
 * chains, angles, table columns and colours. They share no state, and each works only on its
 * arguments, except is_main_thread, which reads the global application object. The image and
 * thread helpers report failure by throwing std::runtime_error or std::bad_alloc, while copy_file
 * returns false.
 */
#include "common/qt/qt_helpers.h"

#include "common/qt/color_utils.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QImageReader>
#include <QLayout>
#include <QScrollBar>
#include <QTableView>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

bool is_main_thread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    // Without an application object there is no main thread to compare with, so the function
    // throws instead of answering.
    if (!application)
        throw std::runtime_error("is_main_thread(): there is no application object");
    return QThread::currentThread() == application->thread();
}

namespace {

// Takes [from, from + count) out of the text and moves the cursor left by
// the removed characters that stood before it.
void remove_span(QString& text, int from, int count, int* cursor)
{
    // Only removed characters left of the cursor move it. With cursor 5, from 2 and count 4,
    // clamp(3, 0, 4) is 3, so the cursor becomes 2. A cursor at or before from stays put, and one
    // past the span moves left by the full count.
    if (cursor)
        *cursor -= std::clamp(*cursor - from, 0, count);
    text.remove(from, count);
}

} // namespace

void strip_prefix_suffix(const QString& prefix, const QString& suffix, QString& text, int* cursor)
{
    // The suffix is tested only after the prefix is gone, so prefix "ab" and suffix "b" on the
    // text "ab" leave an empty text and remove nothing more.
    if (!prefix.isEmpty() && text.startsWith(prefix)) {
        remove_span(text, 0, prefix.size(), cursor);
        if (!suffix.isEmpty() && text.endsWith(suffix))
            remove_span(text, text.size() - suffix.size(), suffix.size(), cursor);
    } else if (!suffix.isEmpty() && text.endsWith(suffix)) {
        remove_span(text, text.size() - suffix.size(), suffix.size(), cursor);
    }

    // Blanks are trimmed after the affixes, so blanks between a prefix and the number go as well.
    // An all-blank text is removed entirely by the leading pass, and the trailing count then stays
    // 0.
    int leading = 0;
    while (leading < text.size() && text.at(leading).isSpace())
        ++leading;
    remove_span(text, 0, leading, cursor);
    int trailing = 0;
    while (trailing < text.size() && text.at(text.size() - 1 - trailing).isSpace())
        ++trailing;
    remove_span(text, text.size() - trailing, trailing, cursor);
}

bool copy_file(const QString& source, const QString& destination, bool overwrite)
{
    const QDir destinationDir = QFileInfo(destination).absoluteDir();
    // mkpath(".") creates the destination folder together with any missing parents.
    if (!destinationDir.exists() && !destinationDir.mkpath(QStringLiteral(".")))
        return false;
    // Only the source's folder is checked here. A missing source file shows up as a false result
    // from QFile::copy.
    if (!QFileInfo(source).absoluteDir().exists())
        return false;
    if (QFile::exists(destination)) {
        // A kept file reports success without its content being compared.
        if (!overwrite)
            return true;
        // QFile::copy does not replace an existing file, so it is removed first. The result of the
        // removal is not checked, and a file that cannot be removed makes the copy fail.
        QFile::remove(destination);
    }
    return QFile::copy(source, destination);
}

std::string hex_dump(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string dump;
    // Three characters per byte, plus room for the count in parentheses.
    dump.reserve(bytes.size() * 3 + 24);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        dump += digits[byte >> 4];
        dump += digits[byte & 0x0F];
        dump += ' ';
    }
    dump += '(' + std::to_string(bytes.size()) + ')';
    return dump;
}

QString hex_dump(const QString& text)
{
    // toLatin1 turns characters outside Latin-1 into '?', so they appear as 3F in the dump.
    const QByteArray latin1 = text.toLatin1();
    return QString::fromStdString(
        hex_dump(std::string(latin1.constData(), static_cast<size_t>(latin1.size()))));
}

void read_image_file(QImage& image, const QString& path)
{
    QImageReader reader(path);
    // The content decides the format, so a file with a misleading extension is still read.
    reader.setDecideFormatFromContent(true);
    // The format and size come from the file header without decoding, and they decide whether the
    // image's current storage can be reused.
    const QImage::Format format = reader.imageFormat();
    if (format == QImage::Format_Invalid)
        throw std::runtime_error(QObject::tr("Invalid image").toStdString());

    const QSize size = reader.size();
    if (size != image.size() || format != image.format()) {
        if (size.isValid()) {
            QImage fresh(size, format);
            // A null image right after construction means the allocation failed.
            if (fresh.isNull())
                throw std::bad_alloc();
            image.swap(fresh);
        } else {
            // The reader learns the size only while decoding; let it allocate.
            image = QImage();
        }
    }

    // When the size was unknown, read allocates the image itself. Otherwise it decodes into the
    // buffer prepared above.
    if (!reader.read(&image))
        throw std::runtime_error(QObject::tr("Unable to load the image '%1'.\n\nError: %2")
                                     .arg(QFileInfo(path).absoluteFilePath(), reader.errorString())
                                     .toStdString());
}

void image_to_grey(const QImage& source, QImage& destination, float factor)
{
    if (source.depth() != 32 || destination.depth() != 32)
        throw std::runtime_error("image_to_grey(): both images must hold 32-bit pixels");
    if (destination.width() < source.width() || destination.height() < source.height())
        throw std::runtime_error("image_to_grey(): the destination is smaller than the source");

    // Truncated to int and kept to the lowest byte, so factors above 1 wrap.
    const auto scaled = [factor](int value) {
        // For example, value 200 with factor 1.5 gives 300, which is kept as 300 & 0xFF = 44.
        return static_cast<int>(static_cast<float>(value) * factor) & 0xFF;
    };
    // Only the source's area is written. Destination pixels beyond it keep their values.
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(destination.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const QRgb pixel = in[x];
            // Grey is the unweighted mean of the three channels, so pure red gives (255 + 0 + 0) /
            // 3 = 85.
            const int grey = scaled((qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3);
            out[x] = qRgba(grey, grey, grey, scaled(qAlpha(pixel)));
        }
    }
}

void clear_layout(QLayout* layout)
{
    // Taking items from the end keeps the indices of the items not yet taken unchanged.
    for (int i = layout->count() - 1; i >= 0; --i) {
        QLayoutItem* item = layout->takeAt(i);
        if (QWidget* widget = item->widget())
            widget->hide();
        // The item belonged to the layout; the widget it held belongs to its parent.
        delete item;
    }
}

QString object_parent_chain(QObject* object)
{
    QStringList descriptions;
    // Walks parent() until it is null, so a null object gives an empty string.
    for (const QObject* o = object; o; o = o->parent()) {
        QString description;
        QDebug(&description).noquote().nospace() << o;
        descriptions << description;
    }
    return descriptions.join(QStringLiteral(" <- "));
}

double wrap_angle(double degrees)
{
    // fmod keeps the sign of its input, so r lies in (-180, 540). For example, 190 gives 370 and
    // then -170, -190 gives -10 and then 170, 180 stays 180, and -180 stays -180.
    const double r = std::fmod(degrees, 360.0) + 180.0;
    if (r > 360.0)
        return r - 540.0;
    if (r >= 0.0)
        return r - 180.0;
    return r + 180.0;
}

void fit_table_column(QTableView* view, int column)
{
    const QHeaderView* header = view->horizontalHeader();
    int others = 0;
    for (int section = 0; section < header->count(); ++section) {
        if (section != column)
            others += header->sectionSize(section);
    }
    // A shown vertical scroll bar takes part of the contents width, so it counts with the other
    // columns.
    if (view->verticalScrollBar()->isVisible())
        others += view->verticalScrollBar()->width();
    // The chosen column gets whatever contents width the other columns and the scroll bar leave.
    view->horizontalHeader()->resizeSection(column, view->contentsRect().width() - others);
}

QColor color_from_bgr_float(float blue, float green, float red)
{
    // Alpha 1 makes the colour opaque. The channels are passed on in the same blue, green, red
    // order.
    return color_from_bgra_float(blue, green, red, 1.0f);
}

QColor color_from_premultiplied_bgr_float(float blue, float green, float red)
{
    return color_from_premultiplied_bgra_float(blue, green, red, 1.0f);
}

QColor color_from_bgr(unsigned char blue, unsigned char green, unsigned char red)
{
    return QColor(red, green, blue, 255);
}

QColor color_from_premultiplied_bgr(unsigned char blue, unsigned char green, unsigned char red)
{
    // The channels are packed as 0xAARRGGBB with full alpha: red 0x12, green 0x34 and blue 0x56
    // give 0xFF123456.
    return color_from_premultiplied_argb(0xFF000000u | uint32_t{red} << 16 | uint32_t{green} << 8 | blue);
}
