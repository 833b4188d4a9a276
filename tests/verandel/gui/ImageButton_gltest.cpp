/*
 * Checks ImageButton with real drawing: how its picture is fitted into the rectangle under an
 * image scale, which size its cached texture is requested at, where the picture lands on screen
 * when upright and when turned, what is drawn for an empty path, a transparent tint, a handed-over
 * image or a picture that does not load, and how fitRectToImage reshapes the rectangle. Pictures
 * come from Qt resources or from halvesPicture, whose left half is red and right half blue, so
 * drawn pixels show both the position and the orientation. Each test runs after
 * guitest::prepareDrawing, and the rendered results are read back through guitest::render and
 * compared with guitest::rgbNear.
 */
#include "test_gl_canvas.h"
#include "verandel/gui/ImageButton.h"

#include "kit/ofGraphics.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Icons are 160 x 160, the splash screen 1280 x 2272.
const std::string kIcon = ":/icons/pause.png";
const std::string kTallScreen = ":/images/splashScreen_iPhone.png";

// A picture of one colour per half (left red, right blue), written once to a file.
std::string halvesPicture(int width, int height)
{
    // Red for x < width / 2 and blue from there on; the file name carries the size, so every size
    // gets its own file and the returned path is what savePreview wrote.
    ofPixels pixels;
    pixels.allocate(width, height, OF_IMAGE_COLOR_ALPHA);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.setColor(x, y, x < width / 2 ? ofColor(255, 0, 0, 255) : ofColor(0, 0, 255, 255));
    const std::string name = "halves_" + std::to_string(width) + "x" + std::to_string(height);
    return guitest::savePreview(pixels, name);
}

// Formats a rectangle as "(x, y, width, height)" for failure messages.
std::string text(const ofRectangle& r)
{
    std::ostringstream out;
    out << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
    return out.str();
}

class ImageButtonGL : public ::testing::Test
{
protected:
    void SetUp() override { guitest::prepareDrawing(); }
};

} // namespace

TEST_F(ImageButtonGL, PictureIsFittedIntoTheRectangle)
{
    struct Case
    {
        std::string path;
        double scale;
        ofRectangle rect;
        int width, height;
    };
    // Expected sides, worked out: 50 x 0.85 = 42.5 gives 42; the 1280 x 2272 screen in 1000 x 800
    // is limited by the height, 800 x 1280 / 2272 = 450.7 gives 450; in 100 x 1000 it is limited
    // by the width, 100 x 2272 / 1280 = 177.5 gives 177; scale -1 expects the icon's own 160 x
    // 160.
    const Case cases[] = {
        {kIcon, 0.85, {0, 0, 50, 50}, 42, 42},
        {kTallScreen, 1.0, {0, 0, 1000, 800}, 450, 800},
        {kTallScreen, 1.0, {0, 0, 100, 1000}, 100, 177},
        {kIcon, -1.0, {0, 0, 50, 50}, 160, 160},
    };
    for (const Case& c : cases) {
        // A fresh button per case, so no state from one case carries into the next.
        ImageButton button;
        button.setImageScale(c.scale);
        button.setImagePath(c.path);
        button.setRect(c.rect);
        EXPECT_EQ(button.getDrawWidth(), c.width)
            << c.path << " at scale " << c.scale << " in " << text(c.rect);
        EXPECT_EQ(button.getDrawHeight(), c.height)
            << c.path << " at scale " << c.scale << " in " << text(c.rect);
    }
}

TEST_F(ImageButtonGL, TextureComesFromTheCacheAtOneAndAHalfTimesTheDrawnSize)
{
    ImageButton button;
    button.setImageScale(0.85);
    button.setImagePath(kIcon);
    button.setRect({0, 0, 50, 50});
    // 42 x 1.5 = 63, filed under 60.
    EXPECT_EQ(button.getTexture().getWidth(), 60);
    EXPECT_EQ(button.getTexture().getHeight(), 60);
}

TEST_F(ImageButtonGL, PictureIsDrawnCentredAndTurnsAboutTheCentre)
{
    // The picture is drawn into the 40 x 40 rectangle at (20, 20), spanning x 20 to 60 with its
    // middle at 40; x = 28 and x = 52 lie 8 px inside each half, and x = 10 lies outside the
    // rectangle and must stay black.
    const std::string halves = halvesPicture(64, 64);
    ImageButton button;
    button.setImagePath(halves);
    button.setRect({20, 20, 40, 40});
    const ofPixels upright = guitest::render(80, 80, [&] { button.draw(); });
    EXPECT_TRUE(guitest::rgbNear(upright, 28, 40, ofColor(255, 0, 0), 8));
    EXPECT_TRUE(guitest::rgbNear(upright, 52, 40, ofColor(0, 0, 255), 8));
    EXPECT_TRUE(guitest::rgbNear(upright, 10, 40, ofColor(0, 0, 0), 0));
    // After a half turn the halves must swap sides while the picture stays inside the same square,
    // which only holds if it turns about the rectangle's centre.
    button.setRotation(180);
    const ofPixels turned = guitest::render(80, 80, [&] { button.draw(); });
    EXPECT_TRUE(guitest::rgbNear(turned, 28, 40, ofColor(0, 0, 255), 8));
    EXPECT_TRUE(guitest::rgbNear(turned, 52, 40, ofColor(255, 0, 0), 8));
    EXPECT_EQ(button.getDrawWidth(), 40) << "turning keeps the size";
}

