/*
 * Computes where the square paint canvas sits in the scene and whether a scene's buffers can be
 * allocated. It also finds the zoom that fits the scene into the window and maps window points to
 * scene points. WheelZoomInput keeps the last frame number it saw, so a frame yields one wheel
 * step.
 */
#include "verandel/CanvasLayout.h"

#include <algorithm>

PaintLayout place_paint_canvas(const bw::Size& canvas, bool exact)
{
    const int minSide = std::min(canvas.width, canvas.height);
    PaintLayout placement;
    // E.g. a 1920 x 1080 scene: 1080 * 1.5 = 1620, below 2400. The offsets are (1920 - 1620) / 2 =
    // 150 and (1080 - 1620) / 2 = -270, and the scale is 1.5.
    placement.side = exact ? minSide : static_cast<int>(std::min(minSide * 1.5, double(MAX_PAINT_SIDE)));
    placement.offsetX = (canvas.width - placement.side) / 2;
    placement.offsetY = (canvas.height - placement.side) / 2;
    // A scene with a zero side would divide by zero, so the scale stays 1.
    placement.scale = minSide > 0 ? static_cast<float>(placement.side) / static_cast<float>(minSide) : 1.0f;
    return placement;
}

std::int64_t canvas_area(const bw::Size& canvas)
{
    return static_cast<std::int64_t>(canvas.width) * canvas.height;
}

bool is_allocatable_canvas(const bw::Size& canvas, int maxTextureSize)
{
    return canvas.width > 0 && canvas.height > 0 && canvas.width <= maxTextureSize &&
           canvas.height <= maxTextureSize;
}

float fit_view_zoom(const bw::Size& canvas, int windowW, int windowH, float previousZoom)
{
    if (windowW <= 0 || windowH <= 0) {
        return previousZoom;
    }
    if (canvas.width > windowW || canvas.height > windowH) {
        // The tighter ratio wins, e.g. 3000 x 2000 in a 1500 x 1500 window gives min(0.5, 0.75) =
        // 0.5.
        return std::min(static_cast<float>(windowW) / static_cast<float>(canvas.width),
                        static_cast<float>(windowH) / static_cast<float>(canvas.height));
    }
    return 1.0f;
}

ofVec2f screen_to_canvas(float x, float y, int windowW, int windowH, const bw::Size& canvas, float zoom)
{
    // Removes the margin around the centred, zoomed scene, then undoes the zoom.
    float cx = x - (windowW - canvas.width * zoom) * 0.5f;
    float cy = y - (windowH - canvas.height * zoom) * 0.5f;
    if (zoom != 0.0f) {
        cx /= zoom;
        cy /= zoom;
    }
    return ofVec2f(cx, cy);
}

double WheelZoomInput::onScroll(std::uint64_t frame, float scrollY)
{
    // mHasFrame lets frame 0 count as new the first time it is seen.
    if (mHasFrame && frame == mLastFrame) {
        return 0.0;
    }
    mHasFrame = true;
    mLastFrame = frame;
    return scrollY / 3.0;
}
