/*
 * Turns the follower lines into one frame of dabs. draw_brush_dabs samples each line's curve
 * dabCount times. It adds a dab for the free set, the latched set or both according to pointer
 * speed, plus three turned copies of the latched point, and then draws the mesh once. The two
 * opacity functions share the dab's opacity between the sets across the speed band from the
 * threshold to twice it.
 */
#include "verandel/BrushRenderer.h"

#include <algorithm>

namespace {

float over_threshold(float speed, float threshold)
{
    // Speed past the threshold, capped at the threshold: with threshold 12, speed 10 gives 0, 18
    // gives 6 and 24 or more gives 12.
    return std::min(threshold, std::max(speed - threshold, 0.0f));
}

ofVec2f curve_point(const FollowerLines& f, int set, int line, float t)
{
    // p1 and p2 are Prev2 and Prev, so t runs between them, while Prev3 and the current position
    // only shape the tangents.
    return {catmullRom(f.mFollowerPrev3X[set][line], f.mFollowerPrev2X[set][line],
                       f.mFollowerPrevX[set][line], f.mFollowerX[set][line], t),
            catmullRom(f.mFollowerPrev3Y[set][line], f.mFollowerPrev2Y[set][line],
                       f.mFollowerPrevY[set][line], f.mFollowerY[set][line], t)};
}

} // namespace

int free_set_opacity(float speed, float threshold, int opacity)
{
    if (!(threshold > 0.0f)) {
        // A non-positive threshold leaves the free set at full opacity.
        return opacity;
    }
    // E.g. opacity 200, threshold 12, speed 18: 200 * (12 - 6) / 12 = 100.
    return int(opacity * (threshold - over_threshold(speed, threshold)) / threshold);
}

int latched_set_opacity(float speed, float threshold, int opacity)
{
    if (!(threshold > 0.0f)) {
        // Without a positive threshold the latched set stays invisible, the reverse of the free
        // set's fallback.
        return 0;
    }
    // Same example: 6 * 200 / 12 = 100, so mid-band the two sets add up to the full opacity.
    return int(over_threshold(speed, threshold) * opacity / threshold);
}

TurnedCopies turned_copies(float x, float y, int paintW, int paintH)
{
    // (x, y) goes to (W - y, x), (y, H - x) and (W - x, H - y); on a square canvas these are the
    // quarter and half turns about its centre.
    return {{{paintW - y, x}, {y, paintH - x}, {paintW - x, paintH - y}}};
}

void draw_brush_dabs(const FollowerLines& followers, const BrushFrame& frame, const Palette& palette,
                     DabMesh& dabs)
{
    const BrushWorkingValues& v = frame.values;
    dabs.clear();
    // No dabs or a nonzero skip value leaves the mesh empty, and nothing is drawn this frame.
    if (v.dabCount <= 0 || v.skipDabs != 0) {
        return;
    }
    const float width = float(frame.dabSize / v.aspect);
    const float height = float(frame.dabSize * v.aspect);
    const float h = frame.speedThreshold;
    const float speed = frame.pointerSpeed;
    const int o = v.opacity;
    const int lines = std::clamp(v.lineCount, 0, MAX_BRUSH_LINES);
    for (int i = 0; i < lines; ++i) {
        const RgbInt c = palette.lineColor(i, frame.lineColorSpacing, frame.gradientPhase,
                                           frame.gradientPosition, frame.gradientMode);
        for (int j = 0; j < v.dabCount; ++j) {
            // t steps from 0 by segmentFraction / dabCount, so a fraction above 1 carries t past
            // Prev along the extended cubic.
            const float t = float((1.0f / v.dabCount) * j * v.segmentFraction);
            const ofVec2f latched = curve_point(followers, LATCHED_SET, i, t);
            // Below h only the free set draws and from 2h only the latched one; between them both
            // draw.
            if (2.0f * h > speed) {
                const ofVec2f free = curve_point(followers, FREE_SET, i, t);
                dabs.addEllipse(free.x, free.y, width, height, c.r, c.g, c.b, free_set_opacity(speed, h, o));
            }
            if (speed > h) {
                dabs.addEllipse(latched.x, latched.y, width, height, c.r, c.g, c.b,
                                latched_set_opacity(speed, h, o));
            }
            for (const ofVec2f& p : turned_copies(latched.x, latched.y, frame.paintW, frame.paintH).points) {
                dabs.addEllipse(p.x, p.y, width, height, c.r, c.g, c.b, o);
            }
        }
    }
    dabs.draw();
}
