// The application state and the usage statistics in a real application object: nothing is
// written before the deferred start, a state file is applied by it, and changes are saved.
#include "app_driver.h"
#include "test_artwork_support.h"
#include "test_paint_gl.h"

#include "common/qt/folders.h"
#include "verandel/BrushPreset.h"
#include "verandel/SettingsFile.h"
#include "verandel/SymmetryType.h"
#include "verandel/artwork/ArtworkSerializer.h"

#include "kit/ofImage.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The deferred start comes with the first frame numbered above 22.
constexpr int kFramesToDeferredStart = 24;

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

std::string goldenState()
{
    // The artwork tests' golden file.
    return readText(VERANDEL_ARTWORK_TEST_DATA_DIR "/preferences.txt");
}

class AppStateTest : public painttest::GlTest
{
protected:
    void SetUp() override
    {
        mDriver = std::make_unique<AppDriver>();
        // A small canvas keeps the frames quick on the software renderer.
        app().allocateCanvas({100, 100}, false);
        mPrefs = (get_data_path() + "/prefs/").toStdString();
    }
    void TearDown() override { mDriver.reset(); }

    ofApp& app() { return mDriver->app(); }

    // Runs frames and returns what the program wrote on standard output meanwhile.
    std::string framesPrinting(int count)
    {
        ::testing::internal::CaptureStdout();
        mDriver->frames(count);
        return ::testing::internal::GetCapturedStdout();
    }

    std::unique_ptr<AppDriver> mDriver;
    std::string mPrefs;
};

