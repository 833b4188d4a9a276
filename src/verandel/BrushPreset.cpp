/*
 * Holds the brush preset rows and the small maths the brush uses each frame. The table copies the
 * default rows at construction. setRow reuses them as fallback values when an incoming row holds
 * non-finite or out-of-range numbers. fromPreset turns a stored row of floats into typed working
 * values, and dab_size derives the dab diameter from them.
 */
#include "verandel/BrushPreset.h"

#include <algorithm>
#include <cmath>

// Six rows, one per table index, and the sixth has no brush type; every row lists its values in
// BrushPresetValue order.
std::vector<std::vector<float>> makeDefaultBrushPresets()
{
    // lines, dabs, fraction, size, amplitude, frequency, aspect, skip, span, opacity, max. opacity
    return {
        {10, 50, 1.0f, 1.5f, 0.6f, 0.15f, 1.0f, 0, 3, 20, 20}, // Normal
        {5, 150, 5.0f, 1.2f, 0.8f, 0.25f, 1.0f, 0, 3, 20, 20}, // Hairy
        {5, 20, 0.4f, 1.2f, 1.0f, 0.2f, 1.0f, 0, 4, 50, 50},   // Dashed
        {5, 1, 0.0f, 1.8f, 0.8f, 0.2f, 1.0f, 0, 4, 255, 255},  // Dotted
        {2, 50, 1.0f, 1.0f, 0.6f, 0.15f, 2.0f, 0, 10, 40, 40}, // Calligraphic
        {1, 10, 1.0f, 40.0f, 0.5f, 0.1f, 1.0f, 0, 6, 255, 255},
    };
}

std::string brush_type_name(int type)
{
    switch (type) {
    case BRUSH_NORMAL:
        return "Normal Brush";
    case BRUSH_HAIRY:
        return "Hairy Brush";
    case BRUSH_DASHED:
        return "Dashed Brush";
    case BRUSH_DOTTED:
        return "Dotted Brush";
    case BRUSH_CALLIGRAPHIC:
        return "Calligraphic Brush";
    default:
        return {};
    }
}

bool is_valid_brush_type(int type)
{
    // Only the five named types pass, so the sixth preset row is never a valid brush type.
    return type >= 0 && type < BRUSH_TYPE_COUNT;
}

float catmullRom(float p0, float p1, float p2, float p3, float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    // The cubic's coefficients by power of t: at t = 0 only p1 remains and at t = 1 they sum to
    // p2. E.g. p0..p3 = 0, 1, 2, 3 at t = 0.5 gives 1.5.
    return p1 + t * (-0.5f * p0 + 0.5f * p2) + t2 * (p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3) +
           t3 * (-0.5f * p0 + 1.5f * p1 - 1.5f * p2 + 0.5f * p3);
}

namespace {

BrushPreset to_preset(const std::vector<float>& values)
{
    BrushPreset row{};
    // The array starts zeroed and takes as many values as the vector holds; setRow passes only
    // eleven-value rows.
    std::copy(values.begin(), values.end(), row.begin());
    return row;
}

// A row the renderer can draw with; see BrushPresetTable.
BrushPreset bring_into_range(BrushPreset row, const BrushPreset& defaults)
{
    for (int i = 0; i < BRUSH_PRESET_VALUES; ++i) {
        // NaN and infinities take the default row's value first, so the clamps below never see
        // them.
        if (!std::isfinite(row[i])) {
            row[i] = defaults[i];
        }
    }
    // E.g. a line count of 250 becomes 100 and 0 becomes 1. A dab count of 0 is kept and draws
    // nothing.
    row[PRESET_LINE_COUNT] = std::clamp(row[PRESET_LINE_COUNT], 1.0f, float(MAX_BRUSH_LINES));
    row[PRESET_DAB_COUNT] = std::clamp(row[PRESET_DAB_COUNT], 0.0f, float(MAX_BRUSH_DABS));
    row[PRESET_OPACITY] = std::clamp(row[PRESET_OPACITY], 0.0f, 255.0f);
    // The opacity slider divides by max. opacity * 19 / 20.
    row[PRESET_MAX_OPACITY] = std::clamp(row[PRESET_MAX_OPACITY], 1.0f, 255.0f);
    // The dab width divides by the aspect.
    if (!(row[PRESET_ASPECT] > 0.0f)) {
        // Only zero or negative aspects reach here, since non-finite ones were already replaced.
        row[PRESET_ASPECT] = defaults[PRESET_ASPECT];
    }
    // Every follower's lag is 2 + line * span; it must stay at least 1 so no line overshoots
    // or divides by zero.
    row[PRESET_SPAN] = std::max(row[PRESET_SPAN], 0.0f);
    return row;
}

} // namespace

