// The OpenGL helpers on a real Qt context (xcb under Xvfb): transfers read and
// write exactly their pixels, framebuffer reads and blits touch only their
// rectangle, and the viewport quad draws in every context.
#include "common/qt/gl_utils.h"

#include <QDir>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLShaderProgram>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Bytes after a buffer's end that no transfer may touch.
constexpr int kGuardElements = 16;

// Owns an offscreen surface and a context, both created with default formats in the constructor.
// Members are destroyed in reverse order, so the context goes before its surface. makeCurrent
// returns false if the context cannot be bound to the surface.
class QtGLContext
{
public:
    QtGLContext()
    {
        mSurface.create();
        mContext.create();
    }
    bool makeCurrent() { return mContext.makeCurrent(&mSurface); }
    QOpenGLContext& context() { return mContext; }

private:
    QOffscreenSurface mSurface;
    QOpenGLContext mContext;
};

// Fixture that makes a fresh context current for each test. TearDown deletes, while the context is
// still current, the textures and framebuffers made through newTexture and newFramebuffer, plus
// any names a test pushes into mTextures itself.
class GLUtilitiesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without a valid context every later call through f would fail, so the test stops here
        // with a message naming the likely cause.
        ASSERT_TRUE(mGL.context().isValid()) << "no OpenGL context on this display";
        ASSERT_TRUE(mGL.makeCurrent());
        // The function table belongs to the current context, so it is fetched only after
        // makeCurrent succeeds.
        f = mGL.context().extraFunctions();
    }
    void TearDown() override
    {
        f->glDeleteTextures(static_cast<GLsizei>(mTextures.size()), mTextures.data());
        f->glDeleteFramebuffers(static_cast<GLsizei>(mFramebuffers.size()), mFramebuffers.data());
        mGL.context().doneCurrent();
    }

    // Records the name so TearDown deletes it.
    GLuint newTexture()
    {
        GLuint texture = 0;
        f->glGenTextures(1, &texture);
        mTextures.push_back(texture);
        return texture;
    }

    // A framebuffer whose colour attachments are new RGBA8 textures holding the given bytes.
    GLuint newFramebuffer(int width, int height, const std::vector<std::vector<unsigned char>>& attachments)
    {
        GLuint fbo = 0;
        f->glGenFramebuffers(1, &fbo);
        mFramebuffers.push_back(fbo);
        f->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        // Attachment i becomes GL_COLOR_ATTACHMENT0 + i. Each byte vector must hold width * height
        // * 4 bytes, since the texture is uploaded as four unsigned-byte channels.
        for (std::size_t i = 0; i < attachments.size(); ++i) {
            const GLuint texture = newTexture();
            upload_texture_2d(texture, width, height, 4, GL_UNSIGNED_BYTE, attachments[i].data());
            f->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i),
                                      GL_TEXTURE_2D, texture, 0);
        }
        // Completeness is checked while the new framebuffer is still bound. A failure is reported,
        // but the name is still returned.
        EXPECT_EQ(f->glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        // A Qt context's default framebuffer need not be 0, so the binding goes back to
        // defaultFramebufferObject rather than to 0.
        f->glBindFramebuffer(GL_FRAMEBUFFER, mGL.context().defaultFramebufferObject());
        return fbo;
    }

    // Finds the texture name attached at GL_COLOR_ATTACHMENT0 + attachment of fbo. It binds fbo
    // briefly and then restores the default framebuffer.
    GLuint colorTexture(GLuint fbo, int attachment)
    {
        GLint texture = 0;
        f->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        f->glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + attachment,
                                                 GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &texture);
        f->glBindFramebuffer(GL_FRAMEBUFFER, mGL.context().defaultFramebufferObject());
        return static_cast<GLuint>(texture);
    }

    // Reads one integer of GL state, used to check that the helpers leave bindings and pixel-store
    // settings as they found them.
    GLint integer(GLenum name)
    {
        GLint value = 0;
        f->glGetIntegerv(name, &value);
        return value;
    }

    QtGLContext mGL;
    QOpenGLExtraFunctions* f = nullptr;
    std::vector<GLuint> mTextures;
    std::vector<GLuint> mFramebuffers;
};

