// "preferences.txt": the exact lines, and what a damaged file gives.
#include "support/pipe_watchdog.h"
#include "test_artwork_support.h"
#include "test_locale_guard.h"
#include "verandel/artwork/AppStateFile.h"
#include "verandel/artwork/UsageStats.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>
#include <sstream>

using namespace artwork_test;

namespace {

// Every test compares against these exact bytes or edits them word by word, so they are read from
// the test data folder each time.
std::string golden()
{
    const std::vector<char> bytes = readFile(VERANDEL_TEST_DATA_DIR "/preferences.txt");
    return std::string(bytes.begin(), bytes.end());
}

// The state that the golden file holds.
AppState goldenState()
{
    AppState state;
    state.glowIntensity = 1.4;
    // Five hue, saturation, value triples, which are the 15 palette words from word 2 on; the read
    // test checks entry 3 as hue 3, saturation 246 and entry 4 as value 204.
    state.palette = {{170, 255, 204}, {191, 255, 204}, {219, 247, 204}, {3, 246, 204}, {42, 255, 204}};
    state.colorIndex = 2;
    state.background = ofColor(10, 20, 30, 255);
    state.customSwatch = ofColor(200, 100, 50, 255);
    state.brushOption = 3;
    state.symmetryOption = 2;
    state.pauseIndex = 1;
    state.colorModeIndex = 0;
    // The file keeps only six significant digits, so this value reads back as 12345.7 rather than
    // 12345.678.
    state.ang2 = 12345.678;
    state.ang3 = -0.25;
    // The very large and very small magnitudes must survive the text round trip; the read test
    // expects exactly 1e6 and 1e-5.
    state.scaleeCounter = 1e6;
    state.scaleeTopLine = 1e-5;
    // The golden presets are the default table, so a change to makeDefaultBrushPresets() also
    // changes what the golden file must hold.
    const auto defaults = makeDefaultBrushPresets();
    for (int row = 0; row < BRUSH_PRESET_ROWS; ++row)
        for (int column = 0; column < APP_STATE_PRESET_VALUES; ++column)
            state.presets[row][column] = defaults[row][column];
    state.version = "1.1.0";
    return state;
}

AppStateItems parse(const std::string& text)
{
    // A string stream lets each case feed app_state_from_text any text, the empty one included.
    std::istringstream in(text);
    return app_state_from_text(in);
}

// The golden text with the blank-separated word at `index` replaced.
std::string withWord(std::size_t index, const std::string& word)
{
    // Words are split on blanks and newlines only, and the file is reread on each call so that
    // cases cannot affect one another.
    std::string text = golden();
    std::size_t start = 0;
    for (std::size_t i = 0; i < index; ++i) {
        // Each step skips the current word, then the separators after it. For index 1,
        // find_first_of from 0 reaches the end of word 0, and find_first_not_of reaches the start
        // of word 1; for index 0 the loop does not run, so start stays 0.
        start = text.find_first_not_of(" \n", text.find_first_of(" \n", start));
    }
    const std::size_t end = text.find_first_of(" \n", start);
    // Only the chosen word changes, so every later word keeps its position unless the new word
    // itself holds a blank.
    return text.replace(start, end - start, word);
}

// Word positions in the golden file.
constexpr std::size_t WORD_GLOW = 1;
// Five triples take 15 words, so the colour index falls at 2 + 15 = 17.
constexpr std::size_t WORD_PALETTE = 2; // 15 words
constexpr std::size_t WORD_COLOR_INDEX = 17;
// The background takes words 18 to 20, and the swatch takes 21 to 23, which puts the brush option
// at 24.
constexpr std::size_t WORD_BACKGROUND = 18; // 3 words
constexpr std::size_t WORD_SWATCH = 21;     // 3 words
constexpr std::size_t WORD_BRUSH = 24;
constexpr std::size_t WORD_SYMMETRY = 25;
constexpr std::size_t WORD_PAUSE = 26;
constexpr std::size_t WORD_MODE = 27;
// ang2 is at 28, followed by ang3 at 29 and scaleeCounter at 30, which puts the top line at 31, in
// the order goldenState sets them.
constexpr std::size_t WORD_ANG2 = 28;
constexpr std::size_t WORD_TOP_LINE = 31;
// Six preset rows of ten values each; the tables reach row 3 at WORD_PRESETS + 30 and row 5 at
// WORD_PRESETS + 50.
constexpr std::size_t WORD_PRESETS = 32; // 60 words
// All 60 preset words come after the top line, so a top line that does not read also costs every
// preset item in the error count.
constexpr int ITEMS_AFTER_TOP_LINE = 60;

TEST(AppStateFile, WritesTheGoldenLines)
{
    // The writer has to reproduce the golden bytes exactly, blanks and line ends included.
    EXPECT_EQ(app_state_to_text(goldenState()), golden());
}

TEST(AppStateFile, WritesTheSameBytesInAGermanLocale)
{
    // The German locale writes numbers with a decimal comma. The writer and the reader must both
    // ignore the locale, so that the bytes match and 1.4 reads back as 1.4.
    const ScopedLocaleAndZone german("de_DE.UTF-8", "UTC");
    // Test machines without this locale skip the test instead of failing it.
    if (!german.available())
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    EXPECT_EQ(app_state_to_text(goldenState()), golden());
    const AppStateItems items = parse(golden());
    EXPECT_EQ(items.errors, 0);
    EXPECT_EQ(items.glowIntensity, 1.4);
    EXPECT_EQ(items.ang3, -0.25);
}

TEST(AppStateFile, WritesDefaultsInPlaceOfNumbersThatAreNotFinite)
{
    // Each non-finite value must be written as the item's default, so the file stays readable.
    AppState state = goldenState();
    state.glowIntensity = std::numeric_limits<double>::quiet_NaN();
    state.ang2 = std::numeric_limits<double>::infinity();
    state.scaleeTopLine = -std::numeric_limits<double>::infinity();
    state.presets[0][PRESET_SIZE] = std::numeric_limits<float>::quiet_NaN();
    const std::string text = app_state_to_text(state);
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.find("inf"), std::string::npos);
    const AppStateItems items = parse(text);
    EXPECT_EQ(items.errors, 0);
    EXPECT_EQ(items.glowIntensity, 1.0);
    EXPECT_EQ(items.ang2, 0.0);
    EXPECT_EQ(items.scaleeTopLine, 1.0);
    EXPECT_EQ(items.presets[0][PRESET_SIZE], 1.5f);
}

