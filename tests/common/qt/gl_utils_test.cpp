// The OpenGL helpers' tables and arithmetic, which need no context.
#include "common/qt/gl_utils.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

namespace {

constexpr GLenum kNone = static_cast<GLenum>(-1);

TEST(GLFormats, InternalFormatTable)
{
    struct Case
    {
        GLenum type;
        int channels;
        GLenum expected;
    };
    const Case cases[] = {
        {GL_FLOAT, 1, GL_R32F},         {GL_FLOAT, 2, GL_RG32F},         {GL_FLOAT, 3, GL_RGB32F},
        {GL_FLOAT, 4, GL_RGBA32F},      {GL_UNSIGNED_BYTE, 1, GL_R8},    {GL_UNSIGNED_BYTE, 2, GL_RG8},
        {GL_UNSIGNED_BYTE, 3, GL_RGB8}, {GL_UNSIGNED_BYTE, 4, GL_RGBA8}, {GL_BYTE, 1, GL_R8I},
        {GL_BYTE, 2, GL_RG8I},          {GL_BYTE, 3, GL_RGB8I},          {GL_BYTE, 4, GL_RGBA8I},
        {GL_SHORT, 1, kNone},           {GL_UNSIGNED_BYTE, 0, kNone},    {GL_FLOAT, 5, kNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gl_internal_format(c.type, c.channels), c.expected)
            << "type 0x" << std::hex << c.type << std::dec << ", " << c.channels << " channels";
}

TEST(GLFormats, TransferFormatPerChannelCount)
{
    const GLenum expected[] = {kNone, GL_RED, GL_RG, GL_BGR, GL_BGRA, kNone};
    for (int channels = 0; channels <= 5; ++channels)
        EXPECT_EQ(gl_format_for_channels(channels), expected[channels]) << channels << " channels";
    EXPECT_EQ(gl_format_for_channels(-1), kNone);
}

TEST(GLUtilities, ScaleMatrixHoldsOnlyTheDiagonal)
{
    const QMatrix4x4 m = scale_matrix(200.f, 100.f, 50.f, 300.f);
    const float expected[4][4] = {{0.25f, 0, 0, 0}, {0, 3.f, 0, 0}, {0, 0, 1.f, 0}, {0, 0, 0, 1.f}};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_FLOAT_EQ(m(row, column), expected[row][column]) << "element " << row << ", " << column;
}

TEST(GLUtilities, FlipPingPong)
{
    struct Case
    {
        int current;
        int expectedCurrent;
        int expectedPrevious;
    };
    const Case cases[] = {{0, 1, 0}, {1, 0, 1}, {-1, 0, 1}, {7, 0, 1}};
    for (const Case& c : cases) {
        int current = c.current;
        int previous = 42;
        flip_ping_pong(current, previous);
        EXPECT_EQ(current, c.expectedCurrent) << "from current " << c.current;
        EXPECT_EQ(previous, c.expectedPrevious) << "from current " << c.current;
    }

    int current = 0;
    int previous = 0;
    flip_ping_pong(current, previous);
    flip_ping_pong(current, previous);
    EXPECT_EQ(current, 0);
    EXPECT_EQ(previous, 1);
}

// The limit keeps the float byte count within 31 bits; it is checked before
// any OpenGL call, so no context is needed.
TEST(GLUtilities, FloatReadsRefuseMoreThanTwoToTheTwentyNineElements)
{
    // 4 x 16384 x 8193 = 536,936,448 elements, just above 2^29 - 1.
    EXPECT_THROW(read_texture<float>(1, 4, 16384, 8193), std::bad_array_new_length);
    EXPECT_THROW(read_framebuffer<float>(0, GL_BACK, 4, 16384, 8193), std::bad_array_new_length);
    EXPECT_THROW(read_framebuffer_region<float>(0, GL_BACK, 4, 0, 0, 16383, 8192), std::bad_array_new_length);
}

TEST(GLUtilities, FramebufferWorkWithoutAContextNamesTheFunction)
{
    unsigned char pixel[4] = {};
    try {
        read_framebuffer_into(0, GL_BACK, 4, 1, 1, pixel);
        ADD_FAILURE() << "no exception without a current context";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("read_framebuffer_into()"), std::string::npos) << error.what();
    }
    EXPECT_THROW(blit_color_attachments(0, 0, 0, 1, 1, {GL_COLOR_ATTACHMENT0}), std::runtime_error);
    EXPECT_THROW(draw_viewport_quad(0, 0.f, 0.f, 1.f, 1.f), std::runtime_error);
}

} // namespace
