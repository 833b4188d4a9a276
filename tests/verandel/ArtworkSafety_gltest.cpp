// The open artwork at the gallery's edges, in a real application object driven through its
// hooks: a failed open, a stroke across a close, and a quit while the gallery fades out.
#include "app_driver.h"
#include "test_artwork_support.h"
#include "test_paint_gl.h"

#include "verandel/artwork/ArtworkFile.h"
#include "verandel/artwork/ArtworkSerializer.h"
#include "verandel/artwork/WidgetGalleryTile.h"

#include <QFile>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using artwork_test::writeZip;
using artwork_test::zipEntry;

constexpr int KEY_ESCAPE = 27;
// More than the gallery's 0.2 s fade at the driver's frame time.
constexpr int kFadeFrames = 20;

// A circle around the middle of the 320 x 240 window, one point per frame.
ofVec2f circle_point(int frame)
{
    const double t = frame * 0.2;
    return {float(160 + 60 * std::cos(t)), float(120 + 60 * std::sin(t))};
}

// Pixels of b that differ from a by more than the rounding of a save.
int differing_pixels(const ofPixels& a, const ofPixels& b)
{
    int count = 0;
    for (int y = 0; y < int(a.getHeight()); ++y) {
        for (int x = 0; x < int(a.getWidth()); ++x) {
            count += painttest::channel_distance(a.getColor(x, y), b.getColor(x, y)) > 3 ? 1 : 0;
        }
    }
    return count;
}

// Pixels that differ from the first one: 0 for a flat picture.
int varied_pixels(const ofPixels& pixels)
{
    const ofColor first = pixels.getColor(0, 0);
    int count = 0;
    for (int y = 0; y < int(pixels.getHeight()); ++y) {
        for (int x = 0; x < int(pixels.getWidth()); ++x) {
            count += painttest::channel_distance(first, pixels.getColor(x, y)) > 8 ? 1 : 0;
        }
    }
    return count;
}

class ArtworkSafetyTest : public painttest::GlTest
{
protected:
    void SetUp() override
    {
        mDriver = std::make_unique<AppDriver>();
        mDriver->passSplashAndHelp();
    }
    void TearDown() override { mDriver.reset(); }

    ofApp& app() { return mDriver->app(); }
    WidgetGallery& gallery() { return *app().widgets().mGallery; }

    const WidgetGalleryTile& tileOf(const std::string& path)
    {
        for (const auto& widget : gallery().getWidgets()) {
            if (widget->getName() == "GalleryTile_" + path) {
                return static_cast<const WidgetGalleryTile&>(*widget);
            }
        }
        throw std::runtime_error("no tile for " + path);
    }
    // A press and release on a rectangle of the gallery's content, through the hooks.
    void tap(const ofRectangle& rect)
    {
        const ofVec2f p(rect.getCenter().x, rect.getCenter().y + gallery().getToolbar()->getRect().height +
                                                gallery().getScroll());
        mDriver->press(p);
        mDriver->release(p);
    }
    void tapTile(const std::string& path)
    {
        // Left of the corner buttons.
        ofRectangle rect = tileOf(path).getRect();
        rect.width *= 0.5f;
        tap(rect);
    }
    // A new artwork with a stroke, closed with Esc: its file and the gallery showing it.
    std::string paintedArtwork()
    {
        mDriver->startArtwork();
        mDriver->frames(kFadeFrames);
        mDriver->stroke(40, circle_point);
        const std::string path = app().artworkPath();
        app().keyPressed(KEY_ESCAPE);
        mDriver->frames(kFadeFrames);
        return path;
    }
    ofPixels canvas() const
    {
        ofPixels pixels;
        mDriver->app().canvasFbo().readToPixels(pixels);
        return pixels;
    }

    std::unique_ptr<AppDriver> mDriver;
};

