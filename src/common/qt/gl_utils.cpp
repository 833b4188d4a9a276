/*
 * Wraps OpenGL calls for Qt views: texture upload and read-back, framebuffer reads and blits, a
 * shared viewport quad and immediate-mode quads. Each entry point finds the current QOpenGLContext
 * through current_context, which throws when none is current, and takes most calls from its extra
 * functions. Transfers go through ScopedPixelStore, which sets the pack or unpack layout for one
 * call and writes the earlier values back. The viewport quad's buffers live in a process-wide
 * registry keyed by context, built on the first draw and freed when that context announces its
 * destruction.
 */
#include "common/qt/gl_utils.h"

#include <QImage>
#include <QObject>
#include <QOpenGLBuffer>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFunctions>
#include <QOpenGLVertexArrayObject>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace {

// Largest float element count whose byte count fits 31 bits.
constexpr std::int64_t kMaxFloatElements = (std::int64_t{1} << 29) - 1;

// Maps a component type to its GL type enum; only these three specialisations exist, so any other
// T fails to compile wherever value is used.
template <typename T> struct GLComponentType;
template <> struct GLComponentType<signed char>
{
    static constexpr GLenum value = GL_BYTE;
};
template <> struct GLComponentType<unsigned char>
{
    static constexpr GLenum value = GL_UNSIGNED_BYTE;
};
template <> struct GLComponentType<float>
{
    static constexpr GLenum value = GL_FLOAT;
};

// Throws std::runtime_error naming the caller, e.g. "read_framebuffer_into(): no current
// QOpenGLContext", so no helper issues GL calls without a context.
QOpenGLContext& current_context(const char* function)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        throw std::runtime_error(std::string(function) + "(): no current QOpenGLContext");
    return *context;
}

QOpenGLExtraFunctions& gl(const char* function)
{
    return *current_context(function).extraFunctions();
}

// Framebuffer 0 is replaced by the context's defaultFramebufferObject(), which under Qt need not
// be object 0.
GLuint resolve_framebuffer(const char* function, GLuint fbo)
{
    return fbo != 0 ? fbo : current_context(function).defaultFramebufferObject();
}

// Integer textures (GL_R8I ...) only accept the integer transfer formats.
GLenum transfer_format(int channels, GLenum type)
{
    // Unsigned bytes and floats use the plain formats; signed bytes go to integer textures.
    // Channel counts outside 1 to 4 give (GLenum)-1 on both paths.
    if (type != GL_BYTE)
        return gl_format_for_channels(channels);
    switch (channels) {
    case 1:
        return GL_RED_INTEGER;
    case 2:
        return GL_RG_INTEGER;
    case 3:
        return GL_BGR_INTEGER;
    case 4:
        return GL_BGRA_INTEGER;
    default:
        return static_cast<GLenum>(-1);
    }
}

// Multiplies in 64 bits: 4 channels of 50000 x 50000 pixels give 10^10, which would overflow int.
std::int64_t element_count(int channels, int width, int height)
{
    return std::int64_t{channels} * width * height;
}

// Negative or too-large counts throw before any GL call; the trailing () value-initialises the
// array so it starts as zeros, and a count of 0 yields a valid empty array.
template <typename T> std::unique_ptr<T[]> allocate_elements(std::int64_t count)
{
    const std::int64_t limit =
        std::is_same<T, float>::value ? kMaxFloatElements : std::numeric_limits<std::ptrdiff_t>::max();
    if (count < 0 || count > limit)
        throw std::bad_array_new_length();
    return std::unique_ptr<T[]>(new T[static_cast<std::size_t>(count)]());
}

