// The texture cache's size keys and natural sizes, which need no window.
#include "verandel/gui/GUITextureCache.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include <string>

namespace {

// Each side is truncated down to a multiple of ten and clamped at zero: 69.9 gives 60, 9 gives 0,
// 0.5 gives 0, -20 gives 0 and 1530.9 gives 1530.
TEST(TextureSizeKey, CutsDownToMultiplesOfTen)
{
    struct Case
    {
        float w, h;
        ImageSize expected;
    };
    const Case cases[] = {
        {63, 95, {60, 90}},  {69.9f, 61, {60, 60}}, {70, 63, {70, 60}},     {9, 9, {0, 0}},
        {0.5f, 10, {0, 10}}, {-20, 25, {0, 20}},    {300, 300, {300, 300}}, {2760, 1530.9f, {2760, 1530}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(detail::textureSizeKey(c.w, c.h), c.expected) << "request " << c.w << " x " << c.h;
}

// A picture written into the test output folder, to be rewritten while cached.
std::string write_picture(const std::string& name, int width, int height)
{
    // A plain white picture whose only point is its size; rewriting the file changes the size on
    // disk without changing the path.
    const QString folder = QString(VERANDEL_TEST_OUTPUT_DIR) + "/texture_cache";
    QDir().mkpath(folder);
    const QString path = folder + "/" + QString::fromStdString(name);
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    EXPECT_TRUE(picture.save(path));
    return path.toStdString();
}

TEST(CachedImageSize, NaturalSizeOfResourcesAndFiles)
{
    // Paths starting with ":/" are Qt resources; the third case reads a file written just now, so
    // both kinds of path are covered.
    EXPECT_EQ(getCachedImageSize(":/icons/brush-settings.png"), (ImageSize{256, 256}));
    EXPECT_EQ(getCachedImageSize(":/images/helpScreen_desktop.png"), (ImageSize{2760, 1530}));
    EXPECT_EQ(getCachedImageSize(write_picture("natural.png", 33, 17)), (ImageSize{33, 17}));
}

TEST(CachedImageSize, ReadOnceAndKept)
{
    const std::string path = write_picture("read_once.png", 40, 20);
    EXPECT_EQ(getCachedImageSize(path), (ImageSize{40, 20}));
    // The file is rewritten at 80 x 80, but the size read first, 40 x 20, must still be returned.
    write_picture("read_once.png", 80, 80);
    EXPECT_EQ(getCachedImageSize(path), (ImageSize{40, 20})) << "the first reading stays";
}

// Each test starts with guitest::ensureWindow(), since every test here asks the cache for textures
// or draws them.
TEST(CachedImageSize, UnreadablePictureHasNoSizeAndStaysSo)
{
    const std::string path = std::string(VERANDEL_TEST_OUTPUT_DIR) + "/texture_cache/appears_later.png";
    QFile::remove(QString::fromStdString(path));
    // A missing file and a missing resource both give 0 x 0.
    EXPECT_EQ(getCachedImageSize(path), (ImageSize{0, 0}));
    EXPECT_EQ(getCachedImageSize(":/images/no-such-picture.png"), (ImageSize{0, 0}));
    // Once the file exists the size must stay 0 x 0, so a failed read is kept like a successful
    // one.
    write_picture("appears_later.png", 12, 12);
    EXPECT_EQ(getCachedImageSize(path), (ImageSize{0, 0}));
}

} // namespace
