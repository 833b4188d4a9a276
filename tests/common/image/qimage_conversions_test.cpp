/*
 * Tests for copying QImage pixels into images of each pixel type, copying premultiplied images
 * back out, and making QImage views over an image's buffer. word packs channels into the
 * 0xAARRGGBB layout that QImage's 32-bit formats store, and word_at reads that word back, so
 * expected pixels are compared as raw words. kWhole, an empty box, stands for "no rectangle",
 * which the conversions take as the whole image. The cases trace conversions between straight,
 * premultiplied and grey pixels, the clipping of rectangles and offsets against both images,
 * change marking, refused formats, and whether a view shares or copies pixel memory.
 */
#include "common/image/qimage_conversions.h"
#include "test_image_support.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <climits>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

quint32 word(int b, int g, int r, int a)
{
    // Alpha goes in the top byte and blue in the bottom, so word(10, 20, 30, 7) is 0x071E140A.
    return quint32(a) << 24 | quint32(r) << 16 | quint32(g) << 8 | quint32(b);
}

quint32 word_at(const QImage& image, int x, int y)
{
    // Reads one 32-bit word, so it is only meaningful for the 32-bit formats.
    return reinterpret_cast<const quint32*>(image.constScanLine(y))[x];
}

QImage one_pixel(QImage::Format format, quint32 pixel)
{
    // The new QImage's pixel is not initialised, so the whole word is overwritten next.
    QImage image(1, 1, format);
    *reinterpret_cast<quint32*>(image.scanLine(0)) = pixel;
    return image;
}

const BoundingBox<int> kWhole = BoundingBox<int>::Empty();