TEST(AppStateFile, ReadsEveryItemOfTheGoldenFile)
{
    const AppStateItems items = parse(golden());
    const AppState expected = goldenState();
    EXPECT_EQ(items.errors, 0);
    EXPECT_EQ(items.glowIntensity, 1.4);
    ASSERT_TRUE(items.palette);
    ASSERT_EQ(items.palette->size(), 5u);
    EXPECT_EQ((*items.palette)[3].hue, 3);
    EXPECT_EQ((*items.palette)[3].saturation, 246);
    EXPECT_EQ((*items.palette)[4].value, 204);
    EXPECT_EQ(items.colorIndex, 2);
    EXPECT_EQ(items.background, expected.background);
    EXPECT_EQ(items.customSwatch, expected.customSwatch);
    EXPECT_EQ(items.brushOption, 3);
    EXPECT_EQ(items.symmetryOption, 2);
    EXPECT_EQ(items.pauseIndex, 1);
    EXPECT_EQ(items.colorModeIndex, 0);
    // This is the six-digit rounding of 12345.678.
    EXPECT_EQ(items.ang2, 12345.7);
    EXPECT_EQ(items.ang3, -0.25);
    EXPECT_EQ(items.scaleeCounter, 1e6);
    EXPECT_EQ(items.scaleeTopLine, 1e-5);
    for (int row = 0; row < BRUSH_PRESET_ROWS; ++row)
        for (int column = 0; column < APP_STATE_PRESET_VALUES; ++column)
            EXPECT_EQ(items.presets[row][column], expected.presets[row][column]) << row << ", " << column;
    EXPECT_EQ(items.version, "1.1.0");
}