TEST_F(AppStateTest, NothingIsWrittenBeforeTheDeferredStartAndEveryChangeAfterIt)
{
    EXPECT_TRUE(app().isNewAppVersion()) << "no state file yet";
    mDriver->frames(5);
    app().setBrushType(BRUSH_DOTTED);
    // Through the colour picker, whose own triples the state file keeps.
    app().setPaletteColors({{0, 255, 255}, {85, 255, 255}, {170, 255, 255}, {0, 0, 9}, {0, 0, 99}}, true);
    EXPECT_EQ(readText(mPrefs + "preferences.txt"), "");
    EXPECT_EQ(readText(mPrefs + "stats.txt"), "");

    const std::string out = framesPrinting(kFramesToDeferredStart);
    EXPECT_NE(out.find("App state loading finished with 0 errors.\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("Loaded start date is"), std::string::npos) << "a first start has no date to show";
    const std::vector<std::string> stats = lines(readText(mPrefs + "stats.txt"));
    ASSERT_EQ(stats.size(), 2u) << "a first start writes the statistics";
    EXPECT_EQ(stats[1], "0");
    EXPECT_EQ(app().brushType(), BRUSH_DOTTED);
    EXPECT_EQ(readText(mPrefs + "preferences.txt"), "") << "loading the state saves nothing";

    app().setBrushType(BRUSH_HAIRY);
    const std::vector<std::string> state = lines(readText(mPrefs + "preferences.txt"));
    ASSERT_EQ(state.size(), 23u);
    EXPECT_EQ(state[2], "0 255 255") << "the palette as hue, saturation, value";
    EXPECT_EQ(state[10], "1") << "line 11 holds the brush type";
    EXPECT_EQ(state[22], "1.1.0");
    EXPECT_FALSE(app().isNewAppVersion());
}

TEST_F(AppStateTest, TheDeferredStartAppliesTheStateFile)
{
    writeText(mPrefs + "preferences.txt", goldenState());
    const std::string out = framesPrinting(kFramesToDeferredStart);
    EXPECT_NE(out.find("App state loading finished with 0 errors.\n"), std::string::npos) << out;
    EXPECT_EQ(app().brushType(), BRUSH_DOTTED);
    EXPECT_EQ(app().symmetryType(), SQUARE);
    EXPECT_EQ(app().colorIndex(), 2);
    EXPECT_EQ(app().backgroundColor(), ofColor(10, 20, 30, 255));
    EXPECT_FLOAT_EQ(app().glowIntensity(), 1.4f);

    // Saved again, the lines that no frame changes come back as they were. The palette lines
    // (3 to 7) are the colour picker's own triples; without the interface the palette passes
    // through RGB, which cannot keep every triple.
    app().saveAppState(false);
    const std::vector<std::string> golden = lines(goldenState());
    const std::vector<std::string> saved = lines(readText(mPrefs + "preferences.txt"));
    ASSERT_EQ(saved.size(), golden.size());
    for (const int line : {1, 2, 8, 9, 11, 12, 13, 14, 17, 18, 19, 20, 21, 22, 23})
        EXPECT_EQ(saved[line - 1], golden[line - 1]) << "line " << line;
}

TEST_F(AppStateTest, AStateFileCutShortCountsItsMissingItems)
{
    const std::string golden = goldenState();
    writeText(mPrefs + "preferences.txt", golden.substr(0, golden.find("10 50 1 1.5")));
    const std::string out = framesPrinting(kFramesToDeferredStart);
    EXPECT_NE(out.find("App state loading finished with 60 errors.\n"), std::string::npos) << out;
    EXPECT_EQ(app().brushType(), BRUSH_DOTTED) << "the items before the cut apply";
}

// The defaults of a state file that does not read replace it only once it is kept aside whole.
TEST_F(AppStateTest, AStateFileThatDoesNotReadIsKeptAsideBeforeItIsReplaced)
{
    const std::string golden = goldenState();
    struct Case
    {
        const char* what;
        std::string text;
        bool keptAside;
    };
    const Case cases[] = {
        {"not a state file", "<?xml version=\"1.0\"?>\n<state/>\n", true},
        {"cut short", golden.substr(0, golden.find("10 50 1 1.5")), true},
        {"whole", golden, false},
    };
    for (const Case& c : cases) {
        mDriver->restart();
        std::filesystem::remove(mPrefs + "preferences.txt.broken");
        writeText(mPrefs + "preferences.txt", c.text);
        mDriver->frames(kFramesToDeferredStart);
        app().setBrushType(BRUSH_HAIRY);
        EXPECT_EQ(lines(readText(mPrefs + "preferences.txt")).size(), 23u)
            << c.what << ": the state is saved";
        EXPECT_EQ(readText(mPrefs + "preferences.txt.broken"), c.keptAside ? c.text : "") << c.what;
    }
}

// Temporaries of saves cut off in an earlier run go at the next start once they are an hour
// old and no writer holds them; a younger one may still be written.
TEST_F(AppStateTest, AbandonedTemporariesBesideTheStateAndSettingsFilesGoAtStart)
{
    const std::string settingsFolder =
        std::filesystem::path(SettingsFile::defaultPath()).parent_path().string();
    std::filesystem::create_directories(settingsFolder);
    const std::string oldState = mPrefs + "preferences.txt~0123456789abcdef.replacing";
    const std::string oldSettings = settingsFolder + "/settings.xml~0123456789abcdef.replacing";
    const std::string youngSettings = settingsFolder + "/settings.xml~fedcba9876543210.replacing";
    for (const std::string& path : {oldState, oldSettings, youngSettings})
        writeText(path, "cut off");
    const auto twoHoursAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(2);
    std::filesystem::last_write_time(oldState, twoHoursAgo);
    std::filesystem::last_write_time(oldSettings, twoHoursAgo);

    mDriver->restart();
    EXPECT_FALSE(std::filesystem::exists(oldState));
    EXPECT_FALSE(std::filesystem::exists(oldSettings));
    EXPECT_TRUE(std::filesystem::exists(youngSettings));
}

// A painting kept at exit whose copy was cut off before it took its name is whole: a later start
// puts it in its place in the state folder, as the gallery does, and never removes it.
TEST_F(AppStateTest, AWholePaintingLeftInTheStateFolderTakesItsPlaceAtStart)
{
    const struct
    {
        const char* name;
        bool claimed; // the empty file that claimed the copy's name is there
    } cases[] = {{"20261213-101010.vrd", true}, {"20261213-111111.vrd", false}};
    std::vector<std::vector<char>> paintings;
    for (const auto& c : cases) {
        const std::string leftover = mPrefs + c.name + "~0123456789abcdef.replacing";
        ASSERT_TRUE(ArtworkSerializer().saveArtworkFile(artwork_test::noisePixels(16, 9, paintings.size()),
                                                        artwork_test::noisePixels(9, 9, paintings.size()),
                                                        artwork_test::sampleInfo(), leftover));
        std::filesystem::last_write_time(leftover, std::filesystem::file_time_type::clock::now() -
                                                       std::chrono::hours(2));
        if (c.claimed)
            writeText(mPrefs + c.name, "");
        paintings.push_back(artwork_test::readFile(leftover));
    }
    for (int start = 0; start < 2; ++start) {
        mDriver->restart();
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            EXPECT_EQ(artwork_test::readFile(mPrefs + cases[i].name), paintings[i])
                << cases[i].name << ", start " << start;
            EXPECT_FALSE(std::filesystem::exists(mPrefs + cases[i].name + "~0123456789abcdef.replacing"))
                << cases[i].name;
        }
    }
}

TEST_F(AppStateTest, AStartImageFillsTheCanvasUnlessItIsLargerThanAnyTexture)
{
    // A red start image, and a crafted one that claims 60000 x 60000 pixels.
    ofPixels red;
    red.allocate(8, 8, 3);
    red.setColor(ofColor(255, 0, 0));
    ASSERT_TRUE(ofSaveImage(red, mPrefs + "canvas.png"));
    // The program starts in the gallery, which hides the scene: the canvas itself is read.
    mDriver->frames(kFramesToDeferredStart + 1);
    ofPixels scene;
    app().canvasFbo().readToPixels(scene);
    const ofColor centre = scene.getColor(scene.getWidth() / 2, scene.getHeight() / 2);
    EXPECT_GT(centre.r, 200) << painttest::describe(centre);
    EXPECT_LT(centre.g, 60) << painttest::describe(centre);

    writeText(mPrefs + "canvas.png", artwork_test::pngHeader(60000, 60000, 8, 64));
    app().setBackgroundColor(ofColor(0, 0, 0), false, false, false);
    app().loadPrefsCanvas();
    mDriver->frames(2);
    ofPixels after;
    app().canvasFbo().readToPixels(after);
    EXPECT_EQ(after.getColor(after.getWidth() / 2, after.getHeight() / 2), ofColor(0, 0, 0, 255));
}

TEST_F(AppStateTest, TenUsesOverThreeDaysMakeTheRatingRequestDue)
{
    // 1 January 2000, noon: long ago; twelve uses.
    writeText(mPrefs + "stats.txt", "1 0 100 12 0 0\n12\n");
    const std::string out = framesPrinting(kFramesToDeferredStart);
    EXPECT_NE(out.find("Loaded start date isSat Jan  1 12:00:00 2000\n\n"), std::string::npos) << out;
    EXPECT_EQ(readText(mPrefs + "stats.txt"), "1 0 100 12 0 0\n12\n") << "a file that read is not rewritten";
    EXPECT_TRUE(app().isRatingRequestDue());

    ::testing::internal::CaptureStdout();
    app().showRatingRequest();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "showing rating request\n");
    EXPECT_FALSE(app().isRatingRequestDue());
    EXPECT_EQ(lines(readText(mPrefs + "stats.txt")).at(1), "0");
    app().incrementStatsCounter();
    EXPECT_EQ(lines(readText(mPrefs + "stats.txt")).at(1), "1");
}

} // namespace
