/*
 * Writes the application state as whitespace-separated numbers, one group per line in a fixed
 * order, and reads it back item by item into optionals. ItemReader counts each item that fails to
 * read or falls outside its control's range, so the caller can keep the valid ones.
 * preset_rows_with then lays the read preset values over the current table. A file that cannot be
 * read, or whose numbers stop short, is moved aside. Both directions use the classic locale, so
 * decimal points do not depend on the user's settings.
 */
#include "verandel/artwork/AppStateFile.h"

#include "kit/ofFileUtils.h"
#include "verandel/BrokenFileAside.h"
#include "verandel/artwork/NumberText.h"

#include <cmath>
#include <functional>
#include <limits>
#include <locale>
#include <sstream>

namespace {

// Top of the glow slider.
constexpr double MAX_GLOW_INTENSITY = 2.0;
// Palette options: the five colours, then the black and the white swatch.
constexpr int PALETTE_OPTION_COUNT = 7;
// The four entries of the symmetry selector.
constexpr int SYMMETRY_OPTION_COUNT = 4;
constexpr int TOGGLE_STATES = 2;

bool isByte(int value)
{
    return value >= 0 && value <= 255;
}

std::function<bool(int)> indexBelow(int count)
{
    // Example: indexBelow(7) accepts 0 to 6 and rejects -1 and 7.
    return [count](int value) { return value >= 0 && value < count; };
}

bool isFinite(double value)
{
    return std::isfinite(value);
}

// The range the brush panel's sliders give a value of the rows they edit; the sixth row,
// which no control selects, and the values without a slider need only be finite.
bool isPresetValueInRange(int row, int column, double value, const std::vector<std::vector<float>>& defaults)
{
    // Stored as floats: a finite double beyond their range would become infinite.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        return false;
    }
    if (row >= BRUSH_TYPE_COUNT) {
        return true;
    }
    // The opacity bounds follow the row's default maximum. For example, a maximum of 1.0 accepts
    // 0.05 to 1.0, both bounds inclusive like the other ranges.
    const double maxOpacity = defaults[row][PRESET_MAX_OPACITY];
    switch (column) {
    case PRESET_LINE_COUNT:
    case PRESET_SPAN:
        return value >= 1.0 && value <= 10.0;
    case PRESET_SIZE:
        return value >= 0.5 && value <= 20.5;
    case PRESET_OPACITY:
        return value >= maxOpacity / 20.0 && value <= maxOpacity;
    default:
        return true;
    }
}

class ItemReader
{
public:
    explicit ItemReader(std::istream& in) : mIn(in) { mIn.imbue(std::locale::classic()); }

    // One item; absent, and counted, when it does not read or is out of range. Once the
    // stream has failed every later item fails too.
    template <typename T> std::optional<T> read(const std::function<bool(T)>& inRange)
    {
        T value{};
        // An out-of-range value is consumed and counted but leaves the stream good, so the next
        // item still reads.
        if (!(mIn >> value) || !inRange(value)) {
            ++mErrors;
            return std::nullopt;
        }
        return value;
    }

    std::optional<ofColor> readColor()
    {
        int rgb[3] = {0, 0, 0};
        // All three numbers are read before the range check, so an out-of-range colour still
        // consumes its numbers and the following items line up.
        const bool read = static_cast<bool>(mIn >> rgb[0] >> rgb[1] >> rgb[2]);
        if (!read || !isByte(rgb[0]) || !isByte(rgb[1]) || !isByte(rgb[2])) {
            ++mErrors;
            return std::nullopt;
        }
        return ofColor(float(rgb[0]), float(rgb[1]), float(rgb[2]), 255.0f);
    }

    // Up to five triples, stopping at the first that does not read; all five read and in
    // range, or one error.
    std::optional<std::vector<MultipleColorPicker::HSV>> readPalette()
    {
        std::vector<MultipleColorPicker::HSV> triples;
        bool inRange = true;
        for (int i = 0; i < APP_STATE_PALETTE_COLORS; ++i) {
            MultipleColorPicker::HSV hsv;
            // A triple that fails stops the loop and leaves the stream failed, so every item after
            // the palette fails too.
            if (!(mIn >> hsv.hue >> hsv.saturation >> hsv.value)) {
                break;
            }
            // The range is checked without stopping, so an out-of-range triple still consumes its
            // three numbers.
            inRange = inRange && isByte(hsv.hue) && isByte(hsv.saturation) && isByte(hsv.value);
            triples.push_back(hsv);
        }
        if (triples.size() != APP_STATE_PALETTE_COLORS || !inRange) {
            ++mErrors;
            return std::nullopt;
        }
        return triples;
    }

    std::string readWord()
    {
        std::string word;
        // The word is empty when nothing is left to read; its content is not checked.
        mIn >> word;
        return word;
    }

    int errors() const { return mErrors; }
    bool failed() const { return mIn.fail(); }

private:
    std::istream& mIn;
    int mErrors = 0;
};

class LineWriter
{
public:
    LineWriter() { mOut.imbue(std::locale::classic()); }

    template <typename... Values> void line(const Values&... values)
    {
        // The fold expression writes the first value after an empty separator and each later one
        // after a space, so line(1, 2, 3) gives 1 2 3 and a newline.
        const char* separator = "";
        ((mOut << separator << values, separator = " "), ...);
        mOut << '\n';
    }
    void color(const ofColor& c) { line(int(c.r), int(c.g), int(c.b)); }
    std::ostringstream& stream() { return mOut; }
    std::string text() const { return mOut.str(); }

private:
    std::ostringstream mOut;
};

} // namespace