// Produces first, first + 1 and so on, with values past 255 wrapping because of the cast;
// numbered_bytes(15, 10), for example, gives 10 to 24.
std::vector<unsigned char> numbered_bytes(int count, int first = 1)
{
    std::vector<unsigned char> bytes(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<unsigned char>(first + i);
    return bytes;
}

// For i = 3, signed char gives -3, float gives -1.5 and unsigned char gives 22. The checks are
// ordinary ifs, so every branch is compiled for each T, and the casts keep each branch valid.
template <typename T> T sample_value(int i)
{
    // Negative values for signed bytes, fractions for floats.
    if (std::is_same<T, signed char>::value)
        return static_cast<T>(i % 2 ? -i : i);
    if (std::is_same<T, float>::value)
        return static_cast<T>(i * 0.5f - 3.f);
    return static_cast<T>(i * 7 + 1);
}

// Used only to label failure messages.
template <typename T> const char* type_name()
{
    return std::is_same<T, signed char>::value ? "signed char"
           : std::is_same<T, float>::value     ? "float"
                                               : "unsigned char";
}

class TextureTransfers : public GLUtilitiesTest
{
protected:
    // Rows of 1 to 4 channels at an odd width, with and without data: what
    // is read back is what was sent, and the elements behind the buffer stay
    // as they were (they would not with OpenGL's default 4-byte row alignment).
    template <typename T> void checkRoundTrips(GLenum type)
    {
        // A width of 3 gives rows of 3, 6, 9 or 12 elements, so for the byte types only the
        // 4-channel row of 12 bytes is a multiple of four.
        const int width = 3;
        const int height = 2;
        for (int channels = 1; channels <= 4; ++channels) {
            // With a null pointer the upload must still allocate the texture, and the readback is
            // expected to be all zeros.
            for (const bool withData : {true, false}) {
                const int count = channels * width * height;
                std::vector<T> sent(static_cast<std::size_t>(count));
                for (int i = 0; i < count; ++i)
                    sent[static_cast<std::size_t>(i)] = sample_value<T>(i + 1);
                const GLuint texture = newTexture();
                upload_texture_2d(texture, width, height, channels, type, withData ? sent.data() : nullptr);

                const T guard = static_cast<T>(99);
                // The buffer is kGuardElements longer than the image and filled with 99. Any guard
                // element that changes shows the read wrote more than count elements.
                std::vector<T> received(static_cast<std::size_t>(count + kGuardElements), guard);
                read_texture_into(texture, channels, width, height, received.data());
                const std::string what = std::string(type_name<T>()) + ", " + std::to_string(channels) +
                                         " channels, " + (withData ? "data" : "zeros");
                EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << what;
                for (int i = 0; i < count; ++i) {
                    const T expected = withData ? sent[static_cast<std::size_t>(i)] : T(0);
                    EXPECT_EQ(received[static_cast<std::size_t>(i)], expected) << what << ", element " << i;
                }
                for (int i = count; i < count + kGuardElements; ++i)
                    EXPECT_EQ(received[static_cast<std::size_t>(i)], guard)
                        << what << ": wrote past the end at " << i;

                // The allocating form must return the same elements as the form that fills a
                // caller's buffer.
                const std::unique_ptr<T[]> allocated = read_texture<T>(texture, channels, width, height);
                for (int i = 0; i < count; ++i)
                    EXPECT_EQ(allocated[static_cast<std::size_t>(i)], received[static_cast<std::size_t>(i)])
                        << what << ", allocating form, element " << i;
            }
        }
    }
};

TEST_F(TextureTransfers, OddRowsOfEveryTypeRoundTripWithoutOverrun)
{
    checkRoundTrips<unsigned char>(GL_UNSIGNED_BYTE);
    checkRoundTrips<signed char>(GL_BYTE);
    checkRoundTrips<float>(GL_FLOAT);
    // The callers' pixel-store state is theirs again.
    EXPECT_EQ(integer(GL_PACK_ALIGNMENT), 4);
    EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), 4);
    EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), 0);
}

