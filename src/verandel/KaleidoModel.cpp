#include "verandel/KaleidoModel.h"

#include "kit/ofTexture.h"
#include "verandel/SymmetryType.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegreesToRadians = kPi / 180.0;

// Vertices closer than this (in model units) are one vertex of the mesh.
constexpr float kMergeDistance = 2.0f;

// (x cos a - y sin a, x sin a + y cos a) for an angle given in double precision.
ofVec2f turned(const ofVec2f& p, double degrees)
{
    const double radians = degrees * kDegreesToRadians;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return {static_cast<float>(p.x * c - p.y * s), static_cast<float>(p.x * s + p.y * c)};
}

// The working form of the mesh: every cell's fan on its own, shared rim vertices repeated.
struct FanList
{
    std::vector<ofVec2f> positions;
    std::vector<int> roles;
    std::vector<std::array<int, 3>> triangles;
};

// For every vertex the index of the vertex it merges into: itself, or an earlier vertex that
// lies within kMergeDistance. The key 100 x + y is a cheap pre-filter: only vertices whose keys
// differ by at most 2 are measured.
std::vector<int> merge_targets(const std::vector<ofVec2f>& positions)
{
    const std::size_t count = positions.size();
    std::vector<double> keys(count);
    std::vector<int> targets(count);
    for (std::size_t i = 0; i < count; ++i) {
        keys[i] = 100.0 * positions[i].x + positions[i].y;
        targets[i] = static_cast<int>(i);
    }
    for (std::size_t j = 0; j + 1 < count; ++j) {
        for (std::size_t k = j + 1; k < count; ++k) {
            if (std::abs(keys[j] - keys[k]) <= 2.0 &&
                positions[j].squareDistance(positions[k]) <= kMergeDistance * kMergeDistance) {
                targets[k] = targets[j];
            }
        }
    }
    return targets;
}

} // namespace

KaleidoModel::KaleidoModel(int type) : mType(type) {}

void KaleidoModel::build(int size, int width, float offsetX, float offsetY, int segments)
{
    mSize = size;
    mWidth = width;
    mOffsetX = offsetX;
    mOffsetY = offsetY;
    mDefaultSegments = is_square_symmetry(mType) ? 4 : 6;
    mSegments = segments == -1 ? mDefaultSegments : segments;
    assert(mSegments > 0 && "a cell needs at least one segment");
    buildMesh();
}

void KaleidoModel::buildLattice()
{
    mCellCenters.clear();
    const float d = static_cast<float>(mSize * 0.5);
    const float h = static_cast<float>(d * 0.8660254037844387);
    switch (mType) {
    case KALEIDO_HEXAGON: {
        mCellCenters.emplace_back(0.0f, 0.0f);
        // One base point per ring of six. Together the rings hold every point of the hexagonal
        // lattice of spacing 2h within three spacings of the centre: 1, sqrt 3, 2, sqrt 7, 3 and
        // again sqrt 7 spacings.
        const std::array<ofVec2f, 6> ringBases = {ofVec2f(h, 1.5f * d),        ofVec2f(0.0f, 3.0f * d),
                                                  ofVec2f(2.0f * h, 3.0f * d), ofVec2f(h, 4.5f * d),
                                                  ofVec2f(3.0f * h, 4.5f * d), ofVec2f(4.0f * h, 3.0f * d)};
        constexpr float sin60 = 0.86602545f;
        constexpr float cos60 = 0.49999997f;
        for (const ofVec2f& base : ringBases) {
            mCellCenters.emplace_back(base.x * cos60 - base.y * sin60, base.x * sin60 + base.y * cos60);
            for (int degrees = 120; degrees <= 360; degrees += 60) {
                mCellCenters.push_back(base.getRotated(static_cast<float>(degrees)));
            }
        }
        break;
    }
    case KALEIDO_SQUARE: {
        // The side of a square whose circumradius is half the cell diameter.
        const double spacing = mSize * 0.7071067811865476;
        for (int row = -2; row <= 2; ++row) {
            for (int column = -3; column <= 3; ++column) {
                mCellCenters.emplace_back(static_cast<float>(column * spacing),
                                          static_cast<float>(row * spacing));
            }
        }
        break;
    }
    case CIRCLE:
    case HEXAGON:
    case SQUARE:
        mCellCenters.emplace_back(0.0f, 0.0f);
        break;
    default:
        break;
    }
}

