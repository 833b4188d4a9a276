/*
 * Converts between the slider's integer value and the knob's x on the track, and runs the drag.
 * onMouse turns a press on the drawing rectangle into a drag, sets the value from each event's x
 * through valueAt, and reports through the change callback. draw stacks the knob's discs at
 * getKnobCenter over the base drawing.
 */
#include "verandel/gui/SliderBar.h"

#include "kit/ofGraphics.h"
#include "verandel/gui/DrawingHelpers.h"

#include <algorithm>

void SliderBar::setValue(int value)
{
    // A negative max clamps to 0, so the lower bound never exceeds the upper.
    mValue = std::clamp(value, 0, std::max(mMax, 0));
    if (mOnChange)
        mOnChange(mValue, mMax, false, true);
}

int SliderBar::valueAt(float x) const
{
    // A slider without a track or a range has only the value 0.
    if (mMax <= 0 || trackLength() <= 0.0)
        return 0;
    // With max 100, x 10, margin 5 and width 210, the track is 200 long, and a pointer at 115
    // gives 100 x 100 / 200 = 50. Points before or after the track are pulled back by the clamp.
    const int value = static_cast<int>(mMax * (x - (mRect.x + mMargin)) / trackLength());
    return std::clamp(value, 0, mMax);
}

ofPoint SliderBar::getKnobCenter() const
{
    // A zero max puts the knob at the track's start instead of dividing by zero.
    const double share = mMax > 0 ? static_cast<double>(mValue) / mMax : 0.0;
    return {static_cast<float>(mRect.x + mMargin + trackLength() * share), mRect.y + mRect.height / 2.0f};
}

bool SliderBar::onMouse(MouseEvent& e)
{
    // When another widget consumed the event, the value stays put, but a running drag still ends
    // on release below.
    if (!e.consumed) {
        if (!mDragging) {
            // The drawing rectangle, not the hit rectangle, starts a drag.
            if (e.type != MouseEvent::PRESS || !mRect.inside(e.x, e.y)) {
                Widget::onMouse(e);
                return mDragging;
            }
            mDragging = true;
        }
        // The press that starts the drag sets the value too.
        mValue = valueAt(e.x);
        if (mOnChange)
            mOnChange(mValue, mMax, true, false);
    }
    if (mDragging) {
        if (e.type == MouseEvent::RELEASE) {
            mDragging = false;
            if (mOnChange)
                mOnChange(mValue, mMax, true, true);
        }
        e.consumed = true;
    }
    // The drag's events arrive here already consumed, so the base handling fires no onClick or
    // onTap for them.
    Widget::onMouse(e);
    return mDragging;
}

void SliderBar::draw()
{
    Widget::draw();
    ofFill();
    // The knob keeps its colours' own alpha: it does not fade with the widget.
    const ofPoint centre = getKnobCenter();
    const float knob = static_cast<float>(mKnobSize);
    const float outer = static_cast<float>(mOuterRingWidth);
    const float ring = static_cast<float>(mRingWidth);
    if (outer > 0.0f) {
        ofSetColor(mOuterRingColor);
        drawSmoothEllipse(centre.x, centre.y, knob, knob);
    }
    if (ring > 0.0f) {
        ofSetColor(mRingColor);
        drawSmoothEllipse(centre.x, centre.y, knob - 2.0f * outer, knob - 2.0f * outer);
    }
    ofSetColor(mKnobColor);
    // Each disc shrinks by twice the widths outside it: knob 15, outer 2 and ring 3 give diameters
    // 15, 11 and 5.
    const float inner = knob - 2.0f * outer - 2.0f * ring;
    drawSmoothEllipse(centre.x, centre.y, inner, inner);
}
