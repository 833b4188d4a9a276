/*
 * Checks how PointerSensitivity turns a pointer drag into spin-box steps. A static ReloadSettings
 * reads the mouse or tablet sensitivity, and GetPixelsPerStep combines it with the current display
 * DPI. Press sets an anchor, and AddMotion first waits for the pointer to leave a dead zone and
 * choose an axis, then accumulates pixels along that axis. TakeSteps and TakeFractionalSteps
 * divide the accumulated pixels by the pixels per step. The loaded settings are static, so the
 * fixture resets the DPI and reloads around every test so that nothing carries over from one
 * test's settings store to the next.
 */
#include "common/parameters/pointer_sensitivity.h"

#include "common/qt/dpi_manager.h"
#include "common/qt/settings.h"
#include "common/qt/test_data_folder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A pointer sensitivity over an empty settings store at a display scale the
// test chooses (96 DPI unless told otherwise).
class Sensitivity : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A multiplier of 1 leaves the DPI passed to setDpi as the only scale that varies between
        // cases.
        DpiManager::Instance().SetMultiplier(1.0f);
        setDpi(96);
        // Settings are read only on reload (see SettingsAreReadOnceAndAgainOnlyWhenReloaded), so
        // this load comes from this test's fresh folder and not from the store of an earlier test.
        PointerSensitivity::ReloadSettings();
    }

    void TearDown() override
    {
        // The loaded values are static and outlive the fixture; reloading at 96 DPI drops whatever
        // this test stored.
        setDpi(96);
        PointerSensitivity::ReloadSettings();
    }

    static void setDpi(int dpi) { DpiManager::Instance().SetSystemDpi(static_cast<float>(dpi)); }

    static void store(const char* key, const QVariant& value)
    {
        // The value has no effect on a PointerSensitivity until ReloadSettings runs.
        Settings settings;
        settings.BeginGroup("general");
        settings.setValue(key, value);
    }

    // Presses at the origin and leaves the dead zone to the right, so that the
    // next motions accumulate along the horizontal axis.
    void startHorizontalDrag()
    {
        // At 96 DPI the dead zone holds 3 px but not 4, so 10 px leaves it and puts the anchor at
        // (10, 0); later x values count from there.
        pointer.Press(0, 0);
        pointer.AddMotion(10, 0);
        // An ASSERT in a void helper only returns from the helper; the calling test goes on.
        ASSERT_TRUE(pointer.mActive);
    }

    ScopedDataFolder folder;
    PointerSensitivity pointer;
};

// Expected pixels per step for one sensitivity setting at 96 and 144 DPI; in the table the at144
// values equal the at96 values times 1.5 with halves rounded away from zero, e.g. 25 to 38 and -1
// to -2.
struct PixelsCase
{
    bool tablet;
    int setting;
    int at96;
    int at144;
};

} // namespace

TEST_F(Sensitivity, PixelsPerStepFollowTheSettingAndTheDisplayScale)
{
    // Higher settings mean fewer pixels per step; both devices reach 1 px at setting 100, and they
    // go negative by 105 for the mouse and by 122 for the tablet.
    const PixelsCase cases[] = {
        {false, 0, 50, 75}, {false, 50, 25, 38}, {false, 82, 9, 14}, {false, 100, 1, 2}, {false, 105, -1, -2},
        {true, 0, 10, 15},  {true, 50, 5, 8},    {true, 89, 2, 3},   {true, 100, 1, 2},  {true, 122, -1, -2},
    };
    for (const PixelsCase& c : cases) {
        store(c.tablet ? "spinbox_tablet_sensitivity" : "spinbox_mouse_sensitivity", c.setting);
        PointerSensitivity::ReloadSettings();
        pointer.mTablet = c.tablet;
        // The DPI changes after the reload and still changes the result, so the DPI is read on
        // each call while the setting stays cached.
        setDpi(96);
        EXPECT_EQ(pointer.GetPixelsPerStep(), c.at96) << (c.tablet ? "tablet " : "mouse ") << c.setting;
        setDpi(144);
        EXPECT_EQ(pointer.GetPixelsPerStep(), c.at144) << (c.tablet ? "tablet " : "mouse ") << c.setting;
    }
}

