#include "verandel/artwork/ArtworkFile.h"

#include "kit/ofImageCodec.h"
#include "verandel/artwork/ArtworkSerializer.h"

#include <array>
#include <cstring>

namespace {

constexpr const char* DESCRIPTION_ENTRY = "artwork.xml";
// Signature, then the IHDR chunk: length, type, width, height, bit depth, colour type.
constexpr std::size_t PNG_HEADER_BYTES = 26;
constexpr std::array<unsigned char, 8> PNG_SIGNATURE = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Room for the chunks around the pixel data: palette, text, colour profile.
constexpr std::uint64_t PNG_CHUNK_ALLOWANCE = std::uint64_t(1) << 20;

// Read-only: dropping the archive writes nothing and always frees it.
struct ArchiveCloser
{
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

struct EntryCloser
{
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

// Entries are looked up by names from the description: flat names only.
bool isFlatName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool openEntry(zip_t* archive, const std::string& name, Entry& entry, zip_stat_t& stat)
{
    if (!archive || !isFlatName(name)) {
        return false;
    }
    const zip_int64_t index = zip_name_locate(archive, name.c_str(), ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        return false;
    }
    zip_stat_init(&stat);
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), ZIP_FL_ENC_UTF_8, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE)) {
        return false;
    }
    entry.reset(zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0));
    return entry != nullptr;
}

// Reads exactly size bytes; false when the entry ends early or fails its check.
bool readExactly(zip_file_t* entry, char* data, std::uint64_t size)
{
    std::uint64_t done = 0;
    while (done < size) {
        const zip_int64_t got = zip_fread(entry, data + done, size - done);
        if (got <= 0) {
            return false;
        }
        done += static_cast<std::uint64_t>(got);
    }
    return true;
}

std::uint32_t bigEndian32(const unsigned char* bytes)
{
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
           (std::uint32_t(bytes[2]) << 8) | std::uint32_t(bytes[3]);
}

// The sides an 8-bit PNG declares in its first bytes, before any of it is decoded.
bool pngSidesWithin(const unsigned char* header, std::size_t size, int maxSide, int& width, int& height)
{
    if (size < PNG_HEADER_BYTES || !std::equal(PNG_SIGNATURE.begin(), PNG_SIGNATURE.end(), header) ||
        std::memcmp(header + 12, "IHDR", 4) != 0) {
        return false;
    }
    const std::uint32_t w = bigEndian32(header + 16);
    const std::uint32_t h = bigEndian32(header + 20);
    const unsigned bitDepth = header[24];
    // The writer makes nothing but 8-bit PNGs.
    if (w < 1 || h < 1 || w > std::uint32_t(maxSide) || h > std::uint32_t(maxSide) || bitDepth > 8) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool readPngSides(zip_t* archive, const std::string& name, int maxSide, int& width, int& height)
{
    Entry entry;
    zip_stat_t stat;
    if (!openEntry(archive, name, entry, stat) || stat.size < PNG_HEADER_BYTES) {
        return false;
    }
    std::array<unsigned char, PNG_HEADER_BYTES> header{};
    return readExactly(entry.get(), reinterpret_cast<char*>(header.data()), header.size()) &&
           pngSidesWithin(header.data(), header.size(), maxSide, width, height);
}

// The archive read from the descriptor whose file the stamp describes, so a later save can tell
// whether the name still holds that file.
zip_t* openArchive(const std::string& path, ofFileStamp& stamp)
{
    ofRegularFile file(path);
    int error = 0;
    zip_t* archive =
        file.isOpen() ? zip_fdopen(file.descriptor(), ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (archive == nullptr) {
        return nullptr;
    }
    // The archive closes the descriptor from now on.
    file.release();
    stamp = ofFileStamp::of(file.status());
    return archive;
}

bool isValidSide(int side, int maxSide)
{
    return side >= 1 && side <= maxSide;
}

} // namespace

bool read_png_file_within(const std::string& path, int maxSide, ofBuffer& png)
{
    ofRegularFile file(path);
    std::string bytes(PNG_HEADER_BYTES, '\0');
    int width = 0;
    int height = 0;
    if (file.readUpTo(bytes.data(), bytes.size()) != long(bytes.size()) ||
        !pngSidesWithin(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), maxSide, width,
                        height) ||
        !file.readRest(bytes, max_png_bytes(width, height) - PNG_HEADER_BYTES)) {
        return false;
    }
    png.set(bytes);
    return true;
}

std::uint64_t max_png_bytes(int width, int height)
{
    // Rows of a filter byte and RGBA pixels, stored in deflate blocks of at most 65535
    // bytes with 5 bytes of framing each, and the chunks around them.
    const std::uint64_t raw = std::uint64_t(height) * (1 + std::uint64_t(width) * 4);
    return raw + (raw / 65535 + 1) * 5 + PNG_CHUNK_ALLOWANCE;
}

bool readZipEntry(zip_t* archive, const std::string& name, ofBuffer& out, std::uint64_t maxBytes)
{
    Entry entry;
    zip_stat_t stat;
    if (!openEntry(archive, name, entry, stat) || stat.size > maxBytes) {
        return false;
    }
    out.allocate(static_cast<std::size_t>(stat.size));
    char extra = 0;
    // An entry that holds more than its recorded size is damaged too.
    return readExactly(entry.get(), out.getData(), stat.size) && zip_fread(entry.get(), &extra, 1) == 0;
}

std::shared_ptr<ofPixels> loadZipImage(zip_t* archive, const std::string& name, int maxSide)
{
    int width = 0;
    int height = 0;
    ofBuffer png;
    if (!readPngSides(archive, name, maxSide, width, height) ||
        !readZipEntry(archive, name, png, max_png_bytes(width, height))) {
        return nullptr;
    }
    auto pixels = std::make_shared<ofPixels>();
    std::string error;
    if (!detail::decodeImage(reinterpret_cast<const unsigned char*>(png.getData()), png.size(), *pixels,
                             error) ||
        pixels->getWidth() != width || pixels->getHeight() != height) {
        return nullptr;
    }
    return pixels;
}

ArtworkFile::ArtworkFile(const ArtworkSerializer& serializer, const std::string& path, int loadFlags,
                         int maxSide)
{
    const std::unique_ptr<zip_t, ArchiveCloser> archive(openArchive(path, stamp));
    ofBuffer description;
    if (!archive ||
        !readZipEntry(archive.get(), DESCRIPTION_ENTRY, description, ARTWORK_MAX_DESCRIPTION_BYTES)) {
        return;
    }
    info = serializer.artworkFromXml(description.getText());
    loaded = isValidSide(info.width, maxSide) && isValidSide(info.height, maxSide);
    if (loaded && (loadFlags & ARTWORK_LOAD_THUMBNAIL)) {
        thumbnail = loadZipImage(archive.get(), info.sceneThumb, ARTWORK_MAX_THUMBNAIL_SIDE);
        loaded = thumbnail != nullptr;
    }
    if (loaded && (loadFlags & ARTWORK_LOAD_CANVAS)) {
        canvas = loadZipImage(archive.get(), info.canvasFilename, maxSide);
        loaded = canvas != nullptr;
    }
}
