// Brush presets: the default table, names, the range checks on rows from outside, the
// Catmull-Rom curve and the breathing dab size.
#include "verandel/BrushPreset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace {

// Joins a row's values with spaces so that failure messages show the whole row.
std::string describe(const std::vector<float>& row)
{
    std::ostringstream out;
    for (float v : row) {
        out << v << " ";
    }
    return out.str();
}

// Copies the preset's values into a vector so they compare with the expected rows and print
// through describe.
std::vector<float> as_vector(const BrushPreset& row)
{
    return {row.begin(), row.end()};
}

// Each row has eleven values. Going by the tests below, column 0 is the line count, 1 the dab
// count, 6 the aspect, 8 the span, 9 the opacity and 10 the maximum opacity.
TEST(BrushPreset, DefaultTableMatchesTheBrushes)
{
    const std::vector<std::vector<float>> expected = {
        {10, 50, 1.0f, 1.5f, 0.6f, 0.15f, 1.0f, 0, 3, 20, 20},
        {5, 150, 5.0f, 1.2f, 0.8f, 0.25f, 1.0f, 0, 3, 20, 20},
        {5, 20, 0.4f, 1.2f, 1.0f, 0.2f, 1.0f, 0, 4, 50, 50},
        {5, 1, 0.0f, 1.8f, 0.8f, 0.2f, 1.0f, 0, 4, 255, 255},
        {2, 50, 1.0f, 1.0f, 0.6f, 0.15f, 2.0f, 0, 10, 40, 40},
        {1, 10, 1.0f, 40.0f, 0.5f, 0.1f, 1.0f, 0, 6, 255, 255},
    };
    const auto rows = makeDefaultBrushPresets();
    ASSERT_EQ(rows.size(), expected.size());
    // A freshly built table must start with the same rows that makeDefaultBrushPresets returns.
    const BrushPresetTable table;
    for (std::size_t r = 0; r < expected.size(); ++r) {
        EXPECT_EQ(rows[r], expected[r]) << "row " << r << ": " << describe(rows[r]);
        EXPECT_EQ(as_vector(table.row(int(r))), expected[r]) << "table row " << r;
    }
}

// Types 5 and -1 sit just outside the five brushes. They give an empty name, and validity must
// agree with a non-empty name for every case.
TEST(BrushPreset, NamesOfEveryType)
{
    const std::pair<int, std::string> cases[] = {
        {BRUSH_NORMAL, "Normal Brush"},
        {BRUSH_HAIRY, "Hairy Brush"},
        {BRUSH_DASHED, "Dashed Brush"},
        {BRUSH_DOTTED, "Dotted Brush"},
        {BRUSH_CALLIGRAPHIC, "Calligraphic Brush"},
        {5, ""},
        {-1, ""},
    };
    for (const auto& [type, name] : cases) {
        EXPECT_EQ(brush_type_name(type), name) << "type " << type;
        EXPECT_EQ(is_valid_brush_type(type), !name.empty()) << "type " << type;
    }
}

TEST(BrushPreset, RowsFromOutsideAreBroughtIntoRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* what;
        std::vector<float> given;
        std::vector<float> expected;
    };
    // In the last case a non-finite value is not clamped to a bound: it takes the Normal default's
    // value. The infinite dab count comes back as 50, not MAX_BRUSH_DABS.
    const Case cases[] = {
        {"a slider row is kept",
         {7, 50, 1, 20.5f, 0.6f, 0.15f, 1, 0, 10, 1, 20},
         {7, 50, 1, 20.5f, 0.6f, 0.15f, 1, 0, 10, 1, 20}},
        {"no lines",
         {0, 50, 1, 1.5f, 0.6f, 0.15f, 1, 0, 3, 20, 20},
         {1, 50, 1, 1.5f, 0.6f, 0.15f, 1, 0, 3, 20, 20}},
        {"too many lines",
         {250, 50, 1, 1.5f, 0.6f, 0.15f, 1, 0, 3, 20, 20},
         {100, 50, 1, 1.5f, 0.6f, 0.15f, 1, 0, 3, 20, 20}},
        {"negative dabs, huge opacity",
         {10, -5, 1, 1.5f, 0.6f, 0.15f, 1, 0, 3, 900, 20},
         {10, 0, 1, 1.5f, 0.6f, 0.15f, 1, 0, 3, 255, 20}},
        {"millions of dabs",
         {10, 1e7f, 1, 1.5f, 0.6f, 0.15f, 1, 0, 3, 20, 20},
         {10, float(MAX_BRUSH_DABS), 1, 1.5f, 0.6f, 0.15f, 1, 0, 3, 20, 20}},
        {"aspect 0, negative span",
         {10, 50, 1, 1.5f, 0.6f, 0.15f, 0, 0, -3, 20, 20},
         {10, 50, 1, 1.5f, 0.6f, 0.15f, 1, 0, 0, 20, 20}},
        {"max. opacity 0",
         {10, 50, 1, 1.5f, 0.6f, 0.15f, 1, 0, 3, 20, 0},
         {10, 50, 1, 1.5f, 0.6f, 0.15f, 1, 0, 3, 20, 1}},
        {"not numbers",
         {nan, inf, 1, -inf, 0.6f, nan, 1, 0, 3, 20, 20},
         {10, 50, 1, 1.5f, 0.6f, 0.15f, 1, 0, 3, 20, 20}},
    };
    for (const Case& c : cases) {
        // A fresh table per case, so a row written by one case cannot show through in the next.
        BrushPresetTable table;
        ASSERT_TRUE(table.setRow(c.given, BRUSH_NORMAL)) << c.what;
        EXPECT_EQ(as_vector(table.row(BRUSH_NORMAL)), c.expected)
            << c.what << ": given " << describe(c.given) << " got "
            << describe(as_vector(table.row(BRUSH_NORMAL)));
    }
}

