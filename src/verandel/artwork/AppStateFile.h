#pragma once
// "preferences.txt": the user's working set-up between runs, one item per line.
#include "kit/ofColor.h"
#include "verandel/BrushPreset.h"
#include "verandel/gui/MultipleColorPicker.h"

#include <array>
#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <vector>

// The application state keeps the first ten values of every preset row.
constexpr int APP_STATE_PRESET_VALUES = 10;
constexpr int APP_STATE_PALETTE_COLORS = 5;

using AppStatePresets = std::array<std::array<float, APP_STATE_PRESET_VALUES>, BRUSH_PRESET_ROWS>;

// Everything the file holds, in the order of its lines.
struct AppState
{
    double glowIntensity = 1.0;
    std::vector<MultipleColorPicker::HSV> palette;
    int colorIndex = 0;
    ofColor background{0, 0, 0, 255};
    ofColor customSwatch{0, 0, 0, 255};
    int brushOption = 0;
    int symmetryOption = 0;
    int pauseIndex = 0;
    int colorModeIndex = 0;
    double ang2 = 0.0;
    double ang3 = 0.0;
    double scaleeCounter = 0.0;
    double scaleeTopLine = 1.0;
    AppStatePresets presets{};
    std::string version;
};

// What a file gave: each item that read and lies in its range; the others are absent and
// counted in errors.
struct AppStateItems
{
    std::optional<double> glowIntensity;
    std::optional<std::vector<MultipleColorPicker::HSV>> palette;
    std::optional<int> colorIndex;
    std::optional<ofColor> background;
    std::optional<ofColor> customSwatch;
    std::optional<int> brushOption;
    std::optional<int> symmetryOption;
    std::optional<int> pauseIndex;
    std::optional<int> colorModeIndex;
    std::optional<double> ang2;
    std::optional<double> ang3;
    std::optional<double> scaleeCounter;
    std::optional<double> scaleeTopLine;
    std::array<std::array<std::optional<float>, APP_STATE_PRESET_VALUES>, BRUSH_PRESET_ROWS> presets;
    std::string version;
    int errors = 0;
    // An item did not read at all, as opposed to lying out of its range: the text is not in the
    // file's form from there on.
    bool malformed = false;
};

// The 23 lines. Numbers that are not finite are written as the record's defaults.
std::string app_state_to_text(const AppState& state);

// Reads the items in order, looking only at the blank-separated words. An item that does
// not read counts one error, and so does every item after it; an item out of its range
// counts one error and reading goes on. The palette counts as one item.
AppStateItems app_state_from_text(std::istream& in);

// The most a state file may hold: its 23 lines take a few hundred bytes.
constexpr std::size_t APP_STATE_MAX_BYTES = std::size_t(1) << 20;

// A missing file gives no items and no errors, and so does anything but a regular file (a
// pipe, a folder), which is left as it is. A file that cannot be read, or holds more than
// APP_STATE_MAX_BYTES, gives none either; it is kept aside (keep_broken_file_aside) before
// defaults replace it, as is a malformed one, whose items that read still apply.
AppStateItems read_app_state_file(const std::string& path);
// Replaces the file whole (temporary file renamed into place); false when it could not, or
// when something other than a regular file is there (see ofWriteFileReplacing).
bool write_app_state_file(const std::string& path, const AppState& state);

// The preset rows, eleven values each, with the values the file gave over the current ones.
std::vector<std::vector<float>> preset_rows_with(const AppStateItems& items, const BrushPresetTable& current);