TEST_F(TextureTransfers, TwoDimensionalUploadSetsClampAndNearest)
{
    const GLuint texture = newTexture();
    // A 2 x 2 RGBA texture without data is enough, because only its sampling parameters are
    // inspected.
    upload_texture_2d(texture, 2, 2, 4, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, texture);
    const GLenum names[] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_MIN_FILTER,
                            GL_TEXTURE_MAG_FILTER};
    const GLint expected[] = {GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_NEAREST, GL_NEAREST};
    for (int i = 0; i < 4; ++i) {
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, names[i], &value);
        EXPECT_EQ(value, expected[i]) << "parameter 0x" << std::hex << names[i];
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(TextureTransfers, OneDimensionalUploadKeepsItsTexels)
{
    const GLuint texture = newTexture();
    // Five texels of three bytes: 15 bytes, not a multiple of four.
    const std::vector<unsigned char> sent = numbered_bytes(15, 10);
    // The readback below uses GL_BGR, so matching bytes show that the three-channel data is stored
    // in the order it was sent.
    upload_texture_1d(texture, 5, 3, GL_UNSIGNED_BYTE, sent.data());
    std::vector<unsigned char> received(15 + kGuardElements, 0xEE);
    glBindTexture(GL_TEXTURE_1D, texture);
    // Pack alignment 1 lets the 15-byte row be written without padding. It is set back to 4 so the
    // checks and later tests see the default.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_1D, 0, GL_BGR, GL_UNSIGNED_BYTE, received.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, &filter);
    glBindTexture(GL_TEXTURE_1D, 0);
    EXPECT_EQ(std::vector<unsigned char>(received.begin(), received.begin() + 15), sent);
    // Unlike the 2D upload, the 1D upload is expected to filter linearly.
    EXPECT_EQ(filter, GL_LINEAR);
    EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), 4);
}

TEST_F(TextureTransfers, TextureFileKeepsItsColoursAndSize)
{
    // VERANDEL_TEST_OUTPUT_DIR comes from the build. The picture is written there so
    // load_texture_file reads a real PNG from disk.
    QDir().mkpath(VERANDEL_TEST_OUTPUT_DIR);
    const QString path = QString(VERANDEL_TEST_OUTPUT_DIR) + "/gl_utils_texture.png";
    QImage picture(3, 2, QImage::Format_ARGB32);
    const QRgb colours[6] = {qRgba(255, 0, 0, 255),  qRgba(0, 255, 0, 255),    qRgba(0, 0, 255, 255),
                             qRgba(10, 20, 30, 255), qRgba(200, 100, 50, 255), qRgba(1, 2, 3, 255)};
    // Pixel i goes to column i % 3 and row i / 3, the same indexing the readback below uses.
    for (int i = 0; i < 6; ++i)
        picture.setPixel(i % 3, i / 3, colours[i]);
    ASSERT_TRUE(picture.save(path));

    int width = -1;
    int height = -1;
    const GLuint texture = load_texture_file(path.toUtf8().constData(), &width, &height);
    mTextures.push_back(texture);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    // The texture is read as four bytes per pixel in blue, green, red, alpha order, so the
    // channels are swapped back before comparing with the QRgb values.
    const std::unique_ptr<unsigned char[]> bgra = read_texture<unsigned char>(texture, 4, 3, 2);
    for (int i = 0; i < 6; ++i) {
        const unsigned char* p = &bgra[static_cast<std::size_t>(i * 4)];
        EXPECT_EQ(qRgba(p[2], p[1], p[0], p[3]), colours[i])
            << "pixel " << i % 3 << ", " << i / 3 << ": got B G R A " << int(p[0]) << " " << int(p[1]) << " "
            << int(p[2]) << " " << int(p[3]);
    }

    // Reset to -1 so the zeros checked below must come from load_texture_file.
    width = height = -1;
    const GLuint missing = load_texture_file("/nonexistent/picture.png", &width, &height);
    mTextures.push_back(missing);
    // A missing file still yields a texture name, which is queued for deletion above, and reports
    // a size of 0 x 0.
    EXPECT_NE(missing, 0u);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    // Null size pointers are accepted even when the file is missing.
    EXPECT_NO_THROW(load_texture_file("/nonexistent/picture.png", nullptr, nullptr));
}

