/*
 * Manages one kit window for every drawing test in the binary and renders into an offscreen buffer
 * whose pixels are read back. ensureWindow opens the window lazily, a global gtest environment
 * releases it after the last test, and reopenWindow replaces it. prepareDrawing adds the resources
 * the toolkit expects and creates each one only once. render, rgbNear and describe turn a drawing
 * into per-pixel assertions with readable failure text.
 */
#include "test_gl_canvas.h"

#include "common/qt/image_loading.h"
#include "kit/ofAppRunner.h"
#include "kit/ofGraphics.h"
#include "kit/ofImage.h"
#include "verandel/gui/DrawingHelpers.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

namespace guitest {
namespace {
std::shared_ptr<ofAppBaseWindow>& window()
{
    // A function-local static, so every test shares the same window and it exists only after the
    // first ensureWindow call.
    static std::shared_ptr<ofAppBaseWindow> w;
    return w;
}

// Closes the window after the last test, while the textures it owns can still go.
class WindowEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { window().reset(); }
};
// Registered during static initialisation, before any test runs; gtest takes ownership of the
// environment object.
const auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new WindowEnvironment);
} // namespace

void ensureWindow()
{
    if (window())
        return;
    ofGLFWWindowSettings settings;
    settings.setGLVersion(3, 0);
    settings.width = 640;
    settings.height = 480;
    // No multisampling, so each pixel has a single, predictable colour.
    settings.numSamples = 0;
    window() = ofCreateWindow(settings);
}

void reopenWindow()
{
    window().reset();
    ensureWindow();
}

void prepareDrawing()
{
    ensureWindow();
    // The stamp image is loaded only on the first call; later calls find it allocated.
    if (!smoothStampImage().isAllocated())
        load_image(":/images/circle.png", smoothStampImage());
    ofMesh& mesh = unitQuad().getMesh();
    // A non-empty mesh means the quad was already built, so repeated calls do not append more
    // vertices.
    if (mesh.getNumVertices() > 0)
        return;
    // The corners go counter-clockwise from (0, 0), with texture coordinates equal to their x and
    // y, so the two triangles 0-1-2 and 2-3-0 cover the unit square.
    for (const ofVec3f corner : {ofVec3f(0, 0, 0), ofVec3f(1, 0, 0), ofVec3f(1, 1, 0), ofVec3f(0, 1, 0)}) {
        mesh.addVertex(corner);
        mesh.addTexCoord(ofVec2f(corner.x, corner.y));
    }
    mesh.addTriangle(0, 1, 2);
    mesh.addTriangle(2, 3, 0);
}

ofPixels render(int width, int height, const std::function<void()>& draw, int background)
{
    ensureWindow();
    ofFbo fbo;
    // An RGB buffer with no multisampling, so there is no alpha channel and read-back is exact.
    fbo.allocate(width, height, GL_RGB, 0);
    fbo.begin();
    // The background is a grey level from 0 to 255 with full alpha; the default of 0 clears to
    // black.
    ofClear(static_cast<float>(background), 255.0f);
    draw();
    fbo.end();
    ofPixels pixels;
    fbo.readToPixels(pixels);
    return pixels;
}

std::string savePreview(const ofPixels& pixels, const std::string& name)
{
    const std::string folder = VERANDEL_TEST_OUTPUT_DIR "/verandel_gui";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + name + ".png";
    ofSaveImage(pixels, path);
    return path;
}

std::string describe(const ofColor& c)
{
    std::ostringstream out;
    out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
    return out.str();
}

::testing::AssertionResult rgbNear(const ofPixels& pixels, int x, int y, const ofColor& expected,
                                   int tolerance)
{
    const ofColor got = pixels.getColor(x, y);
    // Alpha is ignored, and each channel passes when it is at most tolerance away, so a tolerance
    // of 0 requires an exact match.
    if (std::abs(got.r - expected.r) <= tolerance && std::abs(got.g - expected.g) <= tolerance &&
        std::abs(got.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << "): expected " << describe(expected) << " within " << tolerance
           << ", got " << describe(got);
}

} // namespace guitest