TEST_F(Sensitivity, DefaultsApplyWithoutSettingsAndForBrokenOnes)
{
    // The defaults, 9 px for the mouse and 2 for the tablet, are what the table gives for settings
    // 82 and 89.
    EXPECT_EQ(pointer.GetPixelsPerStep(), 9);
    pointer.mTablet = true;
    EXPECT_EQ(pointer.GetPixelsPerStep(), 2);

    // A value that is not a number falls back to the tablet default.
    store("spinbox_tablet_sensitivity", "plenty");
    PointerSensitivity::ReloadSettings();
    EXPECT_EQ(pointer.GetPixelsPerStep(), 2);
}

TEST_F(Sensitivity, SettingsAreReadOnceAndAgainOnlyWhenReloaded)
{
    EXPECT_EQ(pointer.GetPixelsPerStep(), 9);
    store("spinbox_mouse_sensitivity", 50);
    EXPECT_EQ(pointer.GetPixelsPerStep(), 9) << "moves do not read the settings file";
    PointerSensitivity::ReloadSettings();
    EXPECT_EQ(pointer.GetPixelsPerStep(), 25);
}

TEST_F(Sensitivity, DeadZoneHoldsUntilThePointerLeavesIt)
{
    struct Case
    {
        int dpi, x, y;
        bool leaves;
    };
    // At 96 DPI (3, 0) stays in the zone and (4, 0) leaves, and (2, 2) stays while (3, 1) leaves,
    // so the zone is measured neither by the larger coordinate nor by their sum; at 120 and 144
    // DPI it widens to 4 and 5 px.
    const Case cases[] = {
        {96, 3, 0, false},  {96, 0, -3, false}, {96, 4, 0, true},   {96, 3, 1, true},  {96, 2, 2, false},
        {144, 5, 0, false}, {144, 6, 0, true},  {120, 4, 0, false}, {120, 5, 0, true},
    };
    for (const Case& c : cases) {
        setDpi(c.dpi);
        // The same object serves every case; each Press restarts it, which is why a zone left in
        // one case does not leave mActive set for the next.
        pointer.Press(100, 100);
        pointer.AddMotion(100 + c.x, 100 + c.y);
        EXPECT_EQ(pointer.mActive, c.leaves) << "dpi " << c.dpi << " motion " << c.x << "," << c.y;
        EXPECT_EQ(pointer.mAccumulated, 0) << "leaving the dead zone adds nothing";
        if (!c.leaves) {
            EXPECT_EQ(pointer.mAnchorX, 100) << "the anchor stays at the press point";
            EXPECT_EQ(pointer.mAnchorY, 100);
        } else {
            EXPECT_EQ(pointer.mAnchorX, 100 + c.x) << "the anchor moves to where the zone was left";
        }
    }
}

TEST_F(Sensitivity, TheFirstMotionOutOfTheDeadZoneChoosesTheAxis)
{
    struct Case
    {
        int x, y;
        PointerSensitivity::Axis axis;
    };
    // The larger of |x| and |y| chooses the axis, and a tie such as (5, 5) goes to the horizontal
    // one.
    const Case cases[] = {
        {5, 5, PointerSensitivity::Axis::HORIZONTAL},
        {-5, 5, PointerSensitivity::Axis::HORIZONTAL},
        {4, -5, PointerSensitivity::Axis::VERTICAL},
        {-6, 1, PointerSensitivity::Axis::HORIZONTAL},
    };
    for (const Case& c : cases) {
        pointer.Press(0, 0);
        pointer.AddMotion(c.x, c.y);
        EXPECT_EQ(pointer.mAxis, c.axis) << c.x << "," << c.y;
    }
    // Once chosen, the axis holds: vertical motion on the horizontal axis adds nothing.
    startHorizontalDrag();
    // The anchor is at (10, 0), so this sample is 0 px horizontally however far it moves
    // vertically.
    pointer.AddMotion(10, -40);
    EXPECT_EQ(pointer.mAccumulated, 0);
}

TEST_F(Sensitivity, MotionIsTheTruncatedMeanOfTheLastTwoSamples)
{
    startHorizontalDrag();
    std::vector<int> totals;
    // Each motion has a vertical part, so that no event is a standstill.
    for (const int dx : {10, 20, 1, 0, 1, 0, -7}) {
        // Samples are offsets from the anchor, which stays at x = 10, not from the previous
        // motion, so a sample of 0 adds nothing.
        pointer.AddMotion(10 + dx, 1);
        totals.push_back(pointer.mAccumulated);
    }
    // 10; (10+20)/2=15; (20+1)/2=10; (1+0)/2=0; 0; 0; (0-7)/2=-3.
    EXPECT_EQ(totals, (std::vector<int>{10, 25, 35, 35, 35, 35, 32}));
}

