#pragma once
// Owners of OpenGL names. Each name belongs to the context that made it: it is
// deleted with its owner only while that context is current on this thread,
// and forgotten when that context is gone, so an object that outlives its
// window (static caches, members destroyed after the loop) never deletes the
// same-numbered name of a later window.
#include "kit/ofGLHeaders.h"

#include <cstdint>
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
// Called by the window when its context is made and when it goes away.
void setKitContextAlive(bool alive);
// A number for the kit's window context, never reused by a later window; 0 while there is none.
std::uint64_t liveContextId();
// The live context's number when it is current on the calling thread, else 0.
std::uint64_t currentContextId();

template <class Kind> class GLName
{
public:
    // Throws ofGLAllocationError without a current context or when OpenGL gives no name.
    template <class... Args> explicit GLName(Args... args) : mContext(currentContextId())
    {
        if (mContext == 0)
            throw ofGLAllocationError(std::string("cannot create an OpenGL ") + Kind::name +
                                      " without a current context");
        mName = Kind::create(args...);
        if (mName == 0)
            throw ofGLAllocationError(std::string("cannot create an OpenGL ") + Kind::name);
    }
    ~GLName() { release(); }
    GLName(const GLName&) = delete;
    GLName& operator=(const GLName&) = delete;
    GLName(GLName&& other) noexcept
        : mName(std::exchange(other.mName, 0)), mContext(std::exchange(other.mContext, 0))
    {}
    GLName& operator=(GLName&& other) noexcept
    {
        if (this != &other) {
            release();
            mName = std::exchange(other.mName, 0);
            mContext = std::exchange(other.mContext, 0);
        }
        return *this;
    }

    GLuint get() const { return mName; }
    // False once the window that made it is gone: the number then means nothing, or
    // another object of a later window.
    bool isLive() const { return mName != 0 && mContext == liveContextId(); }

private:
    void release()
    {
        // Elsewhere than in its own context the number is only forgotten.
        if (mName != 0 && mContext == currentContextId())
            Kind::destroy(mName);
        mName = 0;
        mContext = 0;
    }

    GLuint mName = 0;
    std::uint64_t mContext = 0;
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