TEST_F(ImageButtonGL, EmptyPathOrTransparentTintShowsOnlyTheBase)
{
    ImageButton button;
    button.setImagePath(kIcon);
    button.setRect({0, 0, 40, 40});
    // Corner radius 0 makes the dark green fill cover the whole row, so each sampled pixel must
    // match the fill exactly.
    button.setFillColor(ofColor(0, 80, 0, 255));
    button.setCornerRadius(0);
    // A tint with alpha 0 must hide the picture; the second render, with an opaque tint and an
    // empty path, must give the same result.
    button.setImageColor(ofColor(255, 255, 255, 0));
    const ofPixels tinted = guitest::render(40, 40, [&] { button.draw(); });
    button.setImageColor(ofColor(255, 255, 255, 255));
    button.setImagePath("");
    const ofPixels cleared = guitest::render(40, 40, [&] { button.draw(); });
    for (const ofPixels* pixels : {&tinted, &cleared})
        for (int x = 0; x < 40; x += 3)
            EXPECT_TRUE(guitest::rgbNear(*pixels, x, 20, ofColor(0, 80, 0), 0)) << "only the fill is drawn";
    EXPECT_EQ(button.getDrawWidth(), 40) << "the drawn size stays";
}

TEST_F(ImageButtonGL, HandedOverImageKeepsItsSizeWithoutARectangle)
{
    // A 512 x 384 image of one colour, so any pixel of the stretched picture can be checked.
    ofImage image;
    image.allocate(512, 384, OF_IMAGE_COLOR_ALPHA);
    image.getPixels().setColor(ofColor(200, 100, 50, 255));
    image.update();
    ImageButton button;
    button.setImage(image);
    EXPECT_EQ(button.getTexture().getWidth(), 512);
    EXPECT_EQ(button.getTexture().getHeight(), 384);
    // The drawn width follows the 80 x 60 rectangle while the texture keeps 512 x 384.
    button.setRect({0, 0, 80, 60});
    EXPECT_EQ(button.getDrawWidth(), 80);
    EXPECT_EQ(button.getTexture().getWidth(), 512) << "the texture made at hand-over is only stretched";
    const ofPixels pixels = guitest::render(80, 60, [&] { button.draw(); });
    EXPECT_TRUE(guitest::rgbNear(pixels, 40, 30, ofColor(200, 100, 50), 2));
    // After clearImage nothing is drawn at the centre, which stays black.
    button.clearImage();
    const ofPixels cleared = guitest::render(80, 60, [&] { button.draw(); });
    EXPECT_TRUE(guitest::rgbNear(cleared, 40, 30, ofColor(0, 0, 0), 0));
}

TEST_F(ImageButtonGL, FitRectToImageKeepsThePicturesAspect)
{
    struct Case
    {
        int width, height;
        ofRectangle expected;
    };
    // Fitting into 100 x 100 while keeping the picture's aspect and centring it: 200 x 100 becomes
    // 100 x 50 at y = 25, 100 x 200 becomes 50 x 100 at x = 25, and 80 x 80 is scaled up to fill
    // the whole square.
    const Case cases[] = {
        {200, 100, {0, 25, 100, 50}}, {100, 200, {25, 0, 50, 100}}, {80, 80, {0, 0, 100, 100}}};
    for (const Case& c : cases) {
        ImageButton button;
        button.setImagePath(halvesPicture(c.width, c.height));
        button.setRect({0, 0, 100, 100});
        button.fitRectToImage();
        EXPECT_EQ(button.getRect(), c.expected)
            << c.width << " x " << c.height << " picture: got " << text(button.getRect());
        EXPECT_EQ(button.getHitRect(), ofRectangle(0, 0, 100, 100))
            << "the hit rectangle keeps the last setRect";
    }
}

TEST_F(ImageButtonGL, PictureThatDoesNotLoadDrawsNothingAndFitsNothing)
{
    // The icon does not exist, so fitRectToImage must leave the rectangle as set, the drawn width
    // is 0, and the centre stays black.
    ImageButton button;
    button.setImagePath(":/icons/no-such-icon.png");
    button.setRect({0, 0, 40, 40});
    button.fitRectToImage();
    EXPECT_EQ(button.getRect(), ofRectangle(0, 0, 40, 40));
    EXPECT_EQ(button.getDrawWidth(), 0);
    const ofPixels pixels = guitest::render(40, 40, [&] { button.draw(); });
    EXPECT_TRUE(guitest::rgbNear(pixels, 20, 20, ofColor(0, 0, 0), 0));
}