void KaleidoModel::buildMesh()
{
    const int n = mSegments;
    const float radius = static_cast<float>(mSize * 0.5);
    const float midRadius = static_cast<float>(radius * std::cos(kPi / n));
    ofVec2f cornerBase(0.0f, radius);
    ofVec2f midpointBase(0.0f, midRadius);
    if (is_square_symmetry(mType)) {
        // Half a segment puts the square's sides parallel to the axes.
        const double halfSegment = 180.0 / mDefaultSegments;
        cornerBase = turned(cornerBase, halfSegment);
        midpointBase = turned(midpointBase, halfSegment);
    }
    const float rimStep = 180.0f / static_cast<float>(n);

    mPrimitive.setUseVbo(true);
    buildLattice();
    ofMesh& mesh = mPrimitive.getMesh();
    mesh.clear();
    mVertexRoles.clear();

    // Each cell alone: its centre, then 2n rim vertices alternating corner and edge midpoint,
    // and a fan of 2n triangles.
    FanList fans;
    for (const ofVec2f& center : mCellCenters) {
        const int centerIndex = static_cast<int>(fans.positions.size());
        fans.positions.push_back(center);
        fans.roles.push_back(ROLE_CENTER);
        for (int i = 0; i < 2 * n; ++i) {
            const bool corner = i % 2 == 0;
            const ofVec2f& base = corner ? cornerBase : midpointBase;
            fans.positions.push_back(center + base.getRotated(static_cast<float>(i) * rimStep));
            fans.roles.push_back(corner ? ROLE_CORNER : ROLE_EDGE_MIDPOINT);
            const int rimIndex = static_cast<int>(fans.positions.size()) - 1;
            if (i > 0) {
                fans.triangles.push_back({centerIndex, rimIndex - 1, rimIndex});
            }
        }
        const int lastRim = static_cast<int>(fans.positions.size()) - 1;
        fans.triangles.push_back({centerIndex, lastRim, centerIndex + 1});
    }

    // Neighbouring cells share corners and edge midpoints: keep the first of each. A target is
    // always an earlier vertex that is kept, so its mesh index is known by then.
    const std::vector<int> targets = merge_targets(fans.positions);
    std::vector<unsigned int> meshIndex(fans.positions.size());
    for (std::size_t k = 0; k < fans.positions.size(); ++k) {
        const int target = targets[k];
        if (target == static_cast<int>(k)) {
            meshIndex[k] = static_cast<unsigned int>(mesh.getNumVertices());
            mesh.addVertex(ofVec3f(fans.positions[k].x, fans.positions[k].y, 0.0f));
            mesh.addTexCoord(ofVec2f(0.0f, 0.0f));
            mVertexRoles.push_back(fans.roles[k]);
        } else {
            meshIndex[k] = meshIndex[target];
        }
    }
    for (const std::array<int, 3>& triangle : fans.triangles) {
        mesh.addTriangle(meshIndex[triangle[0]], meshIndex[triangle[1]], meshIndex[triangle[2]]);
    }
}

int KaleidoModel::nearestCell(float x, float y, const ofMatrix4x4& view) const
{
    if (mCellCenters.size() < 2) {
        return 0;
    }
    const float centerX = static_cast<float>(mOffsetX + mSize * 0.5);
    const float centerY = static_cast<float>(mOffsetY + mSize * 0.5);
    const ofVec3f lifted = ofVec3f(x - centerX, y - centerY, 0.0f) * view.getInverse();
    const ofVec2f point(lifted.x, lifted.y);

    int nearest = 0;
    float nearestDistance = point.squareDistance(mCellCenters[0]);
    for (std::size_t i = 1; i < mCellCenters.size(); ++i) {
        const float distance = point.squareDistance(mCellCenters[i]);
        if (distance < nearestDistance) {
            nearest = static_cast<int>(i);
            nearestDistance = distance;
        }
    }
    return nearest;
}

ofVec2f KaleidoModel::foldPoint(int cell, double sceneAngle, float sectorAngle, float scale, int x, int y,
                                int* sector, int* mirror, bool latch) const
{
    assert(cell >= 0 && cell < static_cast<int>(mCellCenters.size()) &&
           "foldPoint takes a cell of the lattice");
    const int n = mSegments;
    const int sectorDegrees = 360 / n;
    const bool square = is_square_symmetry(mType);
    constexpr float h = 0.70710677f;

    // The cell centre and the point, both relative to the top left corner of the model's square.
    const ofVec2f cellCenter = turned(mCellCenters[cell], sceneAngle) * scale +
                               ofVec2f(static_cast<float>(mSize * 0.5), static_cast<float>(mWidth * 0.5));
    const ofVec2f point(std::trunc(static_cast<float>(x) - mOffsetX),
                        std::trunc(static_cast<float>(y) - mOffsetY));

    // The direction from the cell centre, measured from the middle of sector 0.
    const double direction = std::atan2(point.y - cellCenter.y, point.x - cellCenter.x) / kDegreesToRadians;
    double sweep = (direction + 180.0) + (270.0 - sceneAngle) + (square ? 45.0 : 0.0);
    sweep = std::fmod(sweep, 360.0);
    while (sweep < 0.0) {
        sweep += 360.0;
    }
    if (latch) {
        *sector = static_cast<int>(sweep / sectorDegrees);
    }
    const int k = *sector;

    const float middle = static_cast<float>(sceneAngle + k * sectorDegrees + sectorDegrees / 2);
    const float middleRadians = middle * static_cast<float>(kDegreesToRadians);
    const float edgeDistance = static_cast<float>(mSize * 0.5 * std::cos(kPi / n)) * scale;
    // The midpoint of the sector's polygon edge: (0, G) turned by middle + 180.
    ofVec2f edgeMidpoint(edgeDistance * std::sin(middleRadians), -edgeDistance * std::cos(middleRadians));
    if (square) {
        edgeMidpoint = ofVec2f(h * (edgeMidpoint.x + edgeMidpoint.y), h * (edgeMidpoint.y - edgeMidpoint.x));
    }

    ofVec2f offset = point - (cellCenter + edgeMidpoint);
    if (scale != 0.0f) {
        offset /= scale;
    }
    // Into the frame of the texture square, where the sector's middle line points to -y.
    ofVec2f local = offset.getRotated(-middle);
    if (square) {
        local = ofVec2f((local.x - local.y) * h, (local.x + local.y) * h);
    }
    if (latch) {
        *mirror = local.x > 0.0f ? 1 : -1;
        local.x = std::abs(local.x);
    } else {
        local.x *= static_cast<float>(*mirror);
    }

    // Back from the edge midpoint to the square's centre, then the source triangle's own turn.
    const float halfSize = static_cast<float>(mSize / 2);
    const float halfWidth = static_cast<float>(mWidth / 2);
    const float sagitta = static_cast<float>((1.0 - std::cos(sectorDegrees / 2 * kDegreesToRadians)) * 0.5);
    const float z = local.y + mWidth * sagitta - halfWidth;
    const float u = (halfSize + local.x) - halfSize;
    const float sectorRadians = sectorAngle * static_cast<float>(kDegreesToRadians);
    const float c = std::cos(sectorRadians);
    const float s = std::sin(sectorRadians);
    return {u * c - z * s + halfSize, u * s + z * c + halfWidth};
}

