#pragma once
// Pixels with a texture that follows them. The texture is made when an
// OpenGL context exists (at once, or on first use for images made before
// the window); copies get textures of their own.
#include "kit/ofFileUtils.h"
#include "kit/ofPixels.h"
#include "kit/ofTexture.h"

#include <string>

enum ofImageQualityType
{
    OF_IMAGE_QUALITY_BEST,
    OF_IMAGE_QUALITY_HIGH,
    OF_IMAGE_QUALITY_MEDIUM,
    OF_IMAGE_QUALITY_LOW,
    OF_IMAGE_QUALITY_WORST
};

enum ofImageFormat
{
    OF_IMAGE_FORMAT_PNG,
    OF_IMAGE_FORMAT_JPEG,
    OF_IMAGE_FORMAT_BMP
};

// Decode a file (relative paths below the data root) or encoded bytes into
// pixels; on failure the pixels stay as they were and the log says why.
bool ofLoadImage(ofPixels& pixels, const std::string& path);
bool ofLoadImage(ofPixels& pixels, const ofBuffer& buffer);
// Encode as the file name's extension says (PNG by default), or into a
// buffer. Safe from any thread.
bool ofSaveImage(const ofPixels& pixels, const std::string& path,
                 ofImageQualityType quality = OF_IMAGE_QUALITY_BEST);
bool ofSaveImage(const ofPixels& pixels, ofBuffer& buffer, ofImageFormat format = OF_IMAGE_FORMAT_PNG,
                 ofImageQualityType quality = OF_IMAGE_QUALITY_BEST);

class ofImage
{
public:
    ofImage() = default;
    explicit ofImage(const std::string& path) { load(path); }
    ofImage(const ofImage& other);
    ofImage& operator=(const ofImage& other);
    ofImage(ofImage&&) noexcept = default;
    ofImage& operator=(ofImage&&) noexcept = default;

    bool load(const std::string& path);
    bool load(const ofBuffer& buffer);
    bool save(const std::string& path, ofImageQualityType quality = OF_IMAGE_QUALITY_BEST) const;

    void allocate(int width, int height, ofImageType type);
    void setFromPixels(const ofPixels& pixels);
    void setFromPixels(const unsigned char* data, int width, int height, ofImageType type);
    void clear();
    bool isAllocated() const { return mPixels.isAllocated(); }

    // Pixel edits reach the texture with update().
    ofPixels& getPixels() { return mPixels; }
    const ofPixels& getPixels() const { return mPixels; }
    ofColor getColor(int x, int y) const { return mPixels.getColor(x, y); }
    void setColor(int x, int y, const ofColor& color) { mPixels.setColor(x, y, color); }
    void update();
    // Resamples with filtering (see ofPixels::resize); zero sizes change nothing.
    void resize(int width, int height);

    // Without a texture the image is pixels only and draws nothing.
    void setUseTexture(bool use);
    bool isUsingTexture() const { return mUseTexture; }
    ofTexture& getTexture();
    const ofTexture& getTexture() const;
    void bind(int textureUnit = 0) const;
    void unbind(int textureUnit = 0) const;
    void draw(float x, float y) const;
    void draw(float x, float y, float w, float h) const;

    float getWidth() const { return static_cast<float>(mPixels.getWidth()); }
    float getHeight() const { return static_cast<float>(mPixels.getHeight()); }
    ofImageType getImageType() const { return mPixels.getImageType(); }

private:
    void pixelsChanged();
    void syncTexture() const;

    ofPixels mPixels;
    bool mUseTexture = true;
    mutable ofTexture mTexture;
    mutable bool mTextureStale = false;
};
