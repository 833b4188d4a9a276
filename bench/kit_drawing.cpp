// Frame costs of the kit's drawing at the program's sizes: the brush's dabs
// into the paint canvas, the two blur passes with the additive copy, and the
// kaleidoscope mesh into the scene. Needs a display; prints milliseconds.
#include "kit/of3dPrimitive.h"
#include "kit/ofAppRunner.h"
#include "kit/ofFbo.h"
#include "kit/ofGraphics.h"
#include "kit/ofShader.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// The paint canvas and both glow buffers are squares of this side, so every blur pass and copy
// works on 2400 x 2400 pixels.
constexpr int kPaintSide = 2400; // the largest paint canvas
constexpr int kSceneWidth = 2000;
constexpr int kSceneHeight = 1500;
// Timed frames per measurement; the total time is divided by this count.
constexpr int kFrames = 20;

const char* const kBlurVertex = R"(#version 130
uniform mat4 modelViewProjectionMatrix;
in vec4 position;
in vec2 texcoord;
out vec2 uv;
void main() { uv = texcoord; gl_Position = modelViewProjectionMatrix * position; }
)";

// Nine taps at i * onePixOffset along x, each weighted 1/9, so each pass is a horizontal box blur
// only.
const char* const kBlurFragment = R"(#version 130
uniform sampler2D tex0;
uniform float onePixOffset;
in vec2 uv;
out vec4 fragColor;
void main()
{
    vec4 sum = vec4(0.0);
    for (int i = -4; i <= 4; ++i)
        sum += texture(tex0, uv + vec2(float(i) * onePixOffset, 0.0)) / 9.0;
    fragColor = sum;
}
)";

// Milliseconds per frame of `work`, finished on the GPU, after one warm-up frame.
double millisecondsPerFrame(const std::function<void()>& work)
{
    // The warm-up frame runs outside the clock, so one-off costs of first use stay out of the
    // average.
    work();
    // Drains the warm-up work before the clock starts, so none of it is billed to the timed
    // frames.
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i)
        work();
    // Waits for the GPU before stopping the clock, so the figure covers finished rendering and not
    // only submitted commands.
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
           kFrames;
}

} // namespace

int main()
{
    ofGLFWWindowSettings settings;
    settings.setGLVersion(3, 0);
    settings.width = 640;
    settings.height = 480;
    // The window comes first because it supplies the GL context the buffers and shader below are
    // created in; it is kept until the reset at the end.
    auto window = ofCreateWindow(settings);

    ofFbo canvas;
    // Only the canvas is multisampled (4 samples); the glow and scene buffers have none.
    canvas.allocate(kPaintSide, kPaintSide, GL_RGB, 4);
    ofFbo glowA;
    glowA.allocate(kPaintSide, kPaintSide, GL_RGB, 0);
    ofFbo glowB;
    glowB.allocate(kPaintSide, kPaintSide, GL_RGB, 0);
    ofFbo scene;
    scene.allocate(kSceneWidth, kSceneHeight, GL_RGB, 0);
    ofShader blur;
    // A shader that fails to build ends the run with status 1 and prints nothing.
    if (!blur.loadFromSource(kBlurVertex, kBlurFragment))
        return 1;

    // The Hairy brush at its most: 5 lines x 150 dabs x 5 ellipses.
    const double dabs = millisecondsPerFrame([&] {
        canvas.begin();
        ofSetCircleResolution(16);
        ofFill();
        // Dab centres stay in 600..1799 on both axes; for i = 100, x = 600 + 1300 % 1200 = 700 and
        // y = 600 + 700 = 1300.
        for (int i = 0; i < 3750; ++i) {
            ofSetColor(i % 256, 80, 200, 60);
            ofDrawEllipse(static_cast<float>(600 + (i * 13) % 1200), static_cast<float>(600 + (i * 7) % 1200),
                          3.0f, 3.0f);
        }
        canvas.end();
    });

    // Canvas is blurred into glowA, glowA blurred again into glowB, then the sharp canvas is added
    // on top of glowB.
    const double glow = millisecondsPerFrame([&] {
        ofSetColor(255);
        glowA.begin();
        blur.begin();
        // Set only before the first pass; the second pass runs with whatever value the program
        // still holds, this same 1/2000.
        blur.setUniform1f("onePixOffset", 1.0f / kSceneWidth);
        canvas.draw(0, 0);
        blur.end();
        glowA.end();
        glowB.begin();
        blur.begin();
        glowA.draw(0, 0);
        blur.end();
        glowB.end();
        glowB.begin();
        // One-plus-one blending sums the sharp canvas onto the blurred result instead of covering
        // it.
        glBlendFunc(GL_ONE, GL_ONE);
        canvas.draw(0, 0);
        glowB.end();
        // Puts back ordinary alpha blending so the next measurement does not draw additively.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    });

    // A mesh of 37 hexagonal cells, 12 triangles each, textured per frame.
    of3dPrimitive mesh;
    // Cells lie on a grid seven wide: cell % 7 is the column, cell / 7 the row (0..5); cell 36
    // sits at column 1, row 5, at (-600, 650).
    for (int cell = 0; cell < 37; ++cell) {
        const float cx = static_cast<float>((cell % 7) * 300 - 900);
        const float cy = static_cast<float>((cell / 7) * 260 - 650);
        // The index of the centre vertex is taken before this cell's vertices are added, so the
        // triangle indices below refer to this cell.
        const unsigned int centre = static_cast<unsigned int>(mesh.getMesh().getNumVertices());
        mesh.getMesh().addVertex(ofVec3f(cx, cy));
        mesh.getMesh().addTexCoord(ofVec2f());
        for (int k = 0; k < 12; ++k) {
            // 0.5235988 is pi/6, so twelve steps of 30 degrees close the circle.
            const float a = static_cast<float>(k) * 0.5235988f;
            mesh.getMesh().addVertex(ofVec3f(cx + 150 * std::cos(a), cy + 150 * std::sin(a)));
            mesh.getMesh().addTexCoord(ofVec2f());
            // The modulo joins the last rim vertex back to the first, closing the fan.
            mesh.getMesh().addTriangle(centre, centre + 1 + k, centre + 1 + (k + 1) % 12);
        }
    }
    const double kaleidoscope = millisecondsPerFrame([&] {
        ofMesh& m = mesh.getMesh();
        // Texture coordinates are rewritten every frame, so that work is part of the timing; i % 3
        // picks u = 0.5, 0.6 or 0.7 at v = 0.5.
        for (std::size_t i = 0; i < m.getNumVertices(); ++i)
            m.setTexCoord(i, glowB.getTexture().getCoordFromPercent(0.5f + 0.1f * (i % 3), 0.5f));
        scene.begin();
        ofSetColor(255);
        mesh.resetTransform();
        // Centres the mesh in the scene at (1000, 750).
        mesh.setPosition(kSceneWidth / 2.0f, kSceneHeight / 2.0f, 0);
        glowB.getTexture().bind();
        mesh.draw();
        glowB.getTexture().unbind();
        scene.end();
    });

    std::printf("kit drawing, milliseconds per frame (paint canvas %d px, scene %d x %d)\n", kPaintSide,
                kSceneWidth, kSceneHeight);
    std::printf("  3750 brush dabs into the 4-sample canvas   %8.2f\n", dabs);
    std::printf("  two blur passes and the additive copy      %8.2f\n", glow);
    std::printf("  kaleidoscope mesh into the scene           %8.2f\n", kaleidoscope);
    // The renderer name lets the figures be read against the GPU that produced them.
    std::printf("  renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    window.reset();
    return 0;
}