void KaleidoModel::updateTexCoords(ofTexture& texture, double sectorAngle)
{
    updateTexCoords(texture.getCoordFromPercent(1.0f, 1.0f), sectorAngle);
}

KaleidoModel::SourceTriangle KaleidoModel::sourceTriangle(const ofVec2f& coordExtent,
                                                          double sectorAngle) const
{
    const double halfSegment = kPi / mSegments;
    const auto coord = [&coordExtent](double xFraction, double yFraction) {
        return ofVec2f(static_cast<float>(xFraction) * coordExtent.x,
                       static_cast<float>(yFraction) * coordExtent.y);
    };
    const ofVec2f center = coord(0.5, 0.5);
    ofVec2f edgeMidpoint;
    ofVec2f corner;
    if (mType == CIRCLE) {
        // Widened to the circle: the hexagon's inscribed circle shows the whole texture disc.
        edgeMidpoint = coord(0.5, 0.0);
        corner = coord(0.5 + std::tan(halfSegment) * 0.5, 0.0);
    } else {
        const float top = static_cast<float>((1.0 - std::cos(halfSegment)) * 0.5);
        edgeMidpoint = coord(0.5, top);
        corner = coord((1.0 + std::sin(halfSegment)) * 0.5, top);
    }
    return {center, center + turned(edgeMidpoint - center, sectorAngle),
            center + turned(corner - center, sectorAngle)};
}

ofRectangle KaleidoModel::sourceBounds(double sectorAngle) const
{
    const SourceTriangle t = sourceTriangle(ofVec2f(1.0f, 1.0f), sectorAngle);
    const float left = std::min({t.center.x, t.edgeMidpoint.x, t.corner.x});
    const float top = std::min({t.center.y, t.edgeMidpoint.y, t.corner.y});
    const float right = std::max({t.center.x, t.edgeMidpoint.x, t.corner.x});
    const float bottom = std::max({t.center.y, t.edgeMidpoint.y, t.corner.y});
    return {left, top, right - left, bottom - top};
}

void KaleidoModel::updateTexCoords(const ofVec2f& coordExtent, double sectorAngle)
{
    const auto [center, edgeMidpoint, corner] = sourceTriangle(coordExtent, sectorAngle);
    ofMesh& mesh = mPrimitive.getMesh();
    for (std::size_t i = 0; i < mVertexRoles.size(); ++i) {
        switch (mVertexRoles[i]) {
        case ROLE_CENTER:
            mesh.setTexCoord(i, center);
            break;
        case ROLE_EDGE_MIDPOINT:
            mesh.setTexCoord(i, edgeMidpoint);
            break;
        case ROLE_CORNER:
            mesh.setTexCoord(i, corner);
            break;
        default:
            break;
        }
    }
}

void KaleidoModel::draw(ofTexture& texture, double sectorAngle, const ofMatrix4x4& transform)
{
    mPrimitive.resetTransform();
    mPrimitive.setTransformMatrix(transform);
    if (mType == CIRCLE) {
        // The hexagon's inscribed circle grows to its former circumcircle.
        mPrimitive.setScale(mPrimitive.getScale() / 0.8660254f);
    }
    updateTexCoords(texture, sectorAngle);
    texture.bind(0);
    mPrimitive.draw();
    texture.unbind(0);
}
