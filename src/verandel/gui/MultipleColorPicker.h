#pragma once

#include "verandel/gui/SliderBar.h"
#include "verandel/gui/Widget.h"

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

// Edits one or five colours on a hue and saturation wheel: each colour is a
// round handle (angle = hue, distance from the centre = saturation) and one value
// slider below the wheel sets the brightness of all colours at once. With five
// colours a row of swatches above the wheel shows them and reports presses. In
// harmony mode handles 0, 2 and 4 are free: handle 2 keeps its place relative to
// the line from 0 to 4, and handles 1 and 3 sit on two curves through the three.
//
// Hue, saturation and value of each colour are the truth; the handles are placed
// from them at every layout, so colours set before the first layout survive.
class MultipleColorPicker : public Widget
{
public:
    struct HSV
    {
        int hue = 0;
        int saturation = 0;
        int value = 0;
    };

    explicit MultipleColorPicker(int colorCount);
    // The callbacks refer to this object.
    MultipleColorPicker(const MultipleColorPicker&) = delete;
    MultipleColorPicker& operator=(const MultipleColorPicker&) = delete;

    void draw() override;
    bool onMouse(MouseEvent& e) override;
    // Also puts the value slider into the layer, above the picker.
    void setWidgetLayer(WidgetLayer* layer) override;
    // Inside the panel or on the disc around the wheel.
    bool isInside(float x, float y) const override;
    // Only the centre counts: the picker sizes itself around it.
    void setRect(const ofRectangle& rect) override;

    void setOnColorsChanged(std::function<void(std::vector<ofColor>)> callback)
    {
        mOnColorsChanged = std::move(callback);
    }
    void setOnSwatchSelected(std::function<void(std::vector<ofColor>, int)> callback)
    {
        mOnSwatchSelected = std::move(callback);
    }
    void setScale(float scale);
    void setHandleOutlineColor(const ofColor& color);

    std::vector<ofColor> getColors() const;
    std::vector<HSV> getHSVColors() const;
    void setColor(int index, const ofColor& color);
    void setColors(const std::vector<ofColor>& colors);
    void setHSVColor(int index, int hue, int saturation, int value);
    void setHSVColors(const std::vector<HSV>& colors);
    // Relative to the wheel centre; pulled in to the usable radius.
    void setHandlePosition(int index, float x, float y);
    void setValue(int index, int value);
    void setHarmonyMode(bool on);
    void layout();

    int getColorCount() const { return mColorCount; }
    float getScale() const { return mScale; }
    bool isHarmonyMode() const { return mHarmonyMode; }
    ofVec2f getHandlePosition(int index) const { return mPositions[index]; }
    ofPoint getWheelCenter() const { return mWheelCenter; }
    float getWheelRadius() const { return mWheelRadius; }
    // Handle centres never lie further out than this.
    float getUsableRadius() const;
    ofVec2f getSwatchCenter(int index) const { return mSwatchCenters[index]; }
    const std::shared_ptr<SliderBar>& getValueSlider() const { return mValueSlider; }

    void pushUndo();
    // An empty history leaves the picker unchanged.
    void undo();

private:
    // The handle position of a hue and saturation (0 to 255) on the wheel.
    ofVec2f positionOf(double hue, double saturation) const;
    // Takes hue and saturation from a handle position.
    void readHandle(int index);
    void placeHandles();
    void reportColors();
    ofColor colorAt(int index) const;
    ofVec2f pulledIn(ofVec2f p) const;

    void measureHarmony();
    void computeHarmonyCurves();
    ofVec2f harmonyCurvePoint(float t) const;
    void placeCurveHandles();
    void updateHarmony();
    void drawHandle(int index);

    int mColorCount;
    // The truth, 0 to 255 each; hue and saturation kept unrounded so that drags move smoothly.
    std::vector<double> mHues;
    std::vector<double> mSaturations;
    std::vector<int> mValues;
    std::vector<ofVec2f> mPositions;
    float mHueOffset = 180.0f;
    int mDragIndex = -1;
    ofVec2f mGrabOffset;
    std::function<void(std::vector<ofColor>)> mOnColorsChanged;
    std::function<void(std::vector<ofColor>, int)> mOnSwatchSelected;
    std::shared_ptr<SliderBar> mValueSlider;
    float mWidthFactor = 7.3f;
    int mBaseSpacing = 20;
    int mBaseMargin = 20;
    float mBaseSwatchSize = 50.0f;
    float mBaseSliderHeight = 50.0f;
    float mBaseWheelRadius = 230.0f;
    float mBaseWheelMargin = 27.0f;
    int mSpacing = 0;
    int mMargin = 0;
    float mSwatchSize = 0.0f;
    float mSliderHeight = 0.0f;
    float mWheelRadius = 0.0f;
    float mWheelMargin = 0.0f;
    float mScale = 1.0f;
    ofVec2f mAnchor;
    bool mShowSwatches;
    std::vector<ofVec2f> mSwatchCenters;
    ofPoint mWheelCenter;
    ofTexture mWheelTexture;
    ofColor mHandleOutlineColor{30, 30, 30, 255};
    double mHandleSize = 42.0;
    double mHandleInset = 0.0;
    double mHandleOutlineWidth = 6.0;
    double mBaseHandleSize = 42.0;
    double mBaseHandleInset = 0.0;
    double mBaseHandleOutlineWidth = 6.0;
    std::vector<int> mHitOrder;
    float mHitScale = 1.3f;
    int mHarmonyStart = 0;
    int mHarmonyFirstMid = 1;
    int mHarmonyMiddle = 2;
    int mHarmonySecondMid = 3;
    int mHarmonyEnd = 4;
    bool mHarmonyMode = false;
    bool mHarmonyMeasured = false;
    float mHarmonyAngle = 0.0f;
    float mHarmonyRatio = 0.0f;
    // Middle's incoming and outgoing controls, start's and end's controls, start, end, middle.
    std::array<ofVec2f, 7> mCurvePoints{};
    std::deque<std::vector<ofVec2f>> mPositionHistory;
    std::deque<std::vector<int>> mValueHistory;
};