std::string app_state_to_text(const AppState& state)
{
    const AppState defaults;
    const std::vector<std::vector<float>> defaultPresets = makeDefaultBrushPresets();
    LineWriter out;
    // app_state_from_text reads this leading 1 back and discards it.
    out.line(1);
    out.line(finite_number_text(state.glowIntensity, defaults.glowIntensity));
    // The reader accepts the palette only when it holds exactly APP_STATE_PALETTE_COLORS triples.
    for (const MultipleColorPicker::HSV& hsv : state.palette) {
        out.line(hsv.hue, hsv.saturation, hsv.value);
    }
    out.line(state.colorIndex);
    out.color(state.background);
    out.color(state.customSwatch);
    out.line(state.brushOption);
    out.line(state.symmetryOption);
    out.line(state.pauseIndex);
    out.line(state.colorModeIndex);
    out.line(finite_number_text(state.ang2, defaults.ang2), finite_number_text(state.ang3, defaults.ang3));
    out.line(finite_number_text(state.scaleeCounter, defaults.scaleeCounter),
             finite_number_text(state.scaleeTopLine, defaults.scaleeTopLine));
    for (int row = 0; row < BRUSH_PRESET_ROWS; ++row) {
        for (int column = 0; column < APP_STATE_PRESET_VALUES; ++column) {
            // Each preset row ends with a space before the newline, which the reader skips as
            // whitespace.
            out.stream() << finite_number_text(state.presets[row][column], defaultPresets[row][column])
                         << ' ';
        }
        out.stream() << '\n';
    }
    // The version comes last, as a word, so a file that lacks it still parses.
    out.line(state.version);
    return out.text();
}

AppStateItems app_state_from_text(std::istream& in)
{
    const std::vector<std::vector<float>> defaultPresets = makeDefaultBrushPresets();
    const std::function<bool(int)> anyInt = [](int) { return true; };
    const std::function<bool(double)> finite = isFinite;
    AppStateItems items;
    ItemReader reader(in);
    // Discards the leading 1. Any integer is accepted, but it must read, or every later item
    // fails.
    reader.read(anyInt);
    // Example: 2.0 is accepted, while 2.5 or -0.1 counts an error and leaves glowIntensity empty.
    items.glowIntensity = reader.read<double>([](double g) { return g >= 0.0 && g <= MAX_GLOW_INTENSITY; });
    items.palette = reader.readPalette();
    items.colorIndex = reader.read(indexBelow(PALETTE_OPTION_COUNT));
    items.background = reader.readColor();
    items.customSwatch = reader.readColor();
    items.brushOption = reader.read(indexBelow(BRUSH_TYPE_COUNT));
    items.symmetryOption = reader.read(indexBelow(SYMMETRY_OPTION_COUNT));
    items.pauseIndex = reader.read(indexBelow(TOGGLE_STATES));
    items.colorModeIndex = reader.read(indexBelow(TOGGLE_STATES));
    items.ang2 = reader.read(finite);
    items.ang3 = reader.read(finite);
    items.scaleeCounter = reader.read(finite);
    items.scaleeTopLine = reader.read(finite);
    for (int row = 0; row < BRUSH_PRESET_ROWS; ++row) {
        for (int column = 0; column < APP_STATE_PRESET_VALUES; ++column) {
            // A rejected value leaves its slot empty, so preset_rows_with keeps the current value
            // there.
            const std::optional<double> value = reader.read<double>(
                [&](double v) { return isPresetValueInRange(row, column, v, defaultPresets); });
            if (value) {
                items.presets[row][column] = static_cast<float>(*value);
            }
        }
    }
    // The version word may be missing; a number that does not read may not.
    items.malformed = reader.failed();
    // Read after failed() is taken, since a missing word sets the fail bit itself.
    items.version = reader.readWord();
    items.errors = reader.errors();
    return items;
}

AppStateItems read_app_state_file(const std::string& path)
{
    // Only a regular file is the program's own to move aside; anything else counts as missing.
    ofRegularFile file(path);
    // Returns a default-constructed AppStateItems and moves nothing.
    if (file.isMissing()) {
        return AppStateItems();
    }
    std::string text;
    // A file that is not open, or whose readRest fails, counts as broken and yields empty items.
    const bool read = file.isOpen() && file.readRest(text, APP_STATE_MAX_BYTES);
    std::istringstream in(text);
    AppStateItems items = read ? app_state_from_text(in) : AppStateItems();
    // Out-of-range items alone do not move the file; only a failed read or numbers that stop short
    // do.
    if (!read || items.malformed) {
        keep_broken_file_aside(path, "unreadable state file");
    }
    return items;
}

bool write_app_state_file(const std::string& path, const AppState& state)
{
    // The whole text is built first and handed to ofWriteFileReplacing in one piece.
    return ofWriteFileReplacing(path, app_state_to_text(state));
}

std::vector<std::vector<float>> preset_rows_with(const AppStateItems& items, const BrushPresetTable& current)
{
    std::vector<std::vector<float>> rows;
    for (int row = 0; row < BRUSH_PRESET_ROWS; ++row) {
        const BrushPreset& values = current.row(row);
        // Each row starts as a copy of the current preset, including the values past
        // APP_STATE_PRESET_VALUES, which the file does not hold.
        rows.emplace_back(values.begin(), values.end());
        for (int column = 0; column < APP_STATE_PRESET_VALUES; ++column) {
            // value_or keeps the current value wherever the file's item was empty.
            rows.back()[column] = items.presets[row][column].value_or(rows.back()[column]);
        }
    }
    return rows;
}