class FramebufferReads : public GLUtilitiesTest
{
};

TEST_F(FramebufferReads, WholeFramebufferInEveryChannelCount)
{
    const int width = 5;
    const int height = 3;
    const std::vector<unsigned char> bgra = numbered_bytes(width * height * 4);
    const GLuint fbo = newFramebuffer(width, height, {bgra});
    for (int channels = 1; channels <= 4; ++channels) {
        const int count = channels * width * height;
        std::vector<unsigned char> received(static_cast<std::size_t>(count + kGuardElements), 0xEE);
        read_framebuffer_into(fbo, GL_COLOR_ATTACHMENT0, channels, width, height, received.data());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << channels << " channels";
        // GL_RED and GL_RG take red and green; GL_BGR(A) keeps the stored order.
        const int order[4][4] = {{2}, {2, 1}, {0, 1, 2}, {0, 1, 2, 3}};
        // order maps each output component to a byte of the stored BGRA pixel. Pixel 0 holds 1, 2,
        // 3, 4, so one channel must read 3, two must read 3 then 2, and three or four read the
        // bytes in stored order.
        for (int pixel = 0; pixel < width * height; ++pixel)
            for (int c = 0; c < channels; ++c)
                EXPECT_EQ(received[static_cast<std::size_t>(pixel * channels + c)],
                          bgra[static_cast<std::size_t>(pixel * 4 + order[channels - 1][c])])
                    << channels << " channels, pixel " << pixel << ", component " << c;
        // The bytes past channels * width * height must still hold their fill value.
        for (int i = count; i < count + kGuardElements; ++i)
            EXPECT_EQ(received[static_cast<std::size_t>(i)], 0xEE)
                << channels << " channels: wrote past the end";
    }
    // Since the default framebuffer was bound before the read, it must be bound again afterwards.
    EXPECT_EQ(integer(GL_FRAMEBUFFER_BINDING), static_cast<GLint>(mGL.context().defaultFramebufferObject()));

    const std::unique_ptr<float[]> floats =
        read_framebuffer<float>(fbo, GL_COLOR_ATTACHMENT0, 4, width, height);
    // Only every fourth element is checked. That is each pixel's first component, its stored blue
    // byte normalised, so pixel 0 must read 1 / 255.
    for (int i = 0; i < width * height * 4; i += 4)
        EXPECT_FLOAT_EQ(floats[static_cast<std::size_t>(i)], bgra[static_cast<std::size_t>(i)] / 255.f)
            << "float element " << i;
}

