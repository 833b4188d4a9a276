// Stroke integration: the view animation with its wheel-driven scale, the pointer smoothing,
// the two folds and the follower lines.
#include "verandel/GlowPass.h"
#include "verandel/KaleidoModel.h"
#include "verandel/StrokeIntegration.h"
#include "verandel/SymmetryType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Drives the stroke helpers directly on their public members: ViewAnimation stepped by frame time,
// PointerSmoother, StrokeFold over a built KaleidoModel, FollowerLines, and the glow mask helpers.
// Each test builds fresh objects, sets fields such as speeds or sectors by hand, calls the method
// under test and reads the fields back. ViewAnimation::advance takes a frame time, a second factor
// (1.0 here lets rotations run, 0.0 pauses them) and the symmetry type, which sets the scale and
// rotation that type imposes. StrokeFold needs the model to be built and the view to have advanced
// before fold is called.
constexpr double kFrame = 1.0 / 60.0;
// All five symmetry types, so the per-type loops cover each one.
constexpr int kAllTypes[] = {CIRCLE, KALEIDO_HEXAGON, KALEIDO_SQUARE, HEXAGON, SQUARE};

// Steady wheel input: one notch (scrollY 1 or -1, a third each) in every frame.
ViewAnimation after_wheel(int type, double notch, int frames)
{
    ViewAnimation view;
    for (int i = 0; i < frames; ++i) {
        // The notch is added to the zoom velocity before every step, as a steady wheel would do.
        view.mZoomVelocity += notch / 3.0;
        view.advance(kFrame, 1.0, type);
    }
    return view;
}

TEST(ViewAnimation, WheelReachesExactlyTheScaleLimits)
{
    // 600 frames, ten seconds at 60 per second, are enough to pin the scale to its limits exactly
    // and not merely near them.
    const ViewAnimation in = after_wheel(KALEIDO_HEXAGON, 1.0, 600);
    EXPECT_DOUBLE_EQ(in.mScalee, 1.5);
    const ViewAnimation out = after_wheel(KALEIDO_HEXAGON, -1.0, 600);
    EXPECT_DOUBLE_EQ(out.mScalee, 0.47);
    // And back in again through the phase flip, without a jump on the way.
    ViewAnimation view = out;
    double previous = view.mScalee;
    for (int i = 0; i < 600; ++i) {
        view.mZoomVelocity += 1.0 / 3.0;
        view.advance(kFrame, 1.0, KALEIDO_HEXAGON);
        // No single frame may move the scale by more than 0.1 while it crosses from the lower
        // limit back to the upper.
        EXPECT_LE(std::abs(view.mScalee - previous), 0.1) << "frame " << i;
        previous = view.mScalee;
    }
    EXPECT_DOUBLE_EQ(view.mScalee, 1.5);
}

TEST(ViewAnimation, EachTypeImposesItsScaleAndRotation)
{
    struct Expected
    {
        int type;
        double scalee;
        bool sceneTurns;
    };
    // The wheel moved the top line to its maximum 1.5 before.
    const Expected cases[] = {
        {CIRCLE, 1.0, true},   {KALEIDO_HEXAGON, 1.5, true}, {KALEIDO_SQUARE, 1.5, false},
        {HEXAGON, 1.0, false}, {SQUARE, 1.414, false},
    };
    for (const Expected& c : cases) {
        ViewAnimation view = after_wheel(c.type, 1.0, 300);
        // The turn before the half-second step; a type that turns the scene adds 0.5, one unit per
        // second at factor 1.
        const double ang3 = view.mAng3;
        view.advance(0.5, 1.0, c.type);
        EXPECT_DOUBLE_EQ(view.mScalee, c.scalee) << "type " << c.type;
        if (c.sceneTurns) {
            EXPECT_NEAR(view.mAng3 - ang3, 0.5, 1e-5) << "type " << c.type;
        } else {
            EXPECT_EQ(view.mAng3, 0.0) << "type " << c.type;
        }
        // mAng2 runs at 2 per second for every type: 300 frames are 5 s, plus 0.5 s gives 11; fmod
        // compares within one full turn.
        EXPECT_NEAR(std::fmod(view.mAng2, 360.0), std::fmod(2.0 * (300 * kFrame + 0.5), 360.0), 1e-3)
            << "the sector turns for every type " << c.type;
    }
}

