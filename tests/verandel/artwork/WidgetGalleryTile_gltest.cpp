/*
 * Tests where a gallery tile places its delete and duplicate buttons and its caption, how the
 * buttons scale with the interface, which single handler a press and release reach, and how the
 * hover value fades per update. Each test builds the Tile fixture, whose three tap handlers append
 * a word to one log string. The tests then compare that string or the tile's geometry and hover
 * against worked values.
 */
#include "test_event_log.h"
#include "test_gallery_fixture.h"
#include "verandel/artwork/WidgetGalleryTile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using guitest::move;
using guitest::press;
using guitest::release;

namespace {

// A 288 px tile at (50, 10) at scale 1, its three taps written into one text.
struct Tile
{
    Tile()
    {
        // The scale is prepared before the tile is built, so the button sizes checked below are
        // those of scale 1.
        gallerytest::prepare(1.0f);
        tile = std::make_unique<WidgetGalleryTile>(nullptr, "1920 x 1080 px");
        tile->setRect({50, 10, 288, 288});
        tile->setOnTap([this] { log += "open "; });
        tile->mDeleteButton->setOnTap([this] { log += "delete "; });
        tile->mDuplicateButton->setOnTap([this] { log += "duplicate "; });
    }
    void send(MouseEvent e) { tile->onMouse(e); }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            tile->update();
    }

    std::unique_ptr<WidgetGalleryTile> tile;
    std::string log;
};

} // namespace

TEST(WidgetGalleryTile, ButtonsStandInTheTopRightCornerAndTheCaptionOnTheBottomEdge)
{
    Tile t;
    const ofRectangle del = t.tile->mDeleteButton->getRect();
    const ofRectangle dup = t.tile->mDuplicateButton->getRect();
    // The button side is 0.65 × 50 = 32.5. Its x is 50 + 288 − 32.5 − 10 = 295.5 and its y is 10 +
    // 10 = 20. Duplicate sits one side plus a 10 px gap lower: 20 + 32.5 + 10 = 62.5.
    EXPECT_EQ(del, ofRectangle(295.5f, 20.0f, 32.5f, 32.5f));
    EXPECT_EQ(dup, ofRectangle(295.5f, 62.5f, 32.5f, 32.5f));

    // Moving the tile moves everything with it.
    t.tile->setRect({350, 310, 288, 288});
    EXPECT_EQ(t.tile->mDeleteButton->getRect(), ofRectangle(595.5f, 320.0f, 32.5f, 32.5f));
    EXPECT_EQ(t.tile->mDuplicateButton->getRect(), ofRectangle(595.5f, 362.5f, 32.5f, 32.5f));
    const ofRectangle caption = t.tile->getCaption().getRect();
    // The caption is centred horizontally on the tile, and its bottom sits 5 px above the tile's
    // bottom edge.
    EXPECT_FLOAT_EQ(caption.getCenter().x, 350.0f + 144.0f);
    EXPECT_FLOAT_EQ(caption.getBottom(), 310.0f + 288.0f - 5.0f);
}

TEST(WidgetGalleryTile, ButtonsGrowWithTheInterfaceScale)
{
    Tile t;
    gallerytest::prepare(2.0f);
    WidgetGalleryTile large(nullptr, "x");
    large.setRect({0, 0, 576, 576});
    // 0.65 x 100; the 10 px insets stay 10 px.
    EXPECT_EQ(large.mDeleteButton->getRect(), ofRectangle(576 - 65 - 10, 10, 65, 65));
    EXPECT_EQ(large.mDuplicateButton->getRect(), ofRectangle(576 - 65 - 10, 85, 65, 65));
    // Scale 1 is restored so that later tests do not inherit scale 2.
    gallerytest::prepare(1.0f);
}

TEST(WidgetGalleryTile, TapsReachTheButtonOrTheTileButNeverBoth)
{
    struct Case
    {
        const char* what;
        float x, y;   // press
        float rx, ry; // release
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"tap on the picture", 150, 150, 150, 150, "open "},
        {"tap on delete", 310, 35, 310, 35, "delete "},
        {"tap on duplicate", 310, 78, 310, 78, "duplicate "},
        {"3.9 px apart on the picture", 150, 150, 153.9f, 150, "open "},
        {"4 px apart on the picture", 150, 150, 154, 150, ""},
        {"press on delete, release on the picture", 310, 35, 200, 200, ""},
        {"press outside, release on the picture", 20, 20, 150, 150, ""},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh tile, so the log starts empty and no hover is carried over.
        Tile t;
        // The controls have not faded in: the buttons answer all the same.
        ASSERT_EQ(t.tile->getHover(), 0.0);
        t.send(press(c.x, c.y));
        t.send(release(c.rx, c.ry));
        EXPECT_EQ(t.log, c.expected) << c.what;
    }
}

TEST(WidgetGalleryTile, HoverFadesInOverSixFramesAndBackFromWhereItStands)
{
    Tile t;
    t.frames(3);
    EXPECT_EQ(t.tile->getHover(), 0.0) << "at rest without the pointer";

    t.send(move(100, 100));
    std::vector<double> seen;
    for (int i = 0; i < 6; ++i) {
        t.frames(1);
        seen.push_back(t.tile->getHover());
    }
    // Hover climbs by 1/6 per update and reaches exactly 1.0 on the sixth.
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(seen[i], (i + 1) / 6.0, 1e-9) << "frame " << i + 1;
    EXPECT_EQ(seen[5], 1.0);
    EXPECT_EQ(t.tile->mDeleteButton->getAlpha(), 1.0);
    EXPECT_EQ(t.tile->getCaption().getAlpha(), 1.0);

    // Out after two frames of the fade-out, back in: it turns at 4/6.
    t.send(move(10, 10));
    t.frames(2);
    // Two updates out from 1.0 leave 4/6. Coming back in then rises from there to 5/6, not from
    // zero.
    EXPECT_NEAR(t.tile->getHover(), 4.0 / 6.0, 1e-9);
    t.send(move(100, 100));
    t.frames(1);
    EXPECT_NEAR(t.tile->getHover(), 5.0 / 6.0, 1e-9);
}
