/*
 * Checks MultipleColorPicker inside a GUIManager layer: its layout at scale one for five colours
 * and for one, HSV and RGB round trips, where hues and saturations put the handles on the wheel,
 * dragging by mouse, the shared value slider, swatch presses, harmony mode, the stretched wheel
 * picture and undo. The Picker helper builds the manager, a layer and the picker, centres the
 * picker on (500, 400) through setRect and records every colour report. Tests either call the
 * picker's setters and read back colours or handle positions, or send press, move and release
 * events through GUIManager::dispatch, whose result says whether the event was taken. Handle
 * positions are offsets from the wheel centre; handleOnScreen turns them into screen points for
 * the events.
 */
#include "test_event_log.h"
#include "test_gl_canvas.h"
#include "verandel/gui/GUIManager.h"
#include "verandel/gui/MultipleColorPicker.h"
#include "verandel/gui/WidgetLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using guitest::move;
using guitest::press;
using guitest::release;

namespace {

// The distance from the wheel centre at which a handle sits for saturation 255, used throughout as
// the expected handle radius.
constexpr float kUsable = 209.0f; // 230 - 42 / 2 at scale 1

std::string text(const ofVec2f& v)
{
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ")";
    return out.str();
}

// Prints all three fields, so comparing these strings compares a whole colour at once and shows it
// on failure.
std::string text(const MultipleColorPicker::HSV& c)
{
    std::ostringstream out;
    out << "hsv(" << c.hue << ", " << c.saturation << ", " << c.value << ")";
    return out.str();
}

// A picker centred at (500, 400) in a layer, with its reports counted.
struct Picker
{
    // Members are initialised in declaration order, so manager must stay above layer, whose
    // initialiser calls manager.createLayer().
    GUIManager manager;
    std::shared_ptr<WidgetLayer> layer = manager.createLayer();
    std::shared_ptr<MultipleColorPicker> picker;
    std::vector<std::vector<ofColor>> reports;

    explicit Picker(int colors) : picker(std::make_shared<MultipleColorPicker>(colors))
    {
        guitest::prepareDrawing();
        layer->addWidget(picker);
        // The 200 x 200 rectangle only fixes the centre (500, 400); the picker replaces it with
        // its own size, as the geometry test below expects.
        picker->setRect({400, 300, 200, 200});
        // The report callback captures this, so a Picker must not be copied or moved while its
        // picker can still report.
        picker->setOnColorsChanged([this](std::vector<ofColor> c) { reports.push_back(c); });
    }

    // Adds the handle's offset to the wheel centre, giving the screen point a press must hit to
    // grab that handle.
    ofVec2f handleOnScreen(int i) const
    {
        const ofPoint c = picker->getWheelCenter();
        return ofVec2f(c.x, c.y) + picker->getHandlePosition(i);
    }

    bool send(MouseEvent e) { return manager.dispatch(e); }
};

class MultipleColorPickerGL : public ::testing::Test
{
protected:
    void SetUp() override { guitest::prepareDrawing(); }
};

} // namespace

TEST_F(MultipleColorPickerGL, FiveColourGeometryAtScaleOne)
{
    Picker p(5);
    // The panel is 365 x 640 centred on (500, 400): x = 500 - 182.5 = 317.5 and y = 400 - 320 =
    // 80. Swatch centres start 45 px inside the left edge, are 68.75 px apart and sit on y = 125;
    // the slider is inset 20 px, so it is 365 - 40 = 325 wide.
    EXPECT_EQ(p.picker->getRect(), ofRectangle(317.5f, 80, 365, 640));
    EXPECT_FLOAT_EQ(p.picker->getWheelRadius(), 230);
    EXPECT_FLOAT_EQ(p.picker->getUsableRadius(), kUsable);
    EXPECT_EQ(ofVec2f(p.picker->getWheelCenter().x, p.picker->getWheelCenter().y), ofVec2f(500, 400));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(p.picker->getSwatchCenter(i), ofVec2f(317.5f + 20 + 25 + i * 68.75f, 125))
            << "swatch " << i;
    EXPECT_EQ(p.picker->getValueSlider()->getRect(), ofRectangle(337.5f, 650, 325, 50));
    // The slider is the layer's last widget.
    EXPECT_EQ(p.layer->getWidgets().back(), p.picker->getValueSlider()) << "the slider lies above the picker";
}

