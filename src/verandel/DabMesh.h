#pragma once

#include "kit/ofGLObjects.h"
#include "kit/ofRectangle.h"
#include "kit/ofShader.h"

#include <memory>
#include <vector>

// The frame's dabs gathered into one mesh and drawn with one call: each dab a filled 16-sided
// ellipse (the same fan of triangles a single ellipse is drawn with) in its own colour, in the
// order added, so the blending is that of one draw per dab.
class DabMesh
{
public:
    static constexpr int SEGMENTS = 16;

    DabMesh();
    ~DabMesh();
    DabMesh(const DabMesh&) = delete;
    DabMesh& operator=(const DabMesh&) = delete;

    void clear();
    // Colour channels 0 to 255.
    void addEllipse(float x, float y, float w, float h, int r, int g, int b, int a);
    int size() const { return int(mVertices.size() / VERTICES_PER_DAB); }
    // The box around every dab added since clear(), a pixel wider on each side for the edge
    // pixels that multisampling touches; empty without dabs.
    ofRectangle bounds() const;
    // Into whatever frame buffer is bound, with the current matrices and blending.
    void draw();

private:
    static constexpr int VERTICES_PER_DAB = SEGMENTS + 1;

    struct Vertex
    {
        float x, y;
        unsigned char rgba[4];
    };
    struct GpuObjects;

    std::vector<Vertex> mVertices;
    std::vector<unsigned int> mIndices;
    float mMinX = 0.0f, mMinY = 0.0f, mMaxX = 0.0f, mMaxY = 0.0f;
    // Made at the first draw, when the window's context exists.
    std::unique_ptr<GpuObjects> mGpu;
};
