/*
 * Runs the kit's drawing on OpenGL: a solid and a textured program share one vertex shader, and a
 * program bound through ofShader takes the place of both. Resources are made by createGLResources
 * and dropped by destroyGLResources, and draw calls do nothing in between. Each draw picks a
 * program, sends only the uniforms that changed since that program's last draw, and streams its
 * vertices into one shared buffer. beginView and restoreView switch the framebuffer, projection
 * and matrix stack as a pair.
 */
#include "kit/ofRenderer.h"

#include "kit/ofShaderBuild.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

namespace detail {
namespace {

// The kit's own programs: the uniform and attribute names are those that
// ofShader.h documents for the program's shaders.
const char* const kVertexSource = R"(#version 130
uniform mat4 modelViewProjectionMatrix;
in vec4 position;
in vec2 texcoord;
out vec2 texCoordVarying;
void main()
{
    texCoordVarying = texcoord;
    gl_Position = modelViewProjectionMatrix * position;
}
)";

// Colour only; the texture coordinate from the vertex shader goes unused.
const char* const kSolidFragmentSource = R"(#version 130
uniform vec4 globalColor;
out vec4 fragColor;
void main()
{
    fragColor = globalColor;
}
)";

// The texture is tinted by the current colour, so white shows it unchanged.
const char* const kTexturedFragmentSource = R"(#version 130
uniform sampler2D tex0;
uniform vec4 globalColor;
in vec2 texCoordVarying;
out vec4 fragColor;
void main()
{
    fragColor = texture(tex0, texCoordVarying) * globalColor;
}
)";

// Throws with the compiler's log, since the kit cannot draw without its programs; a throw here
// leaves createGLResources with mGL as it was.
GLProgram buildKitProgram(const char* fragmentSource)
{
    std::string log;
    auto program = buildProgram(kVertexSource, fragmentSource, log);
    if (!program)
        throw std::runtime_error("kit shader: " + log);
    return std::move(*program);
}

// Where a program keeps the inputs the kit sets; -1 for those it lacks.
struct UniformLocations
{
    GLint modelViewProjection = -1;
    GLint modelView = -1;
    GLint projection = -1;
    GLint color = -1;
    GLint texture = -1;
};

// What a program last received, so that unchanged values are not sent again.
struct UniformValues
{
    // Until a program has received its values once, every one is sent, whatever the stored ones
    // hold.
    bool set = false;
    glm::mat4 projection{0.0f};
    glm::mat4 modelView{0.0f};
    glm::vec4 color{-1.0f};
};

struct ProgramInputs
{
    UniformLocations at;
    UniformValues sent;
};

// One stream store of 1 MiB; at 20 bytes a Vertex it holds 52428 vertices before a fresh store is
// needed.
constexpr GLsizeiptr kStreamBytes = 1 << 20;

// OpenGL gives -1 for a name the program does not declare or the linker dropped as unused, and
// setUniforms skips those.
UniformLocations lookUpUniforms(GLuint program)
{
    UniformLocations at;
    at.modelViewProjection = glGetUniformLocation(program, "modelViewProjectionMatrix");
    at.modelView = glGetUniformLocation(program, "modelViewMatrix");
    at.projection = glGetUniformLocation(program, "projectionMatrix");
    at.color = glGetUniformLocation(program, "globalColor");
    at.texture = glGetUniformLocation(program, "tex0");
    return at;
}

void setUniforms(ProgramInputs& inputs, const glm::mat4& projection, const glm::mat4& modelView,
                 const glm::vec4& color)
{
    const UniformLocations& at = inputs.at;
    UniformValues& sent = inputs.sent;
    // The product sent to the shader depends on both matrices, so a change in either sends all
    // three.
    const bool matricesChanged = !sent.set || sent.projection != projection || sent.modelView != modelView;
    if (matricesChanged) {
        if (at.modelViewProjection >= 0) {
            const glm::mat4 mvp = projection * modelView;
            glUniformMatrix4fv(at.modelViewProjection, 1, GL_FALSE, glm::value_ptr(mvp));
        }
        if (at.modelView >= 0)
            glUniformMatrix4fv(at.modelView, 1, GL_FALSE, glm::value_ptr(modelView));
        if (at.projection >= 0)
            glUniformMatrix4fv(at.projection, 1, GL_FALSE, glm::value_ptr(projection));
        sent.projection = projection;
        sent.modelView = modelView;
    }
    if (at.color >= 0 && (!sent.set || sent.color != color)) {
        // The kit keeps colour in 0 to 255 and the shaders expect 0 to 1: (255, 128, 0, 255) is
        // sent as (1, 0.502, 0, 1).
        const glm::vec4 normalized = color / 255.0f;
        glUniform4fv(at.color, 1, glm::value_ptr(normalized));
        sent.color = color;
    }
    // Samplers read unit 0, where ofTexture::bind puts the texture the renderer knows of; this is
    // set once per program.
    if (at.texture >= 0 && !sent.set)
        glUniform1i(at.texture, 0);
    sent.set = true;
}

} // namespace