// Sets pixel-store parameters for one transfer and puts the previous values back.
class ScopedPixelStore
{
public:
    // Each parameter's current value is read before it is changed; the destructor writes the saved
    // values back when the enclosing block ends.
    ScopedPixelStore(std::initializer_list<std::pair<GLenum, GLint>> settings)
    {
        for (const auto& setting : settings) {
            GLint previous = 0;
            glGetIntegerv(setting.first, &previous);
            mPrevious.emplace_back(setting.first, previous);
            glPixelStorei(setting.first, setting.second);
        }
    }
    ~ScopedPixelStore()
    {
        for (const auto& setting : mPrevious)
            glPixelStorei(setting.first, setting.second);
    }
    // Copying is deleted so the saved values are written back only once.
    ScopedPixelStore(const ScopedPixelStore&) = delete;
    ScopedPixelStore& operator=(const ScopedPixelStore&) = delete;

private:
    std::vector<std::pair<GLenum, GLint>> mPrevious;
};

// Floats take 4 bytes per component, every other type 1, and a negative product clamps to an empty
// vector; 3 x 2 pixels of 4 float channels give 6 x 4 x 4 = 96 bytes.
std::vector<unsigned char> zero_bytes(std::int64_t pixels, int channels, GLenum type)
{
    const std::int64_t bytesPerComponent = type == GL_FLOAT ? 4 : 1;
    const std::int64_t count = pixels * channels * bytesPerComponent;
    return std::vector<unsigned char>(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)), 0);
}

// The viewport quad's geometry. Vertex array objects belong to one context,
// so every context gets its own; the buffers are freed through Qt's shared
// resources and the vertex array with its context.
struct ViewportQuadGeometry
{
    QOpenGLVertexArrayObject vertexArray;
    QOpenGLBuffer vertices{QOpenGLBuffer::VertexBuffer};
    QOpenGLBuffer indices{QOpenGLBuffer::IndexBuffer};

    // The index buffer is bound while the vertex array is bound, so the array records it and
    // glDrawElements later needs no index binding; the vertex buffer binding is not recorded that
    // way, so draw_viewport_quad binds it again before setting the attribute pointer. The corners
    // run counter-clockwise and triangles 0-1-2 and 2-3-0 cover the square.
    ViewportQuadGeometry()
    {
        static const GLfloat corners[] = {-1.f, -1.f, 1.f, -1.f, 1.f, 1.f, -1.f, 1.f};
        static const GLuint triangles[] = {0, 1, 2, 2, 3, 0};
        vertexArray.create();
        QOpenGLVertexArrayObject::Binder bound(&vertexArray);
        vertices.create();
        vertices.setUsagePattern(QOpenGLBuffer::StaticDraw);
        vertices.bind();
        vertices.allocate(corners, sizeof(corners));
        indices.create();
        indices.setUsagePattern(QOpenGLBuffer::StaticDraw);
        indices.bind();
        indices.allocate(triangles, sizeof(triangles));
    }
};

class ViewportQuadRegistry
{
public:
    // The map is shared by all threads, so lookup and insertion happen under the mutex. Creation
    // runs in the current context, which then owns the new vertex array. The direct connection
    // runs forget before the native context is gone and drops the key, so a later context at the
    // same address gets fresh geometry.
    ViewportQuadGeometry& forCurrentContext()
    {
        QOpenGLContext* context = &current_context("draw_viewport_quad");
        const std::lock_guard<std::mutex> lock(mMutex);
        auto found = mGeometry.find(context);
        if (found != mGeometry.end())
            return *found->second;
        auto inserted = mGeometry.emplace(context, std::make_unique<ViewportQuadGeometry>()).first;
        QObject::connect(
            context, &QOpenGLContext::aboutToBeDestroyed, context, [this, context] { forget(context); },
            Qt::DirectConnection);
        return *inserted->second;
    }

private:
    // The geometry is moved out under the lock and destroyed only as the function returns, after
    // the lock is released, so the GL deletions never run with the mutex held; a context not in
    // the map is ignored.
    void forget(QOpenGLContext* context)
    {
        std::unique_ptr<ViewportQuadGeometry> geometry;
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            auto found = mGeometry.find(context);
            if (found == mGeometry.end())
                return;
            geometry = std::move(found->second);
            mGeometry.erase(found);
        }
    }

    // Guards mGeometry, which maps each context to the geometry built in it.
    std::mutex mMutex;
    std::map<QOpenGLContext*, std::unique_ptr<ViewportQuadGeometry>> mGeometry;
};

