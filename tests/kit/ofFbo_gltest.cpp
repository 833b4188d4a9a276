// Frame buffers: allocation limits, multisample resolve and a pixel-exact
// round trip through PNG.
#include "test_gl_window.h"

#include "kit/ofGraphics.h"
#include "kit/ofImage.h"

#include <new>
#include <string>
#include <utility>
#include <vector>

// Asking for a buffer 20000 pixels wide or tall, or 0 or -5 wide, must throw std::bad_alloc, leave
// the earlier 16 by 8 allocation in place, and leave no pending GL error.
TEST(KitFbo, OversizedOrEmptyAllocationThrowsBadAllocAndKeepsTheBuffer)
{
    kittest::ensureWindow();
    ofFbo fbo;
    fbo.allocate(16, 8, GL_RGB, 0);
    struct Size
    {
        int width, height, samples;
    };
    for (const Size size : {Size{20000, 10, 0}, Size{10, 20000, 4}, Size{0, 10, 0}, Size{-5, 10, 0}}) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height) + ", samples " +
                     std::to_string(size.samples));
        EXPECT_THROW(fbo.allocate(size.width, size.height, GL_RGB, size.samples), std::bad_alloc);
        EXPECT_EQ(fbo.getWidth(), 16.0f);
        EXPECT_EQ(fbo.getHeight(), 8.0f);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST(KitFbo, BeginClearsNothingAndEndRestoresTheOuterTarget)
{
    kittest::ensureWindow();
    ofFbo inner;
    inner.allocate(4, 4, GL_RGB, 0);
    // Draws into a 40 by 20 target; the inner 4 by 4 buffer is begun and ended inside it, so end
    // must put back the outer target and its size.
    const ofPixels outer = kittest::renderToPixels(40, 20, GL_RGB, 0, [&] {
        ofClear(0, 0, 255, 255);
        inner.begin();
        ofClear(255, 0, 0, 255);
        inner.end();
        inner.begin(); // a second pass keeps the first one's content
        inner.end();
        ofSetColor(255);
        // At 30, 10 with size 10 this square only fits the 40 by 20 outer buffer, so a white pixel
        // at 35, 15 shows that the outer size was restored.
        ofDrawRectangle(30, 10, 10, 10); // lands in the outer buffer at its own size
    });
    ofPixels innerPixels;
    inner.readToPixels(innerPixels);
    EXPECT_PIXEL_NEAR(innerPixels, 2, 2, ofColor(255, 0, 0), 0);
    EXPECT_PIXEL_NEAR(outer, 5, 5, ofColor(0, 0, 255), 0);
    EXPECT_PIXEL_NEAR(outer, 35, 15, ofColor(255, 255, 255), 0);
}

// Renders with 4 samples and checks that the resolve gives partial coverage along the triangle's
// diagonal edge.
TEST(KitFbo, FourSamplesResolveToAntialiasedEdges)
{
    const ofPixels pixels = kittest::renderToPixels(64, 64, GL_RGB, 4, [] {
        ofClear(0, 0, 0, 255);
        ofSetColor(255);
        ofBeginShape(); // a triangle whose long edge runs diagonally
        ofVertex(0, 0);
        ofVertex(64, 0);
        ofVertex(0, 64);
        ofEndShape(true);
    });
    kittest::savePreview(pixels, "multisample_triangle");
    EXPECT_PIXEL_NEAR(pixels, 10, 10, ofColor(255, 255, 255), 0);
    EXPECT_PIXEL_NEAR(pixels, 60, 60, ofColor(0, 0, 0), 0);
    int partial = 0;
    for (int x = 0; x < 64; ++x) {
        // The pixels (x, 63 - x) follow the edge from (64, 0) to (0, 64); more than 32 of these 64
        // must be neither fully black nor fully white.
        const int v = pixels.getColor(x, 63 - x).r;
        partial += (v > 0 && v < 255) ? 1 : 0;
    }
    EXPECT_GT(partial, 32) << "pixels on the diagonal edge with partial coverage";
}

