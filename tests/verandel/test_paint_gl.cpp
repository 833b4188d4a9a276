/*
 * Gives GL test suites a kit window and colour helpers for pixel checks.
 */
#include "test_paint_gl.h"

#include "kit/ofImage.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace painttest {

std::shared_ptr<ofAppBaseWindow>& GlTest::ownWindow()
{
    // Holds only a window this suite created; it stays empty when a window was already open, so
    // teardown leaves that window alone.
    static std::shared_ptr<ofAppBaseWindow> window;
    return window;
}

void GlTest::SetUpTestSuite()
{
    if (ofGetWindowPtr()) {
        return;
    }
    ofGLFWWindowSettings settings;
    settings.setGLVersion(3, 0);
    settings.width = 320;
    settings.height = 240;
    settings.numSamples = 0;
    ownWindow() = ofCreateWindow(settings);
}

void GlTest::TearDownTestSuite()
{
    ownWindow().reset();
}

std::string describe(const ofColor& c)
{
    std::ostringstream out;
    out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
    return out.str();
}

int channel_distance(const ofColor& a, const ofColor& b)
{
    // Channels promote to int before subtracting, so nothing wraps: (10,20,30,255) against
    // (12,15,30,255) gives 5.
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

void save_preview(const ofPixels& pixels, const std::string& name)
{
    const std::string folder = VERANDEL_TEST_OUTPUT_DIR "/verandel";
    // An existing folder is accepted; a failure to create one throws.
    std::filesystem::create_directories(folder);
    ofSaveImage(pixels, folder + "/" + name + ".png");
}

} // namespace painttest
