// The symmetry model: lattices, the nearest cell and folding.
#include "test_kaleido_scene.h"

#include "verandel/KaleidoModel.h"
#include "verandel/SymmetryType.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <utility>

using kaleidotest::type_name;

namespace {

constexpr int kAllTypes[] = {CIRCLE, KALEIDO_HEXAGON, KALEIDO_SQUARE, HEXAGON, SQUARE};

std::string describe(const ofVec2f& p)
{
    std::ostringstream out;
    out << "(" << p.x << ", " << p.y << ")";
    return out.str();
}

KaleidoModel built(int type, int size, int segments = -1)
{
    KaleidoModel model(type);
    model.build(size, size, 0.0f, 0.0f, segments);
    return model;
}

// Barycentric weights of p in the triangle (a, b, c).
std::array<double, 3> barycentric(const ofVec2f& p, const ofVec2f& a, const ofVec2f& b, const ofVec2f& c)
{
    const double det = double(b.y - c.y) * (a.x - c.x) + double(c.x - b.x) * (a.y - c.y);
    const double wa = (double(b.y - c.y) * (p.x - c.x) + double(c.x - b.x) * (p.y - c.y)) / det;
    const double wb = (double(c.y - a.y) * (p.x - c.x) + double(a.x - c.x) * (p.y - c.y)) / det;
    return {wa, wb, 1.0 - wa - wb};
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Lattices

TEST(KaleidoModelLattice, CellCountsAndSegmentsPerType)
{
    struct Case
    {
        int type;
        std::size_t cells;
        int segments;
    };
    const Case cases[] = {
        {CIRCLE, 1, 6},  {KALEIDO_HEXAGON, 37, 6}, {KALEIDO_SQUARE, 35, 4},
        {HEXAGON, 1, 6}, {SQUARE, 1, 4},           {7, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(type_name(c.type));
        const KaleidoModel model = built(c.type, 600);
        EXPECT_EQ(model.getCellCenters().size(), c.cells);
        EXPECT_EQ(model.getSegments(), c.segments);
        EXPECT_EQ(model.getDefaultSegments(), c.segments);
        if (c.cells == 1) {
            EXPECT_EQ(model.getCellCenters()[0], ofVec2f(0, 0));
        }
    }
}

TEST(KaleidoModelLattice, ExplicitSegmentCountIsUsedUnchanged)
{
    const KaleidoModel square = built(SQUARE, 600, 8);
    EXPECT_EQ(square.getSegments(), 8);
    EXPECT_EQ(square.getDefaultSegments(), 4);
}

TEST(KaleidoModelLattice, HexagonalRingsHoldEveryLatticePointWithinThreeSpacings)
{
    const KaleidoModel model = built(KALEIDO_HEXAGON, 600);
    const std::vector<ofVec2f>& cells = model.getCellCenters();
    ASSERT_EQ(cells.size(), 37u);
    EXPECT_EQ(cells[0], ofVec2f(0, 0));
    EXPECT_NEAR(cells[1].x, -259.81f, 0.01f);
    EXPECT_NEAR(cells[1].y, 450.0f, 0.01f);

    // Lattice basis: spacing 2h along x and along 60 degrees, h = 300 * sqrt(3) / 2.
    const double h = 300.0 * std::sqrt(3.0) / 2.0;
    std::set<std::pair<int, int>> found;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const double j = cells[i].y / 450.0;
        const double k = (cells[i].x - j * h) / (2.0 * h);
        const int jr = int(std::lround(j)), kr = int(std::lround(k));
        EXPECT_NEAR(j, jr, 1e-4) << "cell " << i << " " << describe(cells[i]) << " is off the lattice";
        EXPECT_NEAR(k, kr, 1e-4) << "cell " << i << " " << describe(cells[i]) << " is off the lattice";
        found.insert({kr, jr});
    }
    std::set<std::pair<int, int>> expected;
    for (int k = -3; k <= 3; ++k) {
        for (int j = -3; j <= 3; ++j) {
            if (std::max({std::abs(k), std::abs(j), std::abs(k + j)}) <= 3) {
                expected.insert({k, j});
            }
        }
    }
    EXPECT_EQ(found, expected);
}

TEST(KaleidoModelLattice, SquareLatticeRunsRowByRowFromTheTop)
{
    const KaleidoModel model = built(KALEIDO_SQUARE, 600);
    const std::vector<ofVec2f>& cells = model.getCellCenters();
    ASSERT_EQ(cells.size(), 35u);
    const float q = 424.26407f;
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 7; ++column) {
            const ofVec2f& got = cells[row * 7 + column];
            EXPECT_NEAR(got.x, (column - 3) * q, 0.01f) << "row " << row << " column " << column;
            EXPECT_NEAR(got.y, (row - 2) * q, 0.01f) << "row " << row << " column " << column;
        }
    }
}

TEST(KaleidoModelLattice, RebuildReplacesTheLattice)
{
    KaleidoModel model(KALEIDO_SQUARE);
    model.build(600, 600, 0, 0);
    model.build(100, 100, 10, 20);
    EXPECT_EQ(model.getCellCenters().size(), 35u);
    EXPECT_NEAR(model.getCellCenters()[1].x, -2 * 70.710678f, 1e-3f);
}

// ---------------------------------------------------------------------------------------------
// Nearest cell

