/*
 * Checks drawing and pixel operations of images against worked results. DrawLine is compared with
 * a plain 64-bit Bresenham walk, both on fixed cases with extreme coordinates and on thousands of
 * seeded random lines, so clipping must keep exactly the in-image points of the full walk. Other
 * tests pin the DrawRect outline, premultiply and unpremultiply rounding, the checkerboard, opaque
 * bounds, and how Fill, CopyRect, CopyFrom and CopyPixels address a scaled or listed buffer.
 * Results are compared as sets of points, so drawing order does not matter.
 */
#include "common/image/image.h"
#include "test_image_support.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

namespace {

using Points = std::set<std::pair<int, int>>;

Points marked_points(const ImageOneChannel& image)
{
    // Every non-zero pixel as a set; these images start at zero and the tests draw with non-zero
    // values, so the set is exactly what was drawn.
    Points points;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (*image.GetPixel(x, y) != 0)
                points.insert({x, y});
    return points;
}

// The unclipped walk that DrawLine must match inside the image: every point
// of the line is visited and those outside are skipped.
Points reference_line(int w, int h, int x0, int y0, int x1, int y1)
{
    Points points;
    // Differences are taken in 64 bits because INT_MAX − INT_MIN does not fit an int.
    const std::int64_t dx = std::abs(std::int64_t{x1} - x0);
    const int sx = x1 > x0 ? 1 : -1;
    const std::int64_t dy = std::abs(std::int64_t{y1} - y0);
    const int sy = y1 > y0 ? 1 : -1;
    // err tracks the distance from the ideal line; each step moves x, y or both by comparing 2·err
    // with −dy and dx. For (0, 0) to (3, 1): dx 3, dy 1, err 2, and the steps reach (1, 0), (2, 1)
    // and (3, 1), the first case below.
    std::int64_t err = dx - dy;
    for (std::int64_t x = x0, y = y0;;) {
        // Points outside the w × h image are walked but not kept.
        if (x >= 0 && x < w && y >= 0 && y < h)
            points.insert({int(x), int(y)});
        if (x == x1 && y == y1)
            break;
        const std::int64_t e2 = 2 * err;
        if (e2 >= -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    return points;
}

Points diagonal(int n)
{
    Points points;
    for (int i = 0; i < n; ++i)
        points.insert({i, i});
    return points;
}

Points row(int y, int from, int to)
{
    Points points;
    for (int x = from; x <= to; ++x)
        points.insert({x, y});
    return points;
}

Points column(int x, int from, int to)
{
    Points points;
    for (int y = from; y <= to; ++y)
        points.insert({x, y});
    return points;
}

TEST(DrawLine, DrawsTheExpectedPoints)
{
    struct Case
    {
        int x0, y0, x1, y1;
        Points expected;
    };
    // Reversing a line gives the same set in these cases. The extreme cases clip to whole rows,
    // columns or the main diagonal of the 16 × 12 image; the anti-diagonal from (INT_MIN, INT_MAX)
    // keeps x + y = −1, so it never reaches a pixel with x, y ≥ 0.
    const Case cases[] = {
        {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {3, 1, 0, 0, {{3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {-2, -2, 2, 2, {{0, 0}, {1, 1}, {2, 2}}},
        {5, 5, 5, 5, {{5, 5}}},
        {-1, -1, -1, -1, {}},
        {0, 0, 1, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}}},
        {INT_MIN, 3, INT_MAX, 3, row(3, 0, 15)},
        {INT_MAX, 7, INT_MIN, 7, row(7, 0, 15)},
        {2, INT_MIN, 2, INT_MAX, column(2, 0, 11)},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, diagonal(12)},
        {INT_MAX, INT_MAX, INT_MIN, INT_MIN, diagonal(12)},
        {INT_MIN, INT_MAX, INT_MAX, INT_MIN, {}},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX, {}},
    };
    for (const Case& c : cases) {
        ImageOneChannel image(16, 12);
        image.DrawLine(c.x0, c.y0, c.x1, c.y1, 9);
        EXPECT_EQ(marked_points(image), c.expected)
            << "(" << c.x0 << ", " << c.y0 << ") to (" << c.x1 << ", " << c.y1 << ")";
    }
}

TEST(DrawLine, ClippingKeepsThePointsOfTheFullWalk)
{
    // A fixed seed makes every run draw the same lines, so a failure can be repeated.
    QRandomGenerator random(20261212);
    for (int i = 0; i < 3000; ++i) {
        // The upper limit of bounded is exclusive, so endpoints lie up to 40 pixels beyond each
        // side of the 16 × 12 image.
        const int x0 = random.bounded(-40, 56), y0 = random.bounded(-40, 52);
        const int x1 = random.bounded(-40, 56), y1 = random.bounded(-40, 52);
        ImageOneChannel image(16, 12);
        image.DrawLine(x0, y0, x1, y1, 1);
        ASSERT_EQ(marked_points(image), reference_line(16, 12, x0, y0, x1, y1))
            << "(" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ")";
    }
    // Long lines through a point of the image start their walk far outside it.
    for (int i = 0; i < 300; ++i) {
        const int px = random.bounded(0, 16), py = random.bounded(0, 12);
        const int ax = random.bounded(-300, 301), ay = random.bounded(-300, 301);
        const int before = random.bounded(1, 400), after = random.bounded(1, 400);
        // Endpoints are the point minus and plus whole multiples of the step (ax, ay), up to about
        // 120 000 pixels away; a zero step gives a one-point line at (px, py).
        const int x0 = px - before * ax, y0 = py - before * ay;
        const int x1 = px + after * ax, y1 = py + after * ay;
        ImageOneChannel image(16, 12);
        image.DrawLine(x0, y0, x1, y1, 1);
        ASSERT_EQ(marked_points(image), reference_line(16, 12, x0, y0, x1, y1))
            << "(" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ")";
    }
}

TEST(DrawRect, DrawsTheOutline)
{
    struct Case
    {
        int x, y, w, h;
        Points expected;
    };
    Points farCorner = row(2, 2, 15);
    const Points left = column(2, 2, 11);
    farCorner.insert(left.begin(), left.end());
    // DrawRect outlines columns x..x + w − 1 and rows y..y + h − 1: {1, 1, 3, 2} gives x 1..3 on
    // rows 1 and 2. With size INT_MAX the far edges lie outside, so only the top row and left
    // column from (2, 2) remain, and the expected set shows no wrap-around.
    const Case cases[] = {
        {1, 1, 3, 2, {{1, 1}, {2, 1}, {3, 1}, {3, 2}, {2, 2}, {1, 2}}},
        {4, 4, 1, 1, {{4, 4}}},
        {2, 2, INT_MAX, INT_MAX, farCorner},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX, {}},
    };
    for (const Case& c : cases) {
        ImageOneChannel image(16, 12);
        image.DrawRect(c.x, c.y, c.w, c.h, 9);
        EXPECT_EQ(marked_points(image), c.expected) << c.x << ", " << c.y << ", " << c.w << " x " << c.h;
    }
}

TEST(Premultiply, ConvertsTheColourBytes)
{
    struct Case
    {
        StraightColorA straight;
        PremultipliedColorA premultiplied;
    };
    // Each colour byte becomes c·a/255 rounded to nearest: 100·128/255 = 50.2 gives 50 and
    // 1·128/255 = 0.5 gives 1. Alpha 0 zeroes the colour and alpha 255 keeps it.
    const Case cases[] = {
        {straight_bgra(1, 100, 255, 128), premultiplied_bgra(1, 50, 128, 128)},
        {straight_bgra(200, 17, 255, 0), premultiplied_bgra(0, 0, 0, 0)},
        {straight_bgra(200, 17, 3, 255), premultiplied_bgra(200, 17, 3, 255)},
        {straight_bgra(255, 255, 255, 1), premultiplied_bgra(1, 1, 1, 1)},
    };
    for (const Case& c : cases) {
        StraightImage straight(1, 1);
        *straight.GetPixel(0) = c.straight;
        straight.PremultiplyAlpha();
        const StraightColorA& got = *straight.GetPixel(0);
        // The straight image is converted in place and keeps its pixel type, so the expected bytes
        // are rebuilt as a straight pixel.
        EXPECT_EQ(got,
                  straight_bgra(c.premultiplied.b, c.premultiplied.g, c.premultiplied.r, c.premultiplied.a))
            << "from " << c.straight;

        // The premultiplied image is loaded with the straight bytes and must convert them the same
        // way.
        Image premultiplied(1, 1);
        *premultiplied.GetPixel(0) =
            premultiplied_bgra(c.straight.b, c.straight.g, c.straight.r, c.straight.a);
        premultiplied.PremultiplyAlpha();
        EXPECT_EQ(*premultiplied.GetPixel(0), c.premultiplied) << "from " << c.straight;
    }
}

TEST(Unpremultiply, ConvertsTheColourBytes)
{
    struct Case
    {
        PremultipliedColorA premultiplied;
        PremultipliedColorA straight;
    };
    // Each colour byte becomes c·255/a rounded to nearest and capped at 255: 64·255/128 = 127.5
    // gives 128, 10·255/100 = 25.5 gives 26, 200·255/100 = 510 gives 255. Alpha 0 leaves the
    // colour bytes as they were.
    const Case cases[] = {
        {premultiplied_bgra(128, 64, 50, 128), premultiplied_bgra(255, 128, 100, 128)},
        {premultiplied_bgra(1, 1, 1, 2), premultiplied_bgra(128, 128, 128, 2)},
        {premultiplied_bgra(7, 99, 200, 0), premultiplied_bgra(7, 99, 200, 0)},
        {premultiplied_bgra(200, 10, 0, 100), premultiplied_bgra(255, 26, 0, 100)},
    };
    for (const Case& c : cases) {
        Image image(1, 1);
        *image.GetPixel(0) = c.premultiplied;
        image.UnpremultiplyAlpha();
        EXPECT_EQ(*image.GetPixel(0), c.straight) << "from " << c.premultiplied;
    }
}

TEST(Premultiply, OpaquePixelsSurviveTheRoundTripAndOneChannelIsUntouched)
{
    StraightImage image(256, 1);
    for (int i = 0; i < 256; ++i)
        *image.GetPixel(i) = straight_bgra(i, 255 - i, (i * 7) & 255, 255);
    // Alpha 255 makes both conversions the identity, so each of the 256 values in each byte must
    // come back unchanged; a one-channel image has no alpha and is left alone.
    image.PremultiplyAlpha();
    image.UnpremultiplyAlpha();
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(*image.GetPixel(i), straight_bgra(i, 255 - i, (i * 7) & 255, 255));

    ImageOneChannel grey(3, 1);
    *grey.GetPixel(1) = 77;
    grey.PremultiplyAlpha();
    grey.UnpremultiplyAlpha();
    EXPECT_EQ(*grey.GetPixel(1), 77);
}

TEST(FillCheckerboard, StartsWithEvenAndResetsTheBackground)
{
    ImageOneChannel image(4, 4);
    image.SetBackground(5);
    image.FillCheckerboard(2, 1, 2);
    // Squares of two pixels, 2 at the top-left alternating with 1; the background set to 5 is back
    // to 0 afterwards.
    const unsigned char expected[4][4] = {{2, 2, 1, 1}, {2, 2, 1, 1}, {1, 1, 2, 2}, {1, 1, 2, 2}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(*image.GetPixel(x, y), expected[y][x]) << "at " << x << ", " << y;
    EXPECT_EQ(image.GetBackground(), 0);
}

TEST(OpaqueBounds, FindsTheOpaquePixels)
{
    StraightImage image(10, 8);
    EXPECT_TRUE(image.IsTransparent());
    // With nothing opaque the result is {width, height, 0, 0}, which IsEmpty treats as empty. Any
    // alpha above 0 counts, even 1, and the bounds are inclusive.
    EXPECT_EQ(image.GetOpaqueBounds(), (BoundingBox<int>{10, 8, 0, 0}));
    EXPECT_TRUE(image.GetOpaqueBounds().IsEmpty());

    *image.GetPixel(2, 3) = straight_bgra(0, 0, 0, 1);
    *image.GetPixel(7, 5) = straight_bgra(0, 0, 0, 255);
    *image.GetPixel(9, 7) = straight_bgra(255, 255, 255, 0);
    EXPECT_FALSE(image.IsTransparent());
    EXPECT_EQ(image.GetOpaqueBounds(), (BoundingBox<int>{2, 3, 7, 5}));

    ImageOneChannel grey(10, 8);
    // For one channel the sense is reversed: 0 counts as opaque and 255 as transparent.
    EXPECT_FALSE(grey.IsTransparent()) << "value 0 counts as opaque";
    EXPECT_EQ(grey.GetOpaqueBounds(), (BoundingBox<int>{0, 0, 9, 7}));
    grey.Clear(255);
    EXPECT_TRUE(grey.IsTransparent());
}

TEST(OpaqueBounds, AnImageWithoutPixelsHasEmptyBounds)
{
    // Zero width, zero height or no allocation at all give empty bounds and count as transparent.
    for (const QSize size : {QSize(0, 0), QSize(0, 5), QSize(5, 0)}) {
        Image image(size.width(), size.height());
        EXPECT_TRUE(image.GetOpaqueBounds().IsEmpty()) << size.width() << " x " << size.height();
        EXPECT_TRUE(image.IsTransparent());
    }
    EXPECT_TRUE(Image().GetOpaqueBounds().IsEmpty());
}

TEST(FillAndCopy, ScaledImagesAddressTheBufferAsDocumented)
{
    ImageOneChannel image(100, 100);
    // Scale 2 makes the 100 × 100 buffer 50 × 50 in coordinates, yet Fill of row 0, x 0..49 writes
    // indices 0..49, and CopyRect of (0, 1) moves index 100: columns map one to one while rows
    // step by the full width of 100.
    image.SetScale(2.0f);
    image.Fill({0, 0, 49, 0}, 3);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(*image.GetPixel(i), i < 50 ? 3 : 0) << "index " << i;

    ImageOneChannel source(100, 100);
    *source.GetPixel(100) = 8;
    *source.GetPixel(50) = 9;
    image.CopyRect(source, {0, 1, 0, 1});
    EXPECT_EQ(*image.GetPixel(100), 8) << "rows step by the full width";
    EXPECT_EQ(*image.GetPixel(50), 0);

    // Clear sets every one of the 10 000 entries, not only the scaled area, and also the
    // background.
    image.Clear(4);
    EXPECT_EQ(image.GetBackground(), 4);
    for (int i = 0; i < image.GetPixelCount(); ++i)
        ASSERT_EQ(*image.GetPixel(i), 4) << "index " << i;
}

TEST(FillAndCopy, FillWritesTheBoxOnly)
{
    Image image(5, 4);
    image.SetBackground(premultiplied_bgra(1, 1, 1, 1));
    const PremultipliedColorA value = premultiplied_bgra(10, 20, 30, 40);
    // Filling does not paint the background, so untouched pixels stay zero; the second box is
    // inverted and writes nothing.
    image.Fill({1, 1, 3, 2}, value);
    image.Fill({4, 4, 3, 3}, value);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            const bool inside = x >= 1 && x <= 3 && y >= 1 && y <= 2;
            EXPECT_EQ(*image.GetPixel(x, y), inside ? value : PremultipliedColorA{}) << x << ", " << y;
        }
    EXPECT_EQ(image.GetBackground(), premultiplied_bgra(1, 1, 1, 1));
}

TEST(FillAndCopy, CopyRectMovesABlockBetweenPlaces)
{
    StraightImage source(6, 5);
    for (int i = 0; i < source.GetPixelCount(); ++i)
        *source.GetPixel(i) = sample_pixel<StraightColorA>(i + 1);
    StraightImage target(6, 5);
    // The box is in target coordinates and the source is read at an offset of (3, 2), so target
    // (0, 0)..(1, 2) gets source (3, 2)..(4, 4); without an offset the same place is copied.
    target.CopyRect(source, 3, 2, {0, 0, 1, 2});
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool inside = x <= 1 && y <= 2;
            const StraightColorA expected = inside ? *source.GetPixel(x + 3, y + 2) : StraightColorA{};
            EXPECT_EQ(*target.GetPixel(x, y), expected) << x << ", " << y;
        }
    target.CopyRect(source, {5, 4, 5, 4});
    EXPECT_EQ(*target.GetPixel(5, 4), *source.GetPixel(5, 4));
}

TEST(FillAndCopy, CopyFromTakesTheBufferAndTheBackgroundOnly)
{
    Image source(4, 4);
    source.Clear(premultiplied_bgra(5, 6, 7, 8));
    source.SetOpacity(0.5f);
    Image target(4, 4);
    target.SetScale(2.0f);
    target.ResetChangedRect();
    // CopyFrom takes the pixels and the background but keeps the target's opacity 1 and scale 2,
    // and marks nothing.
    target.CopyFrom(source);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(*target.GetPixel(i), premultiplied_bgra(5, 6, 7, 8)) << "index " << i;
    EXPECT_EQ(target.GetBackground(), premultiplied_bgra(5, 6, 7, 8));
    EXPECT_EQ(target.GetOpacity(), 1.0f);
    EXPECT_EQ(target.GetScale(), 2);
    EXPECT_FALSE(target.IsChanged());
}

TEST(FillAndCopy, CopyPixelsTakesTheListedIndices)
{
    ImageOneChannel source(4, 2);
    for (int i = 0; i < 8; ++i)
        *source.GetPixel(i) = static_cast<unsigned char>(10 + i);
    // The entry at mCurrent is not read; negative entries are skipped.
    const std::vector<int> list = {0, 7, -1, 2, 5};
    // The second pointer is the last entry read, not one past it: 7, 2 and 5 are copied, 0 is not
    // read and -1 is skipped.
    const ImageOneFrame_PixelsIndicesIterator indices{list.data(), list.data() + list.size() - 1};
    ImageOneChannel target(4, 2);
    target.CopyPixels(source, &indices);
    const unsigned char expected[8] = {0, 0, 12, 0, 0, 15, 0, 17};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(*target.GetPixel(i), expected[i]) << "index " << i;

    // Both pointers at the same entry, so nothing is copied.
    const ImageOneFrame_PixelsIndicesIterator empty{list.data(), list.data()};
    ImageOneChannel untouched(4, 2);
    untouched.CopyPixels(source, &empty);
    EXPECT_TRUE(marked_points(untouched).empty());
}

} // namespace