TEST(ViewAnimation, PauseStopsRotationsButTheFlingStillCoastsAndDecays)
{
    ViewAnimation view;
    view.mAng2ExtraSpeed = 100.0;
    // Factor 0 pauses, so mAng3 stays 0, yet the extra speed still moves mAng2: 100 decays to 90
    // first, and 90 times 0.5 s gives 45.
    view.advance(0.5, 0.0, KALEIDO_HEXAGON);
    EXPECT_EQ(view.mAng3, 0.0);
    EXPECT_NEAR(view.mAng2, 90.0 * 0.5, 1e-4) << "decayed to 90 first, then applied";
    EXPECT_NEAR(view.mAng2ExtraSpeed, 90.0, 1e-9);
}

// The loop draws while the view coasts and rests after, calling settle() once per frame time:
// the speeds then are those of every frame drawn, and the view lies where those frames take it
// but for the invisible rest of the motion.
TEST(ViewAnimation, FramesWhileItCoastsThenSettlingKeepTheSpeedsOfEveryFrameDrawn)
{
    struct Case
    {
        double zoomVelocity, extraSpeed;
    };
    // Zoom alone, fling alone, both negative, and speeds tiny enough to be close to rest.
    const Case cases[] = {{2.0, 0.0}, {0.0, 900.0}, {-0.7, -400.0}, {1e-6, 5e-4}};
    for (const Case& c : cases) {
        ViewAnimation everyFrame;
        everyFrame.mZoomVelocity = c.zoomVelocity;
        everyFrame.mAng2ExtraSpeed = c.extraSpeed;
        ViewAnimation resting = everyFrame;
        for (int frame = 0; frame < 180; ++frame) {
            everyFrame.advance(kFrame, 0.0, KALEIDO_HEXAGON);
            // The resting copy advances only while it coasts and after that calls settle once per
            // frame, as the draw loop does.
            if (resting.isCoasting()) {
                resting.advance(kFrame, 0.0, KALEIDO_HEXAGON);
            } else {
                resting.settle();
            }
        }
        // Speeds must match exactly; positions only within a tolerance, since settling skips the
        // motion that can no longer be seen.
        EXPECT_EQ(resting.mZoomVelocity, everyFrame.mZoomVelocity) << c.zoomVelocity;
        EXPECT_EQ(resting.mAng2ExtraSpeed, everyFrame.mAng2ExtraSpeed) << c.extraSpeed;
        EXPECT_NEAR(resting.mScaleeTopLine, everyFrame.mScaleeTopLine, 1e-5) << c.zoomVelocity;
        EXPECT_NEAR(resting.mAng2, everyFrame.mAng2, 1e-3) << c.extraSpeed;
    }
}

TEST(ViewAnimation, FrameTimeOfZeroOrNotANumberAdvancesNothing)
{
    // Zero, negative, not-a-number and infinite frame times.
    const double bad[] = {0.0, -0.1, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()};
    for (const int type : kAllTypes) {
        for (const double dt : bad) {
            ViewAnimation view;
            view.mAng2 = 10.0;
            view.mAng3 = 20.0;
            view.mZoomVelocity = 1.0;
            view.mAng2ExtraSpeed = 50.0;
            view.advance(dt, 1.0, type);
            for (const double value : {view.mAng2, view.mAng3, view.mScalee, view.mScaleeTopLine}) {
                EXPECT_TRUE(std::isfinite(value)) << "type " << type << " dt " << dt;
            }
            // Nothing moves: mAng2 keeps the 10 it was given.
            EXPECT_EQ(view.mAng2, 10.0) << "type " << type << " dt " << dt;
        }
    }
}