TEST(AppStateFile, DamagedItemsCountAndKeepTheirDefaults)
{
    // The cut falls just before the first text "10 50 1 1.5", so everything up to and including
    // the top line still reads and all 60 preset words are missing.
    const std::string cutAfter16 = golden().substr(0, golden().find("10 50 1 1.5"));
    // Each case gives a damaged text, the number of items that must count as errors, and a check.
    // The check shows that the damaged item is unset while a neighbouring item keeps its value.
    const struct
    {
        const char* what;
        std::string text;
        int errors;
        std::function<bool(const AppStateItems&)> check;
    } cases[] = {
        {"cut after line 16", cutAfter16, 60,
         [](const AppStateItems& i) {
             // Items that were not read stay unset, so both the first and the last preset cell
             // test false.
             return i.scaleeTopLine == 1e-5 && !i.presets[0][0] && !i.presets[5][9];
         }},
        {"empty", "", 1 + 1 + 1 + 1 + 2 + 4 + 4 + 60,
         [](const AppStateItems& i) { return !i.glowIntensity; }},
        {"a palette triple out of range", withWord(WORD_PALETTE + 4, "256"), 1,
         [](const AppStateItems& i) { return !i.palette && i.colorIndex == 2 && i.presets[5][9] == 255.0f; }},
        {"a palette triple that does not read", withWord(WORD_PALETTE + 4, "x"), 1 + 1 + 2 + 4 + 4 + 60,
         [](const AppStateItems& i) { return !i.palette && !i.colorIndex; }},
        {"a negative colour component", withWord(WORD_BACKGROUND + 1, "-1"), 1,
         [](const AppStateItems& i) { return !i.background && i.customSwatch; }},
        {"a swatch component of 300", withWord(WORD_SWATCH + 2, "300"), 1,
         [](const AppStateItems& i) { return !i.customSwatch && i.brushOption == 3; }},
        {"palette option 7", withWord(WORD_COLOR_INDEX, "7"), 1,
         [](const AppStateItems& i) { return !i.colorIndex && i.background; }},
        {"palette option 6 (white)", withWord(WORD_COLOR_INDEX, "6"), 0,
         [](const AppStateItems& i) { return i.colorIndex == 6; }},
        {"the brush-settings entry", withWord(WORD_BRUSH, "5"), 1,
         [](const AppStateItems& i) { return !i.brushOption && i.symmetryOption == 2; }},
        {"symmetry option 4", withWord(WORD_SYMMETRY, "4"), 1,
         [](const AppStateItems& i) { return !i.symmetryOption; }},
        {"pause toggle -1", withWord(WORD_PAUSE, "-1"), 1,
         [](const AppStateItems& i) { return !i.pauseIndex; }},
        {"colour mode 2", withWord(WORD_MODE, "2"), 1,
         [](const AppStateItems& i) { return !i.colorModeIndex; }},
        {"glow above the slider", withWord(WORD_GLOW, "2.5"), 1,
         [](const AppStateItems& i) { return !i.glowIntensity && i.palette; }},
        {"glow written as nan", withWord(WORD_GLOW, "nan"), 1 + 1 + 1 + 2 + 4 + 4 + 60,
         [](const AppStateItems& i) { return !i.glowIntensity && !i.palette; }},
        {"a rotation beyond double", withWord(WORD_ANG2, "1e999"), 1 + 3 + 60,
         [](const AppStateItems& i) { return !i.ang2 && !i.ang3; }},
        {"text instead of a number", withWord(WORD_TOP_LINE, "abc"), 1 + ITEMS_AFTER_TOP_LINE,
         [](const AppStateItems& i) { return i.scaleeCounter && !i.scaleeTopLine; }},
        {"Normal brush with 11 lines", withWord(WORD_PRESETS + PRESET_LINE_COUNT, "11"), 1,
         [](const AppStateItems& i) { return !i.presets[0][PRESET_LINE_COUNT] && i.presets[0][1]; }},
        {"Normal brush size 20.5", withWord(WORD_PRESETS + PRESET_SIZE, "20.5"), 0,
         [](const AppStateItems& i) { return i.presets[0][PRESET_SIZE] == 20.5f; }},
        {"Normal brush size 0.4", withWord(WORD_PRESETS + PRESET_SIZE, "0.4"), 1,
         [](const AppStateItems& i) { return !i.presets[0][PRESET_SIZE]; }},
        {"Normal brush opacity 0.9 (below 20 / 20)", withWord(WORD_PRESETS + PRESET_OPACITY, "0.9"), 1,
         [](const AppStateItems& i) { return !i.presets[0][PRESET_OPACITY]; }},
        {"Dotted brush opacity 255", withWord(WORD_PRESETS + 30 + PRESET_OPACITY, "255"), 0,
         [](const AppStateItems& i) { return i.presets[3][PRESET_OPACITY] == 255.0f; }},
        {"Normal brush span 0", withWord(WORD_PRESETS + PRESET_SPAN, "0"), 1,
         [](const AppStateItems& i) { return !i.presets[0][PRESET_SPAN]; }},
        {"sixth row size beyond a float", withWord(WORD_PRESETS + 50 + PRESET_SIZE, "1e39"), 1,
         [](const AppStateItems& i) { return !i.presets[5][PRESET_SIZE] && i.presets[5][PRESET_SPAN]; }},
        {"sixth row size 40 (no slider)", withWord(WORD_PRESETS + 50 + PRESET_SIZE, "40"), 0,
         [](const AppStateItems& i) { return i.presets[5][PRESET_SIZE] == 40.0f; }},
        {"another first line and version", withWord(0, "7"), 0,
         [](const AppStateItems& i) { return i.glowIntensity == 1.4; }},
    };
    // An out-of-range value costs only its own item: 256 in a palette triple leaves the colour
    // index at 2. A word that does not read stops the reading there. "x" in the palette costs the
    // palette, the colour index, two colours, four options, four numbers and 60 presets: 1 + 1 + 2
    // + 4 + 4 + 60 = 72. Text like "nan", or 1e999 beyond a double, counts as a word that does not
    // read. The first word is not checked: 7 there gives no error.
    for (const auto& c : cases) {
        const AppStateItems items = parse(c.text);
        EXPECT_EQ(items.errors, c.errors) << c.what;
        EXPECT_TRUE(c.check(items)) << c.what;
    }
}