TEST(KaleidoModelNearestCell, EqualDistancesGoToTheLowerIndex)
{
    // Centred on the canvas origin, so that the canvas point is the model point exactly.
    KaleidoModel model(KALEIDO_SQUARE);
    model.build(600, 600, -300.0f, -300.0f);
    const std::vector<ofVec2f>& cells = model.getCellCenters();
    const ofMatrix4x4 identity;
    // Cell 17 is the centre; 18 is its right neighbour, 10 the one above.
    ASSERT_EQ(cells[17], ofVec2f(0, 0));
    EXPECT_EQ(model.nearestCell(cells[18].x / 2, 0.0f, identity), 17);
    EXPECT_EQ(model.nearestCell(cells[18].x / 2 + 0.01f, 0.0f, identity), 18);
    EXPECT_EQ(model.nearestCell(0.0f, cells[10].y / 2, identity), 10);
    EXPECT_EQ(model.nearestCell(0.0f, cells[10].y / 2 + 0.01f, identity), 17);
}

TEST(KaleidoModelNearestCell, TakesThePointBackThroughTheView)
{
    KaleidoModel model(KALEIDO_SQUARE);
    model.build(600, 600, -300.0f, -300.0f);
    const float q = model.getCellCenters()[18].x;
    // Turned by 90 degrees, the cell right of the centre (18) shows below it, where the
    // unturned view has cell 24; at half scale it shows at half the distance.
    EXPECT_EQ(model.nearestCell(0.0f, q, ofMatrix4x4()), 24);
    EXPECT_EQ(model.nearestCell(0.0f, q, kaleidotest::view_matrix(90.0f, 1.0f)), 18);
    EXPECT_EQ(model.nearestCell(q, 0.0f, kaleidotest::view_matrix(0.0f, 0.5f)), 19);
    EXPECT_EQ(built(HEXAGON, 600).nearestCell(5000.0f, 5000.0f, ofMatrix4x4()), 0);
}

// ---------------------------------------------------------------------------------------------
// Folding

namespace {

// The source triangle of a model built at size 600 with no sector turn: centre (300, 300), edge
// midpoint above it, corner to the right of that.
bool in_source_triangle(const KaleidoModel& model, const ofVec2f& p)
{
    const double a = M_PI / model.getSegments();
    const float rise = float(300.0 * std::cos(a));
    const ofVec2f center(300, 300), mid(300, 300 - rise),
        corner(300 + float(300.0 * std::sin(a)), 300 - rise);
    const std::array<double, 3> w = barycentric(p, center, mid, corner);
    return std::min({w[0], w[1], w[2]}) >= -1e-3;
}

ofVec2f polar(float radius, float degrees)
{
    return ofVec2f(radius, 0.0f).getRotated(degrees);
}

} // namespace

// Latched at the press, the fold keeps its sector and mirror side: a point on the other side
// of the sector's middle line lands mirrored, outside the source triangle, and a point in
// another sector lands outside too; the sector and side stay as they were.
TEST(KaleidoModelFold, LatchedFoldKeepsItsSectorAndMirrorSide)
{
    for (int type : kAllTypes) {
        SCOPED_TRACE(type_name(type));
        KaleidoModel model(type);
        model.build(600, 600, 0.0f, 0.0f);
        const int n = model.getSegments();
        const float sectorDegrees = 360.0f / n;
        // Sector 1 has its middle line along +x: the middle of sector k is at k S + S / 2 - 90
        // degrees, less another 45 for the square types.
        const float middle = sectorDegrees * 1.5f - 90.0f - (is_square_symmetry(type) ? 45.0f : 0.0f);
        const ofVec2f center(300, 300);
        const auto at = [&](float radius, float degrees) { return center + polar(radius, middle + degrees); };
        const int cell = model.nearestCell(center.x, center.y, ofMatrix4x4());
        const auto fold = [&](const ofVec2f& p, int* sector, int* mirror, bool latch) {
            return model.foldPoint(cell, 0.0, 0.0f, 1.0f, int(p.x), int(p.y), sector, mirror, latch);
        };

        int sector = -1;
        int mirror = 0;
        const ofVec2f press = at(150, 10);
        const ofVec2f pressed = fold(press, &sector, &mirror, true);
        EXPECT_EQ(sector, 1);
        EXPECT_TRUE(in_source_triangle(model, pressed)) << describe(pressed);
        const int latchedMirror = mirror;

        struct Case
        {
            std::string name;
            ofVec2f point;
            bool mirrored;
            bool inside;
        };
        const Case cases[] = {
            {"same half", at(200, 20), false, true},
            {"other half", at(200, -20), true, false},
            {"other sector", at(200, sectorDegrees), false, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            int freshSector = 0;
            int freshMirror = 0;
            const ofVec2f fresh = fold(c.point, &freshSector, &freshMirror, true);
            const ofVec2f latched = fold(c.point, &sector, &mirror, false);
            EXPECT_EQ(sector, 1);
            EXPECT_EQ(mirror, latchedMirror);
            EXPECT_EQ(in_source_triangle(model, latched), c.inside) << describe(latched);
            if (c.name != "other sector") {
                // Within the sector the latched fold is the fresh one, reflected across the
                // middle line (x = 300) when the side differs.
                const ofVec2f expected = c.mirrored ? ofVec2f(600.0f - fresh.x, fresh.y) : fresh;
                EXPECT_NEAR(latched.x, expected.x, 1e-3f)
                    << describe(latched) << " vs " << describe(expected);
                EXPECT_NEAR(latched.y, expected.y, 1e-3f)
                    << describe(latched) << " vs " << describe(expected);
            }
        }
    }
}

TEST(KaleidoModelFold, ZeroScaleLeavesTheOffsetUndividedAndFinite)
{
    const KaleidoModel model = built(KALEIDO_HEXAGON, 600);
    int sector = 0;
    int mirror = 1;
    const ofVec2f folded = model.foldPoint(3, 10.0, 20.0f, 0.0f, 310, 280, &sector, &mirror, true);
    EXPECT_TRUE(std::isfinite(folded.x) && std::isfinite(folded.y)) << describe(folded);
    EXPECT_GE(sector, 0);
    EXPECT_LT(sector, 6);
}
