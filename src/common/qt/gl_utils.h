#pragma once
// OpenGL helpers for Qt-hosted OpenGL views: texture upload and read-back,
// framebuffer read-back and blits, a viewport-filling quad, immediate-mode
// textured quads and format tables. Every function works on the current
// QOpenGLContext; framebuffer 0 stands for its default framebuffer.
//
// Transfers use tightly packed rows (alignment 1), so rows of any width and
// channel count neither read nor write past the caller's buffer.

#include "common/image/pixel_types.h"

#include <QMatrix4x4>
#include <qopengl.h>

#include <memory>
#include <vector>

// GL_RED, GL_RG, GL_BGR or GL_BGRA for 1 to 4 channels; -1 for other counts.
GLenum gl_format_for_channels(int channels);

// The sized internal format for GL_FLOAT, GL_UNSIGNED_BYTE or GL_BYTE
// components (GL_R32F, GL_RGB8, GL_RGBA8I ...); -1 for other types or counts.
GLenum gl_internal_format(GLenum type, int channels);

// Level 0 of a 2D texture, clamped to the edge, nearest filtering. Null data
// uploads zeros.
void upload_texture_2d(GLuint texture, int width, int height, int channels, GLenum type, const void* data);
// Level 0 of a 1D texture, linear filtering. Null data uploads zeros.
void upload_texture_1d(GLuint texture, int width, int channels, GLenum type, const void* data);

// A new RGBA texture holding the picture, its size stored through the
// pointers that are not null. An unreadable file gives an empty texture and
// sizes of 0.
GLuint load_texture_file(const char* path, int* width, int* height);

// Level 0 of a 2D texture into a buffer of channels x width x height elements
// (T is signed char, unsigned char or float).
template <typename T> void read_texture_into(GLuint texture, int channels, int width, int height, T* buffer);
// Throws std::bad_array_new_length when the float element count exceeds
// 2^29 - 1 (its byte count must fit 31 bits).
template <typename T> std::unique_ptr<T[]> read_texture(GLuint texture, int channels, int width, int height);

// The framebuffer's pixels (0, 0, width, height) of the read buffer; binds the
// default framebuffer afterwards (T is unsigned char or float).
template <typename T>
void read_framebuffer_into(GLuint fbo, GLenum readBuffer, int channels, int width, int height, T* buffer);
template <typename T>
std::unique_ptr<T[]> read_framebuffer(GLuint fbo, GLenum readBuffer, int channels, int width, int height);

// Reads the inclusive rectangle into the place it has in an image rowLength
// pixels wide: the buffer holds at least rowLength x (y1 + 1) pixels and only
// the rectangle changes. The bound framebuffer is restored.
template <typename T>
void read_framebuffer_region_into(GLuint fbo, GLenum readBuffer, int channels, int rowLength, T* buffer,
                                  int x0, int y0, int x1, int y1);
// The inclusive rectangle packed row after row; empty when x1 < x0 or y1 < y0.
template <typename T>
std::unique_ptr<T[]> read_framebuffer_region(GLuint fbo, GLenum readBuffer, int channels, int x0, int y0,
                                             int x1, int y1);

// Copies the rectangle of each colour attachment of readFbo to the same
// attachment of the bound draw framebuffer.
void blit_color_attachments(GLuint readFbo, int x0, int y0, int x1, int y1,
                            const std::vector<GLenum>& attachments);

// Sets the viewport and fills it with two triangles whose corners (-1..1)
// feed the vertex attribute. The geometry is made once per context.
void draw_viewport_quad(GLint attribute, float x, float y, float width, float height);
void draw_viewport_quad(GLint attribute, const BoundingBox<int>& box);
void draw_viewport_quad(GLint attribute, const BoundingBox<float>& box);

// An immediate-mode textured quad without a shader program (needs a
// compatibility context).
void draw_texture_quad(GLuint texture, float x, float y, float width, float height);
void draw_texture_quad_centered(GLuint texture, float cx, float cy, float width, float height);

// Scales a from-sized area to a to-sized one.
QMatrix4x4 scale_matrix(float fromWidth, float fromHeight, float toWidth, float toHeight);

// Swaps the roles of two ping-pong buffers: current becomes 1 after 0, else
// 0; previous the other one.
void flip_ping_pong(int& current, int& previous);
