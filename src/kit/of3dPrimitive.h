#pragma once
// A node that draws a mesh.
#include "kit/ofMesh.h"
#include "kit/ofNode.h"

class of3dPrimitive : public ofNode
{
public:
    ofMesh& getMesh() { return mMesh; }
    const ofMesh& getMesh() const { return mMesh; }
    ofMesh* getMeshPtr() { return &mMesh; }
    // Meshes always draw from vertex buffers; accepted for callers that ask.
    void setUseVbo(bool) {}
    void drawFaces() const { draw(); }

protected:
    void customDraw() const override { mMesh.draw(); }

private:
    ofMesh mMesh;
};
