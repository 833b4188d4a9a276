/*
 * Compiles a vertex and a fragment shader, fixes the position and texcoord attributes at locations
 * 0 and 1, and links them. The first step that fails stops the build and puts its message,
 * prefixed by the stage, in errorLog.
 */
#include "kit/ofShaderBuild.h"

#include <vector>

namespace detail {
namespace {

std::string shaderLog(GLuint shader)
{
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // One byte more, zero-filled, so a log of length 0 still reads as an empty string.
    std::vector<char> log(static_cast<std::size_t>(length) + 1, '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    return log.data();
}

std::string programLog(GLuint program)
{
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length) + 1, '\0');
    glGetProgramInfoLog(program, length, nullptr, log.data());
    return log.data();
}

std::optional<GLShaderObject> compile(GLenum type, const std::string& source, std::string& errorLog)
{
    GLShaderObject shader(type);
    const char* text = source.c_str();
    glShaderSource(shader.get(), 1, &text, nullptr);
    glCompileShader(shader.get());
    GLint ok = GL_FALSE;
    glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The prefix tells which of the two shaders failed.
        errorLog = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   " shader: " + shaderLog(shader.get());
        return std::nullopt;
    }
    return shader;
}

} // namespace

std::optional<GLProgram> buildProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                      std::string& errorLog)
{
    auto vertex = compile(GL_VERTEX_SHADER, vertexSource, errorLog);
    if (!vertex)
        return std::nullopt;
    auto fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, errorLog);
    if (!fragment)
        return std::nullopt;

    GLProgram program;
    glAttachShader(program.get(), vertex->get());
    glAttachShader(program.get(), fragment->get());
    // Attribute locations take effect at link time, so they are bound before linking.
    glBindAttribLocation(program.get(), POSITION_ATTRIBUTE, "position");
    glBindAttribLocation(program.get(), TEXCOORD_ATTRIBUTE, "texcoord");
    glLinkProgram(program.get());
    GLint ok = GL_FALSE;
    glGetProgramiv(program.get(), GL_LINK_STATUS, &ok);
    // The linked program keeps the compiled code, so the shaders are detached whether or not the
    // link succeeded.
    glDetachShader(program.get(), vertex->get());
    glDetachShader(program.get(), fragment->get());
    if (ok != GL_TRUE) {
        errorLog = "link: " + programLog(program.get());
        return std::nullopt;
    }
    return program;
}

} // namespace detail
