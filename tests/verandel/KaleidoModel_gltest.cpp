// The kaleidoscope drawn for real: a sector texture with one red dot, drawn through the mesh of
// each symmetry type, shows the dot wherever the mesh repeats the source triangle and nowhere
// else. Each picture is saved for a look by eye.
#include "test_kaleido_scene.h"
#include "test_paint_gl.h"

#include "kit/ofFbo.h"
#include "kit/ofGraphics.h"
#include "verandel/KaleidoModel.h"
#include "verandel/SymmetryType.h"

#include <gtest/gtest.h>

#include <array>

using kaleidotest::Scene;
using kaleidotest::type_name;

namespace {

bool is_dot(const ofColor& c)
{
    return c.r > 128 && c.g < 100;
}

struct View
{
    int type;
    float sceneAngle;
    float scale;
    float sectorAngle;
};

// The scene position whose interpolated texture coordinate in triangle t is tex.
ofVec2f scene_point_showing(const ofMesh& mesh, const std::vector<ofVec2f>& onScene,
                            const std::array<unsigned, 3>& t, const ofVec2f& tex)
{
    const ofVec2f a = mesh.getTexCoord(t[0]), b = mesh.getTexCoord(t[1]), c = mesh.getTexCoord(t[2]);
    const double det = double(b.y - c.y) * (a.x - c.x) + double(c.x - b.x) * (a.y - c.y);
    const double wa = (double(b.y - c.y) * (tex.x - c.x) + double(c.x - b.x) * (tex.y - c.y)) / det;
    const double wb = (double(c.y - a.y) * (tex.x - c.x) + double(a.x - c.x) * (tex.y - c.y)) / det;
    const double wc = 1.0 - wa - wb;
    return onScene[t[0]] * float(wa) + onScene[t[1]] * float(wb) + onScene[t[2]] * float(wc);
}

} // namespace

class KaleidoModelDraw : public painttest::GlTest
{
};

TEST_F(KaleidoModelDraw, MarkedDotRepeatsWhereTheSymmetrySays)
{
    const Scene scene{600, 600};
    const float paint = float(scene.paintSide());
    constexpr float kDotRadius = 9.0f; // paint pixels
    const View views[] = {
        {CIRCLE, 12.0f, 1.0f, 25.0f},        {KALEIDO_HEXAGON, 17.0f, 0.8f, 25.0f},
        {KALEIDO_SQUARE, 0.0f, 0.7f, 25.0f}, {HEXAGON, 0.0f, 1.0f, 25.0f},
        {SQUARE, 0.0f, 1.414f, 25.0f},
    };

    for (const View& view : views) {
        SCOPED_TRACE(type_name(view.type));
        KaleidoModel model(view.type);
        kaleidotest::build_for_scene(model, scene);

        // The source triangle's corners as texture coordinates, read back by role; the dot sits
        // well inside it.
        model.updateTexCoords(ofVec2f(paint, paint), view.sectorAngle);
        std::array<ofVec2f, 3> source;
        for (std::size_t i = 0; i < model.getVertexRoles().size(); ++i) {
            source[model.getVertexRoles()[i]] = model.getMesh().getTexCoord(i);
        }
        const ofVec2f dot = source[0] * 0.2f + source[1] * 0.4f + source[2] * 0.4f;

        ofFbo sector;
        sector.allocate(int(paint), int(paint), GL_RGB, 0);
        sector.begin();
        ofClear(0, 0, 60, 255);
        ofSetColor(255, 0, 0);
        ofDrawCircle(dot.x, dot.y, kDotRadius);
        sector.end();

        ofFbo target;
        target.allocate(scene.width, scene.height, GL_RGB, 0);
        const ofMatrix4x4 transform =
            kaleidotest::mesh_transform(view.sceneAngle, view.scale, scene.meshCenter());
        target.begin();
        ofClear(0, 60, 0, 255);
        ofSetColor(255);
        model.draw(sector.getTexture(), view.sectorAngle, transform);
        target.end();
        ofPixels pixels;
        target.readToPixels(pixels);
        painttest::save_preview(pixels, "kaleido_" + type_name(view.type));

        // Every image of the dot that the mesh places inside the picture is there.
        const ofMesh& mesh = model.getMesh();
        std::vector<ofVec2f> onScene;
        for (std::size_t v = 0; v < mesh.getNumVertices(); ++v) {
            onScene.push_back(kaleidotest::vertex_on_scene(model, v, transform));
        }
        const std::vector<unsigned int>& indices = mesh.getIndices();
        int images = 0;
        for (std::size_t t = 0; t < indices.size(); t += 3) {
            const ofVec2f p =
                scene_point_showing(mesh, onScene, {indices[t], indices[t + 1], indices[t + 2]}, dot);
            if (p.x < 2 || p.y < 2 || p.x >= scene.width - 2 || p.y >= scene.height - 2) {
                continue;
            }
            ++images;
            const ofColor got = pixels.getColor(int(p.x), int(p.y));
            EXPECT_TRUE(is_dot(got)) << "triangle " << t / 3 << " should show the dot at (" << p.x << ", "
                                     << p.y << "), pixel is (" << int(got.r) << ", " << int(got.g) << ", "
                                     << int(got.b) << ")";
        }
        // A single cell shows the dot once per triangle; a lattice repeats the cell.
        if (model.getCellCenters().size() == 1) {
            EXPECT_EQ(images, 2 * model.getSegments()) << "images of the dot inside the picture";
        } else {
            EXPECT_GT(images, 2 * model.getSegments()) << "images of the dot inside the picture";
        }

        // And every red pixel folds back onto the dot.
        const ofMatrix4x4 viewMatrix = kaleidotest::view_matrix(view.sceneAngle, view.scale);
        const float tolerance = kDotRadius + 2.0f * scene.paintScale() / view.scale;
        int dotPixels = 0;
        int strays = 0;
        for (int y = 0; y < scene.height; ++y) {
            for (int x = 0; x < scene.width; ++x) {
                if (!is_dot(pixels.getColor(x, y))) {
                    continue;
                }
                ++dotPixels;
                const int cell = model.nearestCell(float(x), float(y), viewMatrix);
                int sectorIndex = 0;
                int mirror = 1;
                const ofVec2f folded = model.foldPoint(cell, view.sceneAngle, view.sectorAngle, view.scale, x,
                                                       y, &sectorIndex, &mirror, true) *
                                       scene.paintScale();
                if (folded.distance(dot) > tolerance && ++strays <= 5) {
                    ADD_FAILURE() << "red pixel (" << x << ", " << y << ") folds to (" << folded.x << ", "
                                  << folded.y << "), the dot is at (" << dot.x << ", " << dot.y << ")";
                }
            }
        }
        EXPECT_GT(dotPixels, 0);
        EXPECT_EQ(strays, 0);
    }
}
