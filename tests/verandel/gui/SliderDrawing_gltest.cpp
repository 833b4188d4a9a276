// The knob of the slider bar, the dots of the relative slider and the cursor trail, read back.
#include "test_event_log.h"
#include "test_gl_canvas.h"
#include "verandel/gui/CursorStrokeVisualizer.h"
#include "verandel/gui/GUIManager.h"
#include "verandel/gui/RelativeSlider.h"
#include "verandel/gui/SliderBar.h"
#include "verandel/gui/WidgetLayer.h"

#include <gtest/gtest.h>

namespace {
class SliderDrawing : public ::testing::Test
{
protected:
    // Each test here reads back rendered pixels, so the drawing state is prepared before every
    // test.
    void SetUp() override { guitest::prepareDrawing(); }
};

// Scans row y from x0 up to but not including x1 and returns the largest green channel, 0 where
// nothing green is drawn.
int brightestGreen(const ofPixels& pixels, int x0, int x1, int y)
{
    int best = 0;
    for (int x = x0; x < x1; ++x)
        best = std::max(best, static_cast<int>(pixels.getColor(x, y).g));
    return best;
}
} // namespace

// Knob 15 with an outer ring of 1.5 and no middle ring: a 15 px disc of the outer
// colour with a 12 px disc of the knob colour inside, at the value's place.
TEST_F(SliderDrawing, KnobIsConcentricDiscsAtTheValue)
{
    SliderBar slider;
    slider.setRect({0, 0, 220, 20});
    slider.setMargin(10);
    slider.setOuterRingWidth(1.5);
    slider.setOuterRingColor(ofColor(0, 0, 255, 255));
    slider.setKnobColor(ofColor(255, 0, 0, 255));
    // Value 50 of 100 on the track from 10 to 210 puts the knob centre at x 110. With opacity 0,
    // the black expected at x 60 shows the bar draws nothing there while the knob still shows.
    slider.setValue(50);
    slider.setAlpha(0.0);
    const ofPixels pixels = guitest::render(220, 20, [&] { slider.draw(); });
    // The knob centre is (110, 10); pixel centres lie half a pixel further on.
    EXPECT_TRUE(guitest::rgbNear(pixels, 110, 10, ofColor(255, 0, 0), 0)) << "the knob ignores the opacity";
    // Radii 7.5 and 6: pixel 113 has its centre 3.5 px out, inside the red disc; 116 is 6.5 px
    // out, in the blue ring, with tolerance for its blended edge; 119 is 9.5 px out, past the
    // knob.
    EXPECT_TRUE(guitest::rgbNear(pixels, 113, 10, ofColor(255, 0, 0), 0));
    EXPECT_TRUE(guitest::rgbNear(pixels, 116, 10, ofColor(0, 0, 255), 60));
    EXPECT_TRUE(guitest::rgbNear(pixels, 119, 10, ofColor(0, 0, 0), 0));
    EXPECT_TRUE(guitest::rgbNear(pixels, 60, 10, ofColor(0, 0, 0), 0));
}

TEST_F(SliderDrawing, RelativeSliderShowsDotsThroughThePointerWhileDragging)
{
    GUIManager manager;
    auto layer = manager.createLayer();
    auto strip = std::make_shared<RelativeSlider>();
    layer->addWidget(strip);
    strip->setRect({0, 0, 1300, 40});
    strip->setRange(67.5);
    // Dots every 42 px along the 1300 px strip, laid out from the pointer's position.
    strip->setDotSpacing(42);
    strip->setDotColor(ofColor(0, 255, 0, 255));
    const auto draw = [&] { manager.draw(); };
    EXPECT_EQ(brightestGreen(guitest::render(1300, 40, draw), 0, 1300, 20), 0) << "no dots before a drag";
    MouseEvent down = guitest::press(700, 20);
    manager.dispatch(down);
    manager.draw();
    // 0.4 s of animation lets the dots fade in while the press holds the drag.
    manager.updateAnimations(0.4);
    const ofPixels dragging = guitest::render(1300, 40, draw);
    // The grid runs through the pointer: full dots at 700 and 742, none halfway.
    EXPECT_GT(dragging.getColor(700, 20).g, 200);
    EXPECT_GT(dragging.getColor(742, 20).g, 150);
    EXPECT_EQ(dragging.getColor(721, 20).g, 0);
    MouseEvent up = guitest::release(700, 20);
    manager.dispatch(up);
    manager.updateAnimations(0.4);
    EXPECT_EQ(brightestGreen(guitest::render(1300, 40, draw), 0, 1300, 20), 0) << "the dots fade out after";
}

TEST_F(SliderDrawing, NarrowRelativeSliderDrawsNoDots)
{
    GUIManager manager;
    auto layer = manager.createLayer();
    auto strip = std::make_shared<RelativeSlider>();
    layer->addWidget(strip);
    // Only 40 px wide with dots every 24 px: the test expects no green along the middle row even
    // while dragging.
    strip->setRect({0, 0, 40, 40});
    strip->setDotSpacing(24);
    strip->setDotColor(ofColor(0, 255, 0, 255));
    MouseEvent down = guitest::press(20, 20);
    manager.dispatch(down);
    manager.draw();
    manager.updateAnimations(0.4);
    EXPECT_EQ(brightestGreen(guitest::render(40, 40, [&] { manager.draw(); }), 0, 40, 20), 0);
}

TEST_F(SliderDrawing, CursorTrailShowsOnlyWhileThePointerIsDown)
{
    CursorStrokeVisualizer trail;
    trail.setColor(ofColor(0, 255, 0, 255));
    MouseEvent down = guitest::press(20, 30);
    trail.onMouse(down);
    // The trail runs along y 30 from x 20 to 60; the head is at the last point, and x 35 lies on
    // the ribbon between two points.
    for (float x : {30.0f, 40.0f, 50.0f, 60.0f}) {
        MouseEvent e = guitest::move(x, 30);
        trail.onMouse(e);
    }
    const ofPixels pressed = guitest::render(80, 60, [&] { trail.draw(); });
    EXPECT_TRUE(guitest::rgbNear(pressed, 60, 30, ofColor(0, 255, 0), 0)) << "the head";
    EXPECT_TRUE(guitest::rgbNear(pressed, 35, 30, ofColor(0, 255, 0), 0)) << "the ribbon";
    // (35, 45) is 15 px below the ribbon's line, so the ribbon's half-width must be less than
    // that.
    EXPECT_TRUE(guitest::rgbNear(pressed, 35, 45, ofColor(0, 0, 0), 0)) << "beside the ribbon";
    MouseEvent up = guitest::release(60, 30);
    trail.onMouse(up);
    // After the release the whole row at y 30 has no green.
    EXPECT_EQ(brightestGreen(guitest::render(80, 60, [&] { trail.draw(); }), 0, 80, 30), 0);
}
