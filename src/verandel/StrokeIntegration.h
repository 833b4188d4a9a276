#pragma once

#include "kit/ofMatrix4x4.h"
#include "kit/ofVec2f.h"
#include "verandel/BrushPreset.h"

class KaleidoModel;

// The view animation: scene and sector rotations and the scale of the kaleidoscope, whose
// upper line the mouse wheel moves. Angles are in degrees, speeds per second.
struct ViewAnimation
{
    double mScalee = 1.0;
    // Phase of the scale wave: 0 puts the scale on the top line, pi one wave amplitude below it.
    double mScaleeCounter = 0.0;
    double mScaleeTopLine = 1.0;
    // Wave amplitude as a fraction of mMaxScalee - mMinScalee.
    double mScaleeWaveRange = 0.25;
    double mZoomDecay = 0.1;
    double mMinScalee = 0.47;
    double mMaxScalee = 1.5;
    double mZoomVelocity = 0.0;
    double mAng2 = 0.0;
    double mAng3 = 0.0;
    double mAng2Speed = 2.0;
    double mAng2ExtraSpeed = 0.0;
    double mAng2Decay = 0.1;
    double mAng3Speed = 1.0;
    double mFlickMinSpeed = 30.0;

    double waveAmplitude() const { return (mMaxScalee - mMinScalee) * mScaleeWaveRange; }

    // One frame: decays, rotations (times the pause factor, 1 running to 0 paused), the wheel's
    // top line, and the scale and scene rotation each symmetry type imposes. A frame time that
    // is not a positive finite number advances nothing but the decays.
    void advance(double frameTime, double pause, int symmetryType);
    // Whether the zoom velocity or the extra sector speed would turn or scale the view by a
    // visible amount in advance(), now or in the frames to come, without a further change.
    bool isCoasting() const;
    // One frame's decay of the speeds too small to move the view visibly, for a frame time in
    // which no frame is drawn; larger speeds are left to the frames that carry their motion.
    void settle();

    // The sector speed a drag of the rotation control leaves: delta / frameTime when that is
    // at least mFlickMinSpeed, else 0 (and 0 for a frame time of 0).
    double flickSpeed(double delta, double frameTime) const;

    // The view nearestCell takes a pointer back through: scale(mScalee), then the scene rotation.
    ofMatrix4x4 cellView() const;
};

// The pointer in whole canvas pixels, smoothed, and its smoothed speed in pixels per frame.
struct PointerSmoother
{
    float mPointerSpeed = 0.0f;
    int mLastPointX = 0;
    int mLastPointY = 0;
    int mSmoothedX = 0;
    int mSmoothedY = 0;

    // Halfway from the previous smoothed position (or, on a press, the pointer itself) to the
    // pointer, truncated; returns the new smoothed position.
    ofVec2f smooth(const ofVec2f& pointer, bool pressedThisFrame);
};

// Index 0 is the latched set (cell, sector and mirror side fixed at the press), index 1 the
// free set (found under the pointer every frame).
constexpr int LATCHED_SET = 0;
constexpr int FREE_SET = 1;
constexpr int POINT_SET_COUNT = 2;

// The pointer folded into the source triangle twice per frame.
struct StrokeFold
{
    int mStrokePointX[POINT_SET_COUNT] = {0, 0};
    int mStrokePointY[POINT_SET_COUNT] = {0, 0};
    int mSectorIndex[POINT_SET_COUNT] = {0, 0};
    int mMirrorSign[POINT_SET_COUNT] = {1, 1};
    int mStartCell = 0;
    int mCurrentCell = 0;

    // Both sets start at the smoothed pointer (canvas pixels) and end in model-square pixels.
    void fold(const KaleidoModel& model, const ViewAnimation& view, int x, int y, bool pressedThisFrame);
};

// Lines that chase each set's folded point with growing lag, with the positions of the last
// three frames for the brush's curves. Positions are paint-canvas pixels.
struct FollowerLines
{
    float mFollowerPrevX[POINT_SET_COUNT][MAX_BRUSH_LINES] = {};
    float mFollowerPrevY[POINT_SET_COUNT][MAX_BRUSH_LINES] = {};
    float mFollowerX[POINT_SET_COUNT][MAX_BRUSH_LINES] = {};
    float mFollowerY[POINT_SET_COUNT][MAX_BRUSH_LINES] = {};
    float mFollowerPrev3X[POINT_SET_COUNT][MAX_BRUSH_LINES] = {};
    float mFollowerPrev3Y[POINT_SET_COUNT][MAX_BRUSH_LINES] = {};
    float mFollowerPrev2X[POINT_SET_COUNT][MAX_BRUSH_LINES] = {};
    float mFollowerPrev2Y[POINT_SET_COUNT][MAX_BRUSH_LINES] = {};

    // Every line and its history jump to (x, y) of its set, so no line runs from the last stroke.
    void reset(int set, float x, float y);
    // Line i covers 1 / (lag + i * span) of its distance to the target.
    void chase(int set, float targetX, float targetY, int lineCount, double lag, double span);
    // third <- second <- first <- current, for lines below lineCount.
    void shiftHistory(int lineCount);
};
