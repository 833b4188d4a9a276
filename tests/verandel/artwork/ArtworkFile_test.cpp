// Artwork archives: saving, opening, and files that are damaged or crafted.
#include "support/pipe_watchdog.h"
#include "test_artwork_support.h"
#include "verandel/SymmetryType.h"
#include "verandel/artwork/ArtworkFile.h"
#include "verandel/artwork/ArtworkSerializer.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace artwork_test;

namespace {

// Builds an artwork.xml like the writer's, with a chosen scene size and chosen entry names, so
// crafted archives can point to other entries or give other sizes.
std::string description(int width, int height, const std::string& canvas = "canvas.png",
                        const std::string& thumb = "scene_thumb.png")
{
    return "<?xml version='1.0' encoding='UTF-8'?>\n<verandel_artwork version=\"0\">\n    <canvas "
           "filename=\"" +
           canvas + "\" />\n    <scene thumb=\"" + thumb + "\" width=\"" + std::to_string(width) +
           "\" height=\"" + std::to_string(height) + "\" bg_color=\"0, 0, 0, 255\" />\n</verandel_artwork>\n";
}

bool samePixels(const ofPixels& a, const ofPixels& b)
{
    // The sizes and channel counts are compared first; std::equal reads b only for a.size()
    // elements, and && reaches it only when both images match in shape.
    return a.getWidth() == b.getWidth() && a.getHeight() == b.getHeight() &&
           a.getNumChannels() == b.getNumChannels() &&
           std::equal(a.getData(), a.getData() + a.size(), b.getData());
}

// Each test gets a fresh folder and two noise images of different shapes: a 192 x 108 scene and a
// 162 x 162 canvas.
class ArtworkArchive : public ::testing::Test
{
protected:
    // A small artwork saved by the program's own writer.
    std::string saveSample(const std::string& name = "art.vrd")
    {
        const std::string path = folder.path(name);
        // EXPECT rather than ASSERT, because gtest's ASSERT returns from the function and fits
        // only void functions.
        EXPECT_TRUE(ArtworkSerializer().saveArtworkFile(scene, canvas, sampleInfo(), path));
        return path;
    }

