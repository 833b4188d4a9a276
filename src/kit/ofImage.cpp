/*
 * Moves images between files or encoded bytes and ofPixels through the codec, and keeps each
 * ofImage's texture in step with its pixels. Every ofImage change to its pixels goes through
 * pixelsChanged, which marks the texture stale and tries syncTexture at once. syncTexture uploads
 * only while a context is current, so an image made before the window gets its texture on the
 * first getTexture, bind or draw. The texture and its stale flag are mutable, so const drawing can
 * still upload.
 */
#include "kit/ofImage.h"

#include "kit/ofFileUtils.h"
#include "kit/ofGLObjects.h"
#include "kit/ofImageCodec.h"
#include "kit/ofLog.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

// Twice what the largest texture (16384 x 16384 RGBA) holds uncompressed: no picture the
// program can show needs a larger file, so one is refused before it is read.
constexpr std::size_t kMaxImageFileBytes = std::size_t(2) << 30;

// Decodes into a local first and moves it in only on success, so a failed decode leaves the
// caller's pixels untouched.
bool decodeInto(ofPixels& pixels, const unsigned char* data, std::size_t size, const std::string& source)
{
    std::string error;
    ofPixels decoded;
    if (!detail::decodeImage(data, size, decoded, error)) {
        ofLogError("ofImage") << "cannot load " << source << ": " << error;
        return false;
    }
    pixels = std::move(decoded);
    return true;
}

bool encode(const ofPixels& pixels, detail::ImageFileFormat format, ofImageQualityType quality,
            std::vector<unsigned char>& bytes)
{
    std::string error;
    // BEST and HIGH both count as best quality; the codec receives only that yes-or-no flag.
    if (!detail::encodeImage(pixels, format, quality <= OF_IMAGE_QUALITY_HIGH, bytes, error)) {
        ofLogError("ofImage") << "cannot encode the image: " << error;
        return false;
    }
    return true;
}

} // namespace

bool ofLoadImage(ofPixels& pixels, const std::string& path)
{
    const std::string resolved = ofToDataPath(path);
    std::string bytes;
    // kMaxImageFileBytes is passed to ofReadFile as the size limit. Any read failure is logged
    // with the text for errno.
    if (!ofReadFile(resolved, bytes, nullptr, kMaxImageFileBytes)) {
        ofLogError("ofImage") << "cannot read " << resolved << ": " << std::strerror(errno);
        return false;
    }
    return decodeInto(pixels, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), resolved);
}

bool ofLoadImage(ofPixels& pixels, const ofBuffer& buffer)
{
    return decodeInto(pixels, reinterpret_cast<const unsigned char*>(buffer.getData()), buffer.size(),
                      "a buffer");
}

bool ofSaveImage(const ofPixels& pixels, const std::string& path, ofImageQualityType quality)
{
    std::vector<unsigned char> bytes;
    // The format comes from the path's extension. Encoding happens before the file is opened, so a
    // failed encode leaves any existing file as it was.
    if (!encode(pixels, detail::formatForFileName(path), quality, bytes))
        return false;
    const std::string resolved = ofToDataPath(path);
    // trunc replaces any existing file. Failures to open, write or close all show up in the stream
    // state checked after close.
    std::ofstream out(resolved, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        ofLogError("ofImage") << "cannot write " << resolved;
        return false;
    }
    return true;
}

bool ofSaveImage(const ofPixels& pixels, ofBuffer& buffer, ofImageFormat format, ofImageQualityType quality)
{
    // Any format other than JPEG or BMP encodes as PNG.
    const detail::ImageFileFormat codecFormat = format == OF_IMAGE_FORMAT_JPEG ? detail::ImageFileFormat::Jpeg
                                                : format == OF_IMAGE_FORMAT_BMP
                                                    ? detail::ImageFileFormat::Bmp
                                                    : detail::ImageFileFormat::Png;
    std::vector<unsigned char> bytes;
    if (!encode(pixels, codecFormat, quality, bytes))
        return false;
    buffer.set(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return true;
}

// Copies the pixels but not the texture; pixelsChanged then makes a texture of its own when a
// context is current.
ofImage::ofImage(const ofImage& other) : mPixels(other.mPixels), mUseTexture(other.mUseTexture)
{
    pixelsChanged();
}

ofImage& ofImage::operator=(const ofImage& other)
{
    if (this != &other) {
        mPixels = other.mPixels;
        mUseTexture = other.mUseTexture;
        mTexture = ofTexture(); // never share a texture the other image updates
        pixelsChanged();
    }
    return *this;
}

bool ofImage::load(const std::string& path)
{
    // On failure the pixels are as they were and the texture still matches them, so pixelsChanged
    // is skipped.
    if (!ofLoadImage(mPixels, path))
        return false;
    pixelsChanged();
    return true;
}

bool ofImage::load(const ofBuffer& buffer)
{
    if (!ofLoadImage(mPixels, buffer))
        return false;
    pixelsChanged();
    return true;
}

bool ofImage::save(const std::string& path, ofImageQualityType quality) const
{
    return ofSaveImage(mPixels, path, quality);
}

void ofImage::allocate(int width, int height, ofImageType type)
{
    mPixels.allocate(width, height, type);
    pixelsChanged();
}

void ofImage::setFromPixels(const ofPixels& pixels)
{
    mPixels = pixels;
    pixelsChanged();
}

void ofImage::setFromPixels(const unsigned char* data, int width, int height, ofImageType type)
{
    mPixels.setFromPixels(data, width, height, type);
    pixelsChanged();
}

void ofImage::clear()
{
    mPixels.clear();
    mTexture.clear();
    // The texture is cleared along with the pixels, so nothing is left to sync.
    mTextureStale = false;
}

void ofImage::update()
{
    pixelsChanged();
}

void ofImage::resize(int width, int height)
{
    // Non-positive sizes return before the pixels are touched.
    if (width <= 0 || height <= 0)
        return;
    mPixels.resize(width, height);
    pixelsChanged();
}

void ofImage::setUseTexture(bool use)
{
    mUseTexture = use;
    // Turning textures off frees the texture at once. pixelsChanged then clears it again, or
    // uploads it when textures were turned on.
    if (!use)
        mTexture.clear();
    pixelsChanged();
}

ofTexture& ofImage::getTexture()
{
    syncTexture();
    return mTexture;
}

const ofTexture& ofImage::getTexture() const
{
    syncTexture();
    return mTexture;
}

void ofImage::bind(int textureUnit) const
{
    getTexture().bind(textureUnit);
}

void ofImage::unbind(int textureUnit) const
{
    // Does not sync first; it acts on the texture that bind synced.
    mTexture.unbind(textureUnit);
}

void ofImage::draw(float x, float y) const
{
    // Draws at the pixel size of the image.
    draw(x, y, getWidth(), getHeight());
}

void ofImage::draw(float x, float y, float w, float h) const
{
    getTexture().draw(x, y, w, h);
}

void ofImage::pixelsChanged()
{
    mTextureStale = true;
    syncTexture();
}

void ofImage::syncTexture() const
{
    // A texture of a closed window is made again in the current one.
    if ((!mTextureStale && !mTexture.isFromClosedWindow()) || !detail::isGLContextCurrent())
        return;
    mTextureStale = false;
    // With texture use off or no pixels, the image keeps no texture at all.
    if (!mUseTexture || !mPixels.isAllocated()) {
        mTexture.clear();
        return;
    }
    try {
        mTexture.loadData(mPixels);
    } catch (const ofGLAllocationError& error) {
        // The pixels stay usable; only drawing them is lost.
        ofLogError("ofImage") << error.what();
        mTexture.clear();
    }
}