TEST_F(MultipleColorPickerGL, OneColourPanelHangsBelowTheWheelCentre)
{
    Picker p(1);
    // h = 50 + 27 + 460 + 20 + 20 = 577; the wheel centre lies 288.5 - 257 above the anchor.
    EXPECT_EQ(ofVec2f(p.picker->getWheelCenter().x, p.picker->getWheelCenter().y), ofVec2f(500, 368.5f));
    // With one colour the panel starts at the wheel centre and is 320 high.
    EXPECT_EQ(p.picker->getRect(), ofRectangle(317.5f, 368.5f, 365, 320));
    // (500, 150) lies 218.5 above the centre, within the wheel radius of 230, although it is
    // outside the panel rectangle.
    EXPECT_TRUE(p.picker->isInside(500, 150)) << "the disc above the panel belongs to the picker";
}

TEST_F(MultipleColorPickerGL, ColoursSetBeforeTheFirstLayoutSurvive)
{
    // A picker outside any layer, given colours before its first setRect; the values include the
    // edges 0, 1, 254 and 255 that a layout might round away.
    auto picker = std::make_shared<MultipleColorPicker>(5);
    const std::vector<MultipleColorPicker::HSV> colors = {
        {0, 255, 255}, {64, 128, 200}, {128, 1, 10}, {200, 254, 255}, {255, 77, 0}};
    picker->setHSVColors(colors);
    picker->setRect({400, 300, 200, 200});
    const auto got = picker->getHSVColors();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(text(got[i]), text(colors[i])) << "colour " << i;
    EXPECT_NEAR(picker->getHandlePosition(0).length(), kUsable, 1e-3)
        << "saturation 255 lies on the usable circle";
}

TEST_F(MultipleColorPickerGL, ColoursSurviveASetAndAGet)
{
    Picker p(5);
    // Hues 0, 17, ..., 255 with edge saturations; the HSV values must come back unchanged, and an
    // RGB colour made with brightness 200 must survive setColor and getColors.
    for (int hue = 0; hue < 256; hue += 17) {
        for (int saturation : {1, 100, 254, 255}) {
            p.picker->setHSVColor(1, hue, saturation, 90);
            const MultipleColorPicker::HSV got = p.picker->getHSVColors()[1];
            EXPECT_EQ(text(got), text({hue, saturation, 90}));
            const ofColor color =
                ofColor::fromHsb(static_cast<float>(hue), static_cast<float>(saturation), 200);
            p.picker->setColor(3, color);
            EXPECT_EQ(p.picker->getColors()[3], color) << "hue " << hue << " saturation " << saturation;
        }
    }
}

TEST_F(MultipleColorPickerGL, HueZeroIsStraightUpAndHueReadsBackFromTheHandle)
{
    Picker p(5);
    // Screen y grows downwards, so hue 0 straight up means the offset (0, -kUsable).
    p.picker->setHSVColor(0, 0, 255, 255);
    const ofVec2f up = p.picker->getHandlePosition(0);
    EXPECT_NEAR(up.x, 0, 1e-3) << text(up);
    EXPECT_NEAR(up.y, -kUsable, 1e-3) << text(up);
    p.picker->setHSVColor(0, 128, 255, 255);
    const ofVec2f down = p.picker->getHandlePosition(0);
    // 128 of 256 is almost half a turn, so the handle lies almost straight below the centre.
    EXPECT_GT(down.y, 0.99f * kUsable) << "hue 128 lies almost straight below: " << text(down);
    // Moving the handle by hand to where hue 128 lies reads hue 128 back.
    p.picker->setHandlePosition(0, down.x, down.y);
    EXPECT_EQ(p.picker->getHSVColors()[0].hue, 128);
}

