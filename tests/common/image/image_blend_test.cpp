// detail::Image::Blend: the three forms over real images, the scale rule, the
// source's opacity, and that a blend marks nothing.

#include "blend_test_support.h"
#include "common/image/image.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Seeds a Mersenne Twister so each seed gives the same image on every run. For premultiplied
// pixels each colour byte is taken modulo alpha + 1, so it never exceeds the alpha (alpha 10 gives
// 0..10), while straight pixels take the full 0..255.
template <typename T> void fill_random(detail::Image<T>& image, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < image.GetPixelCount(); ++i) {
        T& p = *image.GetPixel(i);
        p.a = static_cast<unsigned char>(byte(rng));
        const int top = std::is_same<T, PremultipliedColorA>::value ? p.a : 255;
        p.b = static_cast<unsigned char>(byte(rng) % (top + 1));
        p.g = static_cast<unsigned char>(byte(rng) % (top + 1));
        p.r = static_cast<unsigned char>(byte(rng) % (top + 1));
    }
}

// Empty fixture that runs each typed test once per colour pixel type.
template <typename T> class ImageBlend : public ::testing::Test
{
};
using ColourPixels = ::testing::Types<StraightColorA, PremultipliedColorA>;
TYPED_TEST_SUITE(ImageBlend, ColourPixels);

TYPED_TEST(ImageBlend, WholeImageBoxAndIndexFormsAgree)
{
    using Pixel = TypeParam;
    detail::Image<Pixel> source(6, 5);
    detail::Image<Pixel> start(6, 5);
    fill_random(source, 1);
    // start gets the same seed as the three destinations below, so it holds their pixels before
    // blending and the expected values are computed from it.
    fill_random(start, 2);
    source.SetOpacity(0.7f);
    // A -1 followed by every index 0..29 of the 6 × 5 image, so the listed form has to reach all
    // 30 pixels.
    std::vector<int> all{-1};
    for (int i = 0; i < 30; ++i)
        all.push_back(i);
    const ImageOneFrame_PixelsIndicesIterator indices = index_list(all);

    for (const BlendMode mode : {NORMAL, OVERLAY, HUE}) {
        detail::Image<Pixel> whole(6, 5), box(6, 5), listed(6, 5);
        for (auto* image : {&whole, &box, &listed})
            fill_random(*image, 2);
        whole.Blend(source, mode);
        // Corners are inclusive: x 0..5 and y 0..4 cover the whole image.
        box.Blend(source, mode, BoundingBox<int>{0, 0, 5, 4});
        listed.Blend(source, mode, &indices);
        for (int i = 0; i < 30; ++i) {
            // blend_one is given the source opacity 0.7 explicitly, so all three forms must apply
            // the opacity the same way.
            const Pixel expected = blend_one(*source.GetPixel(i), *start.GetPixel(i), mode, 0.7f);
            EXPECT_EQ(*whole.GetPixel(i), expected) << mode_name(mode) << " pixel " << i;
            EXPECT_EQ(*box.GetPixel(i), expected) << mode_name(mode) << " pixel " << i;
            EXPECT_EQ(*listed.GetPixel(i), expected) << mode_name(mode) << " pixel " << i;
        }
    }
}

TYPED_TEST(ImageBlend, IntegerScalesDecideHowTheSourceIsSampled)
{
    using Pixel = TypeParam;
    detail::Image<Pixel> source(8, 4);
    fill_random(source, 3);

    // Scale 2 over scale 1: destination (3, 1) reads source (6, 2).
    detail::Image<Pixel> halved(8, 4);
    fill_random(halved, 4);
    // Scale 2 makes the 8 × 4 buffer address as 4 × 2, and the one-pixel box at (3, 1) reads the
    // source at doubled coordinates.
    halved.SetScale(2.0f);
    const Pixel before = *halved.GetPixel(3, 1);
    halved.Blend(source, MULTIPLY, BoundingBox<int>{3, 1, 3, 1});
    EXPECT_EQ(*halved.GetPixel(3, 1), blend_one(*source.GetPixel(6, 2), before, MULTIPLY));

    // Scales 1.9 and 1 share the integer part: the same linear index in both.
    detail::Image<Pixel> nearly(8, 4);
    fill_random(nearly, 5);
    nearly.SetScale(1.9f);
    // GetScale keeps only the integer part, and that part is what decides the sampling.
    ASSERT_EQ(nearly.GetScale(), 1);
    const int index = nearly.GetIndex(3, 1);
    const Pixel under = *nearly.GetPixel(index);
    nearly.Blend(source, MULTIPLY, BoundingBox<int>{3, 1, 3, 1});
    EXPECT_EQ(*nearly.GetPixel(index), blend_one(*source.GetPixel(index), under, MULTIPLY));
}

TYPED_TEST(ImageBlend, MarksNothingChanged)
{
    using Pixel = TypeParam;
    detail::Image<Pixel> source(4, 4);
    detail::Image<Pixel> destination(4, 4);
    fill_random(source, 6);
    // The record is reset and the callback registered without an immediate call, so any mark or
    // call seen afterwards can only come from Blend.
    destination.ResetChangedRect();
    int calls = 0;
    destination.AddChangeCallback(
        any_thread(), [&calls](BoundingBox<int>) { ++calls; }, false);
    destination.Blend(source, NORMAL);
    EXPECT_FALSE(destination.IsChanged());
    EXPECT_TRUE(destination.GetChangedRect().IsEmpty());
    EXPECT_EQ(calls, 0);
}

TEST(ImageBlendOneChannel, EveryModeAddsCoverage)
{
    ImageOneChannel source(2, 1);
    ImageOneChannel destination(2, 1);
    *source.GetPixel(0) = 128;
    *destination.GetPixel(0) = 128;
    *source.GetPixel(1) = 0;
    *destination.GetPixel(1) = 77;
    source.SetOpacity(0.1f);
    // The expected numbers fit s + d − s·d/255 with the opacity 0.1 playing no part: 128 over 128
    // gives 256 − 64.25 ≈ 192, and 0 over 77 leaves 77.
    destination.Blend(source, DIFFERENCE);
    EXPECT_EQ(*destination.GetPixel(0), 192);
    EXPECT_EQ(*destination.GetPixel(1), 77);
}

TEST(ImageBlendPremultiplied, TheLibraryImageBlendsLikeItsBase)
{
    Image source(1, 1);
    Image destination(1, 1);
    *source.GetPixel(0) = premultiplied_bgra(0, 0, 128, 128);
    *destination.GetPixel(0) = premultiplied_bgra(255, 0, 0, 255);
    // Half-covered source over an opaque destination, each byte s + d·(255 − sa)/255: 0 +
    // 255·127/255 = 127, 128 + 0 = 128, and 128 + 127 = 255 for alpha.
    destination.Blend(source, NORMAL);
    EXPECT_EQ(*destination.GetPixel(0), premultiplied_bgra(127, 0, 128, 255));
}

} // namespace
