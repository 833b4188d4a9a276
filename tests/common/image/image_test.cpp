/*
 * Typed tests run each check on all three pixel types in PixelTypes, building detail::Image
 * objects and reading back their size, scale, buffer and change-tracking state. all_pixels_zero
 * and fill_with_samples walk the buffer by flat index up to GetPixelCount, so they also reach
 * pixels outside the current scale. The cases cover allocation and refused sizes, how a scale
 * selects a smaller image inside the same buffer, and what copy, assignment and move do to pixels
 * and settings. Two plain tests check the format values each pixel type reports and the base
 * operations of the premultiplied Image.
 */
#include "common/image/image.h"
#include "test_image_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

namespace {

template <typename T> class ImageBufferTest : public ::testing::Test
{
};
TYPED_TEST_SUITE(ImageBufferTest, PixelTypes);

// Compares against a value-initialised pixel with ==, so the same check works for the colour
// structs and for unsigned char.
template <typename T> bool all_pixels_zero(const detail::Image<T>& image)
{
    for (int i = 0; i < image.GetPixelCount(); ++i)
        if (!(*image.GetPixel(i) == T{}))
            return false;
    return true;
}

template <typename T> void fill_with_samples(detail::Image<T>& image)
{
    // Seeds start at 1 because sample_pixel never returns the zero pixel, so every filled pixel
    // differs from a fresh one.
    for (int i = 0; i < image.GetPixelCount(); ++i)
        *image.GetPixel(i) = sample_pixel<T>(i + 1);
}

TYPED_TEST(ImageBufferTest, AllocatedImageIsZeroAlignedAndMarkedWhole)
{
    detail::Image<TypeParam> image(7, 5);
    EXPECT_EQ(image.GetWidth(), 7);
    EXPECT_EQ(image.GetHeight(), 5);
    EXPECT_EQ(image.GetFullWidth(), 7);
    EXPECT_EQ(image.GetFullHeight(), 5);
    // The pixel count is the full 7 x 5 = 35, and the buffer start must sit on a 32-byte boundary.
    EXPECT_EQ(image.GetPixelCount(), 35);
    EXPECT_EQ(image.GetScale(), 1);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(image.GetData()) % 32, 0u);
    EXPECT_TRUE(all_pixels_zero(image));
    EXPECT_TRUE(image.GetBackground() == TypeParam{});
    // The changed rectangle uses inclusive corners, so a 7 x 5 image is marked from (0, 0) to (6,
    // 4).
    EXPECT_EQ(image.GetChangedRect(), (BoundingBox<int>{0, 0, 6, 4}));
    EXPECT_TRUE(image.IsChanged());
}

TYPED_TEST(ImageBufferTest, AllocateWithoutPixelsLeavesNoBufferAndMarksNothing)
{
    detail::Image<TypeParam> image;
    // A zero width gives no pixels, so no buffer is made and the changed rectangle stays empty.
    image.Allocate(0, 10);
    EXPECT_EQ(image.GetData(), nullptr);
    EXPECT_EQ(image.GetPixelCount(), 0);
    EXPECT_TRUE(image.GetChangedRect().IsEmpty());
    EXPECT_FALSE(image.IsChanged()) << "the flag keeps its previous value";

    // The 2 x 2 allocation sets the changed flag; the following zero-sized allocation must leave
    // it set.
    image.Allocate(2, 2);
    image.Allocate(10, 0);
    EXPECT_TRUE(image.GetChangedRect().IsEmpty());
    EXPECT_TRUE(image.IsChanged()) << "the flag keeps its previous value";
}

TYPED_TEST(ImageBufferTest, RefusedSizesLeaveTheImageUnchanged)
{
    struct Case
    {
        int w, h;
    };
    // Negative sizes must throw runtime_error; the rest overflow an int pixel count and must throw
    // bad_alloc. 65536 squared is 2^32, INT_MAX times 2 exceeds INT_MAX, and 46341 squared is
    // 2147488281, just above INT_MAX 2147483647, while 46340 squared would still fit.
    const Case cases[] = {{-1, 5}, {5, -1}, {INT_MIN, INT_MIN}, {65536, 65536}, {INT_MAX, 2}, {46341, 46341}};
    for (const Case& c : cases) {
        detail::Image<TypeParam> image(3, 2);
        *image.GetPixel(4) = sample_pixel<TypeParam>(9);
        const TypeParam* before = image.GetData();
        if (c.w < 0 || c.h < 0)
            EXPECT_THROW(image.Allocate(c.w, c.h), std::runtime_error) << c.w << " x " << c.h;
        else
            EXPECT_THROW(image.Allocate(c.w, c.h), std::bad_alloc) << c.w << " x " << c.h;
        // A refused allocation must keep the old buffer, its size and a marked pixel.
        EXPECT_EQ(image.GetData(), before) << c.w << " x " << c.h;
        EXPECT_EQ(image.GetWidth(), 3);
        EXPECT_EQ(image.GetHeight(), 2);
        EXPECT_EQ(image.GetPixelCount(), 6);
        EXPECT_TRUE(*image.GetPixel(4) == sample_pixel<TypeParam>(9));
    }
}