TEST(AppStateFile, PresetRowsTakeTheValuesReadOverTheCurrentOnes)
{
    AppStateItems items;
    // Only these two cells are read; all other cells stay unset.
    items.presets[1][PRESET_SIZE] = 7.5f;
    items.presets[4][PRESET_OPACITY] = 30.0f;
    BrushPresetTable current;
    // Each unset cell takes the value from the current table, which, as built here, holds the
    // defaults.
    const std::vector<std::vector<float>> rows = preset_rows_with(items, current);
    const auto defaults = makeDefaultBrushPresets();
    ASSERT_EQ(rows.size(), std::size_t(BRUSH_PRESET_ROWS));
    for (int row = 0; row < BRUSH_PRESET_ROWS; ++row) {
        ASSERT_EQ(rows[row].size(), std::size_t(BRUSH_PRESET_VALUES));
        for (int column = 0; column < BRUSH_PRESET_VALUES; ++column) {
            const bool replaced =
                (row == 1 && column == PRESET_SIZE) || (row == 4 && column == PRESET_OPACITY);
            if (!replaced) {
                EXPECT_EQ(rows[row][column], defaults[row][column]) << row << ", " << column;
            }
        }
    }
    EXPECT_EQ(rows[1][PRESET_SIZE], 7.5f);
    EXPECT_EQ(rows[4][PRESET_OPACITY], 30.0f);
}

