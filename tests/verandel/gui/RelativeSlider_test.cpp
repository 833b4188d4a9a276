/*
 * Sends mouse events straight to a RelativeSlider, without a manager. It checks that a drag
 * reports its movement as deltas scaled by the range over the strip's width, that the press and
 * release callbacks fire once per drag, and which events the slider takes or leaves.
 */
#include "test_event_log.h"
#include "verandel/gui/RelativeSlider.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {
struct Strip
{
    RelativeSlider slider;
    std::vector<double> deltas;
    int presses = 0;
    int releases = 0;

    Strip()
    {
        // The strip spans x 0 to 1300 and y 800 to 860, so each pixel dragged is worth 67.5 / 1300
        // of the range.
        slider.setRect({0, 800, 1300, 60});
        slider.setRange(67.5);
        slider.setOnDelta([this](double d) { deltas.push_back(d); });
        slider.setOnPress([this] { ++presses; });
        slider.setOnRelease([this] { ++releases; });
    }

    bool send(MouseEvent e)
    {
        // The event is a local copy, so the return value is only whether the slider marked this
        // copy consumed.
        slider.onMouse(e);
        return e.consumed;
    }
};
} // namespace

TEST(RelativeSlider, DeltasOfADragSumToTheShareOfTheWidthTravelled)
{
    Strip s;
    EXPECT_TRUE(s.send(guitest::press(600, 830)));
    EXPECT_TRUE(s.slider.isDragging());
    for (float x : {640.0f, 580.0f, 700.0f, 730.0f})
        EXPECT_TRUE(s.send(guitest::move(x, 830)));
    EXPECT_FALSE(s.send(guitest::release(730, 830))) << "the release goes on to the widgets below";
    EXPECT_FALSE(s.slider.isDragging());
    ASSERT_EQ(s.deltas.size(), 4u);
    // The moves net 730 − 600 = 130 px, and 130 / 1300 × 67.5 = 6.75; the second delta is the step
    // from 640 back to 580.
    EXPECT_NEAR(std::accumulate(s.deltas.begin(), s.deltas.end(), 0.0), 6.75, 1e-9);
    EXPECT_NEAR(s.deltas[1], -60.0 / 1300 * 67.5, 1e-9);
    EXPECT_EQ(s.presses, 1);
    EXPECT_EQ(s.releases, 1);
}

TEST(RelativeSlider, PressAndReleaseInPlaceReportNoDelta)
{
    Strip s;
    s.send(guitest::press(100, 830));
    s.send(guitest::release(100, 830));
    EXPECT_TRUE(s.deltas.empty());
    EXPECT_EQ(s.presses, 1);
    EXPECT_EQ(s.releases, 1);
}

TEST(RelativeSlider, EventsOutsideADragPassUntouched)
{
    Strip s;
    EXPECT_FALSE(s.send(guitest::move(100, 830)));
    // y 100 lies far above the strip, so this press starts no drag and the move after it reports
    // nothing.
    EXPECT_FALSE(s.send(guitest::press(100, 100)));
    EXPECT_FALSE(s.send(guitest::move(300, 830)));
    EXPECT_TRUE(s.deltas.empty());
    EXPECT_EQ(s.presses, 0);
    MouseEvent taken = guitest::press(100, 830);
    taken.consumed = true;
    s.slider.onMouse(taken);
    EXPECT_EQ(s.presses, 1) << "a press on the strip starts a drag even when another widget took it";
}

// The rest of a click that an action took whole, such as the second click of a double click on a
// screen's button that the screen's closing brought the strip under: it turns nothing.
TEST(RelativeSlider, ASwallowedPressStartsNoDrag)
{
    Strip s;
    // Neither the swallowed press nor its release counts, and the move in between, outside any
    // drag, reports no delta.
    s.send(guitest::swallowed(guitest::press(600, 830)));
    s.send(guitest::move(700, 830));
    s.send(guitest::swallowed(guitest::release(700, 830)));
    EXPECT_FALSE(s.slider.isDragging());
    EXPECT_TRUE(s.deltas.empty());
    EXPECT_EQ(s.presses, 0);
    EXPECT_EQ(s.releases, 0);
}