    Folder folder;
    ofPixels scene = noisePixels(192, 108, 1);
    ofPixels canvas = noisePixels(162, 162, 2);
};

TEST_F(ArtworkArchive, SavedThenOpenedGivesBackThePixelsAndEveryField)
{
    const std::string path = saveSample();
    // Both images are asked for, so the round trip covers the canvas pixels and the thumbnail
    // size.
    const ArtworkFile file(ArtworkSerializer(), path, ARTWORK_LOAD_CANVAS | ARTWORK_LOAD_THUMBNAIL);
    ASSERT_TRUE(file.loaded);
    ASSERT_TRUE(file.canvas);
    EXPECT_TRUE(samePixels(*file.canvas, canvas));
    ASSERT_TRUE(file.thumbnail);
    // The longer side of the 192 x 108 scene goes to 512, and 108 * 512 / 192 = 288.
    EXPECT_EQ(file.thumbnail->getWidth(), 512);
    EXPECT_EQ(file.thumbnail->getHeight(), 288);

    ArtworkInfo expected = sampleInfo();
    // The saved size is the scene's size, not the size held in sampleInfo.
    expected.width = 192;
    expected.height = 108;
    expected.ang2 = 12345.7; // six significant digits
    expectSameInfo(file.info, expected);
}

TEST_F(ArtworkArchive, HoldsThreeEntriesInOrderAsEightBitRgbPngs)
{
    const std::string path = saveSample();
    EXPECT_EQ(zipEntryNames(path),
              (std::vector<std::string>{"artwork.xml", "canvas.png", "scene_thumb.png"}));
    // The stored description is the serializer's own text for sampleInfo, with the two entry names
    // and the scene size filled in by the save.
    EXPECT_EQ(zipEntry(path, "artwork.xml"), ArtworkSerializer().artworkToXml([&] {
        ArtworkInfo info = sampleInfo();
        info.canvasFilename = "canvas.png";
        info.sceneThumb = "scene_thumb.png";
        info.width = 192;
        info.height = 108;
        return info;
    }()));

    // What the system's own tools make of it.
    const std::string listing = folder.path("listing.txt");
    // unzip -Z1 prints one entry name per line, so the listing also checks the entry order.
    ASSERT_EQ(std::system(("unzip -Z1 '" + path + "' > '" + listing + "'").c_str()), 0);
    const std::vector<char> names = readFile(listing);
    EXPECT_EQ(std::string(names.begin(), names.end()), "artwork.xml\ncanvas.png\nscene_thumb.png\n");
    for (const char* entry : {"canvas.png", "scene_thumb.png"}) {
        const std::string out = folder.path("file.txt");
        // unzip -p writes the entry to standard output, and file -b names the data type without a
        // file name.
        ASSERT_EQ(std::system(("unzip -p '" + path + "' " + entry + " | file -b - > '" + out + "'").c_str()),
                  0);
        const std::vector<char> text = readFile(out);
        EXPECT_NE(std::string(text.begin(), text.end()).find("8-bit/color RGB, non-interlaced"),
                  std::string::npos)
            << entry << ": " << std::string(text.begin(), text.end());
    }
}

TEST_F(ArtworkArchive, ThumbnailsHaveTheLongerSideAt512)
{
    const struct
    {
        int w, h, thumbW, thumbH;
    } cases[] = {
        {1920, 1080, 512, 288}, {1080, 1920, 288, 512}, {3072, 2304, 512, 384}, {3072, 3072, 512, 512}};
    for (const auto& c : cases) {
        ofPixels sceneOfSize;
        // The pixels are allocated but not filled, since only the size matters here.
        sceneOfSize.allocate(c.w, c.h, 3);
        const std::string path = folder.path("thumb.vrd");
        ASSERT_TRUE(ArtworkSerializer().saveArtworkFile(sceneOfSize, canvas, sampleInfo(), path));
        const ArtworkFile file(ArtworkSerializer(), path, ARTWORK_LOAD_THUMBNAIL);
        ASSERT_TRUE(file.loaded && file.thumbnail) << c.w << " x " << c.h;
        EXPECT_EQ(file.thumbnail->getWidth(), c.thumbW) << c.w << " x " << c.h;
        EXPECT_EQ(file.thumbnail->getHeight(), c.thumbH) << c.w << " x " << c.h;
        // The description keeps the full scene size, not the thumbnail size.
        EXPECT_EQ(file.info.width, c.w);
        EXPECT_EQ(file.info.height, c.h);
    }
}

TEST_F(ArtworkArchive, LoadFlagsDecodeOnlyWhatIsAskedFor)
{
    const std::string path = saveSample();
    const struct
    {
        int flags;
        bool canvas, thumbnail;
    } cases[] = {{0, false, false},
                 {ARTWORK_LOAD_CANVAS, true, false},
                 {ARTWORK_LOAD_THUMBNAIL, false, true},
                 {ARTWORK_LOAD_CANVAS | ARTWORK_LOAD_THUMBNAIL, true, true}};
    for (const auto& c : cases) {
        const ArtworkFile file(ArtworkSerializer(), path, c.flags);
        EXPECT_TRUE(file.loaded) << c.flags;
        // Only the images named in the flags are decoded; each one not asked for stays null.
        EXPECT_EQ(file.canvas != nullptr, c.canvas) << c.flags;
        EXPECT_EQ(file.thumbnail != nullptr, c.thumbnail) << c.flags;
        // The description is read even with flags 0.
        EXPECT_EQ(file.info.width, 192) << c.flags;
    }
}

TEST_F(ArtworkArchive, SavingOverAnArchiveReplacesItsEntriesAndKeepsTheOthers)
{
    const std::string path = folder.path("art.vrd");
    // An existing archive with an extra entry and a stale canvas and description: the save must
    // replace the two named entries and keep notes.txt unchanged.
    ASSERT_TRUE(writeZip(path, {{"notes.txt", "kept"}, {"canvas.png", "old"}, {"artwork.xml", "old"}}));
    saveSample();
    EXPECT_EQ(zipEntry(path, "notes.txt"), "kept");
    const ArtworkFile file(ArtworkSerializer(), path, ARTWORK_LOAD_CANVAS);
    ASSERT_TRUE(file.loaded);
    EXPECT_TRUE(samePixels(*file.canvas, canvas));
    EXPECT_EQ(folder.names(), std::vector<std::string>{"art.vrd"}) << "no temporary file left";
}

TEST_F(ArtworkArchive, SavingWhereAnotherFileLiesFailsAndKeepsIt)
{
    // A text file, a file that starts with the zip signature and then breaks off, and a PNG. None
    // of them is an archive the save may rewrite, so each must stay byte for byte as it was.
    for (const std::string& content :
         {std::string("just some text\n"), std::string("PK\x03\x04junk", 8), pngBytes(noisePixels(4, 4))}) {
        const std::string path = folder.path("art.vrd");
        const std::vector<char> before(content.begin(), content.end());
        writeFile(path, before);
        EXPECT_FALSE(ArtworkSerializer().saveArtworkFile(scene, canvas, sampleInfo(), path));
        EXPECT_EQ(readFile(path), before);
        EXPECT_EQ(folder.names(), std::vector<std::string>{"art.vrd"});
    }
}

TEST_F(ArtworkArchive, SavingEmptyPixelsFailsWithoutWritingAFile)
{
    // An empty scene, or an empty canvas, fails the save before any file is created.
    EXPECT_FALSE(ArtworkSerializer().saveArtworkFile(ofPixels(), canvas, sampleInfo(), folder.path("a.vrd")));
    EXPECT_FALSE(ArtworkSerializer().saveArtworkFile(scene, ofPixels(), sampleInfo(), folder.path("a.vrd")));
    EXPECT_TRUE(folder.names().empty());
}

// The old artwork must survive a save that cannot finish: the folder is write-protected
// or the disk fills up while the archive is written.
TEST_F(ArtworkArchive, AFailedSaveLeavesTheOldFileIntact)
{
    const std::string path = saveSample();
    const std::vector<char> before = readFile(path);
    const ofPixels bigCanvas = noisePixels(600, 600, 9); // about 1 MB of PNG

    // The child runs under a 64 KiB file size limit with SIGXFSZ ignored, far below the roughly 1
    // MB archive, so the write breaks off partway. The status is 1 when the lambda returns false.
    const int fullDisk = runInChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        return ArtworkSerializer().saveArtworkFile(scene, bigCanvas, sampleInfo(), path);
    });
    EXPECT_EQ(fullDisk, 1) << "the save must report the full disk";
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"art.vrd"}) << "no temporary file left";

    // A folder mode of 0555 forbids creating files in it. The mode is set back right after the
    // child ends, before the checks.
    chmod(folder.root().c_str(), 0555);
    const int protectedFolder = runInChild([&] {
        // Root writes anywhere: become an ordinary user first.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            return true;
        return ArtworkSerializer().saveArtworkFile(scene, bigCanvas, sampleInfo(), path);
    });
    chmod(folder.root().c_str(), 0755);
    EXPECT_EQ(protectedFolder, 1) << "the save must report the protected folder";
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"art.vrd"});
}

