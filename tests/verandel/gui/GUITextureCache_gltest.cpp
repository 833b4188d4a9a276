// The texture cache with a real window: textures are shared per size key,
// shrunk to the key, and made once per path and key.
#include "verandel/gui/GUITextureCache.h"

#include "test_gl_canvas.h"

#include "kit/ofGraphics.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Truncates each side to a whole number and joins them as "W x H", so one string check covers both
// sides and a failure prints both.
std::string describe_size(const ofTexture& texture)
{
    return std::to_string(static_cast<int>(texture.getWidth())) + " x " +
           std::to_string(static_cast<int>(texture.getHeight()));
}

// A picture in the test output folder: its left half in one colour, its right half in another.
std::string write_halves(const std::string& name, int width, int height, QColor left, QColor right)
{
    const QString folder = QString(VERANDEL_TEST_OUTPUT_DIR) + "/texture_cache";
    // mkpath also creates missing parent folders, so the first run on an empty output folder can
    // still save.
    QDir().mkpath(folder);
    const QString path = folder + "/" + QString::fromStdString(name);
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(left);
    // The right half starts at width / 2 and is width - width / 2 wide, so an odd width is still
    // covered to its last column: for width 5 it fills columns 2 to 4. The QPainter is a
    // temporary, destroyed at the end of this statement, so its painting is finished before the
    // save below.
    QPainter(&picture).fillRect(width / 2, 0, width - width / 2, height, right);
    // An EXPECT, not an ASSERT, because gtest's ASSERT macros cannot be used in a function that
    // returns a value; a failed save is reported and the path is still returned.
    EXPECT_TRUE(picture.save(path));
    return path.toStdString();
}

class TextureCache : public ::testing::Test
{
protected:
    void SetUp() override { guitest::ensureWindow(); }
};

TEST_F(TextureCache, RequestsOfOneKeyShareOneTexture)
{
    const std::string path = ":/icons/glow.png";
    // 63 x 63 and 69 x 61 are both cut down to the key 60 x 60, so both requests must return the
    // same object with the same GL id.
    ofTexture& first = getCachedTexture(path, 63, 63);
    ofTexture& second = getCachedTexture(path, 69, 61);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.getTextureId(), second.getTextureId());
    EXPECT_EQ(describe_size(first), "60 x 60");

    // 70 x 63 cuts down to the key 70 x 60: a separate entry whose texture is stretched to those
    // exact sides.
    ofTexture& wider = getCachedTexture(path, 70, 63);
    EXPECT_NE(&wider, &first);
    EXPECT_NE(wider.getTextureId(), first.getTextureId());
    EXPECT_EQ(describe_size(wider), "70 x 60") << "shrunk to exactly the key, whatever its proportions";
}

TEST_F(TextureCache, SmallPictureKeepsItsSizeUnderALargerKey)
{
    // The icon is 160 x 160, smaller than the 300 x 300 key, so the texture keeps 160 x 160; 305 x
    // 309 still cuts down to 300 x 300, while 310 x 300 does not.
    ofTexture& large = getCachedTexture(":/icons/help.png", 300, 300);
    EXPECT_EQ(describe_size(large), "160 x 160");
    EXPECT_EQ(&getCachedTexture(":/icons/help.png", 305, 309), &large);
    EXPECT_NE(&getCachedTexture(":/icons/help.png", 310, 300), &large) << "filed under 310 x 300";
}

TEST_F(TextureCache, ShrunkTextureShowsThePicture)
{
    // A 200 x 100 picture, red on the left and blue on the right, shrunk to 100 x 50; x = 10 and x
    // = 90 lie well inside each half, and a tolerance of 2 allows for filtering.
    const std::string path = write_halves("halves.png", 200, 100, Qt::red, Qt::blue);
    const ofTexture& texture = getCachedTexture(path, 100, 50);
    ASSERT_EQ(describe_size(texture), "100 x 50");
    const ofPixels drawn = guitest::render(100, 50, [&] {
        ofSetColor(255);
        texture.draw(0, 0);
    });
    guitest::savePreview(drawn, "texture_cache_halves");
    EXPECT_TRUE(guitest::rgbNear(drawn, 10, 25, ofColor(255, 0, 0), 2));
    EXPECT_TRUE(guitest::rgbNear(drawn, 90, 25, ofColor(0, 0, 255), 2));
}