TEST_F(FramebufferReads, RegionLandsInPlaceAndChangesNothingElse)
{
    const int width = 5;
    const int height = 4;
    const std::vector<unsigned char> bgra = numbered_bytes(width * height * 4);
    const GLuint fbo = newFramebuffer(width, height, {bgra});
    const GLuint other = newFramebuffer(2, 2, {numbered_bytes(16)});
    // A different framebuffer is bound on purpose, so the check after the read shows the helper
    // restores the previous binding rather than forcing the default.
    f->glBindFramebuffer(GL_FRAMEBUFFER, other);

    // Three channels at a row length of 5: 15-byte rows, off any 4-byte alignment.
    const int channels = 3;
    const int x0 = 1, y0 = 1, x1 = 3, y1 = 2;
    // The buffer covers rows 0 to y1 at the full width of 5 pixels, 5 * 3 * 3 = 45 bytes, plus the
    // guard.
    const int size = width * (y1 + 1) * channels;
    std::vector<unsigned char> buffer(static_cast<std::size_t>(size + kGuardElements), 0xEE);
    // The region lands where it would sit in a full-width image, at offset (y * width + x) *
    // channels, and every other byte must keep its fill value.
    read_framebuffer_region_into(fbo, GL_COLOR_ATTACHMENT0, channels, width, buffer.data(), x0, y0, x1, y1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Rows run one past y1, so the row after the region is checked too. Row 3 falls at bytes 45 to
    // 59, inside the 61-byte buffer's guard, and must stay untouched.
    for (int y = 0; y <= y1 + 1; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inside = x >= x0 && x <= x1 && y >= y0 && y <= y1;
            for (int c = 0; c < channels; ++c) {
                const std::size_t at = static_cast<std::size_t>((y * width + x) * channels + c);
                if (at >= buffer.size())
                    continue;
                const unsigned char expected =
                    inside ? bgra[static_cast<std::size_t>((y * width + x) * 4 + c)] : 0xEE;
                EXPECT_EQ(buffer[at], expected) << "pixel " << x << ", " << y << " component " << c
                                                << (inside ? " (inside)" : " (outside)");
            }
        }
    }
    EXPECT_EQ(integer(GL_FRAMEBUFFER_BINDING), static_cast<GLint>(other))
        << "the bound framebuffer is restored";
    // The row length and skip settings used to place the region are reset to 0.
    EXPECT_EQ(integer(GL_PACK_ROW_LENGTH), 0);
    EXPECT_EQ(integer(GL_PACK_SKIP_PIXELS), 0);
    EXPECT_EQ(integer(GL_PACK_SKIP_ROWS), 0);

    // The packed form returns only the region, in rows of x1 - x0 + 1 = 3 pixels with no gaps, so
    // its index is relative to x0 and y0.
    const std::unique_ptr<unsigned char[]> packed =
        read_framebuffer_region<unsigned char>(fbo, GL_COLOR_ATTACHMENT0, channels, x0, y0, x1, y1);
    const int regionWidth = x1 - x0 + 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            for (int c = 0; c < channels; ++c)
                EXPECT_EQ(packed[static_cast<std::size_t>(((y - y0) * regionWidth + x - x0) * channels + c)],
                          bgra[static_cast<std::size_t>((y * width + x) * 4 + c)])
                    << "packed region, pixel " << x << ", " << y;

    std::vector<unsigned char> untouched(16, 0xEE);
    // Here x1 < x0 and y1 < y0, which gives an empty region: nothing may be written and no GL
    // error may be raised.
    read_framebuffer_region_into(fbo, GL_COLOR_ATTACHMENT0, 4, 2, untouched.data(), 1, 1, 0, 0);
    EXPECT_EQ(untouched, std::vector<unsigned char>(16, 0xEE)) << "an empty region reads nothing";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FramebufferReads, BlitCopiesEachAttachmentToItsTwin)
{
    const int width = 4;
    const int height = 3;
    const std::vector<unsigned char> first = numbered_bytes(width * height * 4, 1);
    const std::vector<unsigned char> second = numbered_bytes(width * height * 4, 100);
    const std::vector<unsigned char> blank(first.size(), 0);
    const GLuint source = newFramebuffer(width, height, {first, second});
    const GLuint target = newFramebuffer(width, height, {blank, blank});

    // The blit writes to whatever draw framebuffer is bound, so target is bound for drawing first.
    f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // Each listed attachment of source is copied to the same attachment of the draw framebuffer,
    // over the 4 x 3 rectangle at 0, 0.
    blit_color_attachments(source, 0, 0, width, height, {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1});
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // Afterwards the read binding is back at the default framebuffer, and the draw binding is left
    // on target.
    EXPECT_EQ(integer(GL_READ_FRAMEBUFFER_BINDING),
              static_cast<GLint>(mGL.context().defaultFramebufferObject()));
    EXPECT_EQ(integer(GL_DRAW_FRAMEBUFFER_BINDING), static_cast<GLint>(target));

    const std::vector<unsigned char>* expected[] = {&first, &second};
    for (int attachment = 0; attachment < 2; ++attachment) {
        // Each target attachment is read through its own texture, so one attachment receiving the
        // other's data would show up.
        const std::unique_ptr<unsigned char[]> got =
            read_texture<unsigned char>(colorTexture(target, attachment), 4, width, height);
        const std::vector<unsigned char> gotBytes(got.get(), got.get() + first.size());
        EXPECT_EQ(gotBytes, *expected[attachment]) << "attachment " << attachment;
    }
}