TEST_F(ArtworkArchive, OpensNothingFromFilesThatAreNoArtwork)
{
    const std::string valid = saveSample();
    const std::vector<char> bytes = readFile(valid);
    const struct
    {
        const char* what;
        std::vector<char> content;
    } cases[] = {
        {"empty file", {}},
        {"text", {'h', 'i', '\n'}},
        {"cut to half", std::vector<char>(bytes.begin(), bytes.begin() + bytes.size() / 2)},
        {"cut before the directory end", std::vector<char>(bytes.begin(), bytes.end() - 10)},
        {"cut by one byte", std::vector<char>(bytes.begin(), bytes.end() - 1)},
        {"only the first header", std::vector<char>(bytes.begin(), bytes.begin() + 30)},
    };
    for (const auto& c : cases) {
        const std::string path = folder.path("broken.vrd");
        writeFile(path, c.content);
        // Flags 0 must fail too, so a broken archive is refused before any image is considered.
        for (const int flags : {0, int(ARTWORK_LOAD_THUMBNAIL), int(ARTWORK_LOAD_CANVAS)}) {
            const ArtworkFile file(ArtworkSerializer(), path, flags);
            EXPECT_FALSE(file.loaded) << c.what << ", flags " << flags;
            EXPECT_FALSE(file.canvas || file.thumbnail) << c.what;
        }
    }
    // Both a missing path and a folder open as nothing.
    EXPECT_FALSE(ArtworkFile(ArtworkSerializer(), folder.path("missing.vrd"), 0).loaded);
    EXPECT_FALSE(ArtworkFile(ArtworkSerializer(), folder.root(), 0).loaded);
}

