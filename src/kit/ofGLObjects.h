#pragma once
// Owners of OpenGL names. Each name is deleted with its owner, but only while
// the kit's context is current on this thread: objects that outlive the
// window (static caches, members destroyed after the loop) just forget them.
#include "kit/ofGLHeaders.h"

#include <new>
#include <stdexcept>
#include <string>
#include <utility>

// An OpenGL object that could not be made: out of video memory, too large,
// or an incomplete frame buffer. It is a bad_alloc so that callers that
// handle running out of memory handle this too.
class ofGLAllocationError : public std::bad_alloc
{
public:
    explicit ofGLAllocationError(std::string message) : mMessage(std::move(message)) {}
    const char* what() const noexcept override { return mMessage.c_str(); }

private:
    std::string mMessage;
};

namespace detail {

// True when the kit's window context is current on the calling thread.
bool isGLContextCurrent();
// Called by the window when its context becomes current or goes away.
void setKitContextAlive(bool alive);

template <class Kind> class GLName
{
public:
    template <class... Args> explicit GLName(Args... args) : mName(Kind::create(args...))
    {
        if (mName == 0)
            throw ofGLAllocationError(std::string("cannot create an OpenGL ") + Kind::name);
    }
    ~GLName() { release(); }
    GLName(const GLName&) = delete;
    GLName& operator=(const GLName&) = delete;
    GLName(GLName&& other) noexcept : mName(std::exchange(other.mName, 0)) {}
    GLName& operator=(GLName&& other) noexcept
    {
        if (this != &other) {
            release();
            mName = std::exchange(other.mName, 0);
        }
        return *this;
    }

    GLuint get() const { return mName; }

private:
    void release()
    {
        if (mName != 0 && isGLContextCurrent())
            Kind::destroy(mName);
        mName = 0;
    }

    GLuint mName = 0;
};

struct TextureKind
{
    static constexpr const char* name = "texture";
    static GLuint create()
    {
        GLuint n = 0;
        glGenTextures(1, &n);
        return n;
    }
    static void destroy(GLuint n) { glDeleteTextures(1, &n); }
};

struct FramebufferKind
{
    static constexpr const char* name = "frame buffer";
    static GLuint create()
    {
        GLuint n = 0;
        glGenFramebuffers(1, &n);
        return n;
    }
    static void destroy(GLuint n) { glDeleteFramebuffers(1, &n); }
};

struct RenderbufferKind
{
    static constexpr const char* name = "render buffer";
    static GLuint create()
    {
        GLuint n = 0;
        glGenRenderbuffers(1, &n);
        return n;
    }
    static void destroy(GLuint n) { glDeleteRenderbuffers(1, &n); }
};

struct BufferKind
{
    static constexpr const char* name = "buffer";
    static GLuint create()
    {
        GLuint n = 0;
        glGenBuffers(1, &n);
        return n;
    }
    static void destroy(GLuint n) { glDeleteBuffers(1, &n); }
};

struct VertexArrayKind
{
    static constexpr const char* name = "vertex array";
    static GLuint create()
    {
        GLuint n = 0;
        glGenVertexArrays(1, &n);
        return n;
    }
    static void destroy(GLuint n) { glDeleteVertexArrays(1, &n); }
};

struct ProgramKind
{
    static constexpr const char* name = "shader program";
    static GLuint create() { return glCreateProgram(); }
    static void destroy(GLuint n) { glDeleteProgram(n); }
};

struct ShaderKind
{
    static constexpr const char* name = "shader";
    static GLuint create(GLenum type) { return glCreateShader(type); }
    static void destroy(GLuint n) { glDeleteShader(n); }
};

using GLTexture = GLName<TextureKind>;
using GLFramebuffer = GLName<FramebufferKind>;
using GLRenderbuffer = GLName<RenderbufferKind>;
using GLBuffer = GLName<BufferKind>;
using GLVertexArray = GLName<VertexArrayKind>;
using GLProgram = GLName<ProgramKind>;
using GLShaderObject = GLName<ShaderKind>;

// Throws ofGLAllocationError naming `what` when OpenGL reports an error.
void throwOnGLError(const std::string& what);
// Forgets errors left by earlier calls, so that the next check sees ours only.
void discardGLErrors();

} // namespace detail