TEST(ImageFromQImage, ConvertsEachFormatToTheTargetPixels)
{
    struct Case
    {
        const char* name;
        QImage::Format format;
        quint32 source;
        StraightColorA straight;
        PremultipliedColorA premultiplied;
    };
    // RGB32's alpha byte 7 is ignored and read as 255. Premultiplying (255, 128, 0) at alpha 128
    // gives 128 and 64, and un-premultiplying (64, 32, 0) at alpha 128 gives 64 * 255 / 128 =
    // 127.5, rounded to 128, and 63.75, rounded to 64. Alpha 0 gives all zeros either way.
    const Case cases[] = {
        {"RGB32 of any alpha", QImage::Format_RGB32, word(10, 20, 30, 7), straight_bgra(10, 20, 30, 255),
         premultiplied_bgra(10, 20, 30, 255)},
        {"ARGB32", QImage::Format_ARGB32, word(255, 128, 0, 128), straight_bgra(255, 128, 0, 128),
         premultiplied_bgra(128, 64, 0, 128)},
        {"ARGB32_Premultiplied", QImage::Format_ARGB32_Premultiplied, word(64, 32, 0, 128),
         straight_bgra(128, 64, 0, 128), premultiplied_bgra(64, 32, 0, 128)},
        {"premultiplied of alpha 0", QImage::Format_ARGB32_Premultiplied, word(0, 0, 0, 0),
         straight_bgra(0, 0, 0, 0), premultiplied_bgra(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        const QImage source = one_pixel(c.format, c.source);
        StraightImage straight(1, 1);
        image_from_qimage(source, straight, kWhole, 0, 0);
        EXPECT_EQ(*straight.GetPixel(0), c.straight) << c.name;
        Image premultiplied(1, 1);
        image_from_qimage(source, premultiplied, kWhole, 0, 0);
        EXPECT_EQ(*premultiplied.GetPixel(0), c.premultiplied) << c.name;
    }
}

TEST(ImageFromQImage, OtherFormatsAreConvertedFirst)
{
    QImage rgb888(2, 1, QImage::Format_RGB888);
    // qRgb takes red first, so red 30 and blue 10 land as blue 10, green 20, red 30 in the BGRA
    // pixel.
    rgb888.setPixel(0, 0, qRgb(30, 20, 10));
    rgb888.setPixel(1, 0, qRgb(255, 255, 255));
    StraightImage straight(2, 1);
    image_from_qimage(rgb888, straight, kWhole, 0, 0);
    EXPECT_EQ(*straight.GetPixel(0), straight_bgra(10, 20, 30, 255));

    QImage halfAlpha(1, 1, QImage::Format_ARGB4444_Premultiplied);
    halfAlpha.fill(QColor(0, 0, 0, 0));
    Image premultiplied(1, 1);
    // The non-zero fill shows that the transparent source pixel really overwrites the target.
    premultiplied.Clear(premultiplied_bgra(9, 9, 9, 9));
    image_from_qimage(halfAlpha, premultiplied, kWhole, 0, 0);
    EXPECT_EQ(*premultiplied.GetPixel(0), premultiplied_bgra(0, 0, 0, 0));

    ImageOneChannel grey(2, 1);
    image_from_qimage(rgb888, grey, kWhole, 0, 0);
    EXPECT_EQ(*grey.GetPixel(1), 255) << "white is grey 255";
    QImage greySource(1, 1, QImage::Format_Grayscale8);
    greySource.fill(77);
    image_from_qimage(greySource, grey, kWhole, 0, 0);
    EXPECT_EQ(*grey.GetPixel(0), 77);
}

// A 12 x 12 grey QImage whose pixel (x, y) holds 10 * y + x + 1 (capped).
QImage numbered_source()
{
    QImage source(12, 12, QImage::Format_Grayscale8);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            source.scanLine(y)[x] = static_cast<uchar>(std::min(10 * y + x + 1, 255));
    return source;
}

TEST(ImageFromQImage, RectanglesAndOffsetsAreClippedToBothImages)
{
    struct Case
    {
        const char* name;
        BoundingBox<int> rect;
        int dx, dy;
        // Target (x, y) -> source (sx, sy) for every pixel written.
        int sourceX0, sourceY0, sourceX1, sourceY1;
    };
    // sourceX0/Y0 is the rectangle's near corner after clipping to the source, and that corner
    // lands at target (dx, dy) even when clipping moved it, as in the second case where (-5, -5)
    // becomes (0, 0) but still lands at (3, 3). The two extreme offsets and the rectangle beyond
    // the source write nothing.
    const Case cases[] = {
        {"empty rectangle copies all", kWhole, 2, 1, 0, 0, 11, 11},
        {"near corner raised, target stays", {-5, -5, 9, 9}, 3, 3, 0, 0, 9, 9},
        {"far corner lowered", {4, 5, 40, 50}, 0, 0, 4, 5, 11, 11},
        {"negative offset", {0, 0, 11, 11}, -10, -3, 0, 0, 11, 11},
        {"offset past the target", kWhole, INT_MAX, INT_MAX, 0, 0, 11, 11},
        {"offset before the target", kWhole, INT_MIN, INT_MIN, 0, 0, 11, 11},
        {"rectangle past the source", {20, 20, 30, 30}, 0, 0, 20, 20, 11, 11},
    };
    const QImage source = numbered_source();
    for (const Case& c : cases) {
        ImageOneChannel target(8, 6);
        target.Clear(0);
        image_from_qimage(source, target, c.rect, c.dx, c.dy);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                // long long keeps x - dx from overflowing when dx is INT_MIN or INT_MAX.
                const long long sx = c.sourceX0 + (static_cast<long long>(x) - c.dx);
                const long long sy = c.sourceY0 + (static_cast<long long>(y) - c.dy);
                // A pixel counts as written only if its source point lies inside the clipped
                // rectangle; the zero clear shows every other pixel was left alone.
                const bool written =
                    sx >= c.sourceX0 && sx <= c.sourceX1 && sy >= c.sourceY0 && sy <= c.sourceY1;
                const int expected = written ? source.constScanLine(int(sy))[sx] : 0;
                ASSERT_EQ(*target.GetPixel(x, y), expected) << c.name << " at " << x << ", " << y;
            }
    }
}

TEST(ImageFromQImage, MarksTheWholeTargetAndRefusesANullSource)
{
    Image target(6, 4);
    target.ResetChangedRect();
    std::vector<BoundingBox<int>> told;
    target.AddChangeCallback(
        any_thread(), [&told](BoundingBox<int> box) { told.push_back(box); }, false);
    // Offset 100 puts the copy outside the 6 x 4 target, yet the whole target, (0, 0) to (5, 3),
    // must be marked and reported once.
    image_from_qimage(numbered_source(), target, {0, 0, 0, 0}, 100, 100);
    EXPECT_EQ(target.GetChangedRect(), (BoundingBox<int>{0, 0, 5, 3})) << "also when nothing was written";
    EXPECT_EQ(told, (std::vector<BoundingBox<int>>{{0, 0, 5, 3}}));

    // A null source throws bad_alloc for every pixel type.
    EXPECT_THROW(image_from_qimage(QImage(), target, kWhole, 0, 0), std::bad_alloc);
    StraightImage straight(1, 1);
    EXPECT_THROW(image_from_qimage(QImage(), straight, kWhole, 0, 0), std::bad_alloc);
    ImageOneChannel grey(1, 1);
    EXPECT_THROW(image_from_qimage(QImage(), grey, kWhole, 0, 0), std::bad_alloc);
}

TEST(ImageToQImage, StoresTheWordOfEachFormat)
{
    struct Case
    {
        QImage::Format format;
        PremultipliedColorA pixel;
        quint32 expected;
    };
    // Writing premultiplied (64, 32, 0) at alpha 128 to ARGB32 gives 64 * 255 / 128 = 127.5 stored
    // as 127 and 63.75 stored as 63, so this direction truncates where reading rounded. RGB32
    // stores the same channels with alpha 255. The premultiplied format gets the bytes unchanged,
    // even (9, 8, 7, 6) whose channels exceed alpha.
    const Case cases[] = {
        {QImage::Format_ARGB32, premultiplied_bgra(64, 32, 0, 128), word(127, 63, 0, 128)},
        {QImage::Format_ARGB32, premultiplied_bgra(0, 0, 0, 0), word(0, 0, 0, 0)},
        {QImage::Format_ARGB32, premultiplied_bgra(200, 100, 255, 255), word(200, 100, 255, 255)},
        {QImage::Format_RGB32, premultiplied_bgra(64, 32, 0, 128), word(127, 63, 0, 255)},
        {QImage::Format_ARGB32_Premultiplied, premultiplied_bgra(64, 32, 0, 128), word(64, 32, 0, 128)},
        {QImage::Format_ARGB32_Premultiplied, premultiplied_bgra(9, 8, 7, 6), word(9, 8, 7, 6)},
    };
    for (const Case& c : cases) {
        Image image(1, 1);
        *image.GetPixel(0) = c.pixel;
        QImage target(1, 1, c.format);
        // The call returns a reference to the target it filled.
        EXPECT_EQ(&image_to_qimage(image, target, kWhole), &target);
        EXPECT_EQ(word_at(target, 0, 0), c.expected) << "format " << c.format << ", pixel " << c.pixel;
    }
}

TEST(ImageToQImage, RefusesNullTargetsAndOtherFormats)
{
    Image image(2, 2);
    QImage null;
    EXPECT_THROW(image_to_qimage(image, null, kWhole), std::bad_alloc);
    QImage rgb888(2, 2, QImage::Format_RGB888);
    try {
        image_to_qimage(image, rgb888, kWhole);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        // The message carries the refused format's enum value in parentheses.
        EXPECT_EQ(std::string(e.what()), "Invalid image format (13).");
    }
}

// An image whose pixel (x, y) is (x, y, 1, 255).
Image coordinate_image(int w, int h)
{
    Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            *image.GetPixel(x, y) = premultiplied_bgra(x, y, 1, 255);
    return image;
}

TEST(ImageToQImage, ClipsTheRectangleToBothImages)
{
    struct Case
    {
        const char* name;
        BoundingBox<int> rect;
        QSize targetSize;
    };
    const Case cases[] = {
        {"empty rectangle takes the target's size", kWhole, {10, 10}},
        {"inner rectangle", {3, 4, 6, 8}, {10, 10}},
        {"rectangle larger than the target", {0, 0, 30, 30}, {5, 4}},
        {"rectangle beyond the image", {8, 8, 20, 20}, {10, 10}},
        {"rectangle before the image", {-3, -2, 4, 4}, {10, 10}},
        {"empty rectangle and a target larger than the image", kWhole, {20, 15}},
        {"extreme rectangle", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {4, 4}},
    };
    const Image image = coordinate_image(12, 11);
    const quint32 untouched = word(1, 2, 3, 4);
    for (const Case& c : cases) {
        // Every target pixel starts as a marker word so that untouched pixels can be told from
        // copied ones.
        QImage target(c.targetSize, QImage::Format_ARGB32_Premultiplied);
        target.fill(untouched);
        image_to_qimage(image, target, c.rect);
        // The rectangle is in image coordinates and its near corner maps to target (0, 0); an
        // empty rectangle stands for the target's size from (0, 0).
        const BoundingBox<int> rect =
            c.rect.IsEmpty() ? BoundingBox<int>{0, 0, c.targetSize.width() - 1, c.targetSize.height() - 1}
                             : c.rect;
        for (int i = 0; i < target.height(); ++i)
            for (int j = 0; j < target.width(); ++j) {
                const long long x = static_cast<long long>(rect.x0) + j;
                const long long y = static_cast<long long>(rect.y0) + i;
                // A pixel is copied only where it lies inside the rectangle and inside the 12 x 11
                // image; for rectangle (-3, -2, 4, 4) target (3, 2) receives image (0, 0), and the
                // part before the image stays untouched rather than being shifted.
                const bool copied = x <= rect.x1 && y <= rect.y1 && x >= 0 && x < 12 && y >= 0 && y < 11;
                const quint32 expected = copied ? word(int(x), int(y), 1, 255) : untouched;
                ASSERT_EQ(word_at(target, j, i), expected) << c.name << " at " << j << ", " << i;
            }
    }
}

TEST(ImageToQImage, NewQImagesOfTheRectangle)
{
    const Image image = coordinate_image(6, 5);
    const QImage whole = image_to_qimage(image, kWhole);
    ASSERT_EQ(whole.size(), QSize(6, 5));
    EXPECT_EQ(whole.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(word_at(whole, 5, 4), word(5, 4, 1, 255));

    // The rectangle (4, 3) to (7, 3) is 4 x 1, but the image is only 6 wide, so the last two
    // pixels have no source.
    const QImage part = image_to_qimage(image, {4, 3, 7, 3});
    ASSERT_EQ(part.size(), QSize(4, 1));
    EXPECT_EQ(word_at(part, 0, 0), word(4, 3, 1, 255));
    EXPECT_EQ(word_at(part, 1, 0), word(5, 3, 1, 255));
    EXPECT_EQ(word_at(part, 2, 0), 0u) << "outside the image comes out transparent";
    EXPECT_EQ(word_at(part, 3, 0), 0u);

    EXPECT_TRUE(image_to_qimage(Image(0, 5), kWhole).isNull());
    // That rectangle would be 2^32 pixels wide, which no int holds, so a null QImage comes back.
    EXPECT_TRUE(image_to_qimage(image, {INT_MIN, 0, INT_MAX, 0}).isNull()) << "a size beyond an int";
}

TEST(QImageView, SharesThePixelsWithoutMarking)
{
    Image image = coordinate_image(10, 10);
    image.ResetChangedRect();
    // Both overloads, inclusive box and x, y, width, height, must give the same 4 x 2 view.
    for (QImage view : {qimage_view(image, BoundingBox<int>{2, 3, 5, 4}), qimage_view(image, 2, 3, 4, 2)}) {
        ASSERT_EQ(view.size(), QSize(4, 2));
        // 40 bytes per line is the whole image row of 10 four-byte pixels, so the view steps
        // through the image's own rows.
        EXPECT_EQ(view.bytesPerLine(), 40);
        EXPECT_EQ(view.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(word_at(view, 0, 0), word(2, 3, 1, 255));
        EXPECT_EQ(word_at(view, 3, 1), word(5, 4, 1, 255));
    }

    QImage view = qimage_view(image, BoundingBox<int>{2, 3, 5, 4});
    QPainter painter(&view);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // View pixel (0, 1) is image pixel (2, 4); opaque QColor blue is stored as BGRA (255, 0, 0,
    // 255).
    painter.fillRect(0, 1, 1, 1, QColor(0, 0, 255, 255));
    painter.end();
    EXPECT_EQ(*image.GetPixel(2, 4), premultiplied_bgra(255, 0, 0, 255));
    EXPECT_EQ(*image.GetPixel(1, 4), premultiplied_bgra(1, 4, 1, 255));
    // Writing through a view changes pixels without marking the image changed.
    EXPECT_FALSE(image.IsChanged());

    const QImage whole = qimage_view(image, QImage::Format_RGB32);
    EXPECT_EQ(whole.size(), QSize(10, 10));
    EXPECT_EQ(whole.format(), QImage::Format_RGB32);
    EXPECT_EQ(whole.constBits(), reinterpret_cast<const uchar*>(image.GetData()));
    // An inverted box, x1 below x0, and an image without a buffer both give a null view.
    EXPECT_TRUE(qimage_view(image, BoundingBox<int>{3, 3, 2, 2}).isNull());
    EXPECT_TRUE(qimage_view(Image()).isNull());
}

TEST(QImageView, AReadOnlyViewCopiesBeforeWriting)
{
    const Image image = coordinate_image(4, 4);
    // A view of a const image is built on read-only memory, so Qt copies its pixels on the first
    // write and the image keeps its values.
    QImage view = qimage_view(image, QImage::Format_ARGB32_Premultiplied, 1, 1, 2, 2);
    EXPECT_EQ(view.constBits(), reinterpret_cast<const uchar*>(image.GetPixel(1, 1)));
    view.fill(Qt::black);
    EXPECT_EQ(*image.GetPixel(1, 1), premultiplied_bgra(1, 1, 1, 255));
    EXPECT_EQ(qimage_view(image).size(), QSize(4, 4));
}

} // namespace
