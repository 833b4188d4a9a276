#pragma once

#include "kit/ofFileUtils.h"
#include "verandel/artwork/ArtworkInfo.h"

#include <cstddef>
#include <string>

class ofFbo;
class ofPixels;

// The writer's description takes about 500 bytes; a larger one is not read.
constexpr std::size_t ARTWORK_MAX_DESCRIPTION_BYTES = 64 * 1024;

// The file an open artwork's save may replace, and the version of it that this program read or
// last wrote there.
struct ArtworkTarget
{
    std::string path;
    ofFileStamp stamp;
};

enum class ArtworkSaved
{
    Failed,
    InPlace,
    // Another writer had replaced or changed the file: the painting went beside it as a copy.
    Beside,
};

// The artwork format: the description "artwork.xml" to and from text, and the archive
// (".vrd", a zip holding the description, "canvas.png" and "scene_thumb.png"). Holds no
// data; make one for each save, open or listing.
class ArtworkSerializer
{
public:
    // The six lines of the description, each ended by a line feed.
    std::string artworkToXml(const ArtworkInfo& info) const;
    // Any text gives a record: what does not read takes the defaults (version -1, 0,
    // false, empty names, opaque white); numbers that are not finite read as 0. A text
    // over ARTWORK_MAX_DESCRIPTION_BYTES reads as nothing.
    ArtworkInfo artworkFromXml(const std::string& xml) const;

    // Writes the archive at path from the frame buffers; the entry names and the size in
    // `info` are set here. An archive already at path keeps its other entries. False,
    // with the file on disk as it was, when any step fails.
    bool saveArtworkFile(const ofFbo& sceneFbo, const ofFbo& canvasFbo, const ArtworkInfo& info,
                         const std::string& path) const;
    // The same from pixels (RGB or RGBA; alpha is dropped).
    bool saveArtworkFile(const ofPixels& scenePixels, const ofPixels& canvasPixels, const ArtworkInfo& info,
                         const std::string& path) const;

    // Saves an open artwork: its file is replaced only while it holds the version of
    // target.stamp, checked right before the new file takes its name. Where another writer has
    // replaced, changed or removed it since, the archive goes beside it under the next free copy
    // name (copy_artwork_name) and nothing is replaced. On success target names the file written
    // and its new version.
    ArtworkSaved saveArtworkFile(const ofFbo& sceneFbo, const ofFbo& canvasFbo, const ArtworkInfo& info,
                                 ArtworkTarget& target) const;
    ArtworkSaved saveArtworkFile(const ofPixels& scenePixels, const ofPixels& canvasPixels,
                                 const ArtworkInfo& info, ArtworkTarget& target) const;
};

// The thumbnail's size for a scene: the longer side 512, the other scaled and rounded.
void artwork_thumbnail_size(int sceneW, int sceneH, int& thumbW, int& thumbH);
