#pragma once

#include "verandel/gui/AnimatedDouble.h"
#include "verandel/gui/Widget.h"

#include <functional>
#include <memory>

// A strip with no value of its own: a horizontal drag across it reports each
// step of the pointer as a share of the width times a range, so the deltas of one
// drag sum to range x (distance travelled / width). While a drag lasts a row of
// dots fades in along the middle, densest at the centre, sliding with the pointer.
// It has no click, tap or outside callbacks; the release of a drag goes on to the
// widgets below.
class RelativeSlider : public Widget
{
public:
    // Length of the dots' fade in and out, in seconds.
    static constexpr double kFadeSeconds = 0.4;

    RelativeSlider();

    void draw() override;
    bool onMouse(MouseEvent& e) override;

    // The delta reported for a drag across the full width.
    void setRange(double range) { mRange = range; }
    double getRange() const { return mRange; }
    void setOnDelta(std::function<void(double)> callback) { mOnDelta = std::move(callback); }
    void setOnPress(std::function<void()> callback) { mOnPress = std::move(callback); }
    void setOnRelease(std::function<void()> callback) { mOnRelease = std::move(callback); }
    // The colour's alpha is not used: the dots take their fade's.
    void setDotColor(const ofColor& color) { mDotColor = color; }
    void setDotRadius(double radius) { mDotRadius = radius; }
    void setDotSpacing(int spacing) { mDotSpacing = spacing; }
    void setShowDots(bool show) { mShowDots = show; }
    bool getShowDots() const { return mShowDots; }
    bool isDragging() const { return mDragging; }

private:
    bool mDragging = false;
    double mRange = 1.0;
    double mLastPos = -1.0;
    double mDotRadius = 6.0;
    int mDotSpacing = 42;
    std::shared_ptr<AnimatedDouble> mAnimation;
    bool mShowDots = true;
    int mLastMouseX = 0;
    std::function<void(double)> mOnDelta;
    std::function<void()> mOnPress;
    std::function<void()> mOnRelease;
    ofColor mDotColor{255, 255, 255, 255};
};
