#include "kit/ofGLObjects.h"

#include <GLFW/glfw3.h>

#include <atomic>
#include <cstdio>

namespace detail {
namespace {
// The live window context's number; 0 also means GLFW may not be asked about
// the current context, as it is not initialised.
std::atomic<std::uint64_t> gLiveContext{0};
std::atomic<std::uint64_t> gLastContext{0};
} // namespace

bool isGLContextCurrent()
{
    return gLiveContext != 0 && glfwGetCurrentContext() != nullptr;
}

void setKitContextAlive(bool alive)
{
    gLiveContext = alive ? ++gLastContext : 0;
}

std::uint64_t liveContextId()
{
    return gLiveContext;
}

std::uint64_t currentContextId()
{
    return isGLContextCurrent() ? gLiveContext.load() : 0;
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