TEST_F(MultipleColorPickerGL, DragBeyondTheWheelKeepsTheHandleOnTheUsableCircle)
{
    Picker p(5);
    p.picker->setHSVColors({{0, 0, 255}, {40, 100, 255}, {80, 100, 255}, {120, 100, 255}, {160, 100, 255}});
    const ofVec2f grab = p.handleOnScreen(0);
    // The press on the handle must be taken, and the move to (900, 400), 400 px from the centre
    // and beyond the wheel, must leave the handle clamped to the usable circle at saturation 255.
    EXPECT_TRUE(p.send(press(grab.x, grab.y)));
    EXPECT_TRUE(p.send(move(900, 400)));
    EXPECT_NEAR(p.picker->getHandlePosition(0).length(), kUsable, 1e-3);
    EXPECT_EQ(p.picker->getHSVColors()[0].saturation, 255);
    p.send(release(900, 400));
    const std::size_t reports = p.reports.size();
    // After the release a move back to the centre must neither move the handle nor add a report.
    p.send(move(500, 400));
    EXPECT_NEAR(p.picker->getHandlePosition(0).length(), kUsable, 1e-3) << "the release ended the drag";
    EXPECT_EQ(p.reports.size(), reports);
}

TEST_F(MultipleColorPickerGL, AReleaseTakenByAWidgetAboveStillEndsTheDrag)
{
    Picker p(5);
    p.picker->setHSVColors({{0, 0, 255}, {40, 100, 255}, {80, 100, 255}, {120, 100, 255}, {160, 100, 255}});
    const ofVec2f grab = p.handleOnScreen(0);
    p.send(press(grab.x, grab.y));
    p.send(move(900, 400));
    // The release is marked consumed and handed straight to onMouse, as if a widget above had
    // taken it; the drag must still end.
    MouseEvent taken = release(900, 400);
    taken.consumed = true;
    p.picker->onMouse(taken);
    const std::size_t reports = p.reports.size();
    p.send(move(500, 400));
    EXPECT_NEAR(p.picker->getHandlePosition(0).length(), kUsable, 1e-3) << "a plain move dragged the handle";
    EXPECT_EQ(p.reports.size(), reports);
}

TEST_F(MultipleColorPickerGL, OverlappingHandlesGoToTheFirstInHitOrder)
{
    Picker p(5);
    // Handles 0 and 2 at the same place: 2 comes first.
    p.picker->setHSVColors(
        {{50, 150, 255}, {90, 200, 255}, {50, 150, 255}, {150, 200, 255}, {200, 200, 255}});
    const ofVec2f at = p.handleOnScreen(0);
    // The press lands 5 px right of the shared spot, and the move shifts the pointer by (20, 20);
    // since both handles started at one place, their difference is how far handle 2 moved while
    // handle 0 stayed.
    p.send(press(at.x + 5, at.y));
    p.send(move(at.x + 25, at.y + 20));
    const ofVec2f moved = p.picker->getHandlePosition(2) - p.picker->getHandlePosition(0);
    EXPECT_NEAR(moved.x, 20, 1e-3) << "handle 2 moved by " << text(moved);
    EXPECT_NEAR(moved.y, 20, 1e-3) << "handle 2 moved by " << text(moved);
}

