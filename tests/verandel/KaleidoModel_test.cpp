// The symmetry model: lattices, the merged mesh, and the agreement between folding a canvas
// point and what the mesh shows at that point.
#include "test_kaleido_scene.h"

#include "verandel/KaleidoModel.h"
#include "verandel/SymmetryType.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <utility>

using kaleidotest::Scene;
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

// The mesh triangle under a scene point and the texture coordinate it interpolates there.
struct MeshHit
{
    std::size_t triangle;
    ofVec2f texCoord;
    double margin; // the smallest barycentric weight: how far inside the triangle
};

std::optional<MeshHit> mesh_hit(const KaleidoModel& model, const std::vector<ofVec2f>& onScene,
                                const ofVec2f& p)
{
    const ofMesh& mesh = model.getMesh();
    const std::vector<unsigned int>& indices = mesh.getIndices();
    std::optional<MeshHit> best;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const unsigned int i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
        const std::array<double, 3> w = barycentric(p, onScene[i0], onScene[i1], onScene[i2]);
        const double margin = std::min({w[0], w[1], w[2]});
        if (margin >= -1e-6 && (!best || margin > best->margin)) {
            const ofVec2f tex = mesh.getTexCoord(i0) * float(w[0]) + mesh.getTexCoord(i1) * float(w[1]) +
                                mesh.getTexCoord(i2) * float(w[2]);
            best = MeshHit{t / 3, tex, margin};
        }
    }
    return best;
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
    EXPECT_EQ(square.getMesh().getNumVertices(), 17u);
    EXPECT_EQ(square.getMesh().getNumIndices(), 16u * 3u);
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

TEST(KaleidoModelLattice, RebuildReplacesLatticeAndMesh)
{
    KaleidoModel model(KALEIDO_SQUARE);
    model.build(600, 600, 0, 0);
    model.build(100, 100, 10, 20);
    EXPECT_EQ(model.getCellCenters().size(), 35u);
    EXPECT_NEAR(model.getCellCenters()[1].x, -2 * 70.710678f, 1e-3f);
    EXPECT_EQ(model.getMesh().getNumVertices(), 165u);
    EXPECT_EQ(model.getVertexRoles().size(), 165u);
}

// ---------------------------------------------------------------------------------------------
// Mesh after vertex merging