BrushPresetTable::BrushPresetTable()
{
    // The defaults go in as they are, without bring_into_range.
    const auto defaults = makeDefaultBrushPresets();
    for (int i = 0; i < BRUSH_PRESET_ROWS; ++i) {
        mRows[i] = to_preset(defaults[i]);
    }
}

bool BrushPresetTable::setRows(const std::vector<std::vector<float>>& rows)
{
    // A count other than six already makes the result false, but each row given is still tried,
    // and setRow refuses rows past the sixth.
    bool allTaken = rows.size() == BRUSH_PRESET_ROWS;
    for (int i = 0; i < int(rows.size()); ++i) {
        // setRow comes before the && so that one refused row does not stop later rows from being
        // taken.
        allTaken = setRow(rows[i], i) && allTaken;
    }
    return allTaken;
}

bool BrushPresetTable::setRow(const std::vector<float>& row, int index)
{
    if (index < 0 || index >= BRUSH_PRESET_ROWS || row.size() != BRUSH_PRESET_VALUES) {
        return false;
    }
    // Built once on the first call and shared by later calls.
    static const auto defaults = makeDefaultBrushPresets();
    mRows[index] = bring_into_range(to_preset(row), to_preset(defaults[index]));
    return true;
}

const BrushPreset& BrushPresetTable::row(int index) const
{
    // An out-of-range index reads the Normal row instead of indexing past the array.
    return mRows[index >= 0 && index < BRUSH_PRESET_ROWS ? index : BRUSH_NORMAL];
}

BrushPreset& BrushPresetTable::row(int index)
{
    return mRows[index >= 0 && index < BRUSH_PRESET_ROWS ? index : BRUSH_NORMAL];
}

BrushWorkingValues BrushWorkingValues::fromPreset(const BrushPreset& row)
{
    BrushWorkingValues values;
    // Counts and opacity are truncated toward zero, e.g. 2.9 lines give 2, while sizes and
    // fractions stay fractional.
    values.lineCount = int(row[PRESET_LINE_COUNT]);
    values.dabCount = int(row[PRESET_DAB_COUNT]);
    values.opacity = int(row[PRESET_OPACITY]);
    values.skipDabs = int(row[PRESET_SKIP_DABS]);
    values.size = row[PRESET_SIZE];
    values.sizeWaveAmp = row[PRESET_WAVE_AMPLITUDE];
    values.sizeWaveFreq = row[PRESET_WAVE_FREQUENCY];
    values.aspect = row[PRESET_ASPECT];
    values.span = row[PRESET_SPAN];
    values.segmentFraction = row[PRESET_SEGMENT_FRACTION];
    return values;
}

float dab_size(double brushSize, double waveAmp, double waveFreq, int dabStep, float uiScale, float viewZoom)
{
    // A zoom of 0 only exists before the window's first resize; nothing is painted then.
    if (!(viewZoom > 0.0f)) {
        return 0.0f;
    }
    // E.g. brushSize 1.5, amp 0.6, freq 0.15, step 0, uiScale 1, zoom 2: cos 0 = 1, so (1 - 0.6) *
    // 1.5 * 1.1 / 2 = 0.33.
    const float size =
        float((1.0 - std::cos(waveFreq * dabStep) * waveAmp) * brushSize * 1.1 * uiScale / viewZoom);
    // An amplitude above 1 can turn the factor negative; such sizes become 0.
    return size < 0.0f ? 0.0f : size;
}
