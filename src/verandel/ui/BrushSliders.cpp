/*
 * Converts between integer slider positions and the brush preset values they stand for, and does
 * the same for the glow intensity. Each brush slider maps linearly between two ends, and ends_of
 * supplies those ends in both directions, so a position written and then read back lands on the
 * same step.
 */
#include "verandel/ui/BrushSliders.h"

namespace {

struct Ends
{
    float low;
    float high;
};

// Lines and Span share their ends. Opacity, and any kind not listed, falls through to ends scaled
// by the row's maximum opacity: a maximum of 2.0 gives 0.1 to 2.0.
Ends ends_of(BrushSlider slider, const BrushPreset& row)
{
    switch (slider) {
    case BrushSlider::Lines:
    case BrushSlider::Span:
        return {1.0f, 10.0f};
    case BrushSlider::Size:
        return {0.5f, 20.5f};
    case BrushSlider::Opacity:
        break;
    }
    const float top = row[PRESET_MAX_OPACITY];
    return {top / 20.0f, top};
}

} // namespace

int brush_slider_preset_index(BrushSlider slider)
{
    switch (slider) {
    case BrushSlider::Lines:
        return PRESET_LINE_COUNT;
    case BrushSlider::Size:
        return PRESET_SIZE;
    case BrushSlider::Span:
        return PRESET_SPAN;
    case BrushSlider::Opacity:
        break;
    }
    return PRESET_OPACITY;
}

float brush_slider_preset_value(BrushSlider slider, int value, int max, const BrushPreset& row)
{
    const Ends e = ends_of(slider, row);
    const float share = max > 0 ? float(value) / float(max) : 0.0f;
    return e.low + share * (e.high - e.low);
}

int brush_slider_position(BrushSlider slider, int max, const BrushPreset& row)
{
    const Ends e = ends_of(slider, row);
    const float span = e.high - e.low;
    // Coinciding ends would divide by zero, and the negated test also sends a NaN span here.
    if (!(span > 0.0f)) {
        return 0;
    }
    const float value = row[brush_slider_preset_index(slider)];
    // The added 0.5 makes the truncation round: Lines at 5.0 with max 9 gives 4.5, so position 4.
    const double position = float(max) * (value - e.low) / span + 0.5;
    // The slider clamps to its range anyway; clamping first keeps the cast defined.
    return position >= max ? max : position > 0.0 ? static_cast<int>(position) : 0;
}

float glow_slider_intensity(int value, int max, float glowMax)
{
    return max > 0 ? float(value) / float(max) * glowMax : 0.0f;
}

int glow_slider_position(float intensity, int max, float glowMax)
{
    // In float, as the intensity is kept: 1.4 stays 7 of 10.
    const float position = glowMax > 0.0f ? float(max) * intensity / glowMax : 0.0f;
    return position >= max ? max : position > 0.0 ? static_cast<int>(position) : 0;
}
