/*
 * Tests the gallery toolbar: where its four image buttons sit for several widths and scales, that
 * its title is centred, and that onMouse claims only presses and releases over a button, firing
 * that button's tap. Each test prepares the scale itself before building a toolbar.
 */
#include "test_event_log.h"
#include "test_gallery_fixture.h"
#include "verandel/artwork/WidgetGalleryToolbar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(WidgetGalleryToolbar, ButtonsSitAtBothEdgesForEveryScale)
{
    struct Case
    {
        float scale;
        float width;
        float side, newX, helpX, windowX, exitX;
        int height;
    };
    // Right-hand x: W - 3 side - 25 s, W - 2 side - 20 s, W - side - 15 s.
    const std::vector<Case> cases = {
        {1.0f, 1300, 45, 15, 1140, 1190, 1240, 75},
        {1.0f, 800, 45, 15, 640, 690, 740, 75},
        {2.0f, 1300, 90, 30, 980, 1080, 1180, 120},
    };
    for (const Case& c : cases) {
        gallerytest::prepare(c.scale);
        WidgetGalleryToolbar bar;
        // The height is read before setRect because it depends on the prepared scale: 75 at scale
        // 1 and 120 at scale 2.
        bar.setRect({0, 0, c.width, static_cast<float>(bar.getHeight())});
        EXPECT_EQ(bar.getHeight(), c.height) << "scale " << c.scale;
        const std::vector<std::pair<const char*, std::pair<ImageButton*, float>>> buttons = {
            {"new", {bar.mNewButton.get(), c.newX}},
            {"help", {bar.mHelpButton.get(), c.helpX}},
            {"window", {bar.mWindowButton.get(), c.windowX}},
            {"exit", {bar.mExitButton.get(), c.exitX}},
        };
        for (const auto& [name, button] : buttons) {
            // Every button sits at y 15 with a square side, whatever the scale. Only new stays at
            // the left edge, at x 15 × scale.
            EXPECT_EQ(button.first->getRect(), ofRectangle(button.second, 15, c.side, c.side))
                << name << " at scale " << c.scale << ", width " << c.width;
        }
    }
    // Scale 1 is restored for the tests that follow.
    gallerytest::prepare(1.0f);
}

TEST(WidgetGalleryToolbar, TitleIsCentredOnTheStripAndTheButtonRow)
{
    gallerytest::prepare(1.0f);
    WidgetGalleryToolbar bar;
    bar.mTitle->setText("My Gallery");
    bar.setRect({0, 0, 1300, 75});
    const ofRectangle title = bar.mTitle->getRect();
    // Without a font the title keeps the box of a button, centred.
    EXPECT_FLOAT_EQ(title.getCenter().x, 650.0f);
    // Centre y is 15 + 22.5, the top of the button row plus half its 45 px side.
    EXPECT_FLOAT_EQ(title.getCenter().y, 15.0f + 22.5f);
}

TEST(WidgetGalleryToolbar, OnlyItsButtonsConsumeEvents)
{
    gallerytest::prepare(1.0f);
    WidgetGalleryToolbar bar;
    bar.setRect({0, 0, 1300, 75});
    std::string log;
    bar.mNewButton->setOnTap([&] { log += "new "; });
    bar.mHelpButton->setOnTap([&] { log += "help "; });
    bar.mWindowButton->setOnTap([&] { log += "window "; });
    bar.mExitButton->setOnTap([&] { log += "exit "; });

    struct Case
    {
        const char* what;
        float x, y;
        bool consumed;
        const char* tapped;
    };
    const std::vector<Case> cases = {
        {"new", 37, 37, true, "new "},
        {"help", 1160, 37, true, "help "},
        {"window", 1210, 37, true, "window "},
        {"exit", 1260, 37, true, "exit "},
        {"title", 650, 37, false, ""},
        {"strip above the buttons", 1160, 5, false, ""},
        {"gap between help and window", 1187.5f, 37, false, ""},
    };
    for (const Case& c : cases) {
        // The log is cleared per case because one toolbar serves every case.
        log.clear();
        MouseEvent down = guitest::press(c.x, c.y);
        // Press and release must both report the same result. A tap fires only when both land on
        // the button.
        EXPECT_EQ(bar.onMouse(down), c.consumed) << c.what << " press";
        MouseEvent up = guitest::release(c.x, c.y);
        EXPECT_EQ(bar.onMouse(up), c.consumed) << c.what << " release";
        EXPECT_EQ(log, c.tapped) << c.what;
    }
}
