#pragma once
// A kit window for the painting tests. Each suite that needs one opens it, unless a window is
// open already, and closes only a window it opened, so suites of other files can open their own.
#include "kit/ofAppRunner.h"
#include "kit/ofColor.h"
#include "kit/ofPixels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace painttest {

class GlTest : public ::testing::Test
{
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

private:
    static std::shared_ptr<ofAppBaseWindow>& ownWindow();
};

std::string describe(const ofColor& c);
// The largest channel difference between two colours, alpha included.
int channel_distance(const ofColor& a, const ofColor& b);
// Saves the pixels as a PNG below the test output folder, for a look by eye.
void save_preview(const ofPixels& pixels, const std::string& name);

} // namespace painttest
