// Writing the archive: the two images encoded as PNG, then the three entries added and
// written at close into memory, then the file replaced whole.
#include "verandel/artwork/ArtworkSerializer.h"

#include "kit/ofFbo.h"
#include "kit/ofFileUtils.h"
#include "kit/ofImageCodec.h"
#include "kit/ofPixels.h"
#include "verandel/artwork/GalleryFolder.h"

#include <sys/stat.h>
#include <zip.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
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

// What an archive holds, encoded and ready to write.
struct EncodedArtwork
{
    std::string xml;
    std::vector<unsigned char> canvasPng;
    std::vector<unsigned char> thumbnailPng;
};

bool buildArchive(const EncodedArtwork& artwork, const std::string& oldBytes, std::string& archiveBytes)
{
    ArchiveWriter archive(oldBytes);
    return archive.isOpen() && archive.add(DESCRIPTION_ENTRY, artwork.xml.data(), artwork.xml.size()) &&
           archive.add(CANVAS_ENTRY, artwork.canvasPng.data(), artwork.canvasPng.size()) &&
           archive.add(THUMBNAIL_ENTRY, artwork.thumbnailPng.data(), artwork.thumbnailPng.size()) &&
           archive.close(archiveBytes);
}

bool writeArchive(const EncodedArtwork& artwork, const std::string& path)
{
    // None when there is no file yet (or only the empty one that claimed a new name).
    std::string oldBytes;
    if (!ofReadFile(path, oldBytes) && errno != ENOENT) {
        return false;
    }
    std::string archiveBytes;
    return buildArchive(artwork, oldBytes, archiveBytes) && ofWriteFileReplacing(path, archiveBytes);
}

ArtworkSaved writeArchive(const EncodedArtwork& artwork, ArtworkTarget& target)
{
    // Only the expected version's other entries are carried on; another writer's file is not
    // ours to build on, and it stays as it is.
    std::string oldBytes;
    struct stat read = {};
    const bool ours = ofReadFile(target.path, oldBytes, &read) && ofFileStamp::of(read) == target.stamp;
    if (!ours) {
        oldBytes.clear();
    }
    std::string archiveBytes;
    if (!buildArchive(artwork, oldBytes, archiveBytes)) {
        return ArtworkSaved::Failed;
    }
    ofStagedFile staged(target.path, archiveBytes, ours ? int(read.st_mode & 0777) : -1);
    if (staged.replaceIfUnchanged(target.path, target.stamp)) {
        target.stamp = staged.stamp();
        return ArtworkSaved::InPlace;
    }
    if (!staged.isWritten() || errno != ESTALE) {
        return ArtworkSaved::Failed;
    }
    const std::string beside =
        place_as_copy(staged, target.path, std::filesystem::path(target.path).parent_path().string());
    if (beside.empty()) {
        return ArtworkSaved::Failed;
    }
    target = {beside, staged.stamp()};
    return ArtworkSaved::Beside;
}

// The description names the entries and gives the scene's size.
std::string describe(const ArtworkSerializer& serializer, ArtworkInfo info, int width, int height)
{
    info.canvasFilename = CANVAS_ENTRY;
    info.sceneThumb = THUMBNAIL_ENTRY;
    info.width = width;
    info.height = height;
    return serializer.artworkToXml(info);
}

// The two images as PNG, and the description.
bool encodeArtwork(const ArtworkSerializer& serializer, const ofPixels& scene, const ofPixels& canvas,
                   const ArtworkInfo& info, EncodedArtwork& artwork)
{
    artwork.xml = describe(serializer, info, scene.getWidth(), scene.getHeight());
    return encodeRgbPng(canvas, artwork.canvasPng) && encodeThumbnail(scene, artwork.thumbnailPng);
}

// The same from the frame buffers, with one full-size copy at a time: the canvas is encoded and
// released before the scene is read.
bool encodeArtwork(const ArtworkSerializer& serializer, const ofFbo& sceneFbo, const ofFbo& canvasFbo,
                   const ArtworkInfo& info, EncodedArtwork& artwork)
{
    artwork.xml = describe(serializer, info, static_cast<int>(sceneFbo.getWidth()),
                           static_cast<int>(sceneFbo.getHeight()));
    {
        ofPixels canvas;
        canvasFbo.readToPixels(canvas);
        if (!encodeRgbPng(canvas, artwork.canvasPng)) {
            return false;
        }
    }
    ofPixels scene;
    sceneFbo.readToPixels(scene);
    return encodeThumbnail(std::move(scene), artwork.thumbnailPng);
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
    EncodedArtwork artwork;
    return encodeArtwork(*this, scenePixels, canvasPixels, info, artwork) && writeArchive(artwork, path);
}

bool ArtworkSerializer::saveArtworkFile(const ofFbo& sceneFbo, const ofFbo& canvasFbo,
                                        const ArtworkInfo& info, const std::string& path) const
{
    EncodedArtwork artwork;
    return encodeArtwork(*this, sceneFbo, canvasFbo, info, artwork) && writeArchive(artwork, path);
}

ArtworkSaved ArtworkSerializer::saveArtworkFile(const ofPixels& scenePixels, const ofPixels& canvasPixels,
                                                const ArtworkInfo& info, ArtworkTarget& target) const
{
    EncodedArtwork artwork;
    return encodeArtwork(*this, scenePixels, canvasPixels, info, artwork) ? writeArchive(artwork, target)
                                                                          : ArtworkSaved::Failed;
}

ArtworkSaved ArtworkSerializer::saveArtworkFile(const ofFbo& sceneFbo, const ofFbo& canvasFbo,
                                                const ArtworkInfo& info, ArtworkTarget& target) const
{
    EncodedArtwork artwork;
    return encodeArtwork(*this, sceneFbo, canvasFbo, info, artwork) ? writeArchive(artwork, target)
                                                                    : ArtworkSaved::Failed;
}