// A function-local static, initialised once on first use and kept for the rest of the program, so
// the lambdas' captured this keeps referring to it.
ViewportQuadRegistry& viewport_quads()
{
    static ViewportQuadRegistry registry;
    return registry;
}

// glReadPixels of (x, y, width, height) with the pack state given, keeping
// the bound framebuffer.
template <typename T>
void read_pixels(const char* function, GLuint fbo, GLenum readBuffer, int channels, int x, int y, int width,
                 int height, std::initializer_list<std::pair<GLenum, GLint>> packState, T* buffer)
{
    constexpr GLenum type = GLComponentType<T>::value;
    QOpenGLExtraFunctions& f = gl(function);
    // GL_FRAMEBUFFER_BINDING is saved here and bound again after the read; the read buffer stays
    // set to readBuffer.
    GLint previous = 0;
    f.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    f.glBindFramebuffer(GL_FRAMEBUFFER, resolve_framebuffer(function, fbo));
    {
        // The block ends right after glReadPixels, so the caller's pack state is back before the
        // framebuffer is rebound.
        const ScopedPixelStore pack(packState);
        f.glReadBuffer(readBuffer);
        f.glReadPixels(x, y, width, height, transfer_format(channels, type), type, buffer);
    }
    f.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

} // namespace

// Three and four channels map to BGR and BGRA, so data stored blue-green-red, like QImage's
// ARGB32, uploads as it lies; other counts return (GLenum)-1, which GL reports as an invalid enum.
GLenum gl_format_for_channels(int channels)
{
    switch (channels) {
    case 1:
        return GL_RED;
    case 2:
        return GL_RG;
    case 3:
        return GL_BGR;
    case 4:
        return GL_BGRA;
    default:
        return static_cast<GLenum>(-1);
    }
}

// The channel count picks the column and the type the table; GL_UNSIGNED_BYTE with 3 channels
// gives index 2, GL_RGB8.
GLenum gl_internal_format(GLenum type, int channels)
{
    if (channels < 1 || channels > 4)
        return static_cast<GLenum>(-1);
    const int index = channels - 1;
    static const GLenum floats[] = {GL_R32F, GL_RG32F, GL_RGB32F, GL_RGBA32F};
    static const GLenum bytes[] = {GL_R8, GL_RG8, GL_RGB8, GL_RGBA8};
    static const GLenum signedBytes[] = {GL_R8I, GL_RG8I, GL_RGB8I, GL_RGBA8I};
    switch (type) {
    case GL_FLOAT:
        return floats[index];
    case GL_UNSIGNED_BYTE:
        return bytes[index];
    case GL_BYTE:
        return signedBytes[index];
    default:
        return static_cast<GLenum>(-1);
    }
}

void upload_texture_2d(GLuint texture, int width, int height, int channels, GLenum type, const void* data)
{
    // zeros stays alive until glTexImage2D has copied it; its size is width x height x channels x
    // bytes per component.
    std::vector<unsigned char> zeros;
    if (!data) {
        zeros = zero_bytes(std::int64_t{width} * height, channels, type);
        data = zeros.data();
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    {
        // Alignment 1 stops GL expecting rows padded to 4 bytes; 5 pixels of 3 bytes make 15 bytes
        // per row, not 16.
        const ScopedPixelStore tight{{GL_UNPACK_ALIGNMENT, 1}};
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(gl_internal_format(type, channels)), width, height,
                     0, transfer_format(channels, type), type, data);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Non-mipmap filters make the texture usable with level 0 alone; the default minification
    // filter expects mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Leaves texture 0 bound, not the caller's earlier binding.
    glBindTexture(GL_TEXTURE_2D, 0);
}

void upload_texture_1d(GLuint texture, int width, int channels, GLenum type, const void* data)
{
    std::vector<unsigned char> zeros;
    if (!data) {
        zeros = zero_bytes(width, channels, type);
        data = zeros.data();
    }
    glBindTexture(GL_TEXTURE_1D, texture);
    {
        const ScopedPixelStore tight{{GL_UNPACK_ALIGNMENT, 1}};
        glTexImage1D(GL_TEXTURE_1D, 0, static_cast<GLint>(gl_internal_format(type, channels)), width, 0,
                     transfer_format(channels, type), type, data);
    }
    // Only filtering is set; the wrap modes keep GL's defaults.
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_1D, 0);
}