TEST_F(ArtworkArchive, EntriesAreFoundByTheNamesTheDescriptionGives)
{
    const std::string canvasPng = pngBytes(canvas);
    const std::string thumbPng = pngBytes(noisePixels(512, 288));
    const struct
    {
        const char* what;
        std::vector<std::pair<std::string, std::string>> entries;
        int flags;
        bool loaded;
    } cases[] = {
        {"other names",
         {{"artwork.xml", description(19, 10, "c.png", "t.png")}, {"c.png", canvasPng}, {"t.png", thumbPng}},
         ARTWORK_LOAD_CANVAS | ARTWORK_LOAD_THUMBNAIL,
         true},
        {"canvas missing, thumbnail asked",
         {{"artwork.xml", description(19, 10)}, {"scene_thumb.png", thumbPng}},
         ARTWORK_LOAD_THUMBNAIL,
         true},
        {"canvas missing, canvas asked",
         {{"artwork.xml", description(19, 10)}, {"scene_thumb.png", thumbPng}},
         ARTWORK_LOAD_CANVAS,
         false},
        {"name in another letter case",
         {{"artwork.xml", description(19, 10)}, {"Canvas.png", canvasPng}},
         ARTWORK_LOAD_CANVAS,
         false},
        {"no description", {{"canvas.png", canvasPng}, {"scene_thumb.png", thumbPng}}, 0, false},
        {"description in another case", {{"Artwork.xml", description(19, 10)}}, 0, false},
        {"description that does not parse",
         {{"artwork.xml", "<verandel"}, {"canvas.png", canvasPng}},
         0,
         false},
        {"names with folders",
         {{"artwork.xml", description(19, 10, "sub/c.png", "sub/t.png")},
          {"sub/c.png", canvasPng},
          {"sub/t.png", thumbPng}},
         ARTWORK_LOAD_THUMBNAIL,
         false},
        {"names climbing out",
         {{"artwork.xml", description(19, 10, "../c.png", "../t.png")},
          {"../c.png", canvasPng},
          {"../t.png", thumbPng}},
         ARTWORK_LOAD_CANVAS,
         false},
        {"a name that is a folder",
         {{"artwork.xml", description(19, 10, "..", "..")}},
         ARTWORK_LOAD_CANVAS,
         false},
        {"backslash folders",
         {{"artwork.xml", description(19, 10, "a\\c.png", "a\\t.png")}, {"a\\c.png", canvasPng}},
         ARTWORK_LOAD_CANVAS,
         false},
    };
    // The cases cover several rules. Entries are found by the names in the description, compared
    // exactly in letter case. A missing canvas fails only when the canvas is asked for. Names with
    // folder parts, "..", or backslashes are refused even when such entries exist.
    for (const auto& c : cases) {
        const std::string path = folder.path("made.vrd");
        ASSERT_TRUE(writeZip(path, c.entries)) << c.what;
        const ArtworkFile file(ArtworkSerializer(), path, c.flags);
        EXPECT_EQ(file.loaded, c.loaded) << c.what;
    }
}

// A description nested deep takes a few kB packed; parsing it must not overflow the
// stack, and one larger than any the writer makes is not read at all.
TEST_F(ArtworkArchive, DescriptionsDeeperOrLargerThanTheWritersAreRefusedWithoutHarm)
{
    // Each case carries a valid thumbnail, so only the description decides whether the open
    // succeeds.
    const std::string thumbPng = pngBytes(noisePixels(512, 288));
    const std::string good = description(19, 10);
    const std::string root = "<verandel_artwork version=\"0\">";
    // Puts depth nested <a> elements inside the root, closed in order or never closed.
    auto nestedInRoot = [&](int depth, bool closed) {
        std::string text = root;
        for (int i = 0; i < depth; ++i)
            text += "<a>";
        for (int i = 0; closed && i < depth; ++i)
            text += "</a>";
        return closed ? text + "</verandel_artwork>" : text;
    };
    // The writer's description padded by a comment before its root to a given size.
    auto padded = [&](std::size_t size) {
        // The comment goes after the XML declaration line. The filler is size minus the
        // description minus the 7 characters of "<!--" and "-->", so the result is exactly size
        // bytes long.
        const std::size_t headerEnd = good.find('\n') + 1;
        const std::size_t filler = size - good.size() - std::string("<!---->").size();
        return good.substr(0, headerEnd) + "<!--" + std::string(filler, 'x') + "-->" + good.substr(headerEnd);
    };
    const struct
    {
        const char* what;
        std::string xml;
        bool loaded;
    } cases[] = {
        {"200000 elements never closed", nestedInRoot(200000, false), false},
        {"140000 elements closed", nestedInRoot(140000, true), false},
        {"at the size limit", padded(ARTWORK_MAX_DESCRIPTION_BYTES), true},
        {"one byte over it", padded(ARTWORK_MAX_DESCRIPTION_BYTES + 1), false},
    };
    for (const auto& c : cases) {
        const std::string path = folder.path("made.vrd");
        ASSERT_TRUE(writeZip(path, {{"artwork.xml", c.xml}, {"scene_thumb.png", thumbPng}})) << c.what;
        const ArtworkFile file(ArtworkSerializer(), path, ARTWORK_LOAD_THUMBNAIL);
        EXPECT_EQ(file.loaded, c.loaded) << c.what;
        // Parsing alone must refuse the same texts: width 0 when refused, and the description's 19
        // when accepted.
        EXPECT_EQ(ArtworkSerializer().artworkFromXml(c.xml).width, c.loaded ? 19 : 0) << c.what;
    }
}

