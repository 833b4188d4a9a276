#pragma once

#include "verandel/gui/Widget.h"

#include <functional>

// An integer from 0 to a maximum, shown as a round knob of up to three concentric
// discs over the widget's own background. A press on the drawing rectangle
// starts a drag and the value follows the pointer's x along the track, which
// runs from x + margin to x + width - margin.
//
// Change reports (value, max, fromUser, final):
//   setValue                       -> (v, max, false, true)
//   press inside, moves, release   -> (v, max, true, false) for each, then (v, max, true, true)
class SliderBar : public Widget
{
public:
    using ChangeCallback = std::function<void(int value, int max, bool fromUser, bool final)>;

    // The slider consumes the events of its own drag only.
    SliderBar() { mBlocksEvents = false; }

    void draw() override;
    // Returns whether a drag is in progress.
    bool onMouse(MouseEvent& e) override;

    // Clamped to 0 ... max.
    void setValue(int value);
    int getValue() const { return mValue; }
    // The value is not re-clamped.
    void setMax(int max) { mMax = max; }
    int getMax() const { return mMax; }
    void setOnChange(ChangeCallback callback) { mOnChange = std::move(callback); }

    void setKnobSize(double size) { mKnobSize = size; }
    double getKnobSize() const { return mKnobSize; }
    double getMargin() const { return mMargin; }
    double getOuterRingWidth() const { return mOuterRingWidth; }
    void setMargin(double margin) { mMargin = margin; }
    void setOuterRingWidth(double width) { mOuterRingWidth = width; }
    void setRingWidth(double width) { mRingWidth = width; }
    void setKnobColor(const ofColor& color) { mKnobColor = color; }
    void setOuterRingColor(const ofColor& color) { mOuterRingColor = color; }
    void setRingColor(const ofColor& color) { mRingColor = color; }
    const ofColor& getRingColor() const { return mRingColor; }
    double getRingWidth() const { return mRingWidth; }
    bool isDragging() const { return mDragging; }

    // The knob's centre for the current value.
    ofPoint getKnobCenter() const;

private:
    // The value under the pointer's x, clamped.
    int valueAt(float x) const;
    double trackLength() const { return mRect.width - 2.0 * mMargin; }

    int mMax = 100;
    int mValue = 0;
    ofColor mKnobColor{255, 255, 255, 255};
    ofColor mOuterRingColor{0, 0, 0, 255};
    ofColor mRingColor{255, 255, 255, 255};
    double mKnobSize = 15.0;
    double mMargin = 0.0;
    double mOuterRingWidth = 0.0;
    double mRingWidth = 0.0;
    ChangeCallback mOnChange;
    bool mDragging = false;
};