TEST(ViewAnimation, FlickSpeedFromTheFrameTime)
{
    const ViewAnimation view;
    struct Case
    {
        double delta, dt, expected;
    };
    // The speed is delta divided by dt, kept only when it reaches 30 in size: 15 / 0.5 = 30
    // counts, 14.99 / 0.5 = 29.98 gives 0, and 1e308 / 1e-10 overflows to infinity and also gives
    // 0.
    const Case cases[] = {
        {15.0, 0.5, 30.0},   // exactly the least flick speed
        {14.99, 0.5, 0.0},   // just below
        {-20.0, 0.5, -40.0}, // both ways
        {5.0, 0.0, 0.0},     // a frame time of 0 is skipped, not divided by
        {5.0, -1.0, 0.0},
        {1e308, 1e-10, 0.0}, // never infinite
        {std::numeric_limits<double>::quiet_NaN(), 0.5, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(view.flickSpeed(c.delta, c.dt), c.expected) << "delta " << c.delta << " dt " << c.dt;
    }
}

TEST(PointerSmoother, RestingPointerConvergesAndSpeedDecays)
{
    PointerSmoother smoother;
    const ofVec2f pointer(101.7f, 50.2f);
    ofVec2f s;
    // Twenty frames with the pointer at rest bring the output within 1 pixel of it, and the output
    // is whole pixels.
    for (int i = 0; i < 20; ++i) {
        s = smoother.smooth(pointer, false);
    }
    EXPECT_NEAR(s.x, 101.0f, 1.0f);
    EXPECT_NEAR(s.y, 50.0f, 1.0f);
    EXPECT_EQ(s.x, std::trunc(s.x));
    const float before = smoother.mPointerSpeed;
    // Each further frame keeps 0.9 of the pointer speed.
    smoother.smooth(pointer, false);
    EXPECT_FLOAT_EQ(smoother.mPointerSpeed, before * 0.9f);
}

TEST(PointerSmoother, PressStartsAtThePointer)
{
    PointerSmoother smoother;
    smoother.smooth({400.0f, 400.0f}, false);
    // A press drops the history left by (400, 400) and starts at the pointer, truncated to whole
    // pixels.
    const ofVec2f s = smoother.smooth({10.9f, 20.2f}, true);
    EXPECT_EQ(s, ofVec2f(10.0f, 20.0f));
    EXPECT_EQ(smoother.mSmoothedX, 10);
    EXPECT_EQ(smoother.mSmoothedY, 20);
}

TEST(StrokeFold, OnThePressBothSetsAgree)
{
    for (const int type : kAllTypes) {
        KaleidoModel model(type);
        model.build(600, 600, 0.0f, 0.0f);
        ViewAnimation view;
        view.advance(0.3, 1.0, type);
        StrokeFold fold;
        // Set 0 starts with a sector and sign that are not the defaults, so the press has to
        // overwrite them for both sets to agree.
        fold.mSectorIndex[0] = 3;
        fold.mMirrorSign[0] = -1;
        for (const auto& [x, y] : {std::pair{310, 120}, std::pair{100, 500}, std::pair{590, 300}}) {
            fold.fold(model, view, x, y, true);
            EXPECT_EQ(fold.mStartCell, fold.mCurrentCell) << "type " << type;
            EXPECT_EQ(fold.mSectorIndex[0], fold.mSectorIndex[1]) << "type " << type;
            EXPECT_EQ(fold.mMirrorSign[0], fold.mMirrorSign[1]) << "type " << type;
            EXPECT_EQ(fold.mStrokePointX[0], fold.mStrokePointX[1])
                << "type " << type << " at " << x << "," << y;
            EXPECT_EQ(fold.mStrokePointY[0], fold.mStrokePointY[1])
                << "type " << type << " at " << x << "," << y;
        }
    }
}

TEST(StrokeFold, LatchedSetKeepsItsSectorWhileTheFreeSetFollows)
{
    KaleidoModel model(HEXAGON);
    model.build(600, 600, 0.0f, 0.0f);
    ViewAnimation view;
    view.advance(kFrame, 1.0, HEXAGON);
    StrokeFold fold;
    // The press near the top of the 600-pixel cell latches set 0's sector.
    fold.fold(model, view, 300, 100, true);
    const int latchedSector = fold.mSectorIndex[0];
    // Half way round the cell: another sector.
    fold.fold(model, view, 300, 500, false);
    EXPECT_EQ(fold.mSectorIndex[0], latchedSector);
    EXPECT_NE(fold.mSectorIndex[1], latchedSector);
}

TEST(FollowerLines, LinesLagMoreTheFurtherOut)
{
    FollowerLines lines;
    lines.reset(FREE_SET, 0.0f, 0.0f);
    lines.chase(FREE_SET, 290.0f, -290.0f, 10, 2.0, 3.0);
    const std::pair<int, float> cases[] = {{0, 145.0f}, {1, 58.0f}, {9, 10.0f}};
    for (const auto& [line, expected] : cases) {
        EXPECT_FLOAT_EQ(lines.mFollowerX[FREE_SET][line], expected) << "line " << line;
        EXPECT_FLOAT_EQ(lines.mFollowerY[FREE_SET][line], -expected) << "line " << line;
    }
    EXPECT_EQ(lines.mFollowerX[FREE_SET][10], 0.0f) << "lines beyond the count stay";
    EXPECT_EQ(lines.mFollowerX[LATCHED_SET][0], 0.0f) << "the other set stays";

    // Each shiftHistory call moves the history one step: after two, Prev and Prev2 hold 145 while
    // Prev3 still holds the starting 0.
    lines.shiftHistory(10);
    lines.shiftHistory(10);
    EXPECT_FLOAT_EQ(lines.mFollowerPrevX[FREE_SET][0], 145.0f);
    EXPECT_FLOAT_EQ(lines.mFollowerPrev2X[FREE_SET][0], 145.0f);
    EXPECT_FLOAT_EQ(lines.mFollowerPrev3X[FREE_SET][0], 0.0f);
}

TEST(FollowerLines, LineCountsBeyondTheArraysStayInside)
{
    FollowerLines lines;
    // Huge and negative line counts are bounded: the last array line still moves, and no write
    // spills into the free set.
    lines.chase(LATCHED_SET, 10.0f, 10.0f, 100000, 2.0, 3.0);
    lines.shiftHistory(100000);
    lines.chase(LATCHED_SET, 10.0f, 10.0f, -5, 2.0, 3.0);
    EXPECT_GT(lines.mFollowerX[LATCHED_SET][MAX_BRUSH_LINES - 1], 0.0f);
    EXPECT_EQ(lines.mFollowerX[FREE_SET][0], 0.0f);
}

TEST(GlowMask, MaskColourMatchesTheGlowingBackground)
{
    struct Case
    {
        ofColor background;
        float brighten;
        ofColor expected;
    };
    // The background is scaled by 1 + brighten, each channel truncated and capped at 255, with
    // alpha unchanged: 7 * 5 = 35, 100 * 5 capped to 255, and 50 * 1.25 = 62.5 becomes 62.
    const Case cases[] = {
        {ofColor(100, 50, 0), 1.0f, ofColor(200, 100, 0)},
        {ofColor(0, 0, 0), 1.0f, ofColor(0, 0, 0)},
        {ofColor(200, 10, 255), 1.0f, ofColor(255, 20, 255)},
        {ofColor(100, 50, 0), 0.0f, ofColor(100, 50, 0)},
        {ofColor(100, 50, 7), 4.0f, ofColor(255, 250, 35)},
        {ofColor(100, 50, 7, 128), 0.25f, ofColor(125, 62, 8, 128)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(circle_mask_color(c.background, c.brighten), c.expected)
            << "background " << c.background << " brighten " << c.brighten;
    }
}

TEST(GlowMask, GlowAtOrBelowTheThresholdIsOff)
{
    // Glow counts only when it is switched on and its strength is strictly above 0.001.
    EXPECT_FALSE(is_glow_active(true, 0.001f));
    EXPECT_FALSE(is_glow_active(true, 0.0f));
    EXPECT_TRUE(is_glow_active(true, 0.0011f));
    EXPECT_FALSE(is_glow_active(false, 1.0f));
}

} // namespace
