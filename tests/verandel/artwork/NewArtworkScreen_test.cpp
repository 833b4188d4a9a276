/*
 * Tests the new-artwork layer that fill_new_artwork_layer builds for a 1920 x 1080 display. The
 * layer holds seven rows, each a name widget and a dimensions widget, placed with scaling that
 * truncates each term separately. A tap that presses and releases on a row reports that row's
 * canvas size once through the callback. Every release hides the layer, and a tap outside the rows
 * still reaches the widget on the lower layer. The Screen fixture logs both reported sizes and
 * taps on that lower widget into one string, so each case compares a single log.
 */
#include "test_event_log.h"
#include "test_gallery_fixture.h"
#include "verandel/artwork/NewArtworkScreen.h"
#include "verandel/gui/GUIManager.h"
#include "verandel/gui/TextWidget.h"
#include "verandel/gui/WidgetLayer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The screen for a 1920 x 1080 display at scale 1 over a lower layer with one wide widget
// (a gallery tile beside the rows); the sizes it reports are logged.
struct Screen
{
    // The lower layer's widget is set up before the upper layer is filled. The size callback
    // appends "WxH " to the log, so one string shows both what was reported and how many times.
    explicit Screen(float scale = 1.0f)
    {
        lower->addWidget(beside);
        beside->setRect({500, 0, 300, 300});
        beside->setOnTap([this] { log += "beside "; });
        fill_new_artwork_layer(layer, nullptr, scale, 1920, 1080, [this](const bw::Size& size) {
            log += std::to_string(size.width) + "x" + std::to_string(size.height) + " ";
        });
        // The layer must start visible for the tap cases to show that a release hides it.
        layer->setVisible(true);
    }
    // Widgets follow the row order: index 2r is row r's name and 2r+1 its dimensions. The
    // static_cast assumes every widget in the layer is a TextWidget, and at() throws
    // std::out_of_range past the end.
    const TextWidget& text(std::size_t i) const
    {
        return static_cast<const TextWidget&>(*layer->getWidgets().at(i));
    }
    // Press and release are dispatched as separate events at separate points, so a press on a row
    // with a release elsewhere can be tested.
    void tap(float x, float y, float rx, float ry)
    {
        MouseEvent down = guitest::press(x, y);
        manager.dispatch(down);
        MouseEvent up = guitest::release(rx, ry);
        manager.dispatch(up);
    }

    GUIManager manager;
    std::shared_ptr<WidgetLayer> lower = manager.createLayer();
    std::shared_ptr<WidgetLayer> layer = manager.createLayer();
    std::shared_ptr<Widget> beside = std::make_shared<Widget>();
    std::string log;
};

} // namespace

TEST(NewArtworkScreen, SevenRowsOfNameAndDimensionsForAFullHdScreen)
{
    Screen screen;
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"Full Screen", "1920 x 1080 px"}, {"Square Screen", "1080 x 1080 px"},
        {"HD", "1280 x 720 px"},           {"Full HD", "1920 x 1080 px"},
        {"3K 4:3", "3072 x 2304 px"},      {"3K Square", "3072 x 3072 px"},
        {"4K 16:9", "4096 x 2160 px"},
    };
    // Fourteen widgets, two for each of the seven rows, with nothing else in the layer.
    ASSERT_EQ(screen.layer->getWidgets().size(), 14u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TextWidget& name = screen.text(2 * i);
        const TextWidget& dims = screen.text(2 * i + 1);
        EXPECT_EQ(name.getText(), rows[i].first) << "row " << i;
        EXPECT_EQ(dims.getText(), rows[i].second) << "row " << i;
        // Rows start at y 50 and sit 40 apart, each 36 high. Row 3 (Full HD) therefore spans y 170
        // to 206, which the tap at y 175 hits.
        const float y = 50.0f + 40.0f * i;
        EXPECT_EQ(name.getRect(), ofRectangle(75, y, 380, 36)) << "row " << i;
        // The dimensions rect, x 275 to 375, lies inside the name's x 75 to 455. Its fill alpha is
        // 0, so only the name's grey fill shows.
        EXPECT_EQ(dims.getRect(), ofRectangle(275, y, 100, 36)) << "row " << i;
        EXPECT_EQ(name.getFillColor(), ofColor(60, 60, 60, 255));
        EXPECT_EQ(dims.getFillColor().a, 0);
    }
}

TEST(NewArtworkScreen, RowsTruncatePerTermAtFractionalScales)
{
    // int(75 s), int(50 s) + int(40 s) i, int(380 s), 36 s at s = 1.25: x 93, y 62 + 50 i.
    Screen screen(1.25f);
    // Index 6 is row 3's name. At scale 1.25, y is int(62.5) + int(50) * 3 = 62 + 150, the width
    // is int(475) and the height is 36 * 1.25 = 45.
    EXPECT_EQ(screen.text(6).getRect(), ofRectangle(93, 62 + 50 * 3, 475, 45));
    // x is 93 + int(200 * 1.25) = 343, which equals int(275 * 1.25), and the width is 100 * 1.25 =
    // 125.
    EXPECT_EQ(screen.text(7).getRect(), ofRectangle(93 + 250, 62 + 50 * 3, 125, 45));
}

TEST(NewArtworkScreen, ATapOnARowReportsItsSizeOnceAndEveryOtherReleaseDismisses)
{
    struct Case
    {
        const char* what;
        float x, y, rx, ry;
        const char* reported;
    };
    // Row 0 covers y 50 to 86 and row 1 starts at 90, so y 87.5 falls in the gap. x 450 is inside
    // the first row's name but right of its dimensions. (600, 100) lies in the beside widget's 500
    // to 800 span.
    const std::vector<Case> cases = {
        {"tap on the Full HD name", 100, 175, 100, 175, "1920x1080 "},
        {"tap on the HD dimensions", 300, 135, 300, 135, "1280x720 "},
        {"tap on the first row", 450, 60, 450, 60, "1920x1080 "},
        {"press on a row, release outside", 100, 175, 100, 400, ""},
        {"tap on the tile beside the rows", 600, 100, 600, 100, "beside "},
        {"tap in the gap between rows", 100, 87.5f, 100, 87.5f, ""},
    };
    for (const Case& c : cases) {
        Screen screen;
        screen.tap(c.x, c.y, c.rx, c.ry);
        EXPECT_EQ(screen.log, c.reported) << c.what;
        // Every case hides the layer, including the gap, the release outside and the tap on the
        // lower widget.
        EXPECT_FALSE(screen.layer->isVisible()) << c.what;
    }
}

TEST(NewArtworkScreen, PresetsFollowTheScreenItWasBuiltFor)
{
    // For a 1200 x 1920 portrait screen, "screen" keeps both sides and "square" takes the shorter
    // side.
    const auto portrait = canvas_size_presets(1200, 1920);
    EXPECT_EQ(portrait.at("screen").width, 1200);
    EXPECT_EQ(portrait.at("screen").height, 1920);
    EXPECT_EQ(portrait.at("square").width, 1200);
    EXPECT_EQ(portrait.at("square").height, 1200);
    EXPECT_EQ(portrait.size(), kCanvasPresetKeys.size());
    for (const std::string& key : kCanvasPresetKeys)
        EXPECT_EQ(portrait.count(key), 1u) << key;

    // With a null layer, the test only requires that the call returns.
    std::shared_ptr<WidgetLayer> none;
    fill_new_artwork_layer(none, nullptr, 1.0f, 1920, 1080, [](const bw::Size&) {});
}
