#include "kit/ofGLObjects.h"

#include <GLFW/glfw3.h>

#include <atomic>
#include <cstdio>

namespace detail {
namespace {
// GLFW may be asked about the current context only while it is initialised.
std::atomic<bool> gKitContextAlive{false};
} // namespace

bool isGLContextCurrent()
{
    return gKitContextAlive && glfwGetCurrentContext() != nullptr;
}

void setKitContextAlive(bool alive)
{
    gKitContextAlive = alive;
}

void throwOnGLError(const std::string& what)
{
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return;
    discardGLErrors();
    throw ofGLAllocationError(what + ": OpenGL error 0x" + [error] {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%04X", error);
        return std::string(hex);
    }());
}

void discardGLErrors()
{
    // glGetError returns one flag per call; a lost context keeps returning one.
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

} // namespace detail
