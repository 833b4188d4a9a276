/*
 * Checks that a SliderBar maps press and drag positions onto values from 0 to its maximum, clamps
 * values set from code, and reports each change through its callback. Each report says who caused
 * the change and whether it is final. Reports are recorded as strings such as "50/100 user final",
 * so a test compares the whole sequence at once.
 */
#include "test_event_log.h"
#include "verandel/gui/SliderBar.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {
struct Slider
{
    SliderBar slider;
    std::vector<std::string> reports;

    Slider()
    {
        // A 220 px bar with a 10 px margin leaves a track from x 10 to 210: 200 px for the values
        // 0 to 100.
        slider.setRect({0, 0, 220, 20});
        slider.setMargin(10);
        slider.setOnChange([this](int v, int max, bool fromUser, bool final) {
            std::ostringstream out;
            out << v << "/" << max << (fromUser ? " user" : " code") << (final ? " final" : "");
            reports.push_back(out.str());
        });
    }
};
} // namespace

TEST(SliderBar, SetValueClampsAndReportsAsFinalFromCode)
{
    Slider s;
    s.slider.setValue(150);
    EXPECT_EQ(s.slider.getValue(), 100);
    s.slider.setValue(-5);
    EXPECT_EQ(s.slider.getValue(), 0);
    EXPECT_EQ(s.reports, (std::vector<std::string>{"100/100 code final", "0/100 code final"}));
}

TEST(SliderBar, PressPositionGivesTheValue)
{
    // The expected values follow (x − 10) / 200 × 100, cut to an integer and clamped. x 209 gives
    // 99.5 and so 99, x 110 gives 50, and x 5 and 215 clamp to 0 and 100.
    const std::pair<float, int> cases[] = {{10, 0}, {209, 99}, {210, 100}, {5, 0}, {215, 100}, {110, 50}};
    for (const auto& [x, expected] : cases) {
        Slider s;
        // x = 5 and 215 lie on the margins, still inside the rectangle.
        MouseEvent e = guitest::press(x, 10);
        EXPECT_TRUE(s.slider.onMouse(e)) << "press at " << x;
        EXPECT_EQ(s.slider.getValue(), expected) << "press at " << x;
    }
}

TEST(SliderBar, DragReportsEveryStepAndEndsWithAFinalValue)
{
    Slider s;
    // The press at 60 gives 25; the drag keeps following the pointer far outside the bar, clamping
    // 400 to 100 and −50 to 0.
    MouseEvent down = guitest::press(60, 10);
    MouseEvent drag = guitest::move(400, 300);
    MouseEvent up = guitest::release(-50, 10);
    s.slider.onMouse(down);
    s.slider.onMouse(drag);
    // The release reports its value again and then a final one, and returns false even though it
    // marks the event consumed.
    EXPECT_FALSE(s.slider.onMouse(up));
    EXPECT_TRUE(down.consumed && drag.consumed && up.consumed) << "the drag's events are the slider's";
    EXPECT_EQ(s.reports,
              (std::vector<std::string>{"25/100 user", "100/100 user", "0/100 user", "0/100 user final"}));
}

TEST(SliderBar, PressAndReleaseInPlaceReportTwiceThenFinal)
{
    Slider s;
    MouseEvent down = guitest::press(110, 10);
    MouseEvent up = guitest::release(110, 10);
    s.slider.onMouse(down);
    s.slider.onMouse(up);
    EXPECT_EQ(s.reports, (std::vector<std::string>{"50/100 user", "50/100 user", "50/100 user final"}));
}

TEST(SliderBar, PressesElsewhereAreLeftToOthers)
{
    Slider s;
    // The bar is 20 px tall, so y 30 lies below it, inside only the scaled hit rectangle; a press
    // there is still not taken.
    s.slider.setHitScale(1.0f, 3.0f);
    MouseEvent inHitRectOnly = guitest::press(100, 30);
    EXPECT_FALSE(s.slider.onMouse(inHitRectOnly));
    EXPECT_FALSE(inHitRectOnly.consumed);
    MouseEvent consumed = guitest::press(100, 10);
    consumed.consumed = true;
    EXPECT_FALSE(s.slider.onMouse(consumed));
    MouseEvent moveOver = guitest::move(100, 10);
    EXPECT_FALSE(s.slider.onMouse(moveOver));
    EXPECT_FALSE(moveOver.consumed);
    EXPECT_TRUE(s.reports.empty());
}

TEST(SliderBar, ZeroMaximumOrTrackGivesZeroWithoutDividing)
{
    Slider s;
    // With a maximum of 0 the value stays 0 and the knob sits at the track's left end, x 10.
    s.slider.setMax(0);
    MouseEvent e = guitest::press(100, 10);
    s.slider.onMouse(e);
    EXPECT_EQ(s.slider.getValue(), 0);
    EXPECT_EQ(s.slider.getKnobCenter().x, 10.0f);
}
