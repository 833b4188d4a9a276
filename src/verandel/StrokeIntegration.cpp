/*
 * Holds the per-frame state of painting on the kaleidoscope. ViewAnimation advances the rotations
 * and the wheel-driven scale wave, and PointerSmoother smooths the pointer and tracks its speed.
 * StrokeFold takes the smoothed point through the model into two source-triangle positions,
 * reading the angles and scale that advance last left. FollowerLines makes lagging lines chase
 * those positions and keeps three frames of their history. The speeds decay geometrically toward
 * zero, and isCoasting and settle split that decay between drawn frames and idle ones.
 */
#include "verandel/StrokeIntegration.h"

#include "verandel/KaleidoModel.h"
#include "verandel/SymmetryType.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double PI = 3.14159265358979323846;

// Moves value the fraction factor of the way to 0. For example, 10 with factor 0.1 becomes 9, so
// after n frames it is value * 0.9^n and never exactly 0.
double decay_toward_zero(double value, double factor)
{
    return value + (0.0 - value) * factor;
}

// The decays never reach 0. A speed v decaying by the factor d per frame of time dt still moves
// the view by v * dt / d in all: below these that is under a thousandth of a degree, and a
// hundred-thousandth of the scale, at frame times up to a tenth of a second.
constexpr double kStillAngleSpeed = 1e-3;
constexpr double kStillZoomVelocity = 1e-5;

} // namespace

void ViewAnimation::advance(double frameTime, double pause, int symmetryType)
{
    const double amp = waveAmplitude();
    if (mAng2ExtraSpeed != 0.0) {
        mAng2ExtraSpeed = decay_toward_zero(mAng2ExtraSpeed, mAng2Decay);
    }
    if (mZoomVelocity != 0.0) {
        mZoomVelocity = decay_toward_zero(mZoomVelocity, mZoomDecay);
    }

    const double dt = std::isfinite(frameTime) && frameTime > 0.0 ? frameTime : 0.0;
    // The pause factor scales only the steady speeds; the extra sector speed left by a flick still
    // turns mAng2 while paused.
    mAng3 += float(mAng3Speed * dt * pause);
    mAng2 += float(float(mAng2Speed * dt * pause) + mAng2ExtraSpeed * dt);

    // Flipping the phase at the ends keeps the visible scale continuous while the top line
    // moves: phase 0 shows the top line, phase pi the top line minus amp.
    double top = mScaleeTopLine;
    // lo is the lowest top line that keeps the whole wave above mMinScalee. With the defaults, amp
    // is (1.5 - 0.47) * 0.25 = 0.2575, so lo is 0.7275.
    const double lo = mMinScalee + amp;
    // Near the top, the phase jumps to 0 and the top line to the current scale. Near the bottom,
    // the phase jumps to pi and the top line to the scale plus amp. In both cases the wave
    // continues from the visible scale. The checks on the counter stop each jump from repeating
    // every frame.
    if (top > mMaxScalee - amp && mScaleeCounter != 0.0) {
        mScaleeCounter = 0.0;
        top = mScalee;
    } else if (lo > top - amp && std::abs(mScaleeCounter - PI) > 0.01) {
        mScaleeCounter = PI;
        top = mScalee + amp;
    }
    // The wheel velocity then moves the top line, and the clamp keeps it within [lo, mMaxScalee],
    // which is [0.7275, 1.5] with the defaults.
    top += mZoomVelocity * dt;
    mScaleeTopLine = std::max(std::min(top, mMaxScalee), lo);

    // fmod keeps the sign, so the angles stay within (-360, 360), not [0, 360).
    mAng3 = std::fmod(mAng3, 360.0);
    mAng2 = std::fmod(mAng2, 360.0);

    // Example: a top line of 1.2, amp 0.2575 and phase pi/2 give 1.2 - 0.2575 + 0.12875 = 1.07125.
    const double wave = mScaleeTopLine - amp + (std::cos(mScaleeCounter) + 1.0) * amp * 0.5;
    // Only the two kaleido types follow the wave; CIRCLE, HEXAGON and SQUARE fix the scale and
    // reset the phase. The scene rotation stays free only for CIRCLE and KALEIDO_HEXAGON. A value
    // outside the enum leaves everything as advanced.
    switch (symmetryType) {
    case CIRCLE:
        mScalee = 1.0;
        mScaleeCounter = 0.0;
        break;
    case KALEIDO_HEXAGON:
        mScalee = wave;
        break;
    case KALEIDO_SQUARE:
        mScalee = wave;
        mAng3 = 0.0;
        break;
    case HEXAGON:
        mScalee = 1.0;
        mScaleeCounter = 0.0;
        mAng3 = 0.0;
        break;
    case SQUARE:
        mScalee = 1.414;
        mScaleeCounter = 0.0;
        mAng3 = 0.0;
        break;
    default:
        break;
    }
}

bool ViewAnimation::isCoasting() const
{
    return std::abs(mAng2ExtraSpeed) >= kStillAngleSpeed || std::abs(mZoomVelocity) >= kStillZoomVelocity;
}

void ViewAnimation::settle()
{
    if (std::abs(mAng2ExtraSpeed) < kStillAngleSpeed) {
        mAng2ExtraSpeed = decay_toward_zero(mAng2ExtraSpeed, mAng2Decay);
    }
    if (std::abs(mZoomVelocity) < kStillZoomVelocity) {
        mZoomVelocity = decay_toward_zero(mZoomVelocity, mZoomDecay);
    }
}

