/*
 * Checks ofMatrix4x4 against points worked out by hand. A table of named cases builds each matrix
 * lazily through a std::function and maps one point as a row vector, so a product lists its steps
 * in the order they run. Further tests check that a matrix times its inverse gives the identity
 * within kTolerance. They also check that the flat array from getPtr holds the translation at
 * indices 12 and 13, the layout OpenGL reads.
 */
#include "kit/ofMatrix4x4.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Absolute tolerance per coordinate, loose enough for float rounding in products, inverses and
// values such as cos 30°.
constexpr float kTolerance = 1e-4f;

void expectPoint(const ofVec3f& expected, const ofVec3f& got)
{
    EXPECT_NEAR(expected.x, got.x, kTolerance);
    EXPECT_NEAR(expected.y, got.y, kTolerance);
    EXPECT_NEAR(expected.z, got.z, kTolerance);
}

// z is scaled by 1, so points with z = 0 stay in the plane.
ofMatrix4x4 scale(float x, float y)
{
    return ofMatrix4x4::newScaleMatrix(x, y, 1.0f);
}

// Rotation about the z axis. Positive degrees turn x towards y, so (3, 4) at 90 goes to (-4, 3).
ofMatrix4x4 rotateZ(float degrees)
{
    return ofMatrix4x4::newRotationMatrix(degrees, 0.0f, 0.0f, 1.0f);
}

ofMatrix4x4 translate(float x, float y)
{
    return ofMatrix4x4::newTranslationMatrix(x, y, 0.0f);
}

struct PointCase
{
    std::string name;
    std::function<ofMatrix4x4()> matrix;
    ofVec3f point;
    ofVec3f expected;
};

} // namespace

// Points worked out by hand in the row-vector convention: p' = p × M, A × B runs A first.
TEST(ofMatrix4x4Test, MapsPointsInTheRowVectorConvention)
{
    // Worked order: with scale(2, 2) * translate(10, 0), the point (1, 1) becomes (2, 2) and then
    // (12, 2). With the factors swapped it becomes (11, 1) and then (22, 2).
    const std::vector<PointCase> cases = {
        {"identity", [] { return ofMatrix4x4(); }, {3, 4, 5}, {3, 4, 5}},
        {"scale", [] { return scale(2, 3); }, {3, 4, 0}, {6, 12, 0}},
        {"rotate +90", [] { return rotateZ(90); }, {3, 4, 0}, {-4, 3, 0}},
        {"rotate +30", [] { return rotateZ(30); }, {1, 0, 0}, {0.8660254f, 0.5f, 0}},
        {"rotate -90", [] { return rotateZ(-90); }, {1, 0, 0}, {0, -1, 0}},
        {"translate", [] { return translate(10, 20); }, {3, 4, 0}, {13, 24, 0}},
        {"scale then translate", [] { return scale(2, 2) * translate(10, 0); }, {1, 1, 0}, {12, 2, 0}},
        {"translate then scale", [] { return translate(10, 0) * scale(2, 2); }, {1, 1, 0}, {22, 2, 0}},
        {"rotate then translate", [] { return rotateZ(90) * translate(10, 0); }, {1, 0, 0}, {10, 1, 0}},
        {"appended steps run last",
         [] {
             ofMatrix4x4 m;
             // Each call appends its step, so (1, 0) is scaled to (2, 0), turned to (0, 2) and
             // then moved to (5, 2).
             m.scale(2, 2, 1);
             m.rotate(90, 0, 0, 1);
             m.translate(5, 0, 0);
             return m;
         },
         {1, 0, 0},
         {5, 2, 0}},
        {"inverse of translate then scale",
         [] { return (translate(10, 20) * scale(2, 2)).getInverse(); },
         {32, 44, 0},
         {6, 2, 0}},
        {"inverse of scale then rotate",
         [] { return (scale(1.5f, 1.5f) * rotateZ(30)).getInverse(); },
         {0.8660254f * 3, 0.5f * 3, 0},
         {2, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The point stands on the left of the product, as the row-vector convention requires, and
        // the trace names the failing case.
        expectPoint(c.expected, c.point * c.matrix());
    }
}

TEST(ofMatrix4x4Test, ProductWithInverseIsIdentity)
{
    // Combines rotation, scale and translation so that every block of the inverse takes part in
    // the product.
    const ofMatrix4x4 m = rotateZ(37) * scale(0.47f, 0.47f) * translate(-300, 120);
    const ofMatrix4x4 product = m * m.getInverse();
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // product(row, column) takes the row first. Each diagonal entry must be 1 and every
            // other entry 0.
            EXPECT_NEAR(row == column ? 1.0f : 0.0f, product(row, column), kTolerance)
                << "row " << row << " column " << column;
        }
    }
}

TEST(ofMatrix4x4Test, SharesOpenGlsMemoryLayout)
{
    // The scale runs first, so the translation is not scaled and stays 7, 8 beside the diagonal 2
    // and 3.
    const ofMatrix4x4 m = scale(2, 3) * translate(7, 8);
    const float* p = m.getPtr();
    EXPECT_EQ(2.0f, p[0]);
    EXPECT_EQ(3.0f, p[5]);
    // Indices 12 and 13 form row 3 in this row-major view, which is the fourth column in OpenGL's
    // column-major reading.
    EXPECT_EQ(7.0f, p[12]);
    EXPECT_EQ(8.0f, p[13]);
    EXPECT_EQ(1.0f, p[15]);
    EXPECT_EQ(7.0f, m(3, 0)) << "translation lives in the bottom row";
    expectPoint({7, 8, 0}, m.getTranslation());
    // z reports 1 because scale() leaves z unscaled.
    expectPoint({2, 3, 1}, m.getScale());
}