TEST(KaleidoModelMesh, VertexAndTriangleCountsAfterMerging)
{
    // Counted by hand: a hexagonal patch of 37 cells has 96 corners and 132 edges; a 7 x 5
    // grid of squares has 8 x 6 corners and 7 x 6 + 8 x 5 edges.
    struct Case
    {
        int type;
        std::size_t centers, midpoints, corners, triangles;
    };
    const Case cases[] = {
        {CIRCLE, 1, 6, 6, 12},
        {KALEIDO_HEXAGON, 37, 132, 96, 444},
        {KALEIDO_SQUARE, 35, 82, 48, 280},
        {HEXAGON, 1, 6, 6, 12},
        {SQUARE, 1, 4, 4, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(type_name(c.type));
        const KaleidoModel model = built(c.type, 600);
        const ofMesh& mesh = model.getMesh();
        std::map<int, std::size_t> roles;
        for (int role : model.getVertexRoles()) {
            ++roles[role];
        }
        EXPECT_EQ(model.getVertexRoles().size(), mesh.getNumVertices());
        EXPECT_EQ(mesh.getNumTexCoords(), mesh.getNumVertices());
        EXPECT_EQ(roles[KaleidoModel::ROLE_CENTER], c.centers);
        EXPECT_EQ(roles[KaleidoModel::ROLE_EDGE_MIDPOINT], c.midpoints);
        EXPECT_EQ(roles[KaleidoModel::ROLE_CORNER], c.corners);
        EXPECT_EQ(mesh.getNumVertices(), c.centers + c.midpoints + c.corners);
        EXPECT_EQ(mesh.getNumIndices(), c.triangles * 3);
    }
}

// Every triangle runs from its cell centre to an edge midpoint (at R cos(pi / n), with a right
// angle there) and a corner (at R); no two mesh vertices coincide.
TEST(KaleidoModelMesh, TrianglesAreTheRightTrianglesOfTheirCell)
{
    for (int type : kAllTypes) {
        SCOPED_TRACE(type_name(type));
        const KaleidoModel model = built(type, 600);
        const ofMesh& mesh = model.getMesh();
        const std::vector<int>& roles = model.getVertexRoles();
        const int n = model.getSegments();
        const float radius = 300.0f;
        const float midRadius = radius * float(std::cos(M_PI / n));
        const std::vector<unsigned int>& indices = mesh.getIndices();
        for (std::size_t t = 0; t < indices.size(); t += 3) {
            const std::size_t cell = t / 3 / (2 * n);
            std::map<int, ofVec2f> byRole;
            for (std::size_t corner = 0; corner < 3; ++corner) {
                const ofVec3f v = mesh.getVertex(indices[t + corner]);
                byRole[roles[indices[t + corner]]] = ofVec2f(v.x, v.y);
            }
            ASSERT_EQ(byRole.size(), 3u) << "triangle " << t / 3 << " needs one vertex of each role";
            const ofVec2f center = byRole[KaleidoModel::ROLE_CENTER];
            const ofVec2f mid = byRole[KaleidoModel::ROLE_EDGE_MIDPOINT];
            const ofVec2f corner = byRole[KaleidoModel::ROLE_CORNER];
            EXPECT_EQ(center, model.getCellCenters()[cell]) << "triangle " << t / 3;
            EXPECT_NEAR(center.distance(mid), midRadius, 0.01f) << "triangle " << t / 3;
            EXPECT_NEAR(center.distance(corner), radius, 0.01f) << "triangle " << t / 3;
            EXPECT_NEAR((mid - center).dot(corner - mid), 0.0f, 0.5f) << "triangle " << t / 3;
        }
        for (std::size_t a = 0; a < mesh.getNumVertices(); ++a) {
            for (std::size_t b = a + 1; b < mesh.getNumVertices(); ++b) {
                const ofVec3f pa = mesh.getVertex(a), pb = mesh.getVertex(b);
                ASSERT_GT(ofVec2f(pa.x, pa.y).distance(ofVec2f(pb.x, pb.y)), 2.0f)
                    << "vertices " << a << " and " << b << " were not merged";
            }
        }
    }
}

TEST(KaleidoModelMesh, SquareCellsAreAxisAlignedAndShareTheirRims)
{
    const KaleidoModel model = built(KALEIDO_SQUARE, 600);
    const ofMesh& mesh = model.getMesh();
    const float half = 424.26407f / 2;
    for (std::size_t i = 0; i < mesh.getNumVertices(); ++i) {
        const ofVec3f v = mesh.getVertex(i);
        // Every vertex lies on the grid of half spacings: centres on even multiples in both axes,
        // edge midpoints on an odd one in exactly one axis, corners in both.
        const float hx = v.x / half, hy = v.y / half;
        EXPECT_NEAR(hx, std::round(hx), 1e-4f) << "vertex " << i << " (" << v.x << ", " << v.y << ")";
        EXPECT_NEAR(hy, std::round(hy), 1e-4f) << "vertex " << i << " (" << v.x << ", " << v.y << ")";
        const int oddAxes = int(std::lround(hx)) % 2 != 0 ? 1 : 0;
        const int oddCount = oddAxes + (int(std::lround(hy)) % 2 != 0 ? 1 : 0);
        EXPECT_EQ(oddCount, model.getVertexRoles()[i]) << "vertex " << i;
    }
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
// Folding against the mesh

// For random scenes, view angles, scales and sector angles: the point that foldPoint finds
// through the cell under the pointer is the texture point that the mesh shows there, and the
// cell nearestCell finds is the cell whose polygon holds the point.
TEST(KaleidoModelFold, FoldedPointIsWhatTheMeshShowsThere)
{
    const Scene scenes[] = {{1280, 720}, {800, 800}, {3072, 2304}};
    constexpr int kPointsPerType = 3000;
    std::mt19937 random(20260612);
    for (int type : kAllTypes) {
        int checked = 0;
        int failures = 0;
        for (int round = 0; checked < kPointsPerType && round < 200; ++round) {
            const Scene& scene = scenes[round % 3];
            KaleidoModel model(type);
            kaleidotest::build_for_scene(model, scene);
            const float sceneAngle = std::uniform_real_distribution<float>(-360.0f, 360.0f)(random);
            const float scale = std::uniform_real_distribution<float>(0.47f, 1.5f)(random);
            const float sectorAngle = std::uniform_real_distribution<float>(-360.0f, 360.0f)(random);
            const float paint = float(scene.paintSide());
            model.updateTexCoords(ofVec2f(paint, paint), sectorAngle);
            const ofMatrix4x4 transform = kaleidotest::mesh_transform(sceneAngle, scale, scene.meshCenter());
            std::vector<ofVec2f> onScene;
            for (std::size_t v = 0; v < model.getMesh().getNumVertices(); ++v) {
                onScene.push_back(kaleidotest::vertex_on_scene(model, v, transform));
            }
            const ofMatrix4x4 view = kaleidotest::view_matrix(sceneAngle, scale);

            for (int attempt = 0; attempt < 400 && checked < kPointsPerType; ++attempt) {
                const int x = std::uniform_int_distribution<int>(0, scene.width - 1)(random);
                const int y = std::uniform_int_distribution<int>(0, scene.height - 1)(random);
                const std::optional<MeshHit> hit = mesh_hit(model, onScene, ofVec2f(float(x), float(y)));
                if (!hit) {
                    continue;
                }
                ++checked;
                const int cell = model.nearestCell(float(x), float(y), view);
                int sector = 0;
                int mirror = 1;
                const ofVec2f folded =
                    model.foldPoint(cell, sceneAngle, sectorAngle, scale, x, y, &sector, &mirror, true);
                const ofVec2f foldedOnPaint = folded * scene.paintScale();
                const std::size_t meshCell = hit->triangle / (2 * model.getSegments());
                const bool cellAgrees = hit->margin < 1e-4 || cell == int(meshCell);
                const bool pointAgrees = foldedOnPaint.distance(hit->texCoord) <= 1.0f;
                if ((!cellAgrees || !pointAgrees) && ++failures <= 5) {
                    ADD_FAILURE() << type_name(type) << " scene " << scene.describe() << ", scene angle "
                                  << sceneAngle << ", scale " << scale << ", sector angle " << sectorAngle
                                  << ", point (" << x << ", " << y << "): mesh cell " << meshCell
                                  << " shows paint point " << describe(hit->texCoord) << "; nearestCell "
                                  << cell << ", folded to " << describe(foldedOnPaint) << " (sector "
                                  << sector << ", mirror " << mirror << ")";
                }
            }
        }
        EXPECT_EQ(checked, kPointsPerType) << type_name(type) << ": too few points fell on the mesh";
        EXPECT_EQ(failures, 0) << type_name(type);
    }
}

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

TEST(KaleidoModelFold, ZeroScaleLeavesTheOffsetUndivided)
{
    // At scale 0 the cell centre is the square's centre and the edge midpoint lies on it, so
    // the offset is the point less the centre, turned into the sector's frame (worked out by
    // hand, 600-pixel models, latched in a cell off the centre).
    struct Case
    {
        int type;
        double sceneAngle;
        float sectorAngle;
        int x, y;
        int sector, mirror;
        ofVec2f folded;
    };
    const Case cases[] = {
        {KALEIDO_HEXAGON, 10.0, 20.0f, 310, 280, 0, -1, {401.180f, 37.200f}},
        {KALEIDO_HEXAGON, 0.0, 0.0f, 250, 330, 3, 1, {328.301f, -10.788f}},
        {KALEIDO_SQUARE, 0.0, 0.0f, 330, 310, 1, 1, {310.000f, 57.868f}},
        {KALEIDO_SQUARE, 30.0, -15.0f, 200, 420, 2, 1, {230.954f, -60.467f}},
    };
    for (const Case& c : cases) {
        const KaleidoModel model = built(c.type, 600);
        int sector = -1;
        int mirror = 0;
        const ofVec2f folded =
            model.foldPoint(3, c.sceneAngle, c.sectorAngle, 0.0f, c.x, c.y, &sector, &mirror, true);
        const std::string where = "type " + std::to_string(c.type) + " point (" + std::to_string(c.x) + ", " +
                                  std::to_string(c.y) + ")";
        EXPECT_EQ(sector, c.sector) << where;
        EXPECT_EQ(mirror, c.mirror) << where;
        EXPECT_NEAR(folded.x, c.folded.x, 0.01) << where << ": " << describe(folded);
        EXPECT_NEAR(folded.y, c.folded.y, 0.01) << where << ": " << describe(folded);
    }
}

// ---------------------------------------------------------------------------------------------
// Texture coordinates

TEST(KaleidoModelTexCoords, RolesPickTheSourceTriangleTurnedBySectorAngle)
{
    struct Case
    {
        int type;
        double sectorAngle;
        ofVec2f edgeMidpoint, corner; // fractions of the texture, worked out by hand
    };
    const float r3 = float(std::sqrt(3.0) / 2.0);
    const float f6 = (1.0f - r3) * 0.5f;                  // (1 - cos 30) / 2
    const float f4 = float((1.0 - std::sqrt(0.5)) * 0.5); // (1 - cos 45) / 2
    const Case cases[] = {
        {KALEIDO_HEXAGON, 0.0, {0.5f, f6}, {0.75f, f6}},
        {KALEIDO_SQUARE, 0.0, {0.5f, f4}, {float((1 + std::sqrt(0.5)) * 0.5), f4}},
        {CIRCLE, 0.0, {0.5f, 0.0f}, {float(0.5 + std::tan(M_PI / 6) * 0.5), 0.0f}},
        // Turned by 90 degrees: (0, -d) about the centre goes to (d, 0).
        {HEXAGON, 90.0, {0.5f + r3 * 0.5f, 0.5f}, {0.5f + r3 * 0.5f, 0.75f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(type_name(c.type) + " turned by " + std::to_string(c.sectorAngle));
        KaleidoModel model = built(c.type, 600);
        model.updateTexCoords(ofVec2f(200.0f, 200.0f), c.sectorAngle);
        const std::map<int, ofVec2f> expected = {
            {KaleidoModel::ROLE_CENTER, {100.0f, 100.0f}},
            {KaleidoModel::ROLE_EDGE_MIDPOINT, c.edgeMidpoint * 200.0f},
            {KaleidoModel::ROLE_CORNER, c.corner * 200.0f},
        };
        for (std::size_t i = 0; i < model.getVertexRoles().size(); ++i) {
            const ofVec2f got = model.getMesh().getTexCoord(i);
            const ofVec2f want = expected.at(model.getVertexRoles()[i]);
            EXPECT_NEAR(got.x, want.x, 1e-3f) << "vertex " << i << " role " << model.getVertexRoles()[i];
            EXPECT_NEAR(got.y, want.y, 1e-3f) << "vertex " << i << " role " << model.getVertexRoles()[i];
        }
    }
}
