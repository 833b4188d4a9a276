#pragma once

#include "verandel/BrushPreset.h"

// The four brush sliders edit one value each of the current preset row, linearly between two
// ends: lines and span 1 to 10, size 0.5 to 20.5, opacity a twentieth of the row's maximum
// opacity up to that maximum.
enum class BrushSlider
{
    Lines,
    Size,
    Span,
    Opacity
};

// Which value of the row the slider edits.
int brush_slider_preset_index(BrushSlider slider);

// The value a user's position v of max writes:  low + (v / max) x (high - low).
float brush_slider_preset_value(BrushSlider slider, int value, int max, const BrushPreset& row);

// The position of the row's value:  trunc(max x (value - low) / (high - low) + 0.5). A row whose
// ends coincide (a maximum opacity of 0) gives 0.
int brush_slider_position(BrushSlider slider, int max, const BrushPreset& row);

// The glow intensity of the glow slider's position: (v / max) x glowMax.
float glow_slider_intensity(int value, int max, float glowMax);
// The glow slider's position for an intensity, truncated.
int glow_slider_position(float intensity, int max, float glowMax);