TYPED_TEST(ImageBufferTest, ScaleSelectsAReducedImageInTheSameBuffer)
{
    detail::Image<TypeParam> image(101, 51);
    const TypeParam* buffer = image.GetData();
    // At scale 2 the visible size is 101 / 2 = 50 by 51 / 2 = 25, the stride follows the visible
    // width, while GetPixelCount stays at the whole 101 x 51 = 5151.
    image.SetScale(2.0f);
    EXPECT_EQ(image.GetSize(), QSize(50, 25));
    EXPECT_EQ(image.GetStride(), 50);
    EXPECT_EQ(image.GetPixelCount(), 5151);
    EXPECT_EQ(image.GetData(), buffer);
    EXPECT_EQ(image.GetByteSize(), 50 * 25 * int(sizeof(TypeParam)));
    EXPECT_EQ(image.GetBytesPerLine(), 50 * int(sizeof(TypeParam)));
    // Indexing uses the reduced stride: (3, 2) is 2 * 50 + 3 = 103 and row 2 starts at 100.
    EXPECT_EQ(image.GetIndex(3, 2), 103);
    EXPECT_EQ(image.GetPixel(3, 2), image.GetData() + 103);
    EXPECT_EQ(image.GetRow(2), image.GetData() + 100);

    // GetScale reports the scale truncated to 1, yet the size is divided by the exact 1.9: 101 /
    // 1.9 gives 53 and 51 / 1.9 gives 26.
    image.SetScale(1.9f);
    EXPECT_EQ(image.GetScale(), 1);
    EXPECT_EQ(image.GetWidth(), static_cast<int>(101 / 1.9f));
    EXPECT_EQ(image.GetHeight(), static_cast<int>(51 / 1.9f));
}

TYPED_TEST(ImageBufferTest, ScalesBelowOneAreTakenAsOne)
{
    // Fractions, zero, negatives and NaN all behave as scale 1 and keep the full 10 x 8 size.
    for (const float s : {0.5f, 0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()}) {
        detail::Image<TypeParam> image(10, 8);
        image.SetScale(s);
        EXPECT_EQ(image.GetScale(), 1) << s;
        EXPECT_EQ(image.GetSize(), QSize(10, 8)) << s;
    }
    detail::Image<TypeParam> image(10, 8);
    // An infinite scale is accepted as a scale above 1 and shrinks the size to 0 x 0.
    image.SetScale(std::numeric_limits<float>::infinity());
    EXPECT_EQ(image.GetSize(), QSize(0, 0));
    EXPECT_GT(image.GetScale(), 1);
}

TYPED_TEST(ImageBufferTest, ScalingTheWidestEmptyImageStaysInRange)
{
    // A zero height gives no pixels, so the widest width is accepted without a buffer.
    detail::Image<TypeParam> image(INT_MAX, 0);
    image.SetScale(1.0f);
    EXPECT_EQ(image.GetSize(), QSize(INT_MAX, 0));
    image.SetScale(2.0f);
    // INT_MAX as a float rounds up to 2^31, so the halved width comes out as 1073741824 rather
    // than the integer half 1073741823; at scale 1 the width must still come back as INT_MAX
    // without overflowing.
    EXPECT_EQ(image.GetSize(), QSize(1073741824, 0));
}

TYPED_TEST(ImageBufferTest, CopyHasTheSettingsButZeroPixelsInTheWholeBuffer)
{
    detail::Image<TypeParam> source(10, 6);
    fill_with_samples(source);
    source.SetScale(2.0f);
    source.SetOpacity(0.25f);
    source.SetBackground(sample_pixel<TypeParam>(3));
    source.ResetChangedRect();
    source.MarkChanged(1, 1, 2, 2);

    // The copy gets a new buffer of the full 10 x 6 = 60 pixels and the source's scale, opacity,
    // background and changed rectangle, but none of its pixel values.
    const detail::Image<TypeParam> copy(source);
    EXPECT_NE(copy.GetData(), source.GetData());
    EXPECT_EQ(copy.GetPixelCount(), 60);
    EXPECT_EQ(copy.GetSize(), QSize(5, 3));
    EXPECT_EQ(copy.GetFullWidth(), 10);
    EXPECT_EQ(copy.GetFullHeight(), 6);
    EXPECT_EQ(copy.GetScale(), 2);
    EXPECT_EQ(copy.GetOpacity(), 0.25f);
    EXPECT_TRUE(copy.GetBackground() == sample_pixel<TypeParam>(3));
    EXPECT_EQ(copy.GetChangedRect(), (BoundingBox<int>{1, 1, 2, 2}));
    EXPECT_TRUE(copy.IsChanged());
    EXPECT_TRUE(all_pixels_zero(copy)) << "all 60 pixels, not only the 15 of the current scale";
}