TEST_F(TextureCache, PictureIsReadOncePerKeyAndItsSizeKept)
{
    // The file is overwritten with a 30 x 30 green picture after the first request, so any later
    // re-read would show up as a changed size or a new texture id.
    const std::string path = write_halves("read_once_gl.png", 80, 40, Qt::red, Qt::red);
    ofTexture& texture = getCachedTexture(path, 40, 20);
    const GLuint id = texture.getTextureId();
    write_halves("read_once_gl.png", 30, 30, Qt::green, Qt::green);

    EXPECT_EQ(getCachedImageSize(path), (ImageSize{80, 40})) << "the size recorded by the texture request";
    EXPECT_EQ(getCachedTexture(path, 45, 25).getTextureId(), id) << "no new texture for the same key";
    // Still 40 x 20, showing that the overwrite was not read into the existing texture.
    EXPECT_EQ(describe_size(texture), "40 x 20");
}

TEST_F(TextureCache, UnloadablePictureGivesAnEmptyTextureAndNoSize)
{
    const QString missing = QString(VERANDEL_TEST_OUTPUT_DIR) + "/texture_cache/missing_gl.png";
    // Removed first so that a file left by an earlier run cannot make the picture load.
    QFile::remove(missing);
    const std::string path = missing.toStdString();
    ofTexture& texture = getCachedTexture(path, 50, 50);
    EXPECT_FALSE(texture.isAllocated());
    EXPECT_EQ(getCachedImageSize(path), (ImageSize{0, 0}));

    // The file now exists, yet the same unallocated texture and the 0 x 0 size are expected, so a
    // failed load stays cached.
    write_halves("missing_gl.png", 60, 60, Qt::red, Qt::red);
    EXPECT_EQ(&getCachedTexture(path, 50, 50), &texture);
    EXPECT_FALSE(texture.isAllocated()) << "cached as it was";
    EXPECT_EQ(getCachedImageSize(path), (ImageSize{0, 0}));
    // Drawing it is harmless.
    guitest::render(10, 10, [&] { texture.draw(0, 0, 10, 10); });
}

TEST_F(TextureCache, ReloadRebuildsEveryTextureInPlace)
{
    // The picture is red when first cached and green on disk at reload; after reloadCachedTextures
    // the same object, still 20 x 20, must draw green.
    const std::string path = write_halves("reload.png", 40, 40, Qt::red, Qt::red);
    ofTexture& texture = getCachedTexture(path, 20, 20);
    write_halves("reload.png", 40, 40, Qt::green, Qt::green);
    reloadCachedTextures();
    EXPECT_EQ(&getCachedTexture(path, 20, 20), &texture);
    EXPECT_EQ(describe_size(texture), "20 x 20");
    const ofPixels drawn = guitest::render(20, 20, [&] {
        ofSetColor(255);
        texture.draw(0, 0);
    });
    EXPECT_TRUE(guitest::rgbNear(drawn, 10, 10, ofColor(0, 255, 0), 2));
}

TEST_F(TextureCache, TexturesFollowANewWindowAndItsReloadLeavesTheWindowsOwnTexturesAlone)
{
    const std::string path = write_halves("new_window.png", 40, 40, Qt::red, Qt::red);
    ofTexture& cached = getCachedTexture(path, 20, 20);
    guitest::reopenWindow();
    // The new window numbers its textures from the start again, so these take the numbers of
    // the cached ones.
    std::vector<ofTexture> own(8);
    ofPixels blue;
    blue.allocate(2, 2, OF_IMAGE_COLOR);
    blue.setColor(ofColor(0, 0, 255));
    for (ofTexture& texture : own)
        texture.allocate(blue);

    // Reopening the window must not replace the cached entry: the same object comes back.
    EXPECT_EQ(&getCachedTexture(path, 20, 20), &cached);
    reloadCachedTextures();
    // Draws a texture stretched to fill 20 x 20 and returns the pixels; the centre (10, 10) is
    // sampled below.
    const auto drawn = [](const ofTexture& texture) {
        return guitest::render(20, 20, [&] {
            ofSetColor(255);
            texture.draw(0, 0, 20, 20);
        });
    };
    // Tolerance 0: the window's own textures must still be exactly blue after the reload, while
    // the cached one is rebuilt red.
    for (std::size_t i = 0; i < own.size(); ++i)
        EXPECT_TRUE(guitest::rgbNear(drawn(own[i]), 10, 10, ofColor(0, 0, 255), 0)) << "texture " << i;
    EXPECT_TRUE(guitest::rgbNear(drawn(cached), 10, 10, ofColor(255, 0, 0), 2));
}

} // namespace