// After an open that fails, the gallery is back and nothing is open to paint into.
TEST_F(ArtworkSafetyTest, AFailedOpenBringsTheGalleryBackAndNothingIsPainted)
{
    const std::string painted = paintedArtwork();
    // The thumbnail reads; the canvas does not.
    const std::string path = std::filesystem::path(painted).replace_filename("crafted.vrd").string();
    ASSERT_TRUE(writeZip(path, {{"artwork.xml", zipEntry(painted, "artwork.xml")},
                                {"canvas.png", "not a picture"},
                                {"scene_thumb.png", zipEntry(painted, "scene_thumb.png")}}));
    gallery().reload();
    tapTile(path);
    mDriver->frames(kFadeFrames);

    EXPECT_TRUE(gallery().isVisible());
    EXPECT_EQ(app().artworkPath(), "");
    EXPECT_EQ(app().widgets().mToastText->getText(), "Can't open artwork");
    const ofPixels before = canvas();
    mDriver->stroke(30, circle_point);
    EXPECT_EQ(differing_pixels(before, canvas()), 0) << "a stroke painted with nothing open";
}

// What Esc writes is what stays: neither a stroke held through it nor one begun while the
// gallery fades in reaches the closed artwork, not even through the save at exit.
TEST_F(ArtworkSafetyTest, NoStrokeReachesAClosedArtwork)
{
    struct Case
    {
        const char* what;
        bool heldThroughEsc;
    };
    const Case cases[] = {{"held down through Esc", true}, {"pressed while the gallery fades in", false}};
    for (const Case& c : cases) {
        mDriver->startArtwork();
        mDriver->frames(kFadeFrames);
        const std::string path = app().artworkPath();
        int frame = 0;
        if (c.heldThroughEsc) {
            mDriver->press(circle_point(frame));
            for (; frame < 20; ++frame) {
                mDriver->drag(circle_point(frame));
                mDriver->frames();
            }
        } else {
            mDriver->stroke(20, circle_point);
        }
        app().keyPressed(KEY_ESCAPE);
        const std::string written = zipEntry(path, "canvas.png");
        ASSERT_FALSE(written.empty()) << c.what;
        const ofPixels closed = canvas();

        mDriver->frames(2);
        if (!c.heldThroughEsc) {
            mDriver->press(circle_point(frame));
        }
        for (const int end = frame + 40; frame < end; ++frame) {
            mDriver->drag(circle_point(frame + 7));
            mDriver->frames();
        }
        mDriver->release(circle_point(frame));
        mDriver->frames(kFadeFrames);

        EXPECT_EQ(differing_pixels(closed, canvas()), 0) << c.what << ": the stroke went on painting";
        app().exit();
        // Compared whole, but not printed: the entry is a PNG.
        EXPECT_TRUE(zipEntry(path, "canvas.png") == written) << c.what << ": the exit wrote more paint";
    }
}

// Opening clears the scene and the gallery hides it for 0.2 s; a quit then still saves the
// artwork's own picture as its thumbnail.
TEST_F(ArtworkSafetyTest, AQuitWhileTheGalleryFadesOutKeepsTheThumbnail)
{
    const std::string path = paintedArtwork();
    const ArtworkSerializer serializer;
    const ArtworkFile closed(serializer, path, ARTWORK_LOAD_THUMBNAIL);
    ASSERT_TRUE(closed.loaded);
    const int painted = varied_pixels(*closed.thumbnail);
    ASSERT_GT(painted, 100) << "the stroke shows in the thumbnail written at close";

    tapTile(path);
    ASSERT_EQ(app().artworkPath(), path);
    ASSERT_TRUE(gallery().isVisible()) << "still fading out";
    app().exit();

    const ArtworkFile quit(serializer, path, ARTWORK_LOAD_THUMBNAIL);
    ASSERT_TRUE(quit.loaded);
    EXPECT_GT(varied_pixels(*quit.thumbnail), painted / 2) << "the thumbnail went flat";
}

} // namespace