// maxSide is inclusive: 4096 x 4096 opens and 4097 on either side fails. Zero and negative sides
// fail. With ARTWORK_MAX_SIDE, 16384 opens and 16385 fails.
TEST_F(ArtworkArchive, SceneSizesOutsideTheTextureRangeFailTheOpen)
{
    const struct
    {
        int width, height, maxSide;
        bool loaded;
    } cases[] = {{1, 1, 4096, true},
                 {4096, 4096, 4096, true},
                 {4097, 100, 4096, false},
                 {100, 4097, 4096, false},
                 {0, 100, 4096, false},
                 {100, 0, 4096, false},
                 {-5, 100, 4096, false},
                 {16384, 100, ARTWORK_MAX_SIDE, true},
                 {16385, 100, ARTWORK_MAX_SIDE, false}};
    for (const auto& c : cases) {
        const std::string path = folder.path("size.vrd");
        ASSERT_TRUE(writeZip(path, {{"artwork.xml", description(c.width, c.height)},
                                    {"scene_thumb.png", pngBytes(noisePixels(8, 8))}}));
        const ArtworkFile file(ArtworkSerializer(), path, ARTWORK_LOAD_THUMBNAIL, c.maxSide);
        EXPECT_EQ(file.loaded, c.loaded) << c.width << " x " << c.height << " within " << c.maxSide;
    }
}

TEST_F(ArtworkArchive, ImagesLargerThanTheirLimitAreRefusedBeforeDecoding)
{
    const struct
    {
        const char* what;
        std::string image;
        int flags;
        int maxSide;
    } cases[] = {
        {"canvas declaring 60000 x 60000", pngHeader(60000, 60000, 8, 4096), ARTWORK_LOAD_CANVAS,
         ARTWORK_MAX_SIDE},
        {"thumbnail declaring 60000 x 60000", pngHeader(60000, 60000, 8, 4096), ARTWORK_LOAD_THUMBNAIL,
         ARTWORK_MAX_SIDE},
        {"thumbnail wider than 512", pngBytes(noisePixels(513, 10)), ARTWORK_LOAD_THUMBNAIL,
         ARTWORK_MAX_SIDE},
        {"canvas wider than the texture", pngBytes(noisePixels(65, 10)), ARTWORK_LOAD_CANVAS, 64},
        {"sixteen bits a channel", pngHeader(16, 16, 16, 64), ARTWORK_LOAD_CANVAS, ARTWORK_MAX_SIDE},
        {"zero sides", pngHeader(0, 0, 8, 64), ARTWORK_LOAD_CANVAS, ARTWORK_MAX_SIDE},
        {"sides beyond 2^31", pngHeader(0x80000001u, 5, 8, 64), ARTWORK_LOAD_CANVAS, ARTWORK_MAX_SIDE},
        {"a zip bomb of zeros after a small header", pngHeader(16, 16, 8, 8u << 20), ARTWORK_LOAD_THUMBNAIL,
         ARTWORK_MAX_SIDE},
        {"cut short", pngBytes(noisePixels(64, 64)).substr(0, 200), ARTWORK_LOAD_CANVAS, ARTWORK_MAX_SIDE},
        {"not a PNG", std::string("BM") + std::string(100, '\0'), ARTWORK_LOAD_CANVAS, ARTWORK_MAX_SIDE},
        {"empty", std::string(), ARTWORK_LOAD_CANVAS, ARTWORK_MAX_SIDE},
    };
    for (const auto& c : cases) {
        const std::string path = folder.path("image.vrd");
        // The same image is stored as both canvas and thumbnail, so whichever one the flags ask
        // for is the bad one.
        ASSERT_TRUE(writeZip(
            path,
            {{"artwork.xml", description(100, 100)}, {"canvas.png", c.image}, {"scene_thumb.png", c.image}}))
            << c.what;
        const ArtworkFile file(ArtworkSerializer(), path, c.flags, c.maxSide);
        EXPECT_FALSE(file.loaded) << c.what;
        // A refused image must leave neither pointer set.
        EXPECT_FALSE(file.canvas || file.thumbnail) << c.what;
    }
}

