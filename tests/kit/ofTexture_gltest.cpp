// Textures from pixels of every channel count: the counts with an upload format draw as their
// colour, the others are refused before anything is read.
#include "test_gl_window.h"

#include "kit/ofGraphics.h"
#include "kit/ofTexture.h"

namespace {

TEST(KitTexture, PixelsOfOneThreeOrFourChannelsDrawAndOthersAreRefused)
{
    struct Case
    {
        int channels;
        bool accepted;
        ofColor drawn; // the texture drawn over black, bytes 200, 100, 50, 255 per pixel as far as they go
    };
    const Case cases[] = {
        {1, true, ofColor(200, 200, 200)}, {2, false, {}}, {3, true, ofColor(200, 100, 50)},
        {4, true, ofColor(200, 100, 50)},  {5, false, {}},
    };
    kittest::ensureWindow();
    for (const Case& c : cases) {
        ofPixels pixels;
        pixels.allocate(3, 2, c.channels);
        const unsigned char bytes[] = {200, 100, 50, 255, 255};
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = bytes[i % static_cast<std::size_t>(c.channels)];

        ofTexture allocated;
        ofTexture loaded;
        if (!c.accepted) {
            EXPECT_THROW(allocated.allocate(pixels), ofGLAllocationError) << c.channels << " channels";
            EXPECT_THROW(loaded.loadData(pixels), ofGLAllocationError) << c.channels << " channels";
            EXPECT_FALSE(allocated.isAllocated());
            EXPECT_FALSE(loaded.isAllocated());
            continue;
        }
        allocated.allocate(pixels);
        loaded.loadData(pixels);
        for (const ofTexture* texture : {&allocated, &loaded}) {
            const ofPixels drawn = kittest::renderToPixels(6, 4, GL_RGB, 0, [&] {
                ofClear(0, 0, 0, 255);
                ofSetColor(255);
                texture->draw(0, 0, 6, 4);
            });
            EXPECT_PIXEL_NEAR(drawn, 3, 2, c.drawn, 1);
        }
    }
}

} // namespace
