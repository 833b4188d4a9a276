#pragma once

#include <array>
#include <string>
#include <vector>

// The brushes the brush selector offers; the value indexes the preset rows.
enum BrushType
{
    BRUSH_NORMAL = 0,
    BRUSH_HAIRY = 1,
    BRUSH_DASHED = 2,
    BRUSH_DOTTED = 3,
    BRUSH_CALLIGRAPHIC = 4
};

constexpr int BRUSH_TYPE_COUNT = 5;
// One row per brush type and a sixth that no control selects.
constexpr int BRUSH_PRESET_ROWS = 6;
constexpr int BRUSH_PRESET_VALUES = 11;
// The follower arrays hold this many lines per point set.
constexpr int MAX_BRUSH_LINES = 100;
// More dabs than this per segment would stall the frame without changing the look.
constexpr int MAX_BRUSH_DABS = 1000;

// Meaning of each value of a preset row.
enum BrushPresetValue
{
    PRESET_LINE_COUNT = 0,
    PRESET_DAB_COUNT = 1,
    PRESET_SEGMENT_FRACTION = 2,
    PRESET_SIZE = 3,
    PRESET_WAVE_AMPLITUDE = 4,
    PRESET_WAVE_FREQUENCY = 5,
    PRESET_ASPECT = 6,
    PRESET_SKIP_DABS = 7,
    PRESET_SPAN = 8,
    PRESET_OPACITY = 9,
    PRESET_MAX_OPACITY = 10
};

using BrushPreset = std::array<float, BRUSH_PRESET_VALUES>;

std::vector<std::vector<float>> makeDefaultBrushPresets();

// The display name of a brush type; empty for any other value.
std::string brush_type_name(int type);

bool is_valid_brush_type(int type);

// Uniform Catmull-Rom interpolation from p1 (t = 0) to p2 (t = 1).
float catmullRom(float p0, float p1, float p2, float p3, float t);

// The preset rows. Rows from the application state or the sliders pass through setRow, which
// brings every value into the range the renderer can draw with: the line count into 1 to 100,
// the dab count into 0 to MAX_BRUSH_DABS, opacities into 0 to 255, a positive aspect and a span
// that never lowers a follower's lag. A value that is not a finite number takes the default
// row's value.
class BrushPresetTable
{
public:
    BrushPresetTable();

    // Takes every row given with eleven values; false when any row was refused.
    bool setRows(const std::vector<std::vector<float>>& rows);
    // False, leaving the table unchanged, for a row index out of range or a row without eleven values.
    bool setRow(const std::vector<float>& row, int index);

    // The row of a brush type; an index out of range gives the Normal row.
    const BrushPreset& row(int index) const;
    BrushPreset& row(int index);

private:
    std::array<BrushPreset, BRUSH_PRESET_ROWS> mRows;
};

// The values the renderer works with during one frame, taken from a preset row.
struct BrushWorkingValues
{
    int lineCount = 0;
    int dabCount = 0;
    int opacity = 0;
    int skipDabs = 0;
    double size = 0.0;
    double sizeWaveAmp = 0.0;
    double sizeWaveFreq = 0.0;
    double aspect = 0.0;
    double span = 0.0;
    double segmentFraction = 100.0;

    static BrushWorkingValues fromPreset(const BrushPreset& row);
};

// Dab diameter in canvas pixels at a frame of the stroke: the preset size breathing with the
// size wave, scaled with the interface and kept constant on screen whatever the view zoom.
//   size = (1 - cos(freq * step) * amp) * brushSize * 1.1 * uiScale / viewZoom, at least 0
float dab_size(double brushSize, double waveAmp, double waveFreq, int dabStep, float uiScale, float viewZoom);