TEST_F(MultipleColorPickerGL, ValueSliderSetsEveryBrightnessAndLeavesTheHandles)
{
    Picker p(5);
    p.picker->setHSVColors({{0, 200, 255}, {50, 200, 100}, {100, 200, 30}, {150, 200, 255}, {200, 200, 0}});
    const ofVec2f before = p.picker->getHandlePosition(3);
    const ofRectangle track = p.picker->getValueSlider()->getRect();
    // The track runs from x + 25 to x + width - 25: its middle is 127 of 255.
    p.send(press(track.x + track.width / 2, track.y + track.height / 2));
    p.send(release(track.x + track.width / 2, track.y + track.height / 2));
    for (const auto& c : p.picker->getHSVColors())
        EXPECT_EQ(c.value, 127) << text(c);
    EXPECT_EQ(p.picker->getHandlePosition(3), before);
    ASSERT_FALSE(p.reports.empty());
    EXPECT_EQ(p.reports.back()[2].getBrightness(), 127);
}

TEST_F(MultipleColorPickerGL, SwatchPressReportsItsIndex)
{
    Picker p(5);
    int swatch = -1;
    // The callback also checks that it receives all five colours.
    p.picker->setOnSwatchSelected([&](std::vector<ofColor> colors, int index) {
        swatch = index;
        EXPECT_EQ(colors.size(), 5u);
    });
    const ofVec2f centre = p.picker->getSwatchCenter(3);
    // A press 10 px right of the swatch centre must still select swatch 3 and be taken.
    EXPECT_TRUE(p.send(press(centre.x + 10, centre.y)));
    EXPECT_EQ(swatch, 3);
}

// Handles 0, 2 and 4 on the usable circle at (U, 0), (0, U) and (-U, 0): both
// curves are Bezier quarter circles and handles 1 and 3 land halfway on them.
TEST_F(MultipleColorPickerGL, HarmonyOfAHalfCirclePutsTheCurveHandlesOnTheCircle)
{
    Picker p(5);
    p.picker->setHandlePosition(0, kUsable, 0);
    p.picker->setHandlePosition(2, 0, kUsable);
    p.picker->setHandlePosition(4, -kUsable, 0);
    p.picker->setHarmonyMode(true);
    // 0.70710678 is cos 45 degrees, so (half, half) is the point on the usable circle halfway
    // between (U, 0) and (0, U).
    const float half = 0.70710678f * kUsable;
    const ofVec2f first = p.picker->getHandlePosition(1);
    const ofVec2f second = p.picker->getHandlePosition(3);
    EXPECT_NEAR(first.x, half, 0.05f) << text(first);
    EXPECT_NEAR(first.y, half, 0.05f) << text(first);
    EXPECT_NEAR(second.x, -half, 0.05f) << text(second);
    EXPECT_NEAR(second.y, half, 0.05f) << text(second);
}

TEST_F(MultipleColorPickerGL, HarmonyDragOfTheStartKeepsTheTriangleAndTheCurveHandlesFollow)
{
    Picker p(5);
    p.picker->setHSVColors({{0, 200, 255}, {30, 100, 255}, {60, 150, 255}, {90, 100, 255}, {120, 200, 255}});
    p.picker->setHarmonyMode(true);
    // Returns the signed angle from start-to-end to start-to-middle, taken with atan2 of their
    // cross and dot products, and the ratio of their lengths; both stay equal only if the drag
    // keeps the three handles' triangle in the same shape.
    const auto shape = [&] {
        const ofVec2f s = p.picker->getHandlePosition(0);
        const ofVec2f se = p.picker->getHandlePosition(4) - s;
        const ofVec2f sm = p.picker->getHandlePosition(2) - s;
        return ofVec2f(std::atan2(se.x * sm.y - se.y * sm.x, se.dot(sm)), sm.length() / se.length());
    };
    const ofVec2f before = shape();
    const ofVec2f curveHandle = p.picker->getHandlePosition(1);
    const ofVec2f grab = p.handleOnScreen(0);
    p.send(press(grab.x, grab.y));
    p.send(move(grab.x - 40, grab.y + 30));
    p.send(release(grab.x - 40, grab.y + 30));
    const ofVec2f after = shape();
    EXPECT_NEAR(after.x, before.x, 1e-4) << "angle of the middle from the start-to-end line";
    EXPECT_NEAR(after.y, before.y, 1e-4) << "length ratio";
    // The curve handle 1 must have followed the moved start.
    EXPECT_NE(p.picker->getHandlePosition(1), curveHandle);
    // Dragging a curve handle has no lasting effect.
    const ofVec2f onCurve = p.picker->getHandlePosition(3);
    const ofVec2f grab3 = p.handleOnScreen(3);
    p.send(press(grab3.x, grab3.y));
    p.send(move(grab3.x + 30, grab3.y));
    p.send(release(grab3.x + 30, grab3.y));
    // After the drag and release handle 3 is expected back on its curve.
    EXPECT_NEAR(p.picker->getHandlePosition(3).x, onCurve.x, 1e-3);
    EXPECT_NEAR(p.picker->getHandlePosition(3).y, onCurve.y, 1e-3);
}

