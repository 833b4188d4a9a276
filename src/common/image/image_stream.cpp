/*
 * Writes an Image<T> to a QDataStream and reads it back in the same field order: four qint32
 * sizes, scale, opacity, then the background pixel and the full pixel buffer, each as a QVariant
 * holding a QByteArray. Read decodes into locals and checks every field against the others before
 * it touches the image. On any mismatch it marks the stream corrupt and returns false, leaving the
 * image as it was. The buffer is replaced or reused only after validation, and the fields are
 * assigned last.
 */
#include "common/image/image.h"

#include <QByteArray>
#include <QDataStream>
#include <QMetaType>
#include <QVariant>

#include <cassert>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace detail {

namespace {

// Reads a QVariant that must hold a QByteArray. The type id is checked before
// anything else is decoded, so stream data cannot make Qt build some other
// type (nested lists of any depth, pictures) from untrusted bytes. Streams set
// to the encodings before Qt 4.2 go through QVariant itself.
bool read_byte_array_variant(QDataStream& stream, QByteArray& bytes)
{
    if (stream.version() < QDataStream::Qt_4_2) {
        QVariant variant;
        stream >> variant;
        bytes = variant.toByteArray();
        // Old encodings decode the whole variant first, so the type is checked only afterwards.
        return variant.type() == QVariant::ByteArray;
    }
    // From Qt 4.2 on, a QVariant is streamed as a quint32 type id and a qint8 null flag, then the
    // value itself.
    quint32 type = 0;
    qint8 isNull = 0;
    stream >> type >> isNull;
    if (type != QMetaType::QByteArray)
        return false;
    stream >> bytes;
    return true;
}

struct StreamGeometry
{
    qint32 width = 0;
    qint32 height = 0;
    qint32 fullWidth = 0;
    qint32 fullHeight = 0;
    float scale = 1.0f;
};

// The geometry a record may carry: what Allocate and SetScale can produce.
bool is_consistent(const StreamGeometry& g, float largestScale)
{
    // The reduced size can never exceed the full size, and sizes are never negative.
    if (g.width < 0 || g.height < 0 || g.fullWidth < g.width || g.fullHeight < g.height)
        return false;
    if (!std::isfinite(g.scale) || g.scale < 1.0f || g.scale > largestScale)
        return false;
    // Both reduced sides must be exactly what reduced_size gives for the full sides at this scale.
    return g.width == reduced_size(g.fullWidth, g.scale) && g.height == reduced_size(g.fullHeight, g.scale);
}

} // namespace

template <typename T> void Image<T>::Write(QDataStream& stream) const
{
    // The buffer covers the full size, so Write always sends fullWidth * fullHeight pixels, which
    // is what Read requires.
    assert(std::int64_t{mFullWidth} * mFullHeight == mPixelCount && "the buffer holds the full size");
    stream << qint32(mWidth) << qint32(mHeight) << qint32(mFullWidth) << qint32(mFullHeight) << mScale
           << mOpacity;
    stream << QVariant(QByteArray(reinterpret_cast<const char*>(&mBackground), kBytesPerPixel));
    // fromRawData wraps the buffer without copying it. A null buffer is written as an empty array,
    // which Read accepts only when the full size is 0.
    const QByteArray pixels = mPixels ? QByteArray::fromRawData(reinterpret_cast<const char*>(mPixels.get()),
                                                                mPixelCount * kBytesPerPixel)
                                      : QByteArray();
    stream << QVariant(pixels);
}

template <typename T> bool Image<T>::Read(QDataStream& stream)
{
    StreamGeometry g;
    float opacity = 1.0f;
    stream >> g.width >> g.height >> g.fullWidth >> g.fullHeight >> g.scale >> opacity;
    QByteArray background;
    QByteArray pixels;
    const bool arraysRead =
        read_byte_array_variant(stream, background) && read_byte_array_variant(stream, pixels);

    // The product is taken in 64 bits, so two large qint32 sides cannot overflow.
    const std::int64_t count = std::int64_t{g.fullWidth} * g.fullHeight;
    // The INT_MAX check keeps count * kBytesPerPixel within int, the range of a QByteArray size
    // and of mPixelCount. With 4 bytes per pixel that allows up to 536870911 pixels.
    const bool sound = arraysRead && stream.status() == QDataStream::Ok && is_consistent(g, kLargestScale) &&
                       background.size() == kBytesPerPixel && count <= INT_MAX / kBytesPerPixel &&
                       count * kBytesPerPixel == pixels.size();
    if (!sound) {
        stream.setStatus(QDataStream::ReadCorruptData); // keeps an error already there
        return false;
    }

    PixelBuffer replacement;
    // A buffer of the same pixel count is reused in place; only a different count allocates a new
    // one.
    if (count != mPixelCount)
        replacement.reset(AlignedAlloc(static_cast<int>(count)));
    T* target = replacement ? replacement.get() : mPixels.get();
    // With a count of 0 the copy is skipped, since target may then be null.
    if (count > 0)
        std::memcpy(static_cast<void*>(target), pixels.constData(), std::size_t(pixels.size()));
    // The old buffer is dropped only after the new one has been filled.
    if (count != mPixelCount)
        mPixels = std::move(replacement);

    mPixelCount = static_cast<int>(count);
    mWidth = g.width;
    mHeight = g.height;
    mFullWidth = g.fullWidth;
    mFullHeight = g.fullHeight;
    mScale = g.scale;
    mOpacity = opacity;
    std::memcpy(static_cast<void*>(&mBackground), background.constData(), kBytesPerPixel);
    return true;
}

// Explicit instantiations for the three pixel types used elsewhere.
template void Image<StraightColorA>::Write(QDataStream&) const;
template void Image<PremultipliedColorA>::Write(QDataStream&) const;
template void Image<unsigned char>::Write(QDataStream&) const;
template bool Image<StraightColorA>::Read(QDataStream&);
template bool Image<PremultipliedColorA>::Read(QDataStream&);
template bool Image<unsigned char>::Read(QDataStream&);

} // namespace detail