// A red fill through the viewport quad into an 8 x 8 framebuffer.
class ViewportQuad : public GLUtilitiesTest
{
protected:
    static constexpr int kSize = 8;

    void SetUp() override
    {
        GLUtilitiesTest::SetUp();
        // One zeroed RGBA attachment is the target of every drawing.
        mTarget = newFramebuffer(kSize, kSize, {std::vector<unsigned char>(kSize * kSize * 4, 0)});
        // The vertex shader passes corner straight through as the clip-space position, so the
        // viewport the helper sets decides which pixels turn red.
        ASSERT_TRUE(mRed.addShaderFromSourceCode(QOpenGLShader::Vertex,
                                                 "#version 130\n"
                                                 "in vec2 corner;\n"
                                                 "void main() {\n"
                                                 "  gl_Position = vec4(corner, 0.0, 1.0);\n"
                                                 "}\n"));
        ASSERT_TRUE(mRed.addShaderFromSourceCode(QOpenGLShader::Fragment,
                                                 "#version 130\n"
                                                 "out vec4 colour;\n"
                                                 "void main() {\n"
                                                 "  colour = vec4(1.0, 0.0, 0.0, 1.0);\n"
                                                 "}\n"));
        ASSERT_TRUE(mRed.link()) << mRed.log().toStdString();
    }

    // Draws into the cleared target; returns which pixels turned red, row by row from the bottom.
    std::vector<std::string> drawn(const std::function<void(GLint)>& draw)
    {
        f->glBindFramebuffer(GL_FRAMEBUFFER, mTarget);
        f->glViewport(0, 0, kSize, kSize);
        // The target is cleared to opaque black before each drawing, so only this draw's red
        // remains.
        f->glClearColor(0, 0, 0, 1);
        f->glClear(GL_COLOR_BUFFER_BIT);
        mRed.bind();
        // The callback gets the attribute location of corner in the bound program.
        draw(mRed.attributeLocation("corner"));
        mRed.release();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        const std::unique_ptr<unsigned char[]> bgra =
            read_framebuffer<unsigned char>(mTarget, GL_COLOR_ATTACHMENT0, 4, kSize, kSize);
        std::vector<std::string> rows;
        // Rows come back bottom first. Red is byte 2 of each BGRA pixel, and a value above 128
        // counts as drawn.
        for (int y = 0; y < kSize; ++y) {
            std::string row;
            for (int x = 0; x < kSize; ++x)
                row += bgra[static_cast<std::size_t>((y * kSize + x) * 4 + 2)] > 128 ? '#' : '.';
            rows.push_back(row);
        }
        return rows;
    }

    // Box corners are inclusive, and rows are indexed from the bottom, as in drawn.
    std::vector<std::string> expectedBox(int x0, int y0, int x1, int y1)
    {
        std::vector<std::string> rows(kSize, std::string(kSize, '.'));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '#';
        return rows;
    }

    // The current viewport as x, y, width, height.
    std::vector<GLint> viewport()
    {
        std::vector<GLint> values(4);
        f->glGetIntegerv(GL_VIEWPORT, values.data());
        return values;
    }

    GLuint mTarget = 0;
    QOpenGLShaderProgram mRed;
};

