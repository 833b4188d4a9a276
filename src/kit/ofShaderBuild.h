#pragma once
// Compiling and linking shader programs, shared by ofShader and the kit's own
// programs. Every program gets the attribute locations of ofShader.h.
#include "kit/ofGLObjects.h"

#include <optional>
#include <string>

namespace detail {

enum AttributeLocation : GLuint
{
    POSITION_ATTRIBUTE = 0,
    TEXCOORD_ATTRIBUTE = 1
};

// The linked program, or nothing with the compiler's or linker's message in errorLog.
std::optional<GLProgram> buildProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                      std::string& errorLog);

} // namespace detail