TEST_F(Sensitivity, UpwardMotionCountsPositiveOnTheVerticalAxis)
{
    pointer.Press(0, 0);
    // Moving 10 px up leaves the zone vertically and sets the anchor at y = -10; -16 is then 6 px
    // further up.
    pointer.AddMotion(0, -10);
    ASSERT_EQ(pointer.mAxis, PointerSensitivity::Axis::VERTICAL);
    pointer.AddMotion(0, -16);
    EXPECT_EQ(pointer.mAccumulated, 6);
}

TEST_F(Sensitivity, WholeStepsKeepTheRemainderWithTheSignOfTheMotion)
{
    startHorizontalDrag();
    pointer.AddMotion(-10, 0); // 20 px to the left of the anchor
    ASSERT_EQ(pointer.mAccumulated, -20);

    // With false the steps are only reported: -20 px at 9 px per step is -2, and the pixels stay.
    const auto peek = pointer.TakeSteps(false);
    EXPECT_TRUE(peek.valid);
    EXPECT_EQ(peek.steps, -2);
    EXPECT_EQ(pointer.mAccumulated, -20);

    // With true the steps' pixels are removed: -20 - (-18) leaves -2, keeping the sign of the
    // motion.
    const auto taken = pointer.TakeSteps(true);
    EXPECT_EQ(taken.steps, -2);
    EXPECT_EQ(pointer.mAccumulated, -2);
}

TEST_F(Sensitivity, LessThanOneStepGivesOnlyAFraction)
{
    startHorizontalDrag();
    // 18 - 10 is 8 px past the anchor, short of one 9 px step.
    pointer.AddMotion(18, 0);
    ASSERT_EQ(pointer.mAccumulated, 8);
    EXPECT_FALSE(pointer.TakeSteps(true).valid);
    EXPECT_EQ(pointer.mAccumulated, 8);
    const auto fraction = pointer.TakeFractionalSteps();
    EXPECT_TRUE(fraction.valid);
    // The fraction is the accumulated pixels over the pixels per step, 8 / 9.
    EXPECT_DOUBLE_EQ(fraction.steps, 8.0 / 9.0);
}

TEST_F(Sensitivity, NothingIsTakenBeforeTheDeadZoneIsLeft)
{
    pointer.Press(0, 0);
    // Setting the pixels directly while the zone is not yet left shows that taking depends on the
    // drag being active, not on the amount.
    pointer.mAccumulated = 50;
    EXPECT_FALSE(pointer.TakeSteps(true).valid);
    EXPECT_FALSE(pointer.TakeFractionalSteps().valid);
}

TEST_F(Sensitivity, ZeroPixelsPerStepGivesNoSteps)
{
    // Setting 102 lies between the 1 px of setting 100 and the -1 px of 105 and gives 0 px per
    // step.
    store("spinbox_mouse_sensitivity", 102);
    PointerSensitivity::ReloadSettings();
    ASSERT_EQ(pointer.GetPixelsPerStep(), 0);
    startHorizontalDrag();
    pointer.AddMotion(60, 0);
    // With 50 px accumulated and nothing to divide by, both calls report invalid.
    EXPECT_FALSE(pointer.TakeSteps(true).valid);
    EXPECT_FALSE(pointer.TakeFractionalSteps().valid);
}

TEST_F(Sensitivity, TabletPressLastsForTheWholeDragOnly)
{
    pointer.mTablet = true;
    startHorizontalDrag();
    // 14 - 10 is 4 px past the anchor.
    pointer.AddMotion(14, 0);
    EXPECT_EQ(pointer.TakeSteps(true).steps, 2) << "4 px at the tablet's 2 px per step";
    pointer.Reset();
    EXPECT_TRUE(pointer.mTablet) << "Reset keeps the device";
    // Release ends the drag as Reset does and also clears mTablet, so the mouse's 9 px per step
    // applies again.
    pointer.Release(0, 0);
    EXPECT_FALSE(pointer.mTablet);
    EXPECT_FALSE(pointer.mActive);
    EXPECT_EQ(pointer.mAccumulated, 0);
    EXPECT_EQ(pointer.mAxis, PointerSensitivity::Axis::NONE);
    EXPECT_EQ(pointer.GetPixelsPerStep(), 9);
}
