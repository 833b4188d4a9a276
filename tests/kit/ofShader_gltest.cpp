// The program's own shaders get the documented inputs, and kit draws use
// them while they are bound.
#include "test_gl_window.h"

#include "kit/ofFileUtils.h"
#include "kit/ofGraphics.h"
#include "kit/ofImage.h"
#include "kit/ofShader.h"

#include <filesystem>
#include <fstream>

namespace {

// Uses the input names the kit is expected to supply: the combined matrix as
// modelViewProjectionMatrix and the attributes position and texcoord.
const char* const kVertex = R"(#version 130
uniform mat4 modelViewProjectionMatrix;
in vec4 position;
in vec2 texcoord;
out vec2 uv;
void main()
{
    uv = texcoord;
    gl_Position = modelViewProjectionMatrix * position;
}
)";

// Shows the texture coordinate as red and green, scaled by a uniform.
const char* const kFragment = R"(#version 130
uniform float gain;
uniform vec4 globalColor;
uniform sampler2D tex0;
in vec2 uv;
out vec4 fragColor;
void main()
{
    fragColor = vec4(uv * gain, texture(tex0, uv).b * globalColor.b, 1.0);
}
)";

} // namespace

TEST(KitShader, ProgramShaderGetsTexCoordsFromTheTopLeftAndItsUniforms)
{
    kittest::ensureWindow();
    ofShader shader;
    // Every later draw needs this program, so the test stops here if compiling or linking fails.
    ASSERT_TRUE(shader.loadFromSource(kVertex, kFragment));
    ofPixels blue;
    blue.allocate(4, 4, OF_IMAGE_COLOR);
    blue.setColor(ofColor(0, 0, 255));
    ofImage image;
    image.setFromPixels(blue);
    // The blue image is drawn into a frame buffer first, so the later draw samples a frame
    // buffer's texture rather than the image's own.
    ofFbo source;
    source.allocate(64, 64, GL_RGB, 0);
    source.begin();
    ofSetColor(255);
    image.draw(0, 0, 64, 64);
    source.end();

    const ofPixels pixels = kittest::renderToPixels(64, 64, GL_RGB, 0, [&] {
        ofClear(0, 0, 0, 255);
        ofSetColor(255);
        shader.begin();
        shader.setUniform1f("gain", 1.0f);
        shader.setUniform1f("notDeclared", 3.0f); // ignored
        source.draw(0, 0);                        // a frame buffer's texture through the program's shader
        shader.end();
    });
    // At x = 63 the pixel centre gives u = 63.5 / 64, about 253 of 255, which is why the checks
    // below allow a tolerance of 4.
    kittest::savePreview(pixels, "shader_texcoords");
    // At the top left, uv is near (0, 0), so red and green are 0. Blue is the texture's 255 times
    // globalColor's 1.
    EXPECT_PIXEL_NEAR(pixels, 0, 0, ofColor(0, 0, 255), 4);    // (0, 0) at the top left
    EXPECT_PIXEL_NEAR(pixels, 63, 0, ofColor(255, 0, 255), 4); // u grows to the right
    EXPECT_PIXEL_NEAR(pixels, 0, 63, ofColor(0, 255, 255), 4); // v grows downward
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // After end() the kit's own program draws again.
    const ofPixels plain = kittest::renderToPixels(8, 8, GL_RGB, 0, [] {
        ofSetColor(10, 20, 30);
        // The rectangle covers the whole 8 by 8 target, so no clear is needed before it.
        ofDrawRectangle(0, 0, 8, 8);
    });
    EXPECT_PIXEL_NEAR(plain, 4, 4, ofColor(10, 20, 30), 0);
}

TEST(KitShader, LoadReadsTheFilePairBelowTheDataRootAndReportsFailure)
{
    kittest::ensureWindow();
    // The shader files are written under the test output folder, and the data root is pointed
    // there so that load's relative names resolve against it.
    const std::filesystem::path root = std::filesystem::path(VERANDEL_TEST_OUTPUT_DIR) / "kit" / "data";
    std::filesystem::create_directories(root / "shaders");
    std::ofstream(root / "shaders/pair.vert") << kVertex;
    std::ofstream(root / "shaders/pair.frag") << kFragment;
    std::ofstream(root / "shaders/broken.vert") << kVertex;
    // The fragment source of this pair does not compile, so load must report false and leave
    // nothing loaded.
    std::ofstream(root / "shaders/broken.frag") << "#version 130\nvoid main() { this is not glsl }\n";
    // Saved so that the last line can put the data root back for later tests.
    const std::string previousRoot = ofGetDataPathRoot();
    ofSetDataPathRoot(root.string());

    ofShader good;
    EXPECT_TRUE(good.load("shaders/pair"));
    EXPECT_TRUE(good.isLoaded());
    ofShader broken;
    EXPECT_FALSE(broken.load("shaders/broken"));
    EXPECT_FALSE(broken.isLoaded());
    ofShader missing;
    EXPECT_FALSE(missing.load("shaders/none"));
    // These directories carry the shader files' names but cannot be read as files, and load must
    // report failure.
    std::filesystem::create_directories(root / "shaders/folder.vert");
    std::filesystem::create_directories(root / "shaders/folder.frag");
    ofShader folders;
    EXPECT_FALSE(folders.load("shaders/folder"));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ofSetDataPathRoot(previousRoot);
}
