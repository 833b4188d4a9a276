#pragma once

#include "kit/of3dPrimitive.h"
#include "kit/ofMatrix4x4.h"
#include "kit/ofRectangle.h"
#include "kit/ofVec2f.h"

#include <vector>

class ofTexture;

// The kaleidoscope of one SymmetryType. A lattice of cell centres carries one regular polygon
// per cell, cut into a fan of right triangles that all show the same source triangle of the
// canvas texture, every other one mirrored. Drawing maps the source triangle onto the mesh;
// folding maps a canvas point back into the source triangle, so that paint lands where the
// mesh repeats it.
//
// Model units are canvas pixels, relative to the model centre, which lies at the centre of the
// model's square on the canvas. Angles are in degrees.
class KaleidoModel
{
public:
    // Where a mesh vertex lies in its cell's polygon; it picks the vertex's texture coordinate.
    enum VertexRole
    {
        ROLE_CENTER = 0,
        ROLE_EDGE_MIDPOINT = 1,
        ROLE_CORNER = 2
    };

    explicit KaleidoModel(int type);

    // size is the cell diameter and the width of the model's square, width its height; the
    // offsets are the canvas position of the square's top left corner. segments -1 takes the
    // type's own count (4 for the square types, 6 for the others).
    void build(int size, int width, float offsetX, float offsetY, int segments = -1);
    void buildLattice();

    // The cell whose centre is nearest to the canvas point (x, y) once the point is taken back
    // through view (the scale and rotation the mesh is drawn with); ties go to the lower index.
    int nearestCell(float x, float y, const ofMatrix4x4& view) const;

    // The canvas point (x, y) folded into the source triangle of the model's square, for the
    // mesh drawn at sceneAngle and scale with the source triangle turned by sectorAngle. With
    // latch the sector and mirror side of the point are found and stored in *sector and
    // *mirror (+1 or -1); without, the stored ones are used, and the result may then leave the
    // source triangle.
    ofVec2f foldPoint(int cell, double sceneAngle, float sectorAngle, float scale, int x, int y, int* sector,
                      int* mirror, bool latch) const;

    void updateTexCoords(ofTexture& texture, double sectorAngle);
    // The same for a texture whose coordinate at 100 % of its width and height is coordExtent
    // (its size in pixels, or (1, 1) with normalised coordinates).
    void updateTexCoords(const ofVec2f& coordExtent, double sectorAngle);

    // The box around the source triangle turned by sectorAngle, in fractions of the texture: the
    // mesh shows nothing of the texture outside it.
    ofRectangle sourceBounds(double sectorAngle) const;

    // Draws the mesh under transform, textured with the source triangle of texture.
    void draw(ofTexture& texture, double sectorAngle, const ofMatrix4x4& transform);

    int getType() const { return mType; }
    int getSize() const { return mSize; }
    int getWidth() const { return mWidth; }
    float getOffsetX() const { return mOffsetX; }
    float getOffsetY() const { return mOffsetY; }
    int getDefaultSegments() const { return mDefaultSegments; }
    int getSegments() const { return mSegments; }
    const std::vector<ofVec2f>& getCellCenters() const { return mCellCenters; }
    // One entry per mesh vertex.
    const std::vector<int>& getVertexRoles() const { return mVertexRoles; }
    const ofMesh& getMesh() const { return mPrimitive.getMesh(); }

private:
    struct SourceTriangle
    {
        ofVec2f center;
        ofVec2f edgeMidpoint;
        ofVec2f corner;
    };
    SourceTriangle sourceTriangle(const ofVec2f& coordExtent, double sectorAngle) const;

    void buildMesh();

    int mType;
    int mSize = 0;
    int mWidth = 0;
    float mOffsetX = 0.0f;
    float mOffsetY = 0.0f;
    int mDefaultSegments = 6;
    int mSegments = 6;
    of3dPrimitive mPrimitive;
    std::vector<int> mVertexRoles;
    std::vector<ofVec2f> mCellCenters;
};
