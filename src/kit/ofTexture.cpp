/*
 * Wraps a 2D OpenGL texture of 8-bit grey, RGB or RGBA data. allocate makes a fresh texture with
 * one level, linear filtering and clamped edges, and replaces the old one only if OpenGL reports
 * no error; loadData uploads rows and reallocates first when size or format differ. bind and
 * unbind on unit 0 tell the renderer which texture and size its draws scale coordinates by, and
 * draw binds, emits one quad and unbinds.
 */
#include "kit/ofTexture.h"

#include "kit/ofRenderer.h"

#include <string>
#include <vector>

namespace {

// Other channel counts have no upload format: read as RGBA they would be read past their end.
GLenum formatForPixels(const ofPixels& pixels)
{
    switch (pixels.getNumChannels()) {
    case 1:
        // One channel is uploaded as grey, so drawing it gives the same value in red, green and
        // blue.
        return GL_LUMINANCE;
    case 3:
        return GL_RGB;
    case 4:
        return GL_RGBA;
    default:
        throw ofGLAllocationError("ofTexture: pixels of " + std::to_string(pixels.getNumChannels()) +
                                  " channels; 1, 3 or 4 expected");
    }
}

GLenum internalFormatFor(GLenum format)
{
    switch (format) {
    case GL_LUMINANCE:
        return GL_LUMINANCE8;
    case GL_RGB:
        return GL_RGB8;
    default:
        return GL_RGBA8;
    }
}

// The unsized upload format for an internal format given by a caller.
GLenum uploadFormatFor(int internalFormat)
{
    switch (internalFormat) {
    case GL_LUMINANCE:
    case GL_LUMINANCE8:
    case GL_RED:
    case GL_R8:
        // Single-channel formats, red ones included, are stored as luminance.
        return GL_LUMINANCE;
    case GL_RGB:
    case GL_RGB8:
        return GL_RGB;
    default:
        // Any other value, sized or not, is treated as RGBA.
        return GL_RGBA;
    }
}

} // namespace

void ofTexture::allocate(int width, int height, int internalFormat)
{
    // Size and context are checked before any OpenGL call, so these errors throw with the texture
    // untouched.
    if (width <= 0 || height <= 0)
        throw ofGLAllocationError("ofTexture::allocate(): empty size " + std::to_string(width) + " x " +
                                  std::to_string(height));
    if (!detail::isGLContextCurrent())
        throw ofGLAllocationError("ofTexture::allocate(): no OpenGL context");
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (width > maxSize || height > maxSize)
        throw ofGLAllocationError("ofTexture::allocate(): " + std::to_string(width) + " x " +
                                  std::to_string(height) + " exceeds the maximum texture size " +
                                  std::to_string(maxSize));
    // Clears errors left by earlier calls, so throwOnGLError reports only this allocation's.
    detail::discardGLErrors();
    // Built aside and moved in last, so a throw below leaves the previous texture in place.
    auto texture = std::make_shared<detail::GLTexture>();
    const GLenum format = uploadFormatFor(internalFormat);
    glBindTexture(GL_TEXTURE_2D, texture->get());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A single level makes the texture usable with linear filtering and no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormatFor(format)), width, height, 0, format,
                 GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    detail::throwOnGLError("ofTexture::allocate()");
    mTexture = std::move(texture);
    mWidth = width;
    mHeight = height;
    // Stores the upload format, not the sized one, since loadData compares against it.
    mInternalFormat = static_cast<GLint>(format);
}

void ofTexture::allocate(const ofPixels& pixels)
{
    if (!pixels.isAllocated()) { // nothing to show: an unallocated texture draws nothing
        clear();
        return;
    }
    allocate(pixels.getWidth(), pixels.getHeight(), static_cast<int>(formatForPixels(pixels)));
    loadData(pixels);
}

void ofTexture::loadData(const ofPixels& pixels)
{
    if (!pixels.isAllocated())
        return;
    loadData(pixels.getData(), pixels.getWidth(), pixels.getHeight(),
             static_cast<int>(formatForPixels(pixels)));
}

void ofTexture::loadData(const unsigned char* data, int width, int height, int glFormat)
{
    const GLenum format = uploadFormatFor(glFormat);
    // A changed size or format reallocates first: loading 64 x 32 RGB data into a 64 x 32 RGBA
    // texture makes a new RGB texture.
    if (!isAllocated() || width != mWidth || height != mHeight ||
        static_cast<GLint>(format) != mInternalFormat)
        allocate(width, height, static_cast<int>(format));
    glBindTexture(GL_TEXTURE_2D, mTexture->get());
    // Rows are packed: any width, also one whose row is not a multiple of 4 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, format, GL_UNSIGNED_BYTE, data);
    // Restored to OpenGL's default for other uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void ofTexture::clear()
{
    mTexture.reset();
    mWidth = 0;
    mHeight = 0;
    mInternalFormat = 0;
}

ofVec2f ofTexture::getCoordFromPercent(float xPct, float yPct) const
{
    if (detail::Renderer::instance().normalizedTexCoords())
        return ofVec2f(xPct, yPct);
    // Pixel coordinates: 50 percent of a 200 x 100 texture is passed as (0.5, 0.5) and gives (100,
    // 50).
    return ofVec2f(xPct * static_cast<float>(mWidth), yPct * static_cast<float>(mHeight));
}

void ofTexture::bind(int textureUnit) const
{
    if (!isAllocated())
        return;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(textureUnit));
    glBindTexture(GL_TEXTURE_2D, mTexture->get());
    // The renderer tracks only unit 0, the one its programs sample.
    if (textureUnit == 0)
        detail::Renderer::instance().setBoundTexture(mTexture->get(), getWidth(), getHeight());
    // Unit 0 is left active for later bindings.
    glActiveTexture(GL_TEXTURE0);
}

void ofTexture::unbind(int textureUnit) const
{
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(textureUnit));
    glBindTexture(GL_TEXTURE_2D, 0);
    if (textureUnit == 0)
        detail::Renderer::instance().clearBoundTexture();
    glActiveTexture(GL_TEXTURE0);
}

void ofTexture::draw(float x, float y) const
{
    draw(x, y, getWidth(), getHeight());
}

void ofTexture::draw(float x, float y, float w, float h) const
{
    if (!isAllocated())
        return;
    bind();
    using detail::Vertex;
    // Corners clockwise from the top left, with texture coordinates already 0 to 1, so the quad
    // shows the whole texture.
    detail::Renderer::instance().draw(GL_TRIANGLE_FAN,
                                      {Vertex{x, y, 0, 0, 0}, Vertex{x + w, y, 0, 1, 0},
                                       Vertex{x + w, y + h, 0, 1, 1}, Vertex{x, y + h, 0, 0, 1}},
                                      true);
    // Leaves unit 0 with no texture and clears the renderer's bound texture.
    unbind();
}

void ofTexture::draw(const ofRectangle& rect) const
{
    draw(rect.x, rect.y, rect.width, rect.height);
}
