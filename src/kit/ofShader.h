#pragma once
// A GLSL program made of a vertex and a fragment shader. While it is bound
// (between begin() and end()) every kit draw uses it in place of the kit's
// own program and sets these inputs when the program declares them:
//
//   in vec4 position;                    vertex position in drawing pixels
//   in vec2 texcoord;                    texture coordinate, 0 to 1, (0, 0) at
//                                        the texture's top left
//   uniform mat4 modelViewProjectionMatrix;  position to clip space
//   uniform mat4 modelViewMatrix;        the current matrix (ofPushMatrix ...)
//   uniform mat4 projectionMatrix;       the window's or frame buffer's projection
//   uniform vec4 globalColor;            the current colour, 0 to 1 per channel
//   uniform sampler2D tex0;              the texture drawn, on unit 0
//
// The kit's own shaders are GLSL 1.30 ("#version 130") written against these
// names; the program's shaders may use the same version.
#include "kit/ofGLObjects.h"

#include <memory>
#include <string>

class ofShader
{
public:
    // Reads base + ".vert" and base + ".frag" below the data root; false,
    // with the reason in the log, when a file is missing or does not build.
    bool load(const std::string& base);
    bool load(const std::string& vertexPath, const std::string& fragmentPath);
    bool loadFromSource(const std::string& vertexSource, const std::string& fragmentSource);
    // False again once the window it was built in has closed.
    bool isLoaded() const { return mProgram && mProgram->isLive(); }
    GLuint getProgram() const { return isLoaded() ? mProgram->get() : 0; }

    void begin() const;
    void end() const;

    // Set a uniform of this program; one the program lacks is ignored.
    void setUniform1i(const std::string& name, int v) const;
    void setUniform1f(const std::string& name, float v) const;
    void setUniform2f(const std::string& name, float v1, float v2) const;
    void setUniform4f(const std::string& name, float v1, float v2, float v3, float v4) const;

private:
    template <class SetFunction> void setUniform(const std::string& name, SetFunction set) const;

    std::shared_ptr<detail::GLProgram> mProgram;
};
