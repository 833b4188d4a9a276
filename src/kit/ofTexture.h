#pragma once
// A 2D texture: normalised coordinates with (0, 0) at the image's top left,
// linear filtering, clamped to the edge, no mipmaps, straight alpha. Copies
// share one OpenGL texture, which goes when the last copy does. A texture
// made before the window exists stays unallocated until data arrives; one
// whose window has closed is unallocated again.
#include "kit/ofGLObjects.h"
#include "kit/ofPixels.h"
#include "kit/ofRectangle.h"
#include "kit/ofVec2f.h"

#include <memory>

class ofTexture
{
public:
    // internalFormat: GL_RGB, GL_RGBA or GL_LUMINANCE (or their 8-bit sized forms).
    // Throws ofGLAllocationError when a side exceeds the maximum texture
    // size or OpenGL reports an error. Replaces the shared texture for this
    // copy only.
    void allocate(int width, int height, int internalFormat);
    // Empty pixels leave the texture unallocated. Pixels of other than 1, 3
    // or 4 channels throw ofGLAllocationError and change nothing.
    void allocate(const ofPixels& pixels);
    // Uploads pixels of the texture's size in place, for every copy;
    // another size or channel count allocates anew. Channels as allocate.
    void loadData(const ofPixels& pixels);
    void loadData(const unsigned char* data, int width, int height, int glFormat);
    void clear();
    bool isAllocated() const { return mTexture && mTexture->isLive(); }
    // Made in a window that has closed: its owner may want to make it again.
    bool isFromClosedWindow() const { return mTexture && !mTexture->isLive(); }

    float getWidth() const { return static_cast<float>(mWidth); }
    float getHeight() const { return static_cast<float>(mHeight); }
    GLuint getTextureId() const { return isAllocated() ? mTexture->get() : 0; }
    // A texture coordinate as the current coordinate mode reads it (pixels,
    // or fractions with ofEnableNormalizedTexCoords).
    ofVec2f getCoordFromPercent(float xPct, float yPct) const;

    // On unit 0; kit draws while bound use it with their texture coordinates.
    void bind(int textureUnit = 0) const;
    void unbind(int textureUnit = 0) const;

    // Draw nothing when unallocated.
    void draw(float x, float y) const;
    void draw(float x, float y, float w, float h) const;
    void draw(const ofRectangle& rect) const;

private:
    std::shared_ptr<detail::GLTexture> mTexture;
    int mWidth = 0;
    int mHeight = 0;
    GLint mInternalFormat = 0;
};
