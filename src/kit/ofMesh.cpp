/*
 * Draws an ofMesh by copying its CPU-side vertices, texture coordinates and indices into a vertex
 * array object and two buffers. These are created lazily on the first draw and kept in the mutable
 * mGpu. Every mutator calls changed(), which clears mUploaded. draw uploads again only when that
 * flag is clear or the renderer's texture coordinate scale differs from the last upload's. Copying
 * takes only the CPU data, so a copy builds its own GPU objects when it first draws.
 */
#include "kit/ofMesh.h"

#include "kit/ofRenderer.h"
#include "kit/ofShaderBuild.h"

#include <cstddef>

// Defined here and held through a pointer, so the header needs none of the GL wrapper types.
struct ofMesh::GpuBuffers
{
    detail::GLVertexArray vertexArray;
    detail::GLBuffer vertices;
    detail::GLBuffer indices;
};

namespace {

// Any mode not listed, including OF_PRIMITIVE_TRIANGLES, draws as GL_TRIANGLES.
GLenum glMode(ofPrimitiveMode mode)
{
    switch (mode) {
    case OF_PRIMITIVE_TRIANGLE_STRIP:
        return GL_TRIANGLE_STRIP;
    case OF_PRIMITIVE_TRIANGLE_FAN:
        return GL_TRIANGLE_FAN;
    case OF_PRIMITIVE_LINES:
        return GL_LINES;
    case OF_PRIMITIVE_LINE_STRIP:
        return GL_LINE_STRIP;
    case OF_PRIMITIVE_LINE_LOOP:
        return GL_LINE_LOOP;
    case OF_PRIMITIVE_POINTS:
        return GL_POINTS;
    default:
        return GL_TRIANGLES;
    }
}

} // namespace

ofMesh::ofMesh() = default;
ofMesh::~ofMesh() = default;
ofMesh::ofMesh(ofMesh&&) noexcept = default;
ofMesh& ofMesh::operator=(ofMesh&&) noexcept = default;

// mGpu starts empty and mUploaded false, so the copy uploads into its own buffers on its first
// draw.
ofMesh::ofMesh(const ofMesh& other)
    : mMode(other.mMode), mVertices(other.mVertices), mTexCoords(other.mTexCoords), mIndices(other.mIndices)
{}

ofMesh& ofMesh::operator=(const ofMesh& other)
{
    // Self-assignment is skipped. Otherwise the existing GPU objects are kept and only marked
    // stale.
    if (this != &other) {
        mMode = other.mMode;
        mVertices = other.mVertices;
        mTexCoords = other.mTexCoords;
        mIndices = other.mIndices;
        changed();
    }
    return *this;
}

void ofMesh::clear()
{
    mVertices.clear();
    mTexCoords.clear();
    mIndices.clear();
    changed();
}

void ofMesh::addVertex(const ofVec3f& v)
{
    mVertices.push_back(v);
    changed();
}

void ofMesh::setVertex(std::size_t index, const ofVec3f& v)
{
    // at() throws std::out_of_range for an index past the end, and then the mesh is left
    // unchanged.
    mVertices.at(index) = v;
    changed();
}

void ofMesh::addTexCoord(const ofVec2f& t)
{
    mTexCoords.push_back(t);
    changed();
}

void ofMesh::setTexCoord(std::size_t index, const ofVec2f& t)
{
    mTexCoords.at(index) = t;
    changed();
}

void ofMesh::addIndex(unsigned int index)
{
    mIndices.push_back(index);
    changed();
}

void ofMesh::addTriangle(unsigned int a, unsigned int b, unsigned int c)
{
    // Appends the three indices in order; nothing checks them against the vertex count.
    mIndices.insert(mIndices.end(), {a, b, c});
    changed();
}

void ofMesh::draw() const
{
    // Without a current GL context nothing is drawn or uploaded, so the mesh stays marked stale.
    if (mVertices.empty() || !detail::isGLContextCurrent())
        return;
    detail::Renderer& renderer = detail::Renderer::instance();
    // Texturing needs a coordinate for every vertex, and any extra coordinates are ignored. With
    // fewer, the mesh draws untextured and zero coordinates are uploaded.
    const bool textured = mTexCoords.size() >= mVertices.size();
    const glm::vec2 scale = renderer.texCoordScale();
    const ofVec2f texScale(scale.x, scale.y);
    if (mGpu && !mGpu->vertexArray.isLive()) {
        // Uploaded in a window that has closed: its names mean nothing here.
        mGpu.reset();
    }
    if (!mGpu) {
        mGpu = std::make_unique<GpuBuffers>();
        mUploaded = false;
    }
    if (!mUploaded || !(texScale == mUploadedTexScale)) {
        // Coordinates are stored normalised, so a change of mode or texture
        // size means uploading again.
        std::vector<detail::Vertex> vertices(mVertices.size());
        for (std::size_t i = 0; i < mVertices.size(); ++i) {
            // Stored coordinates are multiplied by the renderer's scale: (64, 32) with a scale of
            // (0.5, 0.25) uploads as (32, 8).
            const ofVec2f t = textured ? mTexCoords[i] * texScale : ofVec2f();
            vertices[i] = detail::Vertex{mVertices[i].x, mVertices[i].y, mVertices[i].z, t.x, t.y};
        }
        // The VAO is bound first so that the attribute layout and the element buffer binding are
        // recorded in it.
        glBindVertexArray(mGpu->vertexArray.get());
        glBindBuffer(GL_ARRAY_BUFFER, mGpu->vertices.get());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(detail::Vertex)),
                     vertices.data(), GL_DYNAMIC_DRAW);
        glEnableVertexAttribArray(detail::POSITION_ATTRIBUTE);
        glVertexAttribPointer(detail::POSITION_ATTRIBUTE, 3, GL_FLOAT, GL_FALSE, sizeof(detail::Vertex),
                              reinterpret_cast<const void*>(offsetof(detail::Vertex, x)));
        glEnableVertexAttribArray(detail::TEXCOORD_ATTRIBUTE);
        glVertexAttribPointer(detail::TEXCOORD_ATTRIBUTE, 2, GL_FLOAT, GL_FALSE, sizeof(detail::Vertex),
                              reinterpret_cast<const void*>(offsetof(detail::Vertex, u)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mGpu->indices.get());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mIndices.size() * sizeof(unsigned int)),
                     mIndices.data(), GL_DYNAMIC_DRAW);
        // The VAO is unbound before the array buffer so that its recorded state is not disturbed;
        // the element buffer binding stays part of the VAO.
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        mUploaded = true;
        mUploadedTexScale = texScale;
    }
    // With indices, the count is the index count and the draw is indexed; otherwise the vertices
    // are drawn in order.
    const bool indexed = !mIndices.empty();
    renderer.drawVertexArray(mGpu->vertexArray.get(), glMode(mMode),
                             static_cast<GLsizei>(indexed ? mIndices.size() : mVertices.size()), indexed,
                             textured);
}