TEST_F(ViewportQuad, FillsExactlyTheBox)
{
    // The float form takes a corner and a size. 1.9, 2.2, 3.7, 2.9 truncate to corner 1, 2 and
    // size 3 x 2, so columns 1 to 3 of rows 2 and 3 fill.
    EXPECT_EQ(drawn([](GLint attribute) { draw_viewport_quad(attribute, 1.9f, 2.2f, 3.7f, 2.9f); }),
              expectedBox(1, 2, 3, 3))
        << "corner and size are truncated";
    EXPECT_EQ(drawn([](GLint attribute) {
                  draw_viewport_quad(attribute, BoundingBox<int>{2, 3, 4, 6});
              }),
              expectedBox(2, 3, 4, 6))
        << "integer corners are inclusive";
    // The integer box 2, 3, 4, 6 is inclusive: width 4 - 2 + 1 = 3 and height 6 - 3 + 1 = 4.
    EXPECT_EQ(viewport(), (std::vector<GLint>{2, 3, 3, 4}));
    // A float box spans x1 - x0 by y1 - y0, here 5 x 2 from 1, 1, so columns 1 to 5 of rows 1 and
    // 2 fill.
    EXPECT_EQ(drawn([](GLint attribute) {
                  draw_viewport_quad(attribute, BoundingBox<float>{1.f, 1.f, 6.f, 3.f});
              }),
              expectedBox(1, 1, 5, 2))
        << "float corners span x1 - x0";
    // Drawing also leaves source-alpha blend functions set and line smoothing enabled.
    EXPECT_EQ(integer(GL_BLEND_SRC_RGB), GL_SRC_ALPHA);
    EXPECT_EQ(integer(GL_BLEND_DST_RGB), GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_TRUE(f->glIsEnabled(GL_LINE_SMOOTH));
}

TEST_F(ViewportQuad, EmptyBoxesGiveAnEmptyViewport)
{
    // x1 = 9 is below x0 = 10, so the width is 0 rather than negative. The corner is kept and
    // nothing is drawn.
    EXPECT_EQ(drawn([](GLint attribute) {
                  draw_viewport_quad(attribute, BoundingBox<int>{10, 20, 9, 40});
              }),
              std::vector<std::string>(kSize, std::string(kSize, '.')));
    EXPECT_EQ(viewport(), (std::vector<GLint>{10, 20, 0, 0}));
    // x1 = x0 gives zero width, and y1 below y0 gives zero height rather than -2.
    draw_viewport_quad(0, BoundingBox<float>{3.f, 4.f, 3.f, 2.f});
    EXPECT_EQ(viewport(), (std::vector<GLint>{3, 4, 0, 0}));
}

// Vertex arrays are not shared between contexts: the quad must draw in a
// second context, in the first again, and in a context made after one died.
TEST_F(ViewportQuad, DrawsInEveryContext)
{
    // kSize converts to float, so the quad covers the whole 8 x 8 target.
    const auto whole = [](GLint attribute) { draw_viewport_quad(attribute, 0.f, 0.f, kSize, kSize); };
    const std::vector<std::string> full = expectedBox(0, 0, kSize - 1, kSize - 1);
    ASSERT_EQ(drawn(whole), full) << "first context";

    // A second context is created and destroyed each round, so round 1 draws in a context made
    // after another died. After each round, the first context is made current and drawn in again.
    for (int round = 0; round < 2; ++round) {
        QtGLContext second;
        ASSERT_TRUE(second.makeCurrent());
        // No share context is set, so this context gets its own texture, framebuffer and shader
        // program.
        QOpenGLExtraFunctions* g = second.context().extraFunctions();
        GLuint colour = 0;
        g->glGenTextures(1, &colour);
        upload_texture_2d(colour, kSize, kSize, 4, GL_UNSIGNED_BYTE, nullptr);
        GLuint fbo = 0;
        g->glGenFramebuffers(1, &fbo);
        g->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        g->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
        QOpenGLShaderProgram red;
        red.addShaderFromSourceCode(QOpenGLShader::Vertex,
                                    "#version 130\nin vec2 corner;\n"
                                    "void main() { gl_Position = vec4(corner, 0.0, 1.0); }\n");
        red.addShaderFromSourceCode(QOpenGLShader::Fragment,
                                    "#version 130\nout vec4 colour;\n"
                                    "void main() { colour = vec4(1.0, 0.0, 0.0, 1.0); }\n");
        ASSERT_TRUE(red.link());
        red.bind();
        draw_viewport_quad(red.attributeLocation("corner"), 0.f, 0.f, kSize, kSize);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "second context, round " << round;
        const std::unique_ptr<unsigned char[]> bgra =
            read_framebuffer<unsigned char>(fbo, GL_COLOR_ATTACHMENT0, 4, kSize, kSize);
        // Byte 2 of the first and the last BGRA pixel is red, and both at 255 show the quad
        // covered the whole target.
        EXPECT_EQ(bgra[2], 255) << "second context, round " << round << ": red at the corner";
        EXPECT_EQ(bgra[static_cast<std::size_t>((kSize * kSize - 1) * 4 + 2)], 255)
            << "second context, round " << round << ": red at the far corner";
        red.release();
        // Its objects are deleted and the context released before the QtGLContext goes out of
        // scope at the end of the round.
        g->glDeleteFramebuffers(1, &fbo);
        g->glDeleteTextures(1, &colour);
        second.context().doneCurrent();

        // The first context must be current again before drawn uses its framebuffer and program.
        ASSERT_TRUE(mGL.makeCurrent());
        EXPECT_EQ(drawn(whole), full) << "first context again, round " << round;
    }
}

TEST_F(GLUtilitiesTest, TextureQuadDrawsTheTextureIntoItsBox)
{
    // Texture quads use fixed-function calls that a core profile lacks.
    if (mGL.context().format().profile() == QSurfaceFormat::CoreProfile)
        GTEST_SKIP() << "immediate-mode quads need a compatibility context";
    const int size = 8;
    const GLuint target = newFramebuffer(size, size, {std::vector<unsigned char>(size * size * 4, 0)});
    // 2 x 2 texels, in memory blue, green, red, alpha: red, green / blue, white.
    const unsigned char texels[] = {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255};
    const GLuint texture = newTexture();
    upload_texture_2d(texture, 2, 2, 4, GL_UNSIGNED_BYTE, texels);

    struct Case
    {
        const char* what;
        std::function<void()> draw;
    };
    // Both forms should cover pixels 2 to 5 on each axis: the corner form from 2, 2 with size 4,
    // and the centred form around 4, 4 with size 4.
    const Case cases[] = {
        {"corner form", [texture] { draw_texture_quad(texture, 2.f, 2.f, 4.f, 4.f); }},
        {"centred form", [texture] { draw_texture_quad_centered(texture, 4.f, 4.f, 4.f, 4.f); }},
    };
    for (const Case& c : cases) {
        f->glBindFramebuffer(GL_FRAMEBUFFER, target);
        f->glViewport(0, 0, size, size);
        f->glClearColor(0, 0, 0, 0);
        f->glClear(GL_COLOR_BUFFER_BIT);
        // An orthographic projection maps one unit to one pixel of the 8 x 8 target, so quad
        // coordinates are pixel coordinates.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, size, 0, size, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // A white current colour leaves the texels unchanged under the default modulate mode.
        glColor4f(1, 1, 1, 1);
        glEnable(GL_TEXTURE_2D);
        c.draw();
        glDisable(GL_TEXTURE_2D);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.what;
        // The helpers leave no 2D texture bound.
        EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), 0) << c.what;

        const std::unique_ptr<unsigned char[]> bgra =
            read_framebuffer<unsigned char>(target, GL_COLOR_ATTACHMENT0, 4, size, size);
        struct Probe
        {
            int x, y;
            QRgb expected;
        };
        // Texture row 0 lies at the quad's first edge (y = 2).
        const Probe probes[] = {{2, 2, qRgba(255, 0, 0, 255)}, {5, 2, qRgba(0, 255, 0, 255)},
                                {2, 5, qRgba(0, 0, 255, 255)}, {5, 5, qRgba(255, 255, 255, 255)},
                                {1, 1, qRgba(0, 0, 0, 0)},     {6, 6, qRgba(0, 0, 0, 0)}};
        // Each texel covers a 2 x 2 block: 2, 2 is red, 5, 2 green, 2, 5 blue and 5, 5 white. The
        // pixels 1, 1 and 6, 6 lie outside the quad and keep the transparent clear colour.
        for (const Probe& probe : probes) {
            const unsigned char* p = &bgra[static_cast<std::size_t>((probe.y * size + probe.x) * 4)];
            EXPECT_EQ(qRgba(p[2], p[1], p[0], p[3]), probe.expected)
                << c.what << " at " << probe.x << ", " << probe.y << ": got R G B A " << int(p[2]) << " "
                << int(p[1]) << " " << int(p[0]) << " " << int(p[3]);
        }
    }
    // No shader program is left in use after the texture quads.
    EXPECT_EQ(integer(GL_CURRENT_PROGRAM), 0);
}

} // namespace
