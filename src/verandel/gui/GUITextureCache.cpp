/*
 * Keeps one texture per picture path and size key, plus each picture's natural size, in two maps
 * that live for the whole run. getCachedTexture turns the asked size into a key. On the first
 * request for that key it decodes the picture without a GPU texture, shrinks it to the key and
 * uploads it. It rebuilds the texture when it belongs to a closed window. Every decode also
 * records the natural size, so getCachedImageSize can answer without decoding again.
 * reloadCachedTextures refills every entry in place, so references already handed out keep
 * pointing at live textures.
 */
#include "verandel/gui/GUITextureCache.h"

#include "common/qt/image_loading.h"
#include "kit/ofGLObjects.h"
#include "kit/ofImage.h"
#include "kit/ofLog.h"

#include <map>
#include <tuple>

namespace {

struct SizeKeyOrder
{
    // Orders by width, then height, so 60 x 90 comes before 70 x 10.
    bool operator()(const ImageSize& a, const ImageSize& b) const
    {
        return std::tie(a.width, a.height) < std::tie(b.width, b.height);
    }
};

using TexturesBySize = std::map<ImageSize, ofTexture, SizeKeyOrder>;

std::map<std::string, TexturesBySize>& textureMap()
{
    // Function-local statics are built on first use. std::map nodes never move, so the texture
    // references returned below stay valid as entries are added.
    static std::map<std::string, TexturesBySize> textures;
    return textures;
}

std::map<std::string, ImageSize>& sizeMap()
{
    static std::map<std::string, ImageSize> sizes;
    return sizes;
}

// Decoded pixels only: the texture is made at the key's size below.
ofImage loadPicture(const std::string& path)
{
    ofImage picture;
    picture.setUseTexture(false);
    load_image(path, picture);
    // Written on every decode, including each refill, so a size read once is simply overwritten.
    sizeMap()[path] = ImageSize{static_cast<int>(picture.getWidth()), static_cast<int>(picture.getHeight())};
    return picture;
}

void fillTexture(ofTexture& texture, const std::string& path, const ImageSize& key)
{
    // The picture is decoded anew on every fill; no pixels are kept between fills.
    ofImage picture = loadPicture(path);
    // Callers ask for sizes of the picture's own proportions, so the aspect is not kept.
    if (picture.getWidth() > key.width || picture.getHeight() > key.height)
        picture.resize(key.width, key.height);
    // Returning here leaves the texture as it was: unallocated for a new entry, and also after the
    // clear in reloadCachedTextures.
    if (!picture.isAllocated())
        return;
    try {
        texture.loadData(picture.getPixels());
    } catch (const ofGLAllocationError& error) {
        ofLogError("GUITextureCache") << path << ": " << error.what();
    }
}

} // namespace

namespace detail {

ImageSize textureSizeKey(float w, float h)
{
    const int wi = static_cast<int>(w < 1 ? 1 : w);
    const int hi = static_cast<int>(h < 1 ? 1 : h);
    // Integer division drops the last digit, e.g. 0.4 x 12.7 becomes 1 x 12 and then 0 x 10.
    return ImageSize{wi / 10 * 10, hi / 10 * 10};
}

} // namespace detail

ofTexture& getCachedTexture(const std::string& path, float w, float h)
{
    // operator[] creates an empty size map the first time a path is seen.
    TexturesBySize& textures = textureMap()[path];
    const ImageSize key = detail::textureSizeKey(w, h);
    const auto found = textures.find(key);
    if (found != textures.end()) {
        // Made for a window that has closed: made again for this one.
        if (found->second.isFromClosedWindow())
            fillTexture(found->second, path, key);
        return found->second;
    }
    // The entry is inserted before it is filled, so a picture that fails stays cached and is not
    // tried again for this key.
    ofTexture& texture = textures[key];
    fillTexture(texture, path, key);
    return texture;
}

ImageSize getCachedImageSize(const std::string& path)
{
    const auto found = sizeMap().find(path);
    if (found != sizeMap().end())
        return found->second;
    // Only the side effect is wanted: loadPicture stores the size that is read back next.
    loadPicture(path);
    return sizeMap()[path];
}

void reloadCachedTextures()
{
    for (auto& [path, textures] : textureMap()) {
        for (auto& [key, texture] : textures) {
            // Cleared first so that loadData allocates afresh, possibly at a different size than
            // before.
            texture.clear();
            fillTexture(texture, path, key);
        }
    }
}
