/*
 * Tests the pure helpers behind artwork handling, each against a table of inputs checked case by
 * case. The helpers turn a stored glow intensity into a slider position, pick a symmetry option
 * from a map keyed by type, copy the view state into an ArtworkInfo and back, and compare artwork
 * paths. The view test shows the call order: artwork_info_for_view builds the info, then
 * apply_stored_view writes it into a fresh ViewAnimation.
 */
#include "verandel/SymmetryType.h"
#include "verandel/artwork/ArtworkOperations.h"
#include "verandel/ui/BrushSliders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

TEST(ArtworkOperations, EveryGlowSliderPositionComesBackFromItsSavedText)
{
    // The slider sets intensity = position / 10 x 2 (in float); the file keeps six digits.
    for (int position = 0; position <= 10; ++position) {
        // Position 7 gives 7 / 10 x 2 = 1.4f, which "%g" writes as "1.4"; strtod of that text must
        // map back to exactly 7, so the helper has to absorb the float-to-text-to-float
        // difference.
        const float intensity = position / 10.0f * 2.0f;
        char text[32];
        std::snprintf(text, sizeof(text), "%g", static_cast<double>(intensity));
        EXPECT_EQ(glow_slider_position(static_cast<float>(std::strtod(text, nullptr)), 10, 2.0f), position)
            << text;
    }
}

TEST(ArtworkOperations, GlowFromAFileStaysOnTheSlider)
{
    const double inf = std::numeric_limits<double>::infinity();
    // 1.99 is 9.95 steps and expects 9, and 0.19 is 0.95 steps and expects 0, so fractions are not
    // rounded up; values past either end, infinities and NaN pin to 0 or 10.
    const std::vector<std::pair<double, int>> cases = {
        {1.4, 7},  {1.99, 9},   {0.19, 0},   {2.0, 10}, {2.5, 10},
        {-0.5, 0}, {1e300, 10}, {-1e300, 0}, {inf, 10}, {std::nan(""), 0},
    };
    for (const auto& [intensity, position] : cases)
        EXPECT_EQ(glow_slider_position(static_cast<float>(intensity), 10, 2.0f), position) << intensity;
}

TEST(ArtworkOperations, SymmetryTypesWithoutAnEntrySelectTheFirst)
{
    const std::map<int, int> options = {{CIRCLE, 0}, {KALEIDO_HEXAGON, 1}, {SQUARE, 2}, {KALEIDO_SQUARE, 3}};
    // HEXAGON has no entry in the map, and -1 and 99 are no type at all; all three expect option
    // 0.
    const std::vector<std::pair<int, int>> cases = {
        {CIRCLE, 0}, {KALEIDO_HEXAGON, 1}, {SQUARE, 2}, {KALEIDO_SQUARE, 3}, {HEXAGON, 0}, {-1, 0}, {99, 0},
    };
    for (const auto& [type, option] : cases)
        EXPECT_EQ(symmetry_option_for(options, type), option) << "type " << type;
}

TEST(ArtworkOperations, SavedViewComesBackButTheScaleLimitsStay)
{
    ViewAnimation saved;
    saved.mAng2 = 12345.7;
    saved.mAng3 = -30.5;
    saved.mScaleeCounter = 2.5;
    saved.mScaleeTopLine = 1.25;
    saved.mScaleeWaveRange = 0.125;
    saved.mScalee = 0.75;
    saved.mMinScalee = 0.1;
    saved.mMaxScalee = 9.0;
    // The last argument lands in info.version, as the check below shows.
    const ArtworkInfo info = artwork_info_for_view(saved, SQUARE, 1.4f, true, ofColor(10, 20, 30, 255), 0);
    EXPECT_EQ(info.symmetryType, SQUARE);
    EXPECT_FLOAT_EQ(static_cast<float>(info.glowIntensity), 1.4f);
    EXPECT_TRUE(info.isPaused);
    EXPECT_EQ(info.bgColor, ofColor(10, 20, 30, 255));
    EXPECT_EQ(info.version, 0);
    EXPECT_EQ(info.minScalee, 0.1);
    EXPECT_EQ(info.maxScalee, 9.0);

    ViewAnimation opened;
    apply_stored_view(info, opened);
    EXPECT_EQ(opened.mAng2, 12345.7);
    EXPECT_EQ(opened.mAng3, -30.5);
    EXPECT_EQ(opened.mScaleeCounter, 2.5);
    EXPECT_EQ(opened.mScaleeTopLine, 1.25);
    EXPECT_EQ(opened.mScaleeWaveRange, 0.125);
    EXPECT_EQ(opened.mScalee, 0.75);
    // The scale limits are written into the info but apply_stored_view leaves them alone, so the
    // opened view keeps a default ViewAnimation's limits while the animated fields come back
    // exactly.
    EXPECT_EQ(opened.mMinScalee, ViewAnimation().mMinScalee);
    EXPECT_EQ(opened.mMaxScalee, ViewAnimation().mMaxScalee);
}

TEST(ArtworkOperations, PathsCompareAsFiles)
{
    // A doubled slash and a "./" name the same file; a different name or an empty path does not.
    EXPECT_TRUE(same_artwork_path("/p/Gallery/a.vrd", "/p/Gallery//a.vrd"));
    EXPECT_TRUE(same_artwork_path("/p/Gallery/./a.vrd", "/p/Gallery/a.vrd"));
    EXPECT_FALSE(same_artwork_path("/p/Gallery/a.vrd", "/p/Gallery/a_2.vrd"));
    EXPECT_FALSE(same_artwork_path("/p/Gallery/a.vrd", ""));
}
