// The brush and glow sliders' mapping between positions and preset values.
#include "verandel/BrushPreset.h"
#include "verandel/ui/BrushSliders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Tests the pure mappings between slider positions and brush preset values, and between glow
// slider positions and glow intensity. row_of copies one default preset row into a BrushPreset,
// and name_of labels a failing slider. One case checks the positions the Normal brush opens at.
// Another checks the values written at chosen positions. A third writes every position of every
// brush and reads it back, the fourth checks that out-of-range or NaN rows clamp to an end
// position, and the last covers the glow mapping.
BrushPreset row_of(int type)
{
    const std::vector<float> values = makeDefaultBrushPresets()[type];
    BrushPreset row{};
    // std::copy writes values.size() entries, so a default row must never be longer than
    // BrushPreset.
    std::copy(values.begin(), values.end(), row.begin());
    return row;
}

const char* name_of(BrushSlider slider)
{
    switch (slider) {
    case BrushSlider::Lines:
        return "lines";
    case BrushSlider::Size:
        return "size";
    case BrushSlider::Span:
        return "span";
    case BrushSlider::Opacity:
        break;
    }
    // Opacity falls out of the switch, and so does any value not listed, so every slider gets a
    // name.
    return "opacity";
}

TEST(BrushSliders, NormalBrushOpensAtTheWorkedPositions)
{
    struct Case
    {
        BrushSlider slider;
        int max;
        int position;
    };
    // Normal: 10 lines, size 1.5 (99 x 0.05 + 0.5 = 5.45), span 3, opacity at its maximum.
    const Case cases[] = {{BrushSlider::Lines, 9, 9},
                          {BrushSlider::Size, 99, 5},
                          {BrushSlider::Span, 9, 2},
                          {BrushSlider::Opacity, 9, 9}};
    const BrushPreset normal = row_of(BRUSH_NORMAL);
    for (const Case& c : cases) {
        EXPECT_EQ(brush_slider_position(c.slider, c.max, normal), c.position) << name_of(c.slider);
    }
}

TEST(BrushSliders, PositionsWriteTheirEnds)
{
    struct Case
    {
        BrushSlider slider;
        int value;
        int max;
        float written;
    };
    const BrushPreset normal = row_of(BRUSH_NORMAL);
    // Position 0 writes a twentieth of this maximum. The last check pins that twentieth at 1 for
    // the Normal row.
    const float top = normal[PRESET_MAX_OPACITY];
    const Case cases[] = {
        {BrushSlider::Lines, 0, 9, 1.0f},          {BrushSlider::Lines, 9, 9, 10.0f},
        {BrushSlider::Lines, 4, 9, 5.0f},          {BrushSlider::Size, 99, 99, 20.5f},
        {BrushSlider::Size, 0, 99, 0.5f},          {BrushSlider::Span, 9, 9, 10.0f},
        {BrushSlider::Opacity, 0, 9, top / 20.0f}, {BrushSlider::Opacity, 9, 9, top},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(brush_slider_preset_value(c.slider, c.value, c.max, normal), c.written)
            << name_of(c.slider) << " at " << c.value << " of " << c.max;
    }
    EXPECT_FLOAT_EQ(top / 20.0f, 1.0f) << "the Normal brush's lowest opacity";
}

TEST(BrushSliders, EveryPositionOfEveryBrushComesBackFromTheValueItWrites)
{
    for (int type = 0; type < BRUSH_TYPE_COUNT; ++type) {
        BrushPreset row = row_of(type);
        for (BrushSlider slider :
             {BrushSlider::Lines, BrushSlider::Size, BrushSlider::Span, BrushSlider::Opacity}) {
            // Size has 100 positions (0..99) and the other sliders 10, which are the maxima the
            // painting window's sliders are built with.
            const int max = slider == BrushSlider::Size ? 99 : 9;
            for (int v = 0; v <= max; ++v) {
                // The value goes into the row before the position is read back, because opacity
                // values scale with the row's own PRESET_MAX_OPACITY. The row therefore changes as
                // the loop goes on.
                row[brush_slider_preset_index(slider)] = brush_slider_preset_value(slider, v, max, row);
                EXPECT_EQ(brush_slider_position(slider, max, row), v)
                    << "brush " << type << " " << name_of(slider);
            }
        }
    }
}

TEST(BrushSliders, RowsOutsideTheRangesGiveEndPositions)
{
    // Each field leaves its range a different way: far above, far below, a zero opacity range and
    // NaN. Above clamps to the top position, and the other three give 0.
    BrushPreset row = row_of(BRUSH_NORMAL);
    row[PRESET_LINE_COUNT] = 1e9f;
    row[PRESET_SIZE] = -50.0f;
    row[PRESET_MAX_OPACITY] = 0.0f;
    row[PRESET_SPAN] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(brush_slider_position(BrushSlider::Lines, 9, row), 9);
    EXPECT_EQ(brush_slider_position(BrushSlider::Size, 99, row), 0);
    EXPECT_EQ(brush_slider_position(BrushSlider::Opacity, 9, row), 0) << "no opacity range at all";
    EXPECT_EQ(brush_slider_position(BrushSlider::Span, 9, row), 0);
}

TEST(GlowSlider, PositionsAndIntensities)
{
    struct Case
    {
        int position;
        float intensity;
    };
    // Intensity is position / max x range. For example, 7 of 10 with range 2.0 gives 1.4, and the
    // position comes back from the intensity unchanged.
    const Case cases[] = {{0, 0.0f}, {1, 0.2f}, {5, 1.0f}, {7, 1.4f}, {10, 2.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(glow_slider_intensity(c.position, 10, 2.0f), c.intensity) << c.position;
        EXPECT_EQ(glow_slider_position(c.intensity, 10, 2.0f), c.position) << c.intensity;
    }
    // 5.0 is past the 2.0 range, so the position clamps to the top, 10.
    EXPECT_EQ(glow_slider_position(5.0f, 10, 2.0f), 10) << "beyond the maximum";
    EXPECT_EQ(glow_slider_position(1.0f, 10, 0.0f), 0) << "no range";
}

} // namespace