TEST_F(MultipleColorPickerGL, DegenerateHarmonyAndZeroScaleComputeNoNaN)
{
    Picker p(5);
    // All five colours are equal, so harmony mode gets a start-to-end line of zero length; scale 0
    // then tests the layout at zero size. Every handle must still be a number and every colour
    // unchanged.
    p.picker->setHSVColors({{10, 100, 255}, {10, 100, 255}, {10, 100, 255}, {10, 100, 255}, {10, 100, 255}});
    p.picker->setHarmonyMode(true);
    p.picker->setScale(0.0f);
    p.picker->setScale(1.0f);
    for (int i = 0; i < 5; ++i) {
        const ofVec2f h = p.picker->getHandlePosition(i);
        EXPECT_FALSE(std::isnan(h.x) || std::isnan(h.y)) << "handle " << i << " " << text(h);
        EXPECT_EQ(text(p.picker->getHSVColors()[i]), text({10, 100, 255})) << "colour " << i;
    }
}

// The wheel picture comes from the cache in steps of 10 px; at scale 0.8 the
// diameter is 368 and the texture 360, stretched to meet the disc's rim.
TEST_F(MultipleColorPickerGL, WheelIsDrawnStretchedToItsDiameter)
{
    Picker p(1);
    // A dark grey fill keeps the background's saturation low, so a saturation above 150 just 2.5
    // px inside the rim, to the right and at the top, shows that the wheel picture reaches the
    // rim.
    p.picker->setFillColor(ofColor(40, 40, 40, 255));
    p.picker->setScale(0.8f);
    const ofPoint c = p.picker->getWheelCenter();
    const float r = p.picker->getWheelRadius();
    const ofPixels pixels = guitest::render(1000, 800, [&] { p.manager.draw(); });
    for (const ofVec2f& at : {ofVec2f(c.x + r - 2.5f, c.y), ofVec2f(c.x, c.y - r + 2.5f)}) {
        const ofColor got = pixels.getColor(static_cast<int>(at.x), static_cast<int>(at.y));
        EXPECT_GT(got.getSaturation(), 150)
            << "near the rim at " << text(at) << ": " << guitest::describe(got);
    }
}

TEST_F(MultipleColorPickerGL, UndoRestoresAndAnEmptyHistoryChangesNothing)
{
    Picker p(5);
    p.picker->setHSVColors({{0, 200, 255}, {30, 100, 255}, {60, 150, 255}, {90, 100, 255}, {120, 200, 255}});
    const auto before = p.picker->getHSVColors();
    // Undo with an empty history comes first and must change nothing; then pushUndo, a change to
    // colour 2 and an undo must bring back the colours as they were.
    p.picker->undo();
    p.picker->pushUndo();
    p.picker->setHSVColor(2, 200, 20, 20);
    p.picker->undo();
    const auto after = p.picker->getHSVColors();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(text(after[i]), text(before[i])) << "colour " << i;
}
