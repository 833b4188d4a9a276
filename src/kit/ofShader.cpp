/*
 * Builds user shader programs from files or source text, binds them for kit draws and sets their
 * uniforms. A program lives in a shared GLProgram, and the renderer learns of it twice:
 * forgetProgram when it is built, so stale cached locations for a reused name are dropped, and
 * setUserProgram in begin() and end(), so kit draws use it in place of their own. Uniform setters
 * switch to the program for the call and back afterwards.
 */
#include "kit/ofShader.h"

#include "kit/ofFileUtils.h"
#include "kit/ofLog.h"
#include "kit/ofRenderer.h"
#include "kit/ofShaderBuild.h"

#include <optional>

namespace {

// Far beyond any shader source; a larger file is no shader of ours.
constexpr std::size_t kMaxSourceBytes = std::size_t(1) << 20;

// Paths are under the data root; a file above kMaxSourceBytes counts as unreadable.
std::optional<std::string> readText(const std::string& path)
{
    std::string text;
    if (!ofReadFile(ofToDataPath(path), text, nullptr, kMaxSourceBytes))
        return std::nullopt;
    return text;
}

} // namespace

bool ofShader::load(const std::string& base)
{
    return load(base + ".vert", base + ".frag");
}

bool ofShader::load(const std::string& vertexPath, const std::string& fragmentPath)
{
    const auto vertex = readText(vertexPath);
    const auto fragment = readText(fragmentPath);
    if (!vertex || !fragment) {
        // Names the vertex file when both are unreadable.
        ofLogError("ofShader") << "load(): cannot read " << (vertex ? fragmentPath : vertexPath);
        return false;
    }
    if (!loadFromSource(*vertex, *fragment)) {
        ofLogError("ofShader") << "load(): " << vertexPath << " and " << fragmentPath << " do not build";
        return false;
    }
    return true;
}

bool ofShader::loadFromSource(const std::string& vertexSource, const std::string& fragmentSource)
{
    // Dropped first, so a failed build leaves the shader unloaded rather than keeping the previous
    // program.
    mProgram.reset();
    if (!detail::isGLContextCurrent()) {
        ofLogError("ofShader") << "no OpenGL context to build a shader in";
        return false;
    }
    std::string log;
    auto program = detail::buildProgram(vertexSource, fragmentSource, log);
    if (!program) {
        ofLogError("ofShader") << log;
        return false;
    }
    mProgram = std::make_shared<detail::GLProgram>(std::move(*program));
    // The new program may carry the name of a deleted one whose uniform locations the renderer
    // still holds.
    detail::Renderer::instance().forgetProgram(mProgram->get());
    return true;
}

void ofShader::begin() const
{
    if (!isLoaded())
        return;
    glUseProgram(mProgram->get());
    // Until end(), every kit draw uses this program and fills its declared inputs.
    detail::Renderer::instance().setUserProgram(mProgram->get());
}

void ofShader::end() const
{
    if (!isLoaded())
        return;
    glUseProgram(0);
    // With no user program the renderer returns to its own programs on the next draw.
    detail::Renderer::instance().setUserProgram(0);
}

template <class SetFunction> void ofShader::setUniform(const std::string& name, SetFunction set) const
{
    if (!isLoaded())
        return;
    const GLint location = glGetUniformLocation(mProgram->get(), name.c_str());
    if (location < 0)
        return;
    // Uniforms go to the program in use; set this one's even outside begin().
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    // The previous program is restored afterwards, so setting a uniform leaves the program in use
    // as it was.
    if (static_cast<GLuint>(current) != mProgram->get())
        glUseProgram(mProgram->get());
    set(location);
    if (static_cast<GLuint>(current) != mProgram->get())
        glUseProgram(static_cast<GLuint>(current));
}

void ofShader::setUniform1i(const std::string& name, int v) const
{
    setUniform(name, [&](GLint at) { glUniform1i(at, v); });
}

void ofShader::setUniform1f(const std::string& name, float v) const
{
    setUniform(name, [&](GLint at) { glUniform1f(at, v); });
}

void ofShader::setUniform2f(const std::string& name, float v1, float v2) const
{
    setUniform(name, [&](GLint at) { glUniform2f(at, v1, v2); });
}

void ofShader::setUniform4f(const std::string& name, float v1, float v2, float v3, float v4) const
{
    setUniform(name, [&](GLint at) { glUniform4f(at, v1, v2, v3, v4); });
}
