/*
 * Tests of the widget's hit rectangle, its enabled look and its outside-press callbacks, with no
 * drawing. The hit rectangle comes from the widget's rectangle and a pair of scales, or from an
 * explicit rectangle that later calls may override. Pointer events come from the helpers in
 * test_event_log.h, and EventLog records which callbacks fired.
 */
#include "test_event_log.h"
#include "verandel/gui/Widget.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {
// Formats a rectangle as "(x, y, w, h)" for failure messages.
std::string text(const ofRectangle& r)
{
    std::ostringstream out;
    out << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
    return out.str();
}
} // namespace

TEST(Widget, HitRectangleFollowsTheScalesAboutTheCentre)
{
    struct Case
    {
        ofRectangle rect;
        float sx, sy;
        ofRectangle expected;
    };
    // Each scaled size stays centred on the rectangle's centre. For the first case, 50 x 1.12 = 56
    // wide, so x = 100 - (56 - 50) / 2 = 97; 50 x 1.24 = 62 high, so y = 100 - 6 = 94.
    const Case cases[] = {
        {{100, 100, 50, 50}, 1.12f, 1.24f, {97, 94, 56, 62}},
        {{100, 100, 50, 50}, 1.0f, 1.0f, {100, 100, 50, 50}},
        {{0, 0, 200, 40}, 0.5f, 2.0f, {50, -20, 100, 80}},
    };
    for (const Case& c : cases) {
        Widget w;
        w.setRect(c.rect);
        w.setHitScale(c.sx, c.sy);
        const ofRectangle got = w.getHitRect();
        EXPECT_NEAR(got.x, c.expected.x, 1e-4)
            << text(c.rect) << " scaled " << c.sx << ", " << c.sy << ": got " << text(got);
        EXPECT_NEAR(got.y, c.expected.y, 1e-4) << text(c.rect) << ": got " << text(got);
        EXPECT_NEAR(got.width, c.expected.width, 1e-4) << text(c.rect) << ": got " << text(got);
        EXPECT_NEAR(got.height, c.expected.height, 1e-4) << text(c.rect) << ": got " << text(got);
    }
}

TEST(Widget, ScalesOfZeroOrLessChangeNothing)
{
    Widget w;
    w.setRect({10, 10, 20, 20});
    // A zero scale on one axis rejects the whole call, so the 2.0 for y is not applied either.
    w.setHitScale(0.0f, 2.0f);
    w.setHitScale(-1.0f);
    EXPECT_EQ(w.getHitRect(), ofRectangle(10, 10, 20, 20));
    // The rejected scales leave the default of 1 on both axes.
    EXPECT_EQ(w.getHitScale(), ofVec2f(1, 1));
}

TEST(Widget, ExplicitHitRectangleOutlivesSetRectUntilAScaleIsSet)
{
    Widget w;
    w.setHitRect({0, 0, 5, 5});
    w.setRect({100, 100, 10, 10});
    EXPECT_EQ(w.getHitRect(), ofRectangle(0, 0, 5, 5));
    // While an explicit hit rectangle is in force, the reported scale is (-1, -1).
    EXPECT_EQ(w.getHitScale(), ofVec2f(-1, -1));
    w.setHitScale(2.0f);
    // The scale is applied to the rectangle, not to the explicit hit rectangle: 10 x 2 = 20 wide,
    // centred at 105, so x = 105 - 10 = 95.
    EXPECT_EQ(w.getHitRect(), ofRectangle(95, 95, 20, 20));
}

TEST(Widget, FullConstructorLeavesTheWidgetUnhittableUntilSetRect)
{
    bool clicked = false;
    Widget w(
        {0, 0, 50, 50}, 5, ofColor(10, 20, 30, 40), [&] { clicked = true; }, false);
    // The constructor's rectangle alone does not make the widget hittable; setting it again
    // through setRect does.
    EXPECT_FALSE(w.isInside(25, 25));
    w.setRect(w.getRect());
    MouseEvent e = guitest::press(25, 25);
    EXPECT_FALSE(w.onMouse(e)) << "a widget that does not block leaves the press unconsumed";
    EXPECT_TRUE(clicked);
    std::ostringstream out;
    w.print(out);
    // rfind from position 0 checks that the printed text starts with this prefix.
    EXPECT_EQ(out.str().rfind("name:Widget_", 0), 0u) << out.str();
    EXPECT_NE(out.str().find(" rect:0,0_50x50"), std::string::npos) << out.str();
}

TEST(Widget, DisabledLookHalvesTheOpacityAndRestoresIt)
{
    Widget w;
    w.setAlpha(0.8);
    // Setting the look twice checks that the second call does not overwrite the saved opacity.
    w.setDisabledLook(true);
    w.setDisabledLook(true);
    // The disabled opacity is 0.5, whatever the opacity was before; it is not half of 0.8.
    EXPECT_DOUBLE_EQ(w.getAlpha(), 0.5);
    EXPECT_FALSE(w.isEnabled());
    w.setDisabledLook(false);
    EXPECT_DOUBLE_EQ(w.getAlpha(), 0.8) << "turning the look on twice must not save the half opacity";
    EXPECT_TRUE(w.isEnabled());
}

TEST(Widget, PressAndReleaseOutsideFireEachOutsideCallbackOnce)
{
    Widget w;
    w.setRect({0, 0, 10, 10});
    guitest::EventLog log;
    log.watch(w, "w");
    MouseEvent down = guitest::press(50, 50);
    MouseEvent up = guitest::release(60, 50);
    w.onMouse(down);
    EXPECT_TRUE(w.isHovered() == false);
    w.onMouse(up);
    // Both points lie outside the 10 x 10 rectangle, so each outside callback fires exactly once
    // and no click is logged.
    EXPECT_EQ(log.take(), "w.pressOut w.releaseOut");
    EXPECT_FALSE(down.consumed);
    EXPECT_FALSE(up.consumed);
}
