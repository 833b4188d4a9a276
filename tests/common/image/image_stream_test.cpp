/*
 * Checks that Write and Read carry an image through a QDataStream: sizes, full size, scale,
 * opacity, background and all pixels come back, while the reader's change record stays clean. Read
 * reuses the buffer when the pixel count matches, accepts other stream settings used the same way
 * on both sides, and reads back-to-back records one at a time. Every unsound record, truncated
 * input or stream already in error is refused with a false return, a non-Ok status and the image
 * unchanged, which Snapshot checks field by field, buffer address included. One test pins the byte
 * layout of the record.
 */
#include "common/image/image.h"
#include "test_image_support.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

QByteArray written(const StraightImage& image)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    image.Write(stream);
    return bytes;
}

template <typename T> bool read_from(detail::Image<T>& image, const QByteArray& bytes)
{
    QDataStream stream(bytes);
    return image.Read(stream);
}

template <typename T> QByteArray pixel_bytes(const detail::Image<T>& image)
{
    // Bytes of the whole buffer, GetPixelCount entries, which for a scaled image is more than the
    // visible size.
    return QByteArray(reinterpret_cast<const char*>(image.GetData()), image.GetPixelCount() * int(sizeof(T)));
}

// Everything of an image that a refused record must leave alone.
struct Snapshot
{
    // The buffer address is kept as well as the bytes, so a refused read that reallocated would be
    // caught even with equal contents.
    explicit Snapshot(const StraightImage& image)
        : data(image.GetData()), pixels(pixel_bytes(image)), size(image.GetSize()),
          fullSize(image.GetFullWidth(), image.GetFullHeight()), count(image.GetPixelCount()),
          scale(image.GetScale()), opacity(image.GetOpacity()), background(image.GetBackground())
    {}
    bool operator==(const Snapshot& o) const
    {
        return data == o.data && pixels == o.pixels && size == o.size && fullSize == o.fullSize &&
               count == o.count && scale == o.scale && opacity == o.opacity && background == o.background;
    }

    const StraightColorA* data;
    QByteArray pixels;
    QSize size;
    QSize fullSize;
    int count;
    int scale;
    float opacity;
    StraightColorA background;
};

StraightImage sample_reader()
{
    // Non-default pixels, opacity and background with a clean change record, so any field a
    // refused read touched shows up in Snapshot or IsChanged.
    StraightImage image(2, 2);
    for (int i = 0; i < 4; ++i)
        *image.GetPixel(i) = sample_pixel<StraightColorA>(i + 40);
    image.SetOpacity(0.3f);
    image.SetBackground(straight_bgra(9, 8, 7, 6));
    image.ResetChangedRect();
    return image;
}

TEST(ImageStream, RoundTripKeepsEverythingButTheChangeRecord)
{
    StraightImage source(3, 2);
    for (int i = 0; i < 6; ++i)
        *source.GetPixel(i) = sample_pixel<StraightColorA>(i + 1);
    source.SetOpacity(0.625f);
    source.SetBackground(straight_bgra(1, 2, 3, 4));

    StraightImage reader;
    EXPECT_TRUE(read_from(reader, written(source)));
    EXPECT_EQ(reader.GetSize(), QSize(3, 2));
    EXPECT_EQ(reader.GetFullWidth(), 3);
    EXPECT_EQ(reader.GetFullHeight(), 2);
    EXPECT_EQ(reader.GetScale(), 1);
    EXPECT_EQ(reader.GetOpacity(), 0.625f);
    EXPECT_EQ(reader.GetBackground(), straight_bgra(1, 2, 3, 4));
    EXPECT_EQ(reader.GetPixelCount(), 6);
    EXPECT_EQ(pixel_bytes(reader), pixel_bytes(source));
    EXPECT_FALSE(reader.IsChanged());
    EXPECT_TRUE(reader.GetChangedRect().IsEmpty());
}

TEST(ImageStream, ReadingTheSameSizeReusesTheBuffer)
{
    StraightImage source(3, 2);
    *source.GetPixel(5) = straight_bgra(5, 5, 5, 5);
    // 2 × 3 has the same six pixels as 3 × 2, so the buffer is reused rather than reallocated.
    StraightImage reader(2, 3);
    const StraightColorA* buffer = reader.GetData();
    EXPECT_TRUE(read_from(reader, written(source)));
    EXPECT_EQ(reader.GetData(), buffer);
    EXPECT_EQ(*reader.GetPixel(5), straight_bgra(5, 5, 5, 5));
}

