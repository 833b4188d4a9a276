#pragma once
// One kit window shared by the tests of a binary, with helpers that read
// back what was drawn.
#include "kit/ofAppRunner.h"
#include "kit/ofFbo.h"
#include "kit/ofPixels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace kittest {

constexpr int kWindowWidth = 320;
constexpr int kWindowHeight = 240;

// Opens the window on first use and keeps it for the rest of the binary.
void ensureWindow();
void closeWindow();

// A frame buffer of the given size, drawn into by `draw` and read back.
template <class Draw>
ofPixels renderToPixels(int width, int height, int internalFormat, int samples, Draw draw)
{
    ensureWindow();
    ofFbo fbo;
    fbo.allocate(width, height, internalFormat, samples);
    fbo.begin();
    draw();
    fbo.end();
    ofPixels pixels;
    fbo.readToPixels(pixels);
    return pixels;
}

// Writes the pixels as a PNG in the test output folder for a look by eye.
void savePreview(const ofPixels& pixels, const std::string& name);

std::string describe(const ofColor& c);

} // namespace kittest

// Compares a pixel with an expected colour, channel by channel within a tolerance.
#define EXPECT_PIXEL_NEAR(pixels, x, y, expected, tolerance)                                                 \
    do {                                                                                                     \
        const ofColor got_ = (pixels).getColor((x), (y));                                                    \
        const ofColor want_ = (expected);                                                                    \
        const bool near_ =                                                                                   \
            std::abs(got_.r - want_.r) <= (tolerance) && std::abs(got_.g - want_.g) <= (tolerance) &&        \
            std::abs(got_.b - want_.b) <= (tolerance) && std::abs(got_.a - want_.a) <= (tolerance);          \
        EXPECT_TRUE(near_) << "pixel (" << (x) << ", " << (y) << "): expected " << kittest::describe(want_)  \
                           << ", got " << kittest::describe(got_);                                           \
    } while (false)
