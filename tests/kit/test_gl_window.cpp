/*
 * Keeps one kit window alive for a whole test binary and gives helpers to save and describe drawn
 * pixels. ensureWindow creates the window once and holds it in a function-local static. A global
 * gtest environment closes it in TearDown after the last test. savePreview writes PNGs under the
 * build's test output folder, and describe formats a colour for failure messages.
 */
#include "test_gl_window.h"

#include "kit/ofImage.h"

#include <filesystem>
#include <sstream>

namespace kittest {
namespace {
std::shared_ptr<ofAppBaseWindow>& window()
{
    static std::shared_ptr<ofAppBaseWindow> w;
    return w;
}

// Closes the window after the last test, while everything it needs still exists.
class WindowEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { closeWindow(); }
};
const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new WindowEnvironment);
} // namespace

void ensureWindow()
{
    if (window())
        return;
    ofGLFWWindowSettings settings;
    settings.setGLVersion(3, 0);
    settings.width = kWindowWidth;
    settings.height = kWindowHeight;
    settings.numSamples = 0;
    window() = ofCreateWindow(settings);
}

void closeWindow()
{
    window().reset();
}

void savePreview(const ofPixels& pixels, const std::string& name)
{
    std::filesystem::create_directories(VERANDEL_TEST_OUTPUT_DIR "/kit");
    ofSaveImage(pixels, std::string(VERANDEL_TEST_OUTPUT_DIR "/kit/") + name + ".png");
}

std::string describe(const ofColor& c)
{
    std::ostringstream out;
    out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
    return out.str();
}

} // namespace kittest
