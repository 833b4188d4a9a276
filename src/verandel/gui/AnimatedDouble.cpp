#include "verandel/gui/AnimatedDouble.h"

#include "verandel/gui/DrawingHelpers.h"

void AnimatedDouble::setValue(double value)
{
    mValue = value;
    tieElapsedToValue();
}

void AnimatedDouble::setRange(double from, double to)
{
    mFrom = from;
    mTo = to;
    tieElapsedToValue();
}

void AnimatedDouble::tieElapsedToValue()
{
    // Equal ends leave no share to compute: the tween stands at its end.
    if (mTo == mFrom) {
        mElapsed = mDuration;
        return;
    }
    mElapsed = (mValue - mFrom) / (mTo - mFrom) * mDuration;
}

void AnimatedDouble::update(double dt)
{
    mElapsed += dt;
    if (isFinished()) {
        // Exactly the end, whatever the rounding of the share; a duration of 0
        // ends here at once.
        mValue = mTo;
    } else {
        // No lower bound: a negative elapsed time extrapolates below the start.
        mValue = lerp(mFrom, mTo, mElapsed / mDuration);
    }
    if (mOnUpdate)
        mOnUpdate(mValue);
    // The update callback may have moved the tween through its setters.
    if (isFinished() && mOnFinished)
        mOnFinished(mValue);
}
