#pragma once

#include "kit/ofFileUtils.h"
#include "kit/ofPixels.h"
#include "verandel/artwork/ArtworkInfo.h"

#include <zip.h>

#include <cstdint>
#include <memory>
#include <string>

class ArtworkSerializer;

enum ArtworkLoadFlags
{
    ARTWORK_LOAD_CANVAS = 1,
    ARTWORK_LOAD_THUMBNAIL = 4
};

// The largest side an artwork's scene or canvas may have when the caller does not know
// the graphics card's largest texture (the common maximum of current cards).
constexpr int ARTWORK_MAX_SIDE = 16384;
// The writer makes thumbnails with a longer side of 512.
constexpr int ARTWORK_MAX_THUMBNAIL_SIDE = 512;

// An artwork file opened for reading: its description and the images asked for. Nothing
// in the file is trusted: entry sizes and image sides are checked before anything is
// allocated, so a damaged or crafted file fails the open instead of exhausting memory.
class ArtworkFile
{
public:
    // loadFlags: ARTWORK_LOAD_CANVAS and/or ARTWORK_LOAD_THUMBNAIL. maxSide: the largest
    // texture side the caller can allocate; a scene width or height outside 1 to maxSide,
    // or a canvas image larger than that, fails the open.
    ArtworkFile(const ArtworkSerializer& serializer, const std::string& path, int loadFlags,
                int maxSide = ARTWORK_MAX_SIDE);

    // Null unless asked for and decoded; callers may keep them.
    std::shared_ptr<ofPixels> canvas;
    std::shared_ptr<ofPixels> thumbnail;
    ArtworkInfo info;
    // The file read, as it stood when it was opened; unknown (size -1) when it could not be.
    ofFileStamp stamp;
    // The description was read, its size is valid and every image asked for decoded.
    bool loaded = false;
};

// The whole uncompressed content of one entry, named exactly (flat names only: no
// folders, no ".."). False when the entry is missing, reads short or long, or is larger
// than maxBytes (checked before reading).
bool readZipEntry(zip_t* archive, const std::string& name, ofBuffer& out, std::uint64_t maxBytes);
// One entry decoded as an 8-bit PNG of at most maxSide x maxSide pixels; null on failure.
std::shared_ptr<ofPixels> loadZipImage(zip_t* archive, const std::string& name, int maxSide);
// The whole file when its header shows an 8-bit PNG of at most maxSide x maxSide pixels, and it
// holds no more bytes than such a PNG can take; false otherwise, before anything more is read.
bool read_png_file_within(const std::string& path, int maxSide, ofBuffer& png);
// The most bytes a PNG of these sides can take, stored uncompressed with 8-bit RGBA.
std::uint64_t max_png_bytes(int width, int height);
