// A gallery folder holding damaged and crafted files beside good artworks: the good ones get
// tiles, the others none, and reading them neither crashes nor takes much memory.
#include "test_gallery_fixture.h"
#include "verandel/artwork/WidgetGallery.h"
#include "verandel/artwork/WidgetGalleryTile.h"
#include "verandel/gui/GUIManager.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string kDescription = "<?xml version='1.0' encoding='UTF-8'?>\n"
                                 "<verandel_artwork version=\"0\">\n"
                                 "    <canvas filename=\"canvas.png\" />\n"
                                 "    <scene thumb=\"scene_thumb.png\" width=\"640\" height=\"480\" "
                                 "bg_color=\"0, 0, 0, 255\" />\n"
                                 "    <viewport symmetry_type=\"CIRCLE\" is_paused=\"false\" />\n"
                                 "</verandel_artwork>\n";

// An archive of the given entries, written by libzip with its sizes as they are.
void write_zip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr) << path;
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << name;
    }
    ASSERT_EQ(zip_close(archive), 0) << path;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put32(std::string& bytes, std::size_t at, std::uint32_t value, bool bigEndian)
{
    for (int i = 0; i < 4; ++i) {
        const int shift = bigEndian ? 24 - 8 * i : 8 * i;
        bytes[at + i] = static_cast<char>((value >> shift) & 0xFF);
    }
}

std::uint32_t crc32(const std::string& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG that declares 60000 x 60000 8-bit RGB pixels in a well-formed header and carries
// a few bytes of data.
std::string huge_png()
{
    std::string ihdr = "IHDR" + std::string(13, '\0');
    put32(ihdr, 4, 60000, true);
    put32(ihdr, 8, 60000, true);
    ihdr[12] = 8; // bit depth
    ihdr[13] = 2; // RGB
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string length(4, '\0');
    put32(length, 0, 13, true);
    std::string crc(4, '\0');
    put32(crc, 0, crc32(ihdr), true);
    png += length + ihdr + crc;
    const std::string idat = std::string("IDAT") + "\x78\x9c\x03\x00\x00\x00\x00\x01";
    put32(length, 0, static_cast<std::uint32_t>(idat.size() - 4), true);
    put32(crc, 0, crc32(idat), true);
    return png + length + idat + crc;
}

// The peak resident size of the process in kB, after resetting it where the kernel allows.
long peak_kb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

void reset_peak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace

TEST(GalleryCraftedFiles, OnlyTheGoodArtworksGetTilesAndMemoryStaysBounded)
{
    gallerytest::prepare(1.0f);
    QTemporaryDir folder;
    const std::string dir = folder.path().toStdString();

    ASSERT_TRUE(gallerytest::write_artwork(dir + "/good_a.vrd", 640, 480));
    ASSERT_TRUE(gallerytest::write_artwork(dir + "/good_b.vrd", 480, 640));
    gallerytest::write_bytes(dir + "/not_a_zip.vrd", "This is a text file, not an archive.\n");
    gallerytest::write_bytes(dir + "/empty.vrd", "");
    const std::string good = read_file(dir + "/good_a.vrd");
    gallerytest::write_bytes(dir + "/truncated.vrd", good.substr(0, good.size() / 2));
    {
        // 64 MB of zeros as the thumbnail: a few kB on disk.
        const std::string zeros(std::size_t(64) << 20, '\0');
        write_zip(dir + "/bomb.vrd", {{"artwork.xml", kDescription}, {"scene_thumb.png", zeros}});
        // The same with its header made to claim a small thumbnail.
        write_zip(dir + "/liar.vrd", {{"artwork.xml", kDescription}, {"scene_thumb.png", zeros}});
    }
    {
        std::string liar = read_file(dir + "/liar.vrd");
        const std::size_t name = liar.rfind("scene_thumb.png");
        ASSERT_NE(name, std::string::npos);
        const std::size_t central = name - 46;
        ASSERT_EQ(liar.substr(central, 4), std::string("PK\x01\x02", 4));
        const std::uint32_t local = static_cast<unsigned char>(liar[central + 42]) |
                                    static_cast<unsigned char>(liar[central + 43]) << 8 |
                                    static_cast<unsigned char>(liar[central + 44]) << 16 |
                                    static_cast<unsigned char>(liar[central + 45]) << 24;
        put32(liar, central + 24, 1000, false);
        put32(liar, local + 22, 1000, false);
        gallerytest::write_bytes(dir + "/liar.vrd", liar);
    }
    write_zip(dir + "/huge_png.vrd", {{"artwork.xml", kDescription}, {"scene_thumb.png", huge_png()}});
    write_zip(dir + "/no_description.vrd", {{"scene_thumb.png", huge_png()}});
    // A folder named like an artwork, with a good artwork inside it.
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.vrd"));
    ASSERT_TRUE(gallerytest::write_artwork(dir + "/folder.vrd/inner.vrd", 640, 480));

    // The 64 MB buffers above raised the peak; it has to come down for the figure to mean anything.
    const long peakWhileWriting = peak_kb();
    reset_peak();
    const long before = peak_kb();
    ASSERT_LT(before, peakWhileWriting - 32 * 1024) << "the kernel kept the peak resident size";
    GUIManager manager;
    auto gallery = std::make_shared<WidgetGallery>(&manager, nullptr, dir);
    gallery->setSize(1000, 700);
    const long grown = peak_kb() - before;

    std::vector<std::string> tiles;
    for (const auto& widget : gallery->getWidgets()) {
        const std::string& name = static_cast<WidgetGalleryTile&>(*widget).getName();
        tiles.push_back(name.substr(name.rfind('/') + 1));
    }
    EXPECT_EQ(tiles, (std::vector<std::string>{"good_b.vrd", "good_a.vrd"}));
    // Two thumbnails of 512 px and their textures, not 64 MB or a 60000 px square.
    EXPECT_LT(grown, 32 * 1024) << "peak grew by " << grown << " kB";
}