TEST(KitFbo, EndWithARegionResolvesOnlyThatRegion)
{
    kittest::ensureWindow();
    struct Case
    {
        ofRectangle region;
        // Pixels that must show the new drawing, and pixels that must keep the old resolve.
        std::vector<std::pair<int, int>> resolved;
        std::vector<std::pair<int, int>> kept;
    };
    // The fractional box 4.5 to 4.7 by 2.5 to 2.7 touches only pixel 4, 2. The box from -10 to 5
    // across and -10 to 90 down covers columns 0 to 4 over all 16 rows.
    const Case cases[] = {
        {{0, 0, 32, 16}, {{0, 0}, {31, 15}}, {}},
        {{4, 2, 8, 6}, {{4, 2}, {11, 7}}, {{3, 2}, {12, 7}, {4, 1}, {4, 8}, {31, 15}}},
        // Fractions take in the pixels they touch.
        {{4.5f, 2.5f, 0.2f, 0.2f}, {{4, 2}}, {{5, 2}, {4, 3}, {3, 2}}},
        // Beyond the buffer: what lies inside is resolved.
        {{-10, -10, 15, 100}, {{0, 0}, {4, 15}}, {{5, 0}, {31, 15}}},
        {{0, 0, 0, 0}, {}, {{0, 0}, {31, 15}}},
    };
    ofFbo fbo;
    fbo.allocate(32, 16, GL_RGB, 4);
    // Each case first resolves a full blue frame, then draws red and resolves only the region.
    // Pixels inside the region must turn red, and those outside must stay blue.
    for (const Case& c : cases) {
        fbo.begin();
        ofClear(0, 0, 255, 255);
        fbo.end();
        fbo.begin();
        ofClear(255, 0, 0, 255);
        fbo.end(c.region);
        ofPixels pixels;
        fbo.readToPixels(pixels);
        const std::string box = std::to_string(c.region.x) + ", " + std::to_string(c.region.y) + ", " +
                                std::to_string(c.region.width) + " x " + std::to_string(c.region.height);
        for (const auto& [x, y] : c.resolved) {
            EXPECT_EQ(pixels.getColor(x, y), ofColor(255, 0, 0)) << box << " at " << x << ", " << y;
        }
        for (const auto& [x, y] : c.kept) {
            EXPECT_EQ(pixels.getColor(x, y), ofColor(0, 0, 255)) << box << " at " << x << ", " << y;
        }
    }
}

TEST(KitFbo, ReadPngLoadAndDrawGivesTheSamePixelsForAnOddWidth)
{
    // At 37 pixels of RGB each row is 111 bytes, not a multiple of four, so any padding error in
    // the PNG round trip would shift rows.
    constexpr int kWidth = 37;
    constexpr int kHeight = 23;
    const auto pattern = [] {
        ofClear(0, 0, 0, 255);
        for (int x = 0; x < kWidth; ++x) {
            // Each column gets its own colour, and its height varies with x % 5, so both columns
            // and rows differ; x * 7 reaches at most 252.
            ofSetColor(x * 7, 255 - x * 5, (x * 31) % 256);
            ofDrawRectangle(static_cast<float>(x), 0, 1, static_cast<float>(kHeight - x % 5));
        }
    };
    const ofPixels original = kittest::renderToPixels(kWidth, kHeight, GL_RGB, 0, pattern);
    ASSERT_EQ(original.getWidth(), kWidth);

    ofBuffer png;
    // Encodes the pixels as PNG into memory, and the image is loaded back from that buffer with no
    // file in between.
    ASSERT_TRUE(ofSaveImage(original, png));
    ofImage loaded;
    ASSERT_TRUE(loaded.load(png));
    const ofPixels redrawn = kittest::renderToPixels(kWidth, kHeight, GL_RGB, 0, [&] {
        ofSetColor(255);
        loaded.draw(0, 0);
    });
    ASSERT_EQ(redrawn.size(), original.size());
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            EXPECT_PIXEL_NEAR(redrawn, x, y, original.getColor(x, y), 0);
}

// The texture reference is the buffer's own: it survives a new allocation and shows it, and
// one buffer's unallocated texture is no other buffer's.
TEST(KitFbo, TextureReferenceFollowsReallocationAndIsTheBuffersOwn)
{
    kittest::ensureWindow();
    ofFbo fbo;
    ofFbo other;
    // The reference is taken before allocation and kept across every later reallocation below.
    ofTexture& texture = fbo.getTexture();
    EXPECT_FALSE(texture.isAllocated());
    EXPECT_NE(&texture, &other.getTexture());

    ofPixels red;
    red.allocate(2, 2, OF_IMAGE_COLOR);
    red.setColor(ofColor(255, 0, 0));
    // Writes into one unallocated buffer's texture; the checks after it confirm the other buffer's
    // texture, both the mutable and the const access, stays unallocated.
    texture.allocate(red);
    EXPECT_FALSE(other.getTexture().isAllocated()) << "writing one unallocated buffer's texture";
    EXPECT_FALSE(static_cast<const ofFbo&>(other).getTexture().isAllocated());

    for (const auto& [width, height] : {std::pair{8, 4}, std::pair{16, 12}, std::pair{5, 7}}) {
        fbo.allocate(width, height, GL_RGBA);
        // Each reallocation must keep the same texture object, with its size updated to the new
        // width and height.
        EXPECT_EQ(&fbo.getTexture(), &texture);
        EXPECT_EQ(texture.getWidth(), width);
        EXPECT_EQ(texture.getHeight(), height);
    }
    // Clearing the buffer leaves the same held reference unallocated.
    fbo.clear();
    EXPECT_FALSE(texture.isAllocated());
}
