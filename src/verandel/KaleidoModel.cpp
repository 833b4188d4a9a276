#include "verandel/KaleidoModel.h"

#include "verandel/SymmetryType.h"

#include <array>
#include <cassert>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegreesToRadians = kPi / 180.0;

// (x cos a - y sin a, x sin a + y cos a) for an angle given in double precision.
ofVec2f turned(const ofVec2f& p, double degrees)
{
    const double radians = degrees * kDegreesToRadians;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return {static_cast<float>(p.x * c - p.y * s), static_cast<float>(p.x * s + p.y * c)};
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
    buildLattice();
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
