#pragma once

#include "kit/ofVec2f.h"
#include "verandel/Size.h"

#include <cstdint>

// The square paint canvas the brush draws into is never larger than this (unless sized
// exactly), which bounds the per-frame cost of the brush and the blur passes.
constexpr int MAX_PAINT_SIDE = 2400;

// Where the square paint canvas lies in the scene: centred on it, so the offsets are
// negative when the paint canvas is the larger.
struct PaintLayout
{
    int side = 0;
    int offsetX = 0;
    int offsetY = 0;
    // side / the scene's shorter side
    float scale = 1.0f;
};

// exact: the scene's shorter side; otherwise 1.5 times it, truncated, at most 2400.
PaintLayout place_paint_canvas(const bw::Size& canvas, bool exact);

// Whether frame buffers of this canvas can exist at all: both sides positive and within
// the largest texture. The area is taken in 64 bits.
bool is_allocatable_canvas(const bw::Size& canvas, int maxTextureSize);
std::int64_t canvas_area(const bw::Size& canvas);

// The zoom that shows the whole scene in the window, never above 1 (a smaller scene shows
// at its own size). A window without area (minimised) keeps the previous zoom.
float fit_view_zoom(const bw::Size& canvas, int windowW, int windowH, float previousZoom);

// The scene point under a window point, for the scene drawn centred at the zoom. A zoom of
// 0 returns the offsets from the scene's corner undivided.
ofVec2f screen_to_canvas(float x, float y, int windowW, int windowH, const bw::Size& canvas, float zoom);

// Turns wheel events into zoom-velocity steps: only the first wheel event of a frame
// counts, so fast wheels and touchpads do not race the zoom.
class WheelZoomInput
{
public:
    // The change of the zoom velocity for a wheel event in this frame: scrollY / 3 for
    // the frame's first event, 0 for the others.
    double onScroll(std::uint64_t frame, float scrollY);

private:
    bool mHasFrame = false;
    std::uint64_t mLastFrame = 0;
};