GLuint load_texture_file(const char* path, int* width, int* height)
{
    // ARGB32 lies in memory as blue, green, red, alpha: the GL_BGRA of four channels.
    const QImage image = QImage(QString::fromUtf8(path)).convertToFormat(QImage::Format_ARGB32);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // Runs even for an unreadable file, giving a 0 x 0 texture. ARGB32 rows are 4 x width bytes,
    // so constBits matches the one-byte unpacking. The caller owns the returned name.
    upload_texture_2d(texture, image.width(), image.height(), 4, GL_UNSIGNED_BYTE,
                      image.isNull() ? nullptr : image.constBits());
    if (width)
        *width = image.width();
    if (height)
        *height = image.height();
    return texture;
}

template <typename T>
void read_texture_into(GLuint texture, int channels, int /*width*/, int /*height*/, T* buffer)
{
    constexpr GLenum type = GLComponentType<T>::value;
    glBindTexture(GL_TEXTURE_2D, texture);
    {
        const ScopedPixelStore tight{{GL_PACK_ALIGNMENT, 1}};
        glGetTexImage(GL_TEXTURE_2D, 0, transfer_format(channels, type), type, buffer);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

template <typename T> std::unique_ptr<T[]> read_texture(GLuint texture, int channels, int width, int height)
{
    // Allocating first means a negative or too-large count throws before the texture is touched;
    // the buffer starts zeroed.
    auto buffer = allocate_elements<T>(element_count(channels, width, height));
    read_texture_into(texture, channels, width, height, buffer.get());
    return buffer;
}

template <typename T>
void read_framebuffer_into(GLuint fbo, GLenum readBuffer, int channels, int width, int height, T* buffer)
{
    constexpr GLenum type = GLComponentType<T>::value;
    QOpenGLExtraFunctions& f = gl(__func__);
    // Unlike read_pixels this saves no earlier binding: the default framebuffer is bound
    // afterwards and the read buffer stays set to readBuffer.
    f.glBindFramebuffer(GL_FRAMEBUFFER, resolve_framebuffer(__func__, fbo));
    f.glReadBuffer(readBuffer);
    {
        const ScopedPixelStore tight{{GL_PACK_ALIGNMENT, 1}};
        f.glReadPixels(0, 0, width, height, transfer_format(channels, type), type, buffer);
    }
    f.glBindFramebuffer(GL_FRAMEBUFFER, current_context(__func__).defaultFramebufferObject());
}

template <typename T>
std::unique_ptr<T[]> read_framebuffer(GLuint fbo, GLenum readBuffer, int channels, int width, int height)
{
    auto buffer = allocate_elements<T>(element_count(channels, width, height));
    read_framebuffer_into(fbo, readBuffer, channels, width, height, buffer.get());
    return buffer;
}

template <typename T>
void read_framebuffer_region_into(GLuint fbo, GLenum readBuffer, int channels, int rowLength, T* buffer,
                                  int x0, int y0, int x1, int y1)
{
    // Coordinates are inclusive, so x0 = 2, x1 = 5 reads 4 columns. With rowLength 10 and 4
    // channels, pixel (x, y) lands at element (y x 10 + x) x 4; a rectangle at (2, 3) starts at
    // element 128. An empty rectangle reads 0 x 0 pixels.
    const bool empty = x1 < x0 || y1 < y0;
    // The skips place the rectangle where it lies in a rowLength-wide image.
    read_pixels(__func__, fbo, readBuffer, channels, x0, y0, empty ? 0 : x1 - x0 + 1, empty ? 0 : y1 - y0 + 1,
                {{GL_PACK_ROW_LENGTH, rowLength},
                 {GL_PACK_SKIP_PIXELS, x0},
                 {GL_PACK_SKIP_ROWS, y0},
                 {GL_PACK_ALIGNMENT, 1}},
                buffer);
}

template <typename T>
std::unique_ptr<T[]> read_framebuffer_region(GLuint fbo, GLenum readBuffer, int channels, int x0, int y0,
                                             int x1, int y1)
{
    // An empty rectangle returns a zero-length array without touching GL.
    if (x1 < x0 || y1 < y0)
        return allocate_elements<T>(0);
    const int width = x1 - x0 + 1;
    const int height = y1 - y0 + 1;
    auto buffer = allocate_elements<T>(element_count(channels, width, height));
    // Row length and skips are set to 0 so earlier pack state cannot spread the rows apart; each
    // row is width x channels elements.
    read_pixels(
        __func__, fbo, readBuffer, channels, x0, y0, width, height,
        {{GL_PACK_ROW_LENGTH, 0}, {GL_PACK_SKIP_PIXELS, 0}, {GL_PACK_SKIP_ROWS, 0}, {GL_PACK_ALIGNMENT, 1}},
        buffer.get());
    return buffer;
}

void blit_color_attachments(GLuint readFbo, int x0, int y0, int x1, int y1,
                            const std::vector<GLenum>& attachments)
{
    QOpenGLExtraFunctions& f = gl(__func__);
    // Only the read binding changes; the draw framebuffer is whatever the caller bound, and each
    // pass points its draw buffer at the attachment being read.
    f.glBindFramebuffer(GL_READ_FRAMEBUFFER, resolve_framebuffer(__func__, readFbo));
    for (const GLenum attachment : attachments) {
        f.glReadBuffer(attachment);
        f.glDrawBuffers(1, &attachment);
        // glBlitFramebuffer treats x1 and y1 as far edges, so each pass copies x1 - x0 by y1 - y0
        // pixels without scaling.
        f.glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // The draw framebuffer's draw buffer stays set to the last attachment; an empty list only
    // rebinds.
    f.glBindFramebuffer(GL_READ_FRAMEBUFFER, current_context(__func__).defaultFramebufferObject());
}

void draw_viewport_quad(GLint attribute, float x, float y, float width, float height)
{
    QOpenGLExtraFunctions& f = gl(__func__);
    // Float positions and sizes are truncated toward zero to whole pixels.
    f.glViewport(static_cast<GLint>(x), static_cast<GLint>(y), static_cast<GLsizei>(width),
                 static_cast<GLsizei>(height));
    ViewportQuadGeometry& quad = viewport_quads().forCurrentContext();
    QOpenGLVertexArrayObject::Binder bound(&quad.vertexArray);
    quad.vertices.bind();
    const auto index = static_cast<GLuint>(attribute);
    f.glEnableVertexAttribArray(index);
    // Two floats per corner, 8 bytes apart, from offset 0 of the bound vertex buffer.
    f.glVertexAttribPointer(index, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(GLfloat), nullptr);
    // Line smoothing is off for the draw and switched on afterwards whatever it was before; the
    // blend function set here stays in effect.
    f.glDisable(GL_LINE_SMOOTH);
    f.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    f.glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    f.glEnable(GL_LINE_SMOOTH);
    // Disabled while the vertex array is still bound, so the array's own attribute state is reset
    // before the binder releases it at scope end.
    f.glDisableVertexAttribArray(index);
    quad.vertices.release();
}

void draw_viewport_quad(GLint attribute, const BoundingBox<int>& box)
{
    // Integer boxes are inclusive: x0 = 10, x1 = 19 gives width 10; an inverted box gives size 0.
    const bool empty = box.x1 < box.x0 || box.y1 < box.y0;
    draw_viewport_quad(attribute, static_cast<float>(box.x0), static_cast<float>(box.y0),
                       empty ? 0.f : static_cast<float>(box.x1 - box.x0 + 1),
                       empty ? 0.f : static_cast<float>(box.y1 - box.y0 + 1));
}

void draw_viewport_quad(GLint attribute, const BoundingBox<float>& box)
{
    // Float boxes take x1 - x0 as the width, without the +1.
    const bool empty = box.x0 > box.x1 || box.y0 > box.y1;
    draw_viewport_quad(attribute, box.x0, box.y0, empty ? 0.f : box.x1 - box.x0,
                       empty ? 0.f : box.y1 - box.y0);
}

void draw_texture_quad(GLuint texture, float x, float y, float width, float height)
{
    // Program 0 selects the fixed-function pipeline that glBegin and glTexCoord2f rely on.
    gl(__func__).glUseProgram(0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Texture coordinate (0, 0) goes to corner (x, y) and (1, 1) to (x + width, y + height).
    glBegin(GL_QUADS);
    glTexCoord2f(0.f, 0.f);
    glVertex2f(x, y);
    glTexCoord2f(1.f, 0.f);
    glVertex2f(x + width, y);
    glTexCoord2f(1.f, 1.f);
    glVertex2f(x + width, y + height);
    glTexCoord2f(0.f, 1.f);
    glVertex2f(x, y + height);
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
}

void draw_texture_quad_centered(GLuint texture, float cx, float cy, float width, float height)
{
    // Centre (50, 40) with size 20 x 10 gives corner (40, 35).
    draw_texture_quad(texture, cx - width / 2, cy - height / 2, width, height);
}

QMatrix4x4 scale_matrix(float fromWidth, float fromHeight, float toWidth, float toHeight)
{
    QMatrix4x4 matrix;
    // 200 x 100 to 400 x 50 gives factors 2 and 0.5; a zero from-size yields an infinite factor; z
    // stays 1.
    matrix.scale(toWidth / fromWidth, toHeight / fromHeight, 1.f);
    return matrix;
}

void flip_ping_pong(int& current, int& previous)
{
    // Any current other than 0 counts as 1: current 5 becomes 0 and previous 1.
    if (current == 0) {
        current = 1;
        previous = 0;
    } else {
        current = 0;
        previous = 1;
    }
}

// Texture reads are instantiated for all three component types; any other T does not link.
template void read_texture_into<signed char>(GLuint, int, int, int, signed char*);
template void read_texture_into<unsigned char>(GLuint, int, int, int, unsigned char*);
template void read_texture_into<float>(GLuint, int, int, int, float*);
template std::unique_ptr<signed char[]> read_texture<signed char>(GLuint, int, int, int);
template std::unique_ptr<unsigned char[]> read_texture<unsigned char>(GLuint, int, int, int);
template std::unique_ptr<float[]> read_texture<float>(GLuint, int, int, int);

// Framebuffer reads exist only for unsigned char and float, not signed char.
template void read_framebuffer_into<unsigned char>(GLuint, GLenum, int, int, int, unsigned char*);
template void read_framebuffer_into<float>(GLuint, GLenum, int, int, int, float*);
template std::unique_ptr<unsigned char[]> read_framebuffer<unsigned char>(GLuint, GLenum, int, int, int);
template std::unique_ptr<float[]> read_framebuffer<float>(GLuint, GLenum, int, int, int);
template void read_framebuffer_region_into<unsigned char>(GLuint, GLenum, int, int, unsigned char*, int, int,
                                                          int, int);
template void read_framebuffer_region_into<float>(GLuint, GLenum, int, int, float*, int, int, int, int);
template std::unique_ptr<unsigned char[]> read_framebuffer_region<unsigned char>(GLuint, GLenum, int, int,
                                                                                 int, int, int);
template std::unique_ptr<float[]> read_framebuffer_region<float>(GLuint, GLenum, int, int, int, int, int);