TEST(AppStateFile, ReplacesTheFileWholeAndLeavesNoTemporaryFile)
{
    Folder folder;
    const std::string path = folder.path("preferences.txt");
    // A missing file reads with no errors and with every item unset, as on a first start.
    EXPECT_EQ(read_app_state_file(path).errors, 0) << "a missing file is no error";
    EXPECT_FALSE(read_app_state_file(path).glowIntensity);
    ASSERT_TRUE(write_app_state_file(path, goldenState()));
    const std::vector<char> written = readFile(path);
    EXPECT_EQ(std::string(written.begin(), written.end()), golden());
    // After a successful write, only the preferences file stands in the folder: no temporary file
    // is left beside it.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"preferences.txt"});

    // A full disk: the old file stays whole.
    AppState changed = goldenState();
    changed.colorIndex = 4;
    // The write runs in a child process; a false return from the lambda gives status 1.
    const int status = runInChild([&] {
        // With SIGXFSZ ignored, writing past the file size limit fails with an error instead of
        // ending the child.
        std::signal(SIGXFSZ, SIG_IGN);
        // A 100-byte limit is smaller than the golden text, so the new file cannot be written
        // whole.
        const rlimit limit{100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        return write_app_state_file(path, changed);
    });
    EXPECT_EQ(status, 1);
    // The old bytes must remain unchanged after the failed write, with no partial file or leftover
    // beside them.
    EXPECT_EQ(readFile(path), written);
    EXPECT_EQ(folder.names(), std::vector<std::string>{"preferences.txt"});
    // A folder at the path reads like a missing file: no error.
    EXPECT_EQ(read_app_state_file(folder.root()).errors, 0) << "a folder reads as no file";
}

// The state folder's own files: anything but a regular file in their place reads as no file, and
// is neither moved aside nor replaced.
TEST(StateFiles, WhatIsNoRegularFileIsPassedOverAndLeftAsItIs)
{
    // One timestamp is shared by the read and write lambdas of the stats file.
    const std::time_t now = std::time(nullptr);
    const struct
    {
        const char* name;
        std::function<bool(const std::string&)> readsAsMissing;
        std::function<bool(const std::string&)> write;
    } files[] = {
        {"preferences.txt",
         [](const std::string& path) {
             const AppStateItems items = read_app_state_file(path);
             return items.errors == 0 && !items.glowIntensity;
         },
         [](const std::string& path) { return write_app_state_file(path, goldenState()); }},
        {"stats.txt",
         [now](const std::string& path) {
             std::ostringstream out;
             const LoadedStats loaded = load_stats_file(path, now, out);
             // A stats file that cannot be read must ask for a rewrite, with counter 0 and nothing
             // logged. The last line word of the path must also come back empty.
             return loaded.rewrite && loaded.stats.counter == 0 && out.str().empty() &&
                    last_line_word(path).empty();
         },
         [now](const std::string& path) {
             return write_stats_file(path, {1, now});
         }},
    };
    for (const auto& file : files) {
        // Each kind of entry that is not a regular file is tried for both state files, in a fresh
        // folder each time.
        for (const NoRegularFile& kind : noRegularFiles()) {
            const std::string what = std::string(file.name) + " as " + kind.what;
            Folder folder;
            const std::string path = folder.path(file.name);
            ASSERT_TRUE(kind.make(path)) << what;
            struct stat before = {};
            // lstat describes a symlink itself rather than its target, so before and after compare
            // the entry in the folder.
            ASSERT_EQ(0, ::lstat(path.c_str(), &before)) << what;

            // Watches for a read that opens a named pipe and blocks while it waits for a writer;
            // finish() reports whether the read waited.
            PipeWatchdog watchdog(path);
            EXPECT_TRUE(file.readsAsMissing(path)) << what;
            ASSERT_FALSE(watchdog.finish()) << what << ": a read waited for a writer to the pipe";
            // The write must refuse to go ahead. The unchanged inode then shows that the entry was
            // neither replaced nor moved.
            EXPECT_FALSE(file.write(path)) << what;
            struct stat after = {};
            ASSERT_EQ(0, ::lstat(path.c_str(), &after)) << what;
            EXPECT_EQ(after.st_ino, before.st_ino) << what;
            // Exactly one entry may remain, the original one.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.root()), {}), 1)
                << what << ": nothing beside it, neither a copy kept aside nor a temporary file";
        }
    }
}

} // namespace
