// A gallery folder holding damaged and crafted files beside good artworks: the good ones get
// tiles, the others none, and reading them neither crashes, waits nor takes much memory.
#include "support/pipe_watchdog.h"
#include "test_artwork_support.h"
#include "test_gallery_fixture.h"
#include "verandel/artwork/WidgetGallery.h"
#include "verandel/artwork/WidgetGalleryTile.h"
#include "verandel/gui/GUIManager.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace artwork_test;

const std::string kDescription = "<?xml version='1.0' encoding='UTF-8'?>\n"
                                 "<verandel_artwork version=\"0\">\n"
                                 "    <canvas filename=\"canvas.png\" />\n"
                                 "    <scene thumb=\"scene_thumb.png\" width=\"640\" height=\"480\" "
                                 "bg_color=\"0, 0, 0, 255\" />\n"
                                 "    <viewport symmetry_type=\"CIRCLE\" is_paused=\"false\" />\n"
                                 "</verandel_artwork>\n";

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
    std::vector<char> good = readFile(dir + "/good_a.vrd");
    good.resize(good.size() / 2);
    writeFile(dir + "/truncated.vrd", good);
    {
        // 64 MB of zeros behind a small PNG header: a few kB on disk.
        const std::string bomb = pngHeader(512, 288, 8, std::size_t(64) << 20);
        ASSERT_TRUE(writeZip(dir + "/bomb.vrd", {{"artwork.xml", kDescription}, {"scene_thumb.png", bomb}}));
        // The same whose headers claim a small thumbnail, or one of 4 GB.
        for (const auto& [name, size] : {std::pair<std::string, std::uint32_t>{"small_liar.vrd", 1000u},
                                         {"huge_liar.vrd", 0xF0000000u}}) {
            ASSERT_TRUE(
                writeZip(dir + "/" + name, {{"artwork.xml", kDescription}, {"scene_thumb.png", bomb}}));
            ASSERT_TRUE(setRecordedSize(dir + "/" + name, "scene_thumb.png", size)) << name;
        }
    }
    const std::string huge = pngHeader(60000, 60000, 8, 4096);
    ASSERT_TRUE(writeZip(dir + "/huge_png.vrd", {{"artwork.xml", kDescription}, {"scene_thumb.png", huge}}));
    ASSERT_TRUE(writeZip(dir + "/no_description.vrd", {{"scene_thumb.png", huge}}));
    {
        // 200000 elements opened and never closed: 600 kB of description packed into 1 kB.
        std::string nested = "<verandel_artwork version=\"0\">";
        for (int i = 0; i < 200000; ++i)
            nested += "<a>";
        const std::string thumb = pngBytes(noisePixels(64, 48));
        ASSERT_TRUE(writeZip(dir + "/nested.vrd", {{"artwork.xml", nested}, {"scene_thumb.png", thumb}}));
    }
    // A folder named like an artwork, with a good artwork inside it.
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder.vrd"));
    ASSERT_TRUE(gallerytest::write_artwork(dir + "/folder.vrd/inner.vrd", 640, 480));
    // A named pipe would hold an open for reading until some writer came; a device never ends.
    ASSERT_EQ(0, ::mkfifo((dir + "/pipe.vrd").c_str(), 0600));
    ASSERT_EQ(0, ::symlink("/dev/zero", (dir + "/zero.vrd").c_str()));
    // A link to a good artwork is that artwork.
    ASSERT_EQ(0, ::symlink((dir + "/good_a.vrd").c_str(), (dir + "/link.vrd").c_str()));

    // The 64 MB buffers above raised the peak; it has to come down for the figure to mean anything.
    const long peakWhileWriting = peak_kb();
    reset_peak();
    const long before = peak_kb();
    ASSERT_LT(before, peakWhileWriting - 32 * 1024) << "the kernel kept the peak resident size";
    GUIManager manager;
    PipeWatchdog watchdog(dir + "/pipe.vrd");
    auto gallery = std::make_shared<WidgetGallery>(&manager, nullptr, dir);
    gallery->setSize(1000, 700);
    const long grown = peak_kb() - before;
    ASSERT_FALSE(watchdog.finish()) << "the gallery waited in its open of the pipe for a writer";
    struct stat pipe = {};
    EXPECT_TRUE(::lstat((dir + "/pipe.vrd").c_str(), &pipe) == 0 && S_ISFIFO(pipe.st_mode))
        << "the pipe stays";

    std::vector<std::string> tiles;
    for (const auto& widget : gallery->getWidgets()) {
        const std::string& name = static_cast<WidgetGalleryTile&>(*widget).getName();
        tiles.push_back(name.substr(name.rfind('/') + 1));
    }
    EXPECT_EQ(tiles, (std::vector<std::string>{"link.vrd", "good_b.vrd", "good_a.vrd"}));
    // Three thumbnails of 512 px and their textures, not 64 MB or a 60000 px square.
    EXPECT_LT(grown, 32 * 1024) << "peak grew by " << grown << " kB";
}
