#pragma once
// Interface pictures as textures of about the size they are shown at. Each
// picture is shrunk once per size key on the processor and its texture kept
// for the rest of the run; sizes are grouped in steps of 10 pixels so that a
// widget that changes size by a few pixels reuses its texture. Paths starting
// with ":" name compiled-in resources. Main thread only.

#include "kit/ofTexture.h"

#include <ostream>
#include <string>

// A picture's natural size; 0 x 0 when it cannot be loaded.
struct ImageSize
{
    int width = 0;
    int height = 0;

    friend bool operator==(const ImageSize& a, const ImageSize& b)
    {
        return a.width == b.width && a.height == b.height;
    }
    friend bool operator!=(const ImageSize& a, const ImageSize& b) { return !(a == b); }
    friend std::ostream& operator<<(std::ostream& out, const ImageSize& size)
    {
        return out << size.width << " x " << size.height;
    }
};

// The texture for the path at the size key of (w, h). A picture larger than
// the key in either direction is resized to exactly the key; a smaller one
// keeps its size. A picture that cannot be loaded gives an unallocated texture,
// cached as such. The reference stays valid for the rest of the run.
ofTexture& getCachedTexture(const std::string& path, float w, float h);

// Read once per path and kept, also when getCachedTexture read it first.
ImageSize getCachedImageSize(const std::string& path);

// Rebuilds every cached texture from its picture, e.g. after the graphics
// context was lost.
void reloadCachedTextures();

namespace detail {

// (w, h) raised to at least 1, truncated and cut down to multiples of 10:
// 63 x 95 gives 60 x 90, 9 x 9 gives 0 x 0.
ImageSize textureSizeKey(float w, float h);

} // namespace detail
