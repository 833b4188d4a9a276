#pragma once

#include "kit/ofColor.h"

#include <string>

class QPoint;

// The interface sizes and colours, one record for the process. The sizes follow the
// logical DPI of the screen that holds the window, so controls keep their physical size
// on dense screens. Nothing is told when they change: readers pick them up at the next
// layout.
class UIMetrics
{
public:
    static UIMetrics& instance();

    // The scale for a screen's logical DPI: the mean of x and y, truncated, over 96.
    static float scaleForDpi(double dpiX, double dpiY);

    // Derives every size from mScale.
    void recompute();
    // Takes the scale from the screen under the window's centre; a centre on no screen
    // keeps everything as it is.
    void fitToScreen();
    void fitToScreenAt(const QPoint& windowCentre);
    // fitToScreen when the window has moved since the last check.
    void refitIfMoved();

    float mScale = 1.0f;
    int mButtonSize = 0;
    int mMargin = 0;
    // Gap between the options of the drop-down selectors; the same at every scale.
    int mOptionSpacing = 0;
    int mPanelWidth = 0;
    std::string mIconBackgroundPath;
    double mIconScale = 0.0;
    ofColor mBorderColor;
    ofColor mIconColor;
    ofColor mDarkColor;
    ofColor mMidColor;
    int mLargeButtonSize = 0;

private:
    UIMetrics();

    float mLastWindowX = 0.0f;
    float mLastWindowY = 0.0f;
};
