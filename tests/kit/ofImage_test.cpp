// Pixels and images without a window: PNG in and out, filtering resize.
#include "kit/ofImage.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

ofPixels gradient(int width, int height, int channels)
{
    ofPixels pixels;
    pixels.allocate(width, height, channels);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>((i * 37) % 256);
    return pixels;
}

// A white disc on transparent black, like the program's stamp image.
ofPixels disc(int size)
{
    ofPixels pixels;
    pixels.allocate(size, size, OF_IMAGE_COLOR_ALPHA);
    // For 512 the radius is 248, leaving a transparent margin of 8 pixels. The distance is
    // measured from pixel centres, hence the +0.5.
    const float r = size / 2.0f - 8.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - size / 2.0f;
            const float dy = y + 0.5f - size / 2.0f;
            if (dx * dx + dy * dy <= r * r)
                pixels.setColor(x, y, ofColor(255, 255, 255, 255));
        }
    return pixels;
}

} // namespace

TEST(KitImage, PngBufferRoundTripKeepsEveryByte)
{
    for (const int channels : {1, 3, 4}) {
        for (const int width : {1, 7, 64}) {
            SCOPED_TRACE(std::to_string(channels) + " channels, width " + std::to_string(width));
            const ofPixels original = gradient(width, 5, channels);
            ofBuffer png;
            ASSERT_TRUE(ofSaveImage(original, png));
            ASSERT_GT(png.size(), 8u);
            // A PNG starts with an 8-byte signature whose bytes 1 to 3 are "PNG".
            EXPECT_EQ(std::string(png.getData() + 1, 3), "PNG");
            ofPixels loaded;
            ASSERT_TRUE(ofLoadImage(loaded, png));
            EXPECT_EQ(loaded.getWidth(), width);
            EXPECT_EQ(loaded.getHeight(), 5);
            EXPECT_EQ(loaded.getNumChannels(), channels);
            // Widths 1 and 7 with 1 or 3 channels give rows that are not a multiple of 4 bytes (7
            // × 3 = 21), so any row padding shows up as a byte mismatch.
            EXPECT_TRUE(std::equal(loaded.getData(), loaded.getData() + loaded.size(), original.getData()));
        }
    }
}

TEST(KitImage, PngFileRoundTripThroughImage)
{
    const std::string path = std::string(VERANDEL_TEST_OUTPUT_DIR) + "/kit/round_trip.png";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ofImage image;
    image.setFromPixels(gradient(9, 4, 4));
    ASSERT_TRUE(image.save(path));
    ofImage loaded;
    ASSERT_TRUE(loaded.load(path));
    // The alpha channel survives the file, so the type stays OF_IMAGE_COLOR_ALPHA.
    EXPECT_EQ(loaded.getImageType(), OF_IMAGE_COLOR_ALPHA);
    EXPECT_EQ(loaded.getColor(3, 2), image.getColor(3, 2));
}

TEST(KitImage, DamagedDataFailsAndLeavesThePixelsAlone)
{
    ofPixels pixels = gradient(3, 3, 3);
    const ofPixels before = pixels;
    for (const std::string& bytes :
         {std::string(), std::string("not an image"), std::string("\x89PNG\r\n\x1a\n", 8)}) {
        SCOPED_TRACE("bytes: " + bytes);
        EXPECT_FALSE(ofLoadImage(pixels, ofBuffer(bytes)));
        EXPECT_EQ(pixels.getWidth(), 3);
        EXPECT_TRUE(std::equal(pixels.getData(), pixels.getData() + pixels.size(), before.getData()));
    }
    ofImage image;
    EXPECT_FALSE(image.load("/no/such/file.png"));
    // A failed load leaves the image unallocated rather than half filled.
    EXPECT_FALSE(image.isAllocated());
}

TEST(KitImage, ShrinkingADiscKeepsItAntialiasedWithoutDarkFringes)
{
    ofImage image;
    // No texture is made, so the resize runs without a GL context.
    image.setUseTexture(false);
    image.setFromPixels(disc(512));
    image.resize(6, 6);
    ASSERT_EQ(image.getWidth(), 6.0f);
    const ofPixels& p = image.getPixels();
    int partial = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            const ofColor c = p.getColor(x, y);
            partial += (c.a > 0 && c.a < 255) ? 1 : 0;
            if (c.a > 0) { // colour stays white wherever there is coverage
                EXPECT_GE(c.r, 250) << "at (" << x << ", " << y << ") alpha " << int(c.a);
            }
        }
    // A hard-edged shrink would give no partly covered rim pixels; at least 8 are required.
    EXPECT_GE(partial, 8) << "rim pixels with partial coverage";
    EXPECT_GT(p.getColor(2, 2).a, 200);
    // The corner pixel lies mostly in the transparent margin, so its alpha must be low.
    EXPECT_LT(p.getColor(0, 0).a, 60);
}

TEST(KitImage, ResizeToZeroLeavesTheImageUnchanged)
{
    ofImage image;
    image.setFromPixels(gradient(10, 8, 3));
    const ofColor before = image.getColor(4, 4);
    // Zero or negative sizes must be ignored, leaving the 10 × 8 picture and its pixels unchanged.
    for (const auto& size : {std::pair{0, 5}, std::pair{5, 0}, std::pair{0, 0}, std::pair{-3, 4}}) {
        image.resize(size.first, size.second);
        EXPECT_EQ(image.getWidth(), 10.0f);
        EXPECT_EQ(image.getHeight(), 8.0f);
        EXPECT_EQ(image.getColor(4, 4), before);
    }
}

// Refused before any allocation: under AddressSanitizer a request the allocator cannot meet
// is itself reported as a fault.
TEST(KitImage, PixelsRefuseImpossibleSizes)
{
    struct Case
    {
        int width;
        int height;
        int channels;
    };
    // Negative dimensions or channels, and products too large for memory or for the size type. For
    // example, 2^20 × 2^20 × 4 is 2^42 bytes.
    const Case cases[] = {
        {-1, 10, 3},
        {10, 10, -4},
        {1 << 30, 1 << 30, 4},
        {1 << 20, 1 << 20, 4},
        {INT_MAX, INT_MAX, INT_MAX},
        {INT_MAX, 1 << 16, 1},
    };
    for (const Case& c : cases) {
        ofPixels pixels;
        // A 2 × 3 × 4 = 24-byte allocation, which every refused call must keep.
        pixels.allocate(2, 3, 4);
        EXPECT_THROW(pixels.allocate(c.width, c.height, c.channels), std::bad_alloc)
            << c.width << " x " << c.height << " x " << c.channels;
        EXPECT_EQ(pixels.size(), 24u) << "kept what it had";
        // setFromPixels must refuse the size before it reads anything from the null source.
        EXPECT_THROW(pixels.setFromPixels(nullptr, c.width, c.height, c.channels), std::bad_alloc);
    }
    ofPixels pixels;
    // A zero width is not an error; it just leaves the pixels unallocated.
    pixels.allocate(0, 10, 3);
    EXPECT_FALSE(pixels.isAllocated());
}

TEST(KitImage, ImageWithoutWindowMakesNoTexture)
{
    ofImage image;
    image.setFromPixels(gradient(4, 4, 4));
    // Without a window no GL texture is made, and drawing does nothing.
    EXPECT_FALSE(image.getTexture().isAllocated());
    image.draw(0, 0); // nothing to draw into, and no crash
}
