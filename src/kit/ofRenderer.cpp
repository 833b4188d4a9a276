#include "kit/ofRenderer.h"

#include "kit/ofShaderBuild.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cassert>
#include <cstddef>
#include <stdexcept>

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

const char* const kSolidFragmentSource = R"(#version 130
uniform vec4 globalColor;
out vec4 fragColor;
void main()
{
    fragColor = globalColor;
}
)";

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

GLProgram buildKitProgram(const char* fragmentSource)
{
    std::string log;
    auto program = buildProgram(kVertexSource, fragmentSource, log);
    if (!program)
        throw std::runtime_error("kit shader: " + log);
    return std::move(*program);
}

void setUniforms(GLuint program, const glm::mat4& projection, const glm::mat4& modelView,
                 const glm::vec4& color)
{
    const glm::mat4 mvp = projection * modelView;
    const glm::vec4 normalized = color / 255.0f;
    if (const GLint at = glGetUniformLocation(program, "modelViewProjectionMatrix"); at >= 0)
        glUniformMatrix4fv(at, 1, GL_FALSE, glm::value_ptr(mvp));
    if (const GLint at = glGetUniformLocation(program, "modelViewMatrix"); at >= 0)
        glUniformMatrix4fv(at, 1, GL_FALSE, glm::value_ptr(modelView));
    if (const GLint at = glGetUniformLocation(program, "projectionMatrix"); at >= 0)
        glUniformMatrix4fv(at, 1, GL_FALSE, glm::value_ptr(projection));
    if (const GLint at = glGetUniformLocation(program, "globalColor"); at >= 0)
        glUniform4fv(at, 1, glm::value_ptr(normalized));
    if (const GLint at = glGetUniformLocation(program, "tex0"); at >= 0)
        glUniform1i(at, 0);
}

} // namespace

struct Renderer::GLResources
{
    GLProgram solid = buildKitProgram(kSolidFragmentSource);
    GLProgram textured = buildKitProgram(kTexturedFragmentSource);
    GLVertexArray vertexArray;
    GLBuffer vertexBuffer;
};

Renderer& Renderer::instance()
{
    // Never destroyed: a window held by a static object may close during
    // static destruction and still needs the renderer to release its resources.
    static Renderer* const renderer = new Renderer();
    return *renderer;
}

void Renderer::createGLResources()
{
    mGL = std::make_unique<GLResources>();
    glBindVertexArray(mGL->vertexArray.get());
    glBindBuffer(GL_ARRAY_BUFFER, mGL->vertexBuffer.get());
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
    mGL.reset();
    mUserProgram = 0;
    mBoundTexture = 0;
    mView = View();
}

void Renderer::setCircleResolution(int resolution)
{
    mCircleResolution = resolution < 3 ? 3 : resolution;
}

void Renderer::pushMatrix()
{
    mView.stack.push_back(mView.stack.back());
}

void Renderer::popMatrix()
{
    assert(mView.stack.size() > 1 && "ofPopMatrix without ofPushMatrix");
    if (mView.stack.size() > 1)
        mView.stack.pop_back();
}

void Renderer::multMatrix(const glm::mat4& m)
{
    mView.stack.back() = mView.stack.back() * m;
}

Renderer::View Renderer::beginView(GLuint framebuffer, int width, int height, RowOrder order)
{
    View previous = mView;
    mView = View();
    mView.framebuffer = framebuffer;
    mView.width = width;
    mView.height = height;
    const float w = static_cast<float>(width);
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
    mBoundTextureSize = glm::vec2(width > 0 ? width : 1.0f, height > 0 ? height : 1.0f);
}

void Renderer::clearBoundTexture()
{
    mBoundTexture = 0;
    mBoundTextureSize = glm::vec2(1.0f);
}

glm::vec2 Renderer::texCoordScale() const
{
    if (mNormalizedTexCoords || mBoundTexture == 0)
        return glm::vec2(1.0f);
    return 1.0f / mBoundTextureSize;
}

void Renderer::useProgramFor(bool textured)
{
    GLuint program = mUserProgram;
    if (program == 0)
        program = textured ? mGL->textured.get() : mGL->solid.get();
    glUseProgram(program);
    setUniforms(program, mView.projection, mView.stack.back(), mColor);
}

void Renderer::draw(GLenum mode, const std::vector<Vertex>& vertices, bool useTexture)
{
    if (!mGL || vertices.empty())
        return;
    useProgramFor(useTexture && hasBoundTexture());
    glBindVertexArray(mGL->vertexArray.get());
    glBindBuffer(GL_ARRAY_BUFFER, mGL->vertexBuffer.get());
    const auto bytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex));
    // A fresh store each time lets the driver keep drawing from the old one.
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices.data());
    glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (mUserProgram == 0)
        glUseProgram(0);
}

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
    if (mUserProgram == 0)
        glUseProgram(0);
}

} // namespace detail
