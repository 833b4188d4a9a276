#pragma once
// Vertices with optional texture coordinates and indices, drawn from vertex
// buffers that follow every change. Copies share no OpenGL objects.
#include "kit/ofGLHeaders.h"
#include "kit/ofVec2f.h"
#include "kit/ofVec3f.h"

#include <memory>
#include <vector>

enum ofPrimitiveMode
{
    OF_PRIMITIVE_TRIANGLES,
    OF_PRIMITIVE_TRIANGLE_STRIP,
    OF_PRIMITIVE_TRIANGLE_FAN,
    OF_PRIMITIVE_LINES,
    OF_PRIMITIVE_LINE_STRIP,
    OF_PRIMITIVE_LINE_LOOP,
    OF_PRIMITIVE_POINTS
};

class ofMesh
{
public:
    ofMesh();
    ~ofMesh();
    ofMesh(const ofMesh& other);
    ofMesh& operator=(const ofMesh& other);
    ofMesh(ofMesh&&) noexcept;
    ofMesh& operator=(ofMesh&&) noexcept;

    void setMode(ofPrimitiveMode mode) { mMode = mode; }
    ofPrimitiveMode getMode() const { return mMode; }
    void clear();

    void addVertex(const ofVec3f& v);
    void setVertex(std::size_t index, const ofVec3f& v);
    ofVec3f getVertex(std::size_t index) const { return mVertices.at(index); }
    std::size_t getNumVertices() const { return mVertices.size(); }
    // Texture coordinates are read as the current coordinate mode says
    // (pixels of the bound texture, or fractions with normalised coordinates).
    void addTexCoord(const ofVec2f& t);
    void setTexCoord(std::size_t index, const ofVec2f& t);
    ofVec2f getTexCoord(std::size_t index) const { return mTexCoords.at(index); }
    std::size_t getNumTexCoords() const { return mTexCoords.size(); }
    void addIndex(unsigned int index);
    void addTriangle(unsigned int a, unsigned int b, unsigned int c);
    std::size_t getNumIndices() const { return mIndices.size(); }

    const std::vector<ofVec3f>& getVertices() const { return mVertices; }
    const std::vector<ofVec2f>& getTexCoords() const { return mTexCoords; }
    const std::vector<unsigned int>& getIndices() const { return mIndices; }

    // Filled, in the current colour, textured by the bound texture when the
    // mesh has a texture coordinate for every vertex.
    void draw() const;

private:
    struct GpuBuffers;
    void changed() { mUploaded = false; }

    ofPrimitiveMode mMode = OF_PRIMITIVE_TRIANGLES;
    std::vector<ofVec3f> mVertices;
    std::vector<ofVec2f> mTexCoords;
    std::vector<unsigned int> mIndices;
    mutable std::unique_ptr<GpuBuffers> mGpu;
    mutable bool mUploaded = false;
    mutable ofVec2f mUploadedTexScale;
};