TEST(ImageStream, AScaledImageSurvivesTheRoundTrip)
{
    StraightImage source(100, 100);
    for (int i = 0; i < source.GetPixelCount(); ++i)
        *source.GetPixel(i) = sample_pixel<StraightColorA>(i);
    // With scale 2 the visible size is 50 × 50, yet all 10 000 pixels are written and read.
    source.SetScale(2.0f);

    StraightImage reader;
    ASSERT_TRUE(read_from(reader, written(source)));
    EXPECT_EQ(reader.GetSize(), QSize(50, 50));
    EXPECT_EQ(reader.GetScale(), 2);
    EXPECT_EQ(reader.GetPixelCount(), 10000);
    EXPECT_EQ(pixel_bytes(reader), pixel_bytes(source));
    reader.SetScale(1.0f);
    EXPECT_EQ(reader.GetSize(), QSize(100, 100)) << "the whole buffer came along";
}

TEST(ImageStream, EmptyImagesAndOtherStreamSettingsRoundTrip)
{
    StraightImage empty;
    StraightImage reader = sample_reader();
    // Reading an empty record releases the reader's pixels, leaving a null data pointer.
    EXPECT_TRUE(read_from(reader, written(empty)));
    EXPECT_EQ(reader.GetPixelCount(), 0);
    EXPECT_EQ(reader.GetData(), nullptr);
    EXPECT_EQ(reader.GetSize(), QSize(0, 0));

    StraightImage source(2, 1);
    *source.GetPixel(1) = straight_bgra(1, 2, 3, 4);
    source.SetOpacity(0.1f);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Non-default byte order, float precision and version on both sides; the opacity 0.1f must
    // come back exact.
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    out.setVersion(QDataStream::Qt_4_0);
    source.Write(out);
    QDataStream in(bytes);
    in.setByteOrder(QDataStream::LittleEndian);
    in.setFloatingPointPrecision(QDataStream::SinglePrecision);
    in.setVersion(QDataStream::Qt_4_0);
    StraightImage other;
    EXPECT_TRUE(other.Read(in));
    EXPECT_EQ(other.GetOpacity(), 0.1f);
    EXPECT_EQ(*other.GetPixel(1), straight_bgra(1, 2, 3, 4));
}

TEST(ImageStream, OneChannelRecordLayout)
{
    ImageOneChannel image(2, 2);
    *image.GetPixel(3) = 200;
    image.SetBackground(17);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    image.Write(out);

    // Four big-endian qint32, two doubles, then two QVariants: type 12, a
    // null flag, a 32-bit length and the bytes.
    QDataStream in(bytes);
    qint32 sizes[4];
    double scale, opacity;
    quint32 backgroundType, backgroundLength, pixelsType, pixelsLength;
    qint8 backgroundNull, pixelsNull;
    quint8 background;
    in >> sizes[0] >> sizes[1] >> sizes[2] >> sizes[3] >> scale >> opacity;
    in >> backgroundType >> backgroundNull >> backgroundLength >> background;
    in >> pixelsType >> pixelsNull >> pixelsLength;
    // Four qint32 (16) and two doubles (16), the background variant as 4 + 1 + 4 + 1 bytes and the
    // pixel variant as 4 + 1 + 4 + 4, 55 bytes in all, ending with the four pixel bytes of which
    // only the fourth is set.
    EXPECT_EQ(bytes.size(), 16 + 16 + 4 + 1 + 4 + 1 + 4 + 1 + 4 + 4);
    EXPECT_EQ(std::vector<qint32>(sizes, sizes + 4), (std::vector<qint32>{2, 2, 2, 2}));
    EXPECT_EQ(scale, 1.0);
    EXPECT_EQ(opacity, 1.0);
    EXPECT_EQ(backgroundType, 12u);
    EXPECT_EQ(backgroundNull, 0);
    EXPECT_EQ(backgroundLength, 1u);
    EXPECT_EQ(background, 17);
    EXPECT_EQ(pixelsType, 12u);
    EXPECT_EQ(pixelsLength, 4u);
    EXPECT_EQ(bytes.right(4), QByteArray::fromHex("000000c8"));
}

// A record with every field chosen by the test.
struct Record
{
    // Defaults form a sound 2 × 2 record: 16 pixel bytes for four pixels and a 4-byte background,
    // the size of one pixel.
    qint32 width = 2, height = 2, fullWidth = 2, fullHeight = 2;
    double scale = 1.0, opacity = 1.0;
    QVariant background = QByteArray(4, '\x01');
    QVariant pixels = QByteArray(16, '\x02');

    QByteArray Bytes() const
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << width << height << fullWidth << fullHeight << scale << opacity << background << pixels;
        return bytes;
    }
};

QVariant nested_lists(int depth)
{
    // Wraps an empty list depth times, giving a variant nested depth levels deep.
    QVariant variant = QVariantList();
    for (int i = 0; i < depth; ++i)
        variant = QVariantList{variant};
    return variant;
}