struct Renderer::GLResources
{
    // Built in the member initialisers, so a failed build throws out of make_unique in
    // createGLResources.
    GLProgram solid = buildKitProgram(kSolidFragmentSource);
    GLProgram textured = buildKitProgram(kTexturedFragmentSource);
    GLVertexArray vertexArray;
    GLBuffer vertexBuffer;
    // Where the next immediate draw writes in the vertex buffer.
    GLsizeiptr streamOffset = 0;
    // Looked up once per program: thousands of draws a frame must not ask
    // OpenGL for names, or resend unchanged values, each time.
    std::unordered_map<GLuint, ProgramInputs> programs;
};

Renderer& Renderer::instance()
{
    // Never destroyed: a window held by a static object may close during
    // static destruction and still needs the renderer to release its resources.
    static Renderer* const renderer = new Renderer();
    return *renderer;
}

// Needs a current context. The vertex array is bound first so that the attribute layout below is
// recorded in it, pointing at the stream buffer bound at that moment; the store starts with no
// data.
void Renderer::createGLResources()
{
    mGL = std::make_unique<GLResources>();
    glBindVertexArray(mGL->vertexArray.get());
    glBindBuffer(GL_ARRAY_BUFFER, mGL->vertexBuffer.get());
    glBufferData(GL_ARRAY_BUFFER, kStreamBytes, nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(POSITION_ATTRIBUTE);
    glVertexAttribPointer(POSITION_ATTRIBUTE, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(TEXCOORD_ATTRIBUTE);
    glVertexAttribPointer(TEXCOORD_ATTRIBUTE, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void Renderer::destroyGLResources()
{
    // Program names and cached values belong to the closed context, so both the cache and the user
    // program go; the view is reset because its framebuffer went with that context.
    mGL.reset();
    mUserProgram = 0;
    mBoundTexture = 0;
    mView = View();
}

void Renderer::forgetProgram(GLuint program)
{
    if (mGL)
        mGL->programs.erase(program);
}

void Renderer::setCircleResolution(int resolution)
{
    // Fewer than three sides encloses no area: 1 becomes 3, and 3 or more is kept.
    mCircleResolution = resolution < 3 ? 3 : resolution;
}

void Renderer::pushMatrix()
{
    // The stack always holds at least the base matrix, so back() is valid; the copy lets the later
    // pop restore it.
    mView.stack.push_back(mView.stack.back());
}

void Renderer::popMatrix()
{
    assert(mView.stack.size() > 1 && "ofPopMatrix without ofPushMatrix");
    // With asserts off, a pop beyond the base is ignored and the base matrix stays.
    if (mView.stack.size() > 1)
        mView.stack.pop_back();
}

void Renderer::multMatrix(const glm::mat4& m)
{
    // Multiplied on the right: m acts on vertices before the transforms already on the stack.
    mView.stack.back() = mView.stack.back() * m;
}

Renderer::View Renderer::beginView(GLuint framebuffer, int width, int height, RowOrder order)
{
    // The caller keeps this to hand to restoreView once drawing into the new target ends.
    View previous = mView;
    mView = View();
    mView.framebuffer = framebuffer;
    mView.width = width;
    mView.height = height;
    const float w = static_cast<float>(width);
    // For the window, y runs from 0 at the top to h at the bottom; for a frame buffer, y = 0 maps
    // to the bottom of clip space, which is the row stored first.
    const float h = static_cast<float>(height);
    // Depth is unused; the wide z range only keeps 3D transforms unclipped.
    mView.projection = order == RowOrder::TopRowLast ? glm::ortho(0.0f, w, h, 0.0f, -10000.0f, 10000.0f)
                                                     : glm::ortho(0.0f, w, 0.0f, h, -10000.0f, 10000.0f);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    return previous;
}

void Renderer::restoreView(const View& view)
{
    mView = view;
    glBindFramebuffer(GL_FRAMEBUFFER, view.framebuffer);
    glViewport(0, 0, view.width, view.height);
}

void Renderer::setBoundTexture(GLuint name, float width, float height)
{
    mBoundTexture = name;
    // A non-positive size becomes 1, so texCoordScale never divides by zero.
    mBoundTextureSize = glm::vec2(width > 0 ? width : 1.0f, height > 0 ? height : 1.0f);
}

void Renderer::clearBoundTexture()
{
    mBoundTexture = 0;
    mBoundTextureSize = glm::vec2(1.0f);
}

glm::vec2 Renderer::texCoordScale() const
{
    // Pixel coordinates on a 200 x 100 texture: (100, 50) times (1/200, 1/100) gives (0.5, 0.5).
    if (mNormalizedTexCoords || mBoundTexture == 0)
        return glm::vec2(1.0f);
    return 1.0f / mBoundTextureSize;
}

void Renderer::useProgramFor(bool textured)
{
    // A user program replaces both kit programs, textured or not.
    GLuint program = mUserProgram;
    if (program == 0)
        program = textured ? mGL->textured.get() : mGL->solid.get();
    GLint current = 0;
    // Asks OpenGL rather than a record of its own, since ofShader also switches programs directly.
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    if (static_cast<GLuint>(current) != program)
        glUseProgram(program);
    auto found = mGL->programs.find(program);
    // Locations are looked up on a program's first draw; forgetProgram drops the entry when a
    // rebuilt program reuses the name.
    if (found == mGL->programs.end())
        found = mGL->programs.emplace(program, ProgramInputs{lookUpUniforms(program), {}}).first;
    setUniforms(found->second, mView.projection, mView.stack.back(), mColor);
}

void Renderer::draw(GLenum mode, const std::vector<Vertex>& vertices, bool useTexture)
{
    if (!mGL || vertices.empty())
        return;
    // Textured only when the caller asks for it and a texture is bound on unit 0.
    useProgramFor(useTexture && hasBoundTexture());
    glBindVertexArray(mGL->vertexArray.get());
    glBindBuffer(GL_ARRAY_BUFFER, mGL->vertexBuffer.get());
    const auto bytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex));
    // Draws append to one buffer; when it is full a fresh store replaces it,
    // so the driver never waits for earlier draws that still read the old one.
    if (mGL->streamOffset + bytes > kStreamBytes) {
        // A draw larger than the stream gets a store of its own size: 60000 vertices are 1200000
        // bytes, above 1048576, so the store grows to 1200000.
        glBufferData(GL_ARRAY_BUFFER, std::max(bytes, kStreamBytes), nullptr, GL_STREAM_DRAW);
        mGL->streamOffset = 0;
    }
    // Unsynchronised: this range is written for the first time since the store was made.
    void* target =
        glMapBufferRange(GL_ARRAY_BUFFER, mGL->streamOffset, bytes,
                         GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    // If mapping fails, the draw is skipped and the bindings are undone as on the normal path.
    if (!target) {
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        return;
    }
    std::memcpy(target, vertices.data(), static_cast<std::size_t>(bytes));
    glUnmapBuffer(GL_ARRAY_BUFFER);
    // Offsets grow only by whole vertices from 0, so dividing by sizeof(Vertex) gives the first
    // vertex of this draw exactly.
    glDrawArrays(mode, static_cast<GLint>(mGL->streamOffset / static_cast<GLsizeiptr>(sizeof(Vertex))),
                 static_cast<GLsizei>(vertices.size()));
    mGL->streamOffset += bytes;
    // Offsets at or above the store size are clamped, so the next draw of any size takes a fresh
    // store.
    if (mGL->streamOffset >= kStreamBytes) // an oversized draw filled a store of its own
        mGL->streamOffset = kStreamBytes;
    // Unbound so that OpenGL calls made elsewhere cannot change this vertex array or buffer.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// The mesh's vertex array must carry its attributes at locations 0 and 1 and, when indexed, an
// element buffer of unsigned ints.
void Renderer::drawVertexArray(GLuint vertexArray, GLenum mode, GLsizei count, bool indexed, bool useTexture)
{
    if (!mGL || count == 0)
        return;
    useProgramFor(useTexture && hasBoundTexture());
    glBindVertexArray(vertexArray);
    if (indexed)
        glDrawElements(mode, count, GL_UNSIGNED_INT, nullptr);
    else
        glDrawArrays(mode, 0, count);
    glBindVertexArray(0);
}

} // namespace detail
