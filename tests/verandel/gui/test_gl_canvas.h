#pragma once
// A kit window shared by the drawing tests of this folder, and read-back of
// what the toolkit draws into an offscreen buffer.
#include "kit/ofFbo.h"
#include "kit/ofPixels.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace guitest {

// Opens the window on first use and keeps it until the binary ends.
void ensureWindow();
// Closes the window and opens a new one, as a second run of the program in one process would.
void reopenWindow();
// The window, plus what the application's set-up does before any widget is
// drawn: the stamp image of the smooth discs and the unit quad.
void prepareDrawing();

// An opaque RGB buffer cleared to the background grey, drawn into and read back.
ofPixels render(int width, int height, const std::function<void()>& draw, int background = 0);

// Writes the pixels as a PNG in the test output folder, to look at by eye.
std::string savePreview(const ofPixels& pixels, const std::string& name);

std::string describe(const ofColor& c);

// The pixel's RGB within a tolerance of the expected colour's.
::testing::AssertionResult rgbNear(const ofPixels& pixels, int x, int y, const ofColor& expected,
                                   int tolerance);

} // namespace guitest