double ViewAnimation::flickSpeed(double delta, double frameTime) const
{
    // Written as a negation, so a NaN frame time also returns 0.
    if (!(frameTime > 0.0)) {
        return 0.0;
    }
    const double speed = delta / frameTime;
    // Example: a 3 degree drag in 0.05 s gives 60, which is kept. A 1 degree drag gives 20, under
    // the default 30, so it returns 0. An infinite quotient also gives 0.
    return std::isfinite(speed) && std::abs(speed) >= mFlickMinSpeed ? speed : 0.0;
}

ofMatrix4x4 ViewAnimation::cellView() const
{
    return ofMatrix4x4::newScaleMatrix(float(mScalee), float(mScalee), 1.0f) *
           ofMatrix4x4::newRotationMatrix(float(mAng3), 0.0f, 0.0f, 1.0f);
}

ofVec2f PointerSmoother::smooth(const ofVec2f& pointer, bool pressedThisFrame)
{
    // On the press frame, the previous position is the pointer itself, so the smoothed point lands
    // on it instead of halfway from where the last stroke ended.
    const int previousX = pressedThisFrame ? int(pointer.x) : mSmoothedX;
    const int previousY = pressedThisFrame ? int(pointer.y) : mSmoothedY;
    // Example: a smoothed 100 and a pointer at 111 give int(105.5) = 105.
    mSmoothedX = int((pointer.x + previousX) * 0.5);
    mSmoothedY = int((pointer.y + previousY) * 0.5);
    const float dx = float(mSmoothedX - mLastPointX);
    const float dy = float(mSmoothedY - mLastPointY);
    // Exponential average: each frame keeps 9/10 of the old speed and adds 1/10 of this frame's
    // step. For example, a 10 pixel step from rest gives 1.
    mPointerSpeed = (9.0f * mPointerSpeed + std::sqrt(dx * dx + dy * dy)) / 10.0f;
    mLastPointX = mSmoothedX;
    mLastPointY = mSmoothedY;
    return {float(mSmoothedX), float(mSmoothedY)};
}

void StrokeFold::fold(const KaleidoModel& model, const ViewAnimation& view, int x, int y,
                      bool pressedThisFrame)
{
    for (int set = 0; set < POINT_SET_COUNT; ++set) {
        mStrokePointX[set] = x;
        mStrokePointY[set] = y;
    }
    // CIRCLE uses cell 0 for both sets. Other types look up the cell under the pointer through the
    // current view, and the start cell changes only on a press.
    if (model.getType() == CIRCLE) {
        mStartCell = 0;
        mCurrentCell = 0;
    } else {
        mCurrentCell = model.nearestCell(float(x), float(y), view.cellView());
        if (pressedThisFrame) {
            mStartCell = mCurrentCell;
        }
    }
    // The latched set keeps the sector and mirror side of the press for the whole stroke.
    const ofVec2f latched =
        model.foldPoint(mStartCell, view.mAng3, float(view.mAng2), float(view.mScalee), x, y,
                        &mSectorIndex[LATCHED_SET], &mMirrorSign[LATCHED_SET], pressedThisFrame);
    mStrokePointX[LATCHED_SET] = int(latched.x);
    mStrokePointY[LATCHED_SET] = int(latched.y);
    // Passes true where the latched set passes the press flag, so the free set is treated as
    // freshly pressed on every frame.
    const ofVec2f free = model.foldPoint(mCurrentCell, view.mAng3, float(view.mAng2), float(view.mScalee), x,
                                         y, &mSectorIndex[FREE_SET], &mMirrorSign[FREE_SET], true);
    mStrokePointX[FREE_SET] = int(free.x);
    mStrokePointY[FREE_SET] = int(free.y);
}

void FollowerLines::reset(int set, float x, float y)
{
    std::fill(std::begin(mFollowerX[set]), std::end(mFollowerX[set]), x);
    std::fill(std::begin(mFollowerY[set]), std::end(mFollowerY[set]), y);
    std::fill(std::begin(mFollowerPrevX[set]), std::end(mFollowerPrevX[set]), x);
    std::fill(std::begin(mFollowerPrevY[set]), std::end(mFollowerPrevY[set]), y);
    std::fill(std::begin(mFollowerPrev2X[set]), std::end(mFollowerPrev2X[set]), x);
    std::fill(std::begin(mFollowerPrev2Y[set]), std::end(mFollowerPrev2Y[set]), y);
    std::fill(std::begin(mFollowerPrev3X[set]), std::end(mFollowerPrev3X[set]), x);
    std::fill(std::begin(mFollowerPrev3Y[set]), std::end(mFollowerPrev3Y[set]), y);
}

void FollowerLines::chase(int set, float targetX, float targetY, int lineCount, double lag, double span)
{
    const int lines = std::clamp(lineCount, 0, MAX_BRUSH_LINES);
    for (int i = 0; i < lines; ++i) {
        const double lineLag = lag + i * span;
        mFollowerX[set][i] += float((targetX - mFollowerX[set][i]) / lineLag);
        mFollowerY[set][i] += float((targetY - mFollowerY[set][i]) / lineLag);
    }
}

void FollowerLines::shiftHistory(int lineCount)
{
    // Both sets shift. Copying oldest first moves each value before it is overwritten, and lines
    // at or beyond the clamped count keep their history.
    const int lines = std::clamp(lineCount, 0, MAX_BRUSH_LINES);
    for (int set = 0; set < POINT_SET_COUNT; ++set) {
        for (int i = 0; i < lines; ++i) {
            mFollowerPrev3X[set][i] = mFollowerPrev2X[set][i];
            mFollowerPrev3Y[set][i] = mFollowerPrev2Y[set][i];
            mFollowerPrev2X[set][i] = mFollowerPrevX[set][i];
            mFollowerPrev2Y[set][i] = mFollowerPrevY[set][i];
            mFollowerPrevX[set][i] = mFollowerX[set][i];
            mFollowerPrevY[set][i] = mFollowerY[set][i];
        }
    }
}