// A row of three values, index -1 and index BRUSH_PRESET_ROWS are all refused. setRows with a
// single row also reports false.
TEST(BrushPreset, MisshapenRowsAndIndicesAreRefused)
{
    BrushPresetTable table;
    const auto defaults = makeDefaultBrushPresets();
    EXPECT_FALSE(table.setRow({1, 2, 3}, BRUSH_NORMAL));
    EXPECT_FALSE(table.setRow(defaults[0], -1));
    EXPECT_FALSE(table.setRow(defaults[0], BRUSH_PRESET_ROWS));
    EXPECT_FALSE(table.setRows({defaults[1]}));
    // The one good row given was still taken.
    EXPECT_EQ(as_vector(table.row(0)), defaults[1]);
    // Row 1 still holds its default, which is defaults[1] anyway.
    EXPECT_EQ(as_vector(table.row(1)), defaults[1]);
    // An out-of-range type reads the Normal row instead of past the table.
    EXPECT_EQ(&table.row(99), &table.row(BRUSH_NORMAL));
    EXPECT_EQ(&table.row(-4), &table.row(BRUSH_NORMAL));
}

// The curve passes through p1 at t 0 and through p2 at t 1. With 0, 10, 20, 30 it gives 15 at t
// 0.5 and 30 at t 2.
TEST(BrushPreset, CatmullRomRunsThroughTheInnerPoints)
{
    struct Case
    {
        float p0, p1, p2, p3, t, expected;
    };
    const Case cases[] = {
        {0, 10, 20, 30, 0.0f, 10}, {0, 10, 20, 30, 1.0f, 20},
        {0, 10, 20, 30, 0.5f, 15}, {0, 0, 10, 10, 0.5f, 5}, // symmetric S: the middle
        {0, 10, 20, 30, 2.0f, 30},                          // a straight line extrapolates on it
        {5, 5, 5, 5, 3.7f, 5},                              // dots: all four points equal
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(catmullRom(c.p0, c.p1, c.p2, c.p3, c.t), c.expected)
            << c.p0 << " " << c.p1 << " " << c.p2 << " " << c.p3 << " at t " << c.t;
    }
}

// The wave is at its low at step 0, giving size × (1 − amp) × 1.1. It reaches its high when step ×
// freq is pi, and equals size × 1.1 at pi / 2.
TEST(BrushPreset, DabSizeBreathesWithTheWave)
{
    struct Case
    {
        const char* what;
        double size, amp, freq;
        int step;
        float uiScale, zoom, expected;
    };
    const double pi = 3.14159265358979323846;
    // Normal: (1 - 0.6) * 1.5 * 1.1 = 0.66 at the wave's low, 1.6 * 1.65 = 2.64 at its high.
    const Case cases[] = {
        {"Normal, step 0", 1.5, 0.6, 0.15, 0, 1.0f, 1.0f, 0.66f},
        {"Normal, half a period", 1.5, 0.6, pi / 21, 21, 1.0f, 1.0f, 2.64f},
        {"Normal, quarter period", 1.5, 0.6, pi / 20, 10, 1.0f, 1.0f, 1.65f},
        {"Normal, interface 2, zoom 0.5", 1.5, 0.6, 0.15, 0, 2.0f, 0.5f, 2.64f},
        {"Dashed falls to 0", 1.2, 1.0, 0.2, 0, 1.0f, 1.0f, 0.0f},
        {"amplitude above 1 is not negative", 1.2, 1.5, 0.2, 0, 1.0f, 1.0f, 0.0f},
        {"zoom 0 paints nothing", 1.5, 0.6, 0.15, 0, 1.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(dab_size(c.size, c.amp, c.freq, c.step, c.uiScale, c.zoom), c.expected, 1e-5) << c.what;
    }
}

TEST(BrushPreset, WorkingValuesTruncateTheCounts)
{
    BrushPreset row = {7.9f, 50.5f, 0.4f, 1.2f, 1.0f, 0.2f, 2.0f, 0.5f, 4, 49.9f, 50};
    const BrushWorkingValues v = BrushWorkingValues::fromPreset(row);
    EXPECT_EQ(v.lineCount, 7);
    EXPECT_EQ(v.dabCount, 50);
    EXPECT_EQ(v.skipDabs, 0);
    EXPECT_EQ(v.opacity, 49);
    EXPECT_FLOAT_EQ(float(v.segmentFraction), 0.4f);
    EXPECT_FLOAT_EQ(float(v.aspect), 2.0f);
}

} // namespace
