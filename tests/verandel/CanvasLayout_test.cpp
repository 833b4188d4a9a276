// Paint canvas placement, view zoom, window-to-canvas mapping and the wheel.
#include "verandel/CanvasLayout.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// One canvas size with the side, offsets and scale that place_paint_canvas must return for it.
struct PaintCase
{
    bw::Size canvas;
    bool exact;
    int side, offsetX, offsetY;
    float scale;
};

// Side is 1.5 times the shorter edge, capped at 2400, or the shorter edge itself when exact.
// Offsets centre it: for 1280 x 720, side 1080, offsetX (1280 − 1080) / 2 = 100, offsetY (720 −
// 1080) / 2 = −180. For 1025 x 1000 the −237.5 truncates to −237.
TEST(CanvasLayoutTest, PaintCanvasSideOffsetAndScale)
{
    const PaintCase cases[] = {
        {{100, 100}, false, 150, -25, -25, 1.5f},
        {{2000, 1500}, false, 2250, -125, -375, 1.5f},
        {{1280, 720}, false, 1080, 100, -180, 1.5f},
        {{3072, 2304}, false, 2400, 336, -48, 2400.0f / 2304.0f},
        {{4096, 2160}, false, 2400, 848, -120, 2400.0f / 2160.0f},
        {{1920, 1080}, true, 1080, 420, 0, 1.0f},
        {{1025, 1000}, false, 1500, -237, -250, 1.5f},
        // 1.5 times 1600 is exactly the cap; 1601 would pass it.
        {{1600, 1600}, false, 2400, -400, -400, 1.5f},
        {{1601, 1601}, false, 2400, -399, -399, 2400.0f / 1601.0f},
    };
    for (const PaintCase& c : cases) {
        const PaintLayout p = place_paint_canvas(c.canvas, c.exact);
        const std::string what = std::to_string(c.canvas.width) + " x " + std::to_string(c.canvas.height) +
                                 (c.exact ? " exact" : "");
        EXPECT_EQ(p.side, c.side) << what;
        EXPECT_EQ(p.offsetX, c.offsetX) << what;
        EXPECT_EQ(p.offsetY, c.offsetY) << what;
        EXPECT_FLOAT_EQ(p.scale, c.scale) << what;
    }
}

// Both sides must be positive and within the limit passed in, here 16384.
TEST(CanvasLayoutTest, OnlyPositiveSizesWithinTheTextureLimitAreAllocatable)
{
    struct Case
    {
        bw::Size canvas;
        bool allocatable;
    };
    const Case cases[] = {
        {{10, 10}, true},      {{16384, 16384}, true}, {{16385, 100}, false},
        {{100, 16385}, false}, {{0, 100}, false},      {{100, 0}, false},
        {{-5, 100}, false},    {{100, -5}, false},     {{INT_MAX, INT_MAX}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_allocatable_canvas(c.canvas, 16384), c.allocatable)
            << c.canvas.width << " x " << c.canvas.height;
    }
    // The area is 64-bit, so INT_MAX squared does not overflow, and a negative side gives a
    // negative area.
    EXPECT_EQ(canvas_area({INT_MAX, INT_MAX}), std::int64_t(INT_MAX) * INT_MAX);
    EXPECT_EQ(canvas_area({-10, 10}), -100);
}

// Zoom is the smaller ratio of window to canvas, capped at 1. For 2000 x 1500 in 1300 x 900 that
// is min(0.65, 0.6) = 0.6. A window with a zero side returns the previous zoom.
TEST(CanvasLayoutTest, ViewZoomFitsTheSceneAndNeverEnlarges)
{
    struct Case
    {
        bw::Size canvas;
        int windowW, windowH;
        float previous, zoom;
    };
    const Case cases[] = {
        {{2000, 1500}, 1300, 900, 1.0f, 0.6f},
        {{1200, 800}, 1300, 900, 0.3f, 1.0f},
        {{1300, 900}, 1300, 900, 0.5f, 1.0f},
        {{2600, 900}, 1300, 900, 1.0f, 0.5f},
        // A minimised window keeps the zoom.
        {{2000, 1500}, 0, 0, 0.6f, 0.6f},
        {{2000, 1500}, 1300, 0, 0.6f, 0.6f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(fit_view_zoom(c.canvas, c.windowW, c.windowH, c.previous), c.zoom)
            << c.canvas.width << " x " << c.canvas.height << " in " << c.windowW << " x " << c.windowH;
    }
}

// At zoom 0.6 the 2000 x 1500 canvas covers 1200 x 900, centred 50 pixels in from the left. So
// (650, 450) maps to ((650 − 50) / 0.6, 450 / 0.6) = (1000, 750).
TEST(CanvasLayoutTest, WindowPointsMapToThePixelsUnderThem)
{
    struct Case
    {
        float x, y;
        int windowW, windowH;
        bw::Size canvas;
        float zoom, cx, cy;
    };
    const Case cases[] = {
        {650, 450, 1300, 900, {2000, 1500}, 0.6f, 1000, 750},
        {50, 0, 1300, 900, {2000, 1500}, 0.6f, 0, -0.0f},
        {1250, 900, 1300, 900, {2000, 1500}, 0.6f, 2000, 1500},
        {50, 50, 1300, 900, {1200, 800}, 1.0f, 0, 0},
        {650, 450, 1300, 900, {1200, 800}, 1.0f, 600, 400},
        // Zoom 0: the offsets, undivided.
        {700, 500, 1300, 900, {2000, 1500}, 0.0f, 50, 50},
    };
    for (const Case& c : cases) {
        const ofVec2f p = screen_to_canvas(c.x, c.y, c.windowW, c.windowH, c.canvas, c.zoom);
        EXPECT_NEAR(p.x, c.cx, 1e-3) << "(" << c.x << ", " << c.y << ") at zoom " << c.zoom;
        EXPECT_NEAR(p.y, c.cy, 1e-3) << "(" << c.x << ", " << c.y << ") at zoom " << c.zoom;
    }
}

// The change is scrollY / 3 for the first event of each frame number: 3 gives 1, and 1.5 gives
// 0.5. Further events in the same frame give 0, whatever their size or sign.
TEST(CanvasLayoutTest, OnlyTheFirstWheelEventOfAFrameCounts)
{
    struct Step
    {
        std::uint64_t frame;
        float scrollY;
        double change;
    };
    const Step steps[] = {
        {0, 3.0f, 1.0},   {0, 6.0f, 0.0}, {1, 6.0f, 2.0}, {1, -3.0f, 0.0},
        {2, -3.0f, -1.0}, {5, 1.5f, 0.5}, {5, 1.5f, 0.0},
    };
    WheelZoomInput wheel;
    for (const Step& s : steps) {
        EXPECT_DOUBLE_EQ(wheel.onScroll(s.frame, s.scrollY), s.change)
            << "frame " << s.frame << " scrollY " << s.scrollY;
    }
}

} // namespace
