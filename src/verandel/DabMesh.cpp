/*
 * Gathers ellipse dabs into one vertex list and draws them with one indexed call. addEllipse
 * appends a centre and SEGMENTS outline vertices in the dab's colour, tracks a bounding box and
 * extends the fan index list only when it covers fewer dabs. draw makes the GL objects on its
 * first call with a current context. It sends the vertices on each call and sends indices only
 * after the list has grown. clear drops the vertices but keeps the indices across frames.
 */
#include "verandel/DabMesh.h"

#include "kit/ofRenderer.h"
#include "kit/ofShaderBuild.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <stdexcept>

namespace {

// All of a dab's vertices share one colour, and flat passes it to the fragments without
// interpolation.
const char* const kVertexSource = R"(#version 130
uniform mat4 modelViewProjectionMatrix;
in vec4 position;
in vec4 color;
flat out vec4 dabColor;
void main()
{
    dabColor = color;
    gl_Position = modelViewProjectionMatrix * position;
}
)";

const char* const kFragmentSource = R"(#version 130
flat in vec4 dabColor;
out vec4 fragColor;
void main()
{
    fragColor = dabColor;
}
)";

// The outline's unit vectors at the angles a kit ellipse uses, so that the vertices are the
// same floats.
struct UnitCircle
{
    std::array<float, DabMesh::SEGMENTS> cos;
    std::array<float, DabMesh::SEGMENTS> sin;
};

const UnitCircle& unit_circle()
{
    // Filled in once, on the first call.
    static const UnitCircle circle = [] {
        constexpr float twoPi = 6.28318530717958647692f;
        UnitCircle c{};
        for (int i = 0; i < DabMesh::SEGMENTS; ++i) {
            // E.g. i = 4 gives 4/16 of a full turn, a quarter turn.
            const float angle = 0.0f + (twoPi - 0.0f) * float(i) / float(DabMesh::SEGMENTS);
            c.cos[std::size_t(i)] = std::cos(angle);
            c.sin[std::size_t(i)] = std::sin(angle);
        }
        return c;
    }();
    return circle;
}

unsigned char channel(int v)
{
    // Clamps before the cast, e.g. 300 gives 255 and -5 gives 0, so values do not wrap.
    return static_cast<unsigned char>(std::clamp(v, 0, 255));
}

} // namespace

struct DabMesh::GpuObjects
{
    ofShader shader;
    detail::GLVertexArray vertexArray;
    detail::GLBuffer vertices;
    detail::GLBuffer indices;
    // How many indices the GPU element buffer holds, so draw can skip sending an unchanged list.
    std::size_t uploadedIndices = 0;
};

DabMesh::DabMesh() = default;
DabMesh::~DabMesh() = default;

void DabMesh::clear()
{
    // Indices stay, since the fan pattern for the nth dab is the same every frame; the box resets
    // on the next addEllipse.
    mVertices.clear();
}

void DabMesh::addEllipse(float x, float y, float w, float h, int r, int g, int b, int a)
{
    const Vertex centre{x, y, {channel(r), channel(g), channel(b), channel(a)}};
    const float rx = w * 0.5f;
    const float ry = h * 0.5f;
    const UnitCircle& unit = unit_circle();
    // Index of this dab's centre vertex; 0 means the first dab since clear, which starts a new
    // box.
    const auto first = static_cast<unsigned int>(mVertices.size());
    // A negative width or height mirrors the outline, and abs keeps the box ordered.
    const float halfW = std::abs(rx);
    const float halfH = std::abs(ry);
    if (first == 0) {
        mMinX = x - halfW;
        mMaxX = x + halfW;
        mMinY = y - halfH;
        mMaxY = y + halfH;
    } else {
        mMinX = std::min(mMinX, x - halfW);
        mMaxX = std::max(mMaxX, x + halfW);
        mMinY = std::min(mMinY, y - halfH);
        mMaxY = std::max(mMaxY, y + halfH);
    }
    mVertices.push_back(centre);
    for (int i = 0; i < SEGMENTS; ++i) {
        Vertex v = centre;
        v.x = x + rx * unit.cos[std::size_t(i)];
        v.y = y + ry * unit.sin[std::size_t(i)];
        mVertices.push_back(v);
    }
    // The fan's triangles; the index pattern is the same for every dab and kept between frames.
    const std::size_t needed = mVertices.size() / VERTICES_PER_DAB * SEGMENTS * 3;
    if (mIndices.size() < needed) {
        for (unsigned int i = 0; i < SEGMENTS; ++i) {
            mIndices.push_back(first);
            mIndices.push_back(first + 1 + i);
            // The modulo closes the fan: the last triangle joins outline vertex 16 back to vertex
            // 1.
            mIndices.push_back(first + 1 + (i + 1) % SEGMENTS);
        }
    }
}

ofRectangle DabMesh::bounds() const
{
    if (mVertices.empty()) {
        return {};
    }
    return {mMinX - 1.0f, mMinY - 1.0f, mMaxX - mMinX + 2.0f, mMaxY - mMinY + 2.0f};
}

void DabMesh::draw()
{
    // Without dabs or a current GL context nothing is drawn and no GL objects are made.
    if (mVertices.empty() || !detail::isGLContextCurrent()) {
        return;
    }
    if (!mGpu) {
        auto gpu = std::make_unique<GpuObjects>();
        if (!gpu->shader.loadFromSource(kVertexSource, kFragmentSource)) {
            // A shader that does not build throws before mGpu is set, so the next draw tries
            // again.
            throw std::runtime_error("the dab shader does not build");
        }
        const GLint colorAttribute = glGetAttribLocation(gpu->shader.getProgram(), "color");
        glBindVertexArray(gpu->vertexArray.get());
        glBindBuffer(GL_ARRAY_BUFFER, gpu->vertices.get());
        glEnableVertexAttribArray(detail::POSITION_ATTRIBUTE);
        glVertexAttribPointer(detail::POSITION_ATTRIBUTE, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, x)));
        glEnableVertexAttribArray(GLuint(colorAttribute));
        glVertexAttribPointer(GLuint(colorAttribute), 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, rgba)));
        // The element buffer binding is stored in the bound vertex array, so binding that array
        // later brings it back.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->indices.get());
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        mGpu = std::move(gpu);
    }
    glBindBuffer(GL_ARRAY_BUFFER, mGpu->vertices.get());
    // The vertices change each frame, so the whole list is sent again as stream data.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mVertices.size() * sizeof(Vertex)), mVertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (mGpu->uploadedIndices < mIndices.size()) {
        // Binding the array also binds its element buffer, which is where the index upload goes.
        glBindVertexArray(mGpu->vertexArray.get());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mIndices.size() * sizeof(unsigned int)),
                     mIndices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        mGpu->uploadedIndices = mIndices.size();
    }
    mGpu->shader.begin();
    detail::Renderer::instance().drawVertexArray(mGpu->vertexArray.get(), GL_TRIANGLES,
                                                 GLsizei(size() * SEGMENTS * 3), true, false);
    mGpu->shader.end();
}