TYPED_TEST(ImageBufferTest, AssignmentExchangesStateWithTheSource)
{
    detail::Image<TypeParam> target(4, 4);
    target.SetOpacity(0.5f);
    detail::Image<TypeParam> source(2, 3);
    source.ResetChangedRect();
    const TypeParam* targetPixels = target.GetData();
    const TypeParam* sourcePixels = source.GetData();

    // Copy assignment is expected to exchange buffers, sizes, opacity and changed flags between
    // the two images, so the source ends up holding the target's old state.
    target = source;
    EXPECT_EQ(target.GetData(), sourcePixels);
    EXPECT_EQ(target.GetSize(), QSize(2, 3));
    EXPECT_EQ(target.GetOpacity(), 1.0f);
    EXPECT_FALSE(target.IsChanged());
    EXPECT_EQ(source.GetData(), targetPixels);
    EXPECT_EQ(source.GetSize(), QSize(4, 4));
    EXPECT_EQ(source.GetOpacity(), 0.5f);
    EXPECT_TRUE(source.IsChanged());

    // Moving back exchanges the buffers again, restoring each pointer to its first owner.
    target = std::move(source);
    EXPECT_EQ(target.GetData(), targetPixels);
    EXPECT_EQ(source.GetData(), sourcePixels);
}

TYPED_TEST(ImageBufferTest, MoveTakesThePixelsAndLeavesTheSourceEmpty)
{
    detail::Image<TypeParam> source(3, 3);
    source.SetOpacity(0.75f);
    const TypeParam* pixels = source.GetData();
    // After the move the source must look like a default image: no buffer, 0 x 0, opacity 1 and
    // not changed.
    const detail::Image<TypeParam> moved(std::move(source));
    EXPECT_EQ(moved.GetData(), pixels);
    EXPECT_EQ(moved.GetSize(), QSize(3, 3));
    EXPECT_EQ(moved.GetOpacity(), 0.75f);
    EXPECT_EQ(source.GetData(), nullptr);
    EXPECT_EQ(source.GetPixelCount(), 0);
    EXPECT_EQ(source.GetSize(), QSize(0, 0));
    EXPECT_EQ(source.GetOpacity(), 1.0f);
    EXPECT_FALSE(source.IsChanged());
}

TEST(ImageFormats, EachPixelTypeReportsItsFormats)
{
    // Each alias must report its channel count, QImage format and the GL format and type values it
    // hands on.
    EXPECT_EQ(StraightImage::GetChannels(), 4);
    EXPECT_EQ(StraightImage::GetQImageFormat(), QImage::Format_ARGB32);
    EXPECT_EQ(StraightImage::GetGLFormat(), 0x80E1);
    EXPECT_EQ(StraightImage::GetGLType(), 0x1401);
    EXPECT_EQ(Image::GetChannels(), 4);
    EXPECT_EQ(Image::GetQImageFormat(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(Image::GetGLFormat(), 0x80E1);
    EXPECT_EQ(Image::GetGLType(), 0x1401);
    EXPECT_EQ(ImageOneChannel::GetChannels(), 1);
    EXPECT_EQ(ImageOneChannel::GetQImageFormat(), QImage::Format_Grayscale8);
    EXPECT_EQ(ImageOneChannel::GetGLFormat(), 0x1903);
    EXPECT_EQ(ImageOneChannel::GetGLType(), 0x1401);
}

TEST(PremultipliedImage, OffersTheBaseConstructionAndAssignment)
{
    Image a(4, 2);
    Image b(1, 1);
    const auto* aPixels = a.GetData();
    // Image keeps the exchanging assignment of the base class, so a takes b's 1 x 1 state.
    b = a;
    EXPECT_EQ(b.GetData(), aPixels);
    EXPECT_EQ(a.GetSize(), QSize(1, 1));

    Image moved(std::move(b));
    EXPECT_EQ(moved.GetData(), aPixels);
    EXPECT_EQ(b.GetData(), nullptr);

    // The copy has the 4 x 2 size but its own buffer.
    const Image copy(moved);
    EXPECT_EQ(copy.GetSize(), QSize(4, 2));
    EXPECT_NE(copy.GetData(), aPixels);
}

} // namespace
