/*
 * Checks the cursor trail through onMouse, getPoint and getNormal: each mouse event becomes point
 * 0 and the points start at zero. A stroke along a line gives unit normals across it at every
 * point but the oldest.
 */
#include "test_event_log.h"
#include "verandel/gui/CursorStrokeVisualizer.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(CursorStrokeVisualizer, RemembersTheNewestPointsFirst)
{
    CursorStrokeVisualizer trail;
    MouseEvent e = guitest::move(100.7f, 50.2f);
    EXPECT_FALSE(trail.onMouse(e));
    EXPECT_FALSE(e.consumed) << "the trail lets every event through";
    // The fraction is dropped, not rounded: 100.7, 50.2 is kept as (100, 50), where rounding would
    // give 101.
    EXPECT_EQ(trail.getPoint(0), ofVec2f(100, 50));
    for (int i = 1; i < CursorStrokeVisualizer::kPointCount; ++i)
        EXPECT_EQ(trail.getPoint(i), ofVec2f(0, 0)) << "point " << i;
}

TEST(CursorStrokeVisualizer, HorizontalStrokeHasVerticalUnitNormals)
{
    CursorStrokeVisualizer trail;
    for (int i = 0; i < CursorStrokeVisualizer::kPointCount; ++i) {
        // Points 20 px apart along y 40, so every segment runs along x and a unit normal across it
        // must be (0, 1) or (0, −1).
        MouseEvent e = guitest::move(10.0f + 20.0f * i, 40.0f);
        trail.onMouse(e);
    }
    for (int i = 0; i < CursorStrokeVisualizer::kPointCount - 1; ++i) {
        const ofVec2f n = trail.getNormal(i);
        EXPECT_NEAR(std::abs(n.x), 0.0f, 1e-5f) << "normal " << i;
        EXPECT_NEAR(std::abs(n.y), 1.0f, 1e-5f) << "normal " << i;
    }
    EXPECT_EQ(trail.getNormal(CursorStrokeVisualizer::kPointCount - 1), ofVec2f(0, 0))
        << "the oldest point keeps its zero normal, so the ribbon closes there";
}