TEST_F(ArtworkArchive, PngFilesAreCheckedFromTheirHeader)
{
    const struct
    {
        const char* what;
        std::string content;
        int maxSide;
        bool within;
    } cases[] = {
        {"8 x 8 within 8", pngBytes(noisePixels(8, 8)), 8, true},
        {"9 x 8 within 8", pngBytes(noisePixels(9, 8)), 8, false},
        {"60000 x 60000", pngHeader(60000, 60000, 8, 64), ARTWORK_MAX_SIDE, false},
        {"sixteen bits", pngHeader(8, 8, 16, 64), ARTWORK_MAX_SIDE, false},
        {"cut inside the header", pngBytes(noisePixels(8, 8)).substr(0, 20), ARTWORK_MAX_SIDE, false},
        {"text", "not a picture at all, just text", ARTWORK_MAX_SIDE, false},
        {"longer than an 8 x 8 PNG can be", pngHeader(8, 8, 8, 64) + std::string(max_png_bytes(8, 8), '\0'),
         ARTWORK_MAX_SIDE, false},
    };
    // read_png_file_within decides from the PNG header and the file length. Only when both are
    // within bounds does it fill the buffer, with the file's bytes unchanged.
    for (const auto& c : cases) {
        const std::string path = folder.path("canvas.png");
        writeFile(path, std::vector<char>(c.content.begin(), c.content.end()));
        ofBuffer png;
        EXPECT_EQ(read_png_file_within(path, c.maxSide, png), c.within) << c.what;
        if (c.within) {
            EXPECT_EQ(png.getText(), c.content) << c.what;
        }
    }
    // A missing file is refused.
    ofBuffer png;
    EXPECT_FALSE(read_png_file_within(folder.path("missing.png"), ARTWORK_MAX_SIDE, png));
    for (const NoRegularFile& kind : noRegularFiles()) {
        const std::string path = folder.path("no regular file.png");
        // The same path is reused for each kind, so the previous entry is removed first.
        std::filesystem::remove_all(path);
        ASSERT_TRUE(kind.make(path)) << kind.what;
        PipeWatchdog watchdog(path);
        // Each entry that is not a regular file is refused, and a named pipe must not make the
        // read wait for a writer.
        EXPECT_FALSE(read_png_file_within(path, ARTWORK_MAX_SIDE, png)) << kind.what;
        ASSERT_FALSE(watchdog.finish()) << kind.what << ": the read waited for a writer to the pipe";
    }
}

// An entry that records a size far beyond any image is refused from the record alone:
// under a memory limit well below that size the open still ends cleanly.
TEST_F(ArtworkArchive, AnEntryRecordedAsHugeIsRefusedWithoutAllocatingIt)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory does not fit under the memory limit";
#endif
    const std::string path = folder.path("bomb.vrd");
    // A small valid header; the recorded sizes are raised afterwards, so the entries themselves
    // stay small.
    const std::string image = pngHeader(512, 512, 8, 1u << 20);
    ASSERT_TRUE(writeZip(
        path, {{"artwork.xml", description(100, 100)}, {"scene_thumb.png", image}, {"canvas.png", image}}));
    // 0xF0000000 is 4,026,531,840 bytes, almost four times the 1 GiB data limit set in the child.
    ASSERT_TRUE(setRecordedSize(path, "scene_thumb.png", 0xF0000000u));
    ASSERT_TRUE(setRecordedSize(path, "canvas.png", 0xF0000000u));
    const int result = runInChild([&] {
        // With 1 GiB of data memory, an attempt to allocate the recorded size would fail inside
        // the child instead of opening.
        const rlimit limit{1u << 30, 1u << 30};
        setrlimit(RLIMIT_DATA, &limit);
        const ArtworkFile thumbnail(ArtworkSerializer(), path, ARTWORK_LOAD_THUMBNAIL);
        const ArtworkFile canvasOnly(ArtworkSerializer(), path, ARTWORK_LOAD_CANVAS);
        return !thumbnail.loaded && !canvasOnly.loaded;
    });
    // Status 0 means the lambda returned true: both opens were refused without the child failing.
    EXPECT_EQ(result, 0);
}

} // namespace
