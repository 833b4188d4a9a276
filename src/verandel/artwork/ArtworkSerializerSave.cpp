// Writing the archive: the two images encoded as PNG, then the three entries added and
// written at close into memory, then the file replaced whole.
#include "verandel/artwork/ArtworkSerializer.h"

#include "kit/ofFbo.h"
#include "kit/ofFileUtils.h"
#include "kit/ofImageCodec.h"
#include "kit/ofPixels.h"

#include <zip.h>

#include <cerrno>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr const char* CANVAS_ENTRY = "canvas.png";
constexpr const char* THUMBNAIL_ENTRY = "scene_thumb.png";
constexpr const char* DESCRIPTION_ENTRY = "artwork.xml";
// libzip's deflate level for every entry: the images are PNG already.
constexpr zip_uint32_t ENTRY_COMPRESSION_LEVEL = 1;

bool encodeRgbPng(const ofPixels& pixels, std::vector<unsigned char>& png)
{
    ofPixels rgb;
    const ofPixels* source = &pixels;
    if (pixels.getNumChannels() != 3) {
        rgb.allocate(pixels.getWidth(), pixels.getHeight(), 3);
        for (int y = 0; y < pixels.getHeight(); ++y) {
            for (int x = 0; x < pixels.getWidth(); ++x) {
                rgb.setColor(x, y, pixels.getColor(x, y));
            }
        }
        source = &rgb;
    }
    std::string error;
    return detail::encodeImage(*source, detail::ImageFileFormat::Png, true, png, error) && !png.empty();
}

bool encodeThumbnail(ofPixels scene, std::vector<unsigned char>& png)
{
    if (!scene.isAllocated()) {
        return false;
    }
    int w = 0;
    int h = 0;
    artwork_thumbnail_size(scene.getWidth(), scene.getHeight(), w, h);
    scene.resize(w, h);
    return encodeRgbPng(scene, png);
}

// The archive is built in memory on top of the old file's bytes, so entries of it other than
// ours stay, and reaches the disk in one replacement of the whole file.
class ArchiveWriter
{
public:
    // The bytes must outlive the writer; none start a new archive.
    explicit ArchiveWriter(const std::string& oldBytes)
    {
        zip_error_t error;
        zip_error_init(&error);
        mSource = zip_source_buffer_create(oldBytes.data(), oldBytes.size(), 0, &error);
        if (mSource) {
            mArchive = zip_open_from_source(mSource, ZIP_CREATE, &error);
            // The writer reads the source after the archive is closed, which would free it.
            if (mArchive) {
                zip_source_keep(mSource);
            }
        }
        zip_error_fini(&error);
    }
    ~ArchiveWriter()
    {
        if (mArchive) {
            zip_discard(mArchive);
        }
        if (mSource) {
            zip_source_free(mSource);
        }
    }
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;

    bool isOpen() const { return mArchive != nullptr; }

    // The data must stay alive until close(): the archive reads it only then.
    bool add(const char* name, const void* data, std::size_t size)
    {
        if (size == 0) {
            return false;
        }
        zip_source_t* source = zip_source_buffer(mArchive, data, size, 0);
        if (!source) {
            return false;
        }
        const zip_int64_t index = zip_file_add(mArchive, name, source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            return false;
        }
        return zip_set_file_compression(mArchive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFAULT,
                                        ENTRY_COMPRESSION_LEVEL) == 0;
    }

    // libzip compresses and writes the entries into the memory source here.
    bool close(std::string& archiveBytes)
    {
        if (zip_close(mArchive) != 0) {
            return false;
        }
        mArchive = nullptr;
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_source_stat(mSource, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
            zip_source_open(mSource) != 0) {
            return false;
        }
        archiveBytes.resize(stat.size);
        const zip_int64_t read = zip_source_read(mSource, archiveBytes.data(), stat.size);
        zip_source_close(mSource);
        return read >= 0 && static_cast<zip_uint64_t>(read) == stat.size;
    }

private:
    zip_source_t* mSource = nullptr;
    zip_t* mArchive = nullptr;
};

bool writeArchive(const std::string& xml, const std::vector<unsigned char>& canvasPng,
                  const std::vector<unsigned char>& thumbnailPng, const std::string& path)
{
    // None when there is no file yet (or only the empty one that claimed a new name).
    std::string oldBytes;
    if (!ofReadFile(path, oldBytes) && errno != ENOENT) {
        return false;
    }
    ArchiveWriter archive(oldBytes);
    std::string archiveBytes;
    return archive.isOpen() && archive.add(DESCRIPTION_ENTRY, xml.data(), xml.size()) &&
           archive.add(CANVAS_ENTRY, canvasPng.data(), canvasPng.size()) &&
           archive.add(THUMBNAIL_ENTRY, thumbnailPng.data(), thumbnailPng.size()) &&
           archive.close(archiveBytes) && ofWriteFileReplacing(path, archiveBytes);
}

} // namespace

void artwork_thumbnail_size(int sceneW, int sceneH, int& thumbW, int& thumbH)
{
    if (sceneW <= 0 || sceneH <= 0) {
        thumbW = thumbH = 0;
        return;
    }
    const double r = static_cast<double>(sceneH) / sceneW;
    if (sceneW > sceneH) {
        thumbW = 512;
        thumbH = static_cast<int>(std::floor(512.0 * r + 0.5));
    } else {
        thumbW = static_cast<int>(std::floor(512.0 / r + 0.5));
        thumbH = 512;
    }
}

bool ArtworkSerializer::saveArtworkFile(const ofPixels& scenePixels, const ofPixels& canvasPixels,
                                        const ArtworkInfo& info, const std::string& path) const
{
    ArtworkInfo described = info;
    described.canvasFilename = CANVAS_ENTRY;
    described.sceneThumb = THUMBNAIL_ENTRY;
    described.width = scenePixels.getWidth();
    described.height = scenePixels.getHeight();
    std::vector<unsigned char> canvasPng;
    std::vector<unsigned char> thumbnailPng;
    if (!encodeRgbPng(canvasPixels, canvasPng) || !encodeThumbnail(scenePixels, thumbnailPng)) {
        return false;
    }
    return writeArchive(artworkToXml(described), canvasPng, thumbnailPng, path);
}

bool ArtworkSerializer::saveArtworkFile(const ofFbo& sceneFbo, const ofFbo& canvasFbo,
                                        const ArtworkInfo& info, const std::string& path) const
{
    // One full-size copy at a time: the canvas is encoded and released before the scene
    // is read.
    ArtworkInfo described = info;
    described.canvasFilename = CANVAS_ENTRY;
    described.sceneThumb = THUMBNAIL_ENTRY;
    described.width = static_cast<int>(sceneFbo.getWidth());
    described.height = static_cast<int>(sceneFbo.getHeight());
    std::vector<unsigned char> canvasPng;
    {
        ofPixels canvas;
        canvasFbo.readToPixels(canvas);
        if (!encodeRgbPng(canvas, canvasPng)) {
            return false;
        }
    }
    std::vector<unsigned char> thumbnailPng;
    ofPixels scene;
    sceneFbo.readToPixels(scene);
    if (!encodeThumbnail(std::move(scene), thumbnailPng)) {
        return false;
    }
    return writeArchive(artworkToXml(described), canvasPng, thumbnailPng, path);
}