TEST(ImageStream, UnsoundRecordsAreRefusedAndLeaveTheImageAlone)
{
    const Record sound;
    struct Case
    {
        std::string name;
        QByteArray bytes;
    };
    // Each case starts from a copy of the sound record, so the refusal comes from the fields that
    // case changes.
    auto with = [&sound](auto change) {
        Record r = sound;
        change(r);
        return r.Bytes();
    };
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // A scale of 2 with a full size of 2 × 2 gives 1 × 1, not the recorded 2 × 2; 70 000 squared
    // is 4.9 billion, above INT_MAX.
    const std::vector<Case> cases = {
        {"negative width", with([](Record& r) { r.width = -2; })},
        {"negative full height", with([](Record& r) {
             r.fullHeight = -2;
             r.height = -2;
         })},
        {"full size below the current size", with([](Record& r) { r.width = 3; })},
        {"scale below 1", with([](Record& r) {
             r.scale = 0.5;
             r.width = r.height = 4;
             r.pixels = QByteArray(64, 0);
         })},
        {"scale not a number", with([](Record& r) { r.scale = nan; })},
        {"infinite scale", with([](Record& r) {
             r.scale = inf;
             r.width = r.height = 0;
         })},
        {"scale above the largest", with([](Record& r) {
             r.scale = 1e30;
             r.width = r.height = 0;
         })},
        {"scale that does not give the size", with([](Record& r) { r.scale = 2.0; })},
        {"huge sizes", with([](Record& r) { r.width = r.height = r.fullWidth = r.fullHeight = 70000; })},
        {"largest sizes", with([](Record& r) { r.width = r.height = r.fullWidth = r.fullHeight = INT_MAX; })},
        {"pixel array a byte too many", with([](Record& r) { r.pixels = QByteArray(17, 0); })},
        {"pixel array a byte short", with([](Record& r) { r.pixels = QByteArray(15, 0); })},
        {"null pixel array", with([](Record& r) { r.pixels = QByteArray(); })},
        {"pixels of another type", with([](Record& r) { r.pixels = QString(8, 'x'); })},
        {"background of three bytes", with([](Record& r) { r.background = QByteArray(3, 0); })},
        {"background of five bytes", with([](Record& r) { r.background = QByteArray(5, 0); })},
        {"background of another type", with([](Record& r) { r.background = 7; })},
        {"deeply nested background", with([](Record& r) { r.background = nested_lists(5000); })},
        {"truncated by a byte", sound.Bytes().chopped(1)},
        {"truncated in the header", sound.Bytes().left(10)},
        {"nothing at all", QByteArray()},
    };
    for (const Case& c : cases) {
        StraightImage reader = sample_reader();
        const Snapshot before(reader);
        QDataStream stream(c.bytes);
        // A refusal must return false, leave a non-Ok status on the stream, and keep every
        // Snapshot field and the change record as they were.
        EXPECT_FALSE(reader.Read(stream)) << c.name;
        EXPECT_NE(stream.status(), QDataStream::Ok) << c.name;
        EXPECT_TRUE(Snapshot(reader) == before) << c.name;
        EXPECT_FALSE(reader.IsChanged()) << c.name;
    }

    StraightImage reader = sample_reader();
    EXPECT_TRUE(read_from(reader, sound.Bytes())) << "the unaltered record is sound";
    Record widest;
    // INT_MAX × 0 has no pixels, so a null pixel array is accepted here, unlike the 2 × 2 case
    // above.
    widest.width = widest.fullWidth = INT_MAX;
    widest.height = widest.fullHeight = 0;
    widest.pixels = QByteArray();
    EXPECT_TRUE(read_from(reader, widest.Bytes())) << "the widest image without pixels";
    EXPECT_EQ(reader.GetSize(), QSize(INT_MAX, 0));
}

TEST(ImageStream, AStreamInErrorIsRefused)
{
    const QByteArray bytes = written(StraightImage(1, 1));
    QDataStream stream(bytes);
    // The status is set before Read, which must refuse and keep this first error rather than
    // overwrite it.
    stream.setStatus(QDataStream::ReadPastEnd);
    StraightImage reader = sample_reader();
    const Snapshot before(reader);
    EXPECT_FALSE(reader.Read(stream));
    EXPECT_EQ(stream.status(), QDataStream::ReadPastEnd) << "the first error is kept";
    EXPECT_TRUE(Snapshot(reader) == before);
}

TEST(ImageStream, RecordsFollowEachOther)
{
    StraightImage first(1, 1);
    *first.GetPixel(0) = straight_bgra(1, 1, 1, 1);
    StraightImage second(2, 1);
    *second.GetPixel(1) = straight_bgra(2, 2, 2, 2);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    first.Write(out);
    second.Write(out);

    QDataStream in(bytes);
    StraightImage a;
    StraightImage b;
    // Each Read consumes exactly one record, so the second starts where the first ended and the
    // stream is at its end after both.
    EXPECT_TRUE(a.Read(in));
    EXPECT_TRUE(b.Read(in));
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(*a.GetPixel(0), straight_bgra(1, 1, 1, 1));
    EXPECT_EQ(*b.GetPixel(1), straight_bgra(2, 2, 2, 2));
}

} // namespace
