/*
 * Keeps one process-wide record of interface sizes derived from a DPI scale. The scale comes from
 * the screen under the window's centre, and recompute turns it into pixel sizes. refitIfMoved,
 * when polled, redoes this only if the window position has changed. The constructor computes the
 * sizes at scale 1.
 */
#include "verandel/UIMetrics.h"

#include "kit/ofAppRunner.h"

#include <QGuiApplication>
#include <QPoint>
#include <QScreen>

UIMetrics& UIMetrics::instance()
{
    // Built on first use; C++ makes that construction thread-safe.
    static UIMetrics metrics;
    return metrics;
}

UIMetrics::UIMetrics()
{
    recompute();
}

float UIMetrics::scaleForDpi(double dpiX, double dpiY)
{
    // Example: 144 and 143 dpi average to 143.5, which truncates to 143, a scale of about 1.49. 96
    // gives 1.
    const int dpi = static_cast<int>((dpiX + dpiY) * 0.5);
    return static_cast<float>(dpi) / 96.0f;
}

void UIMetrics::recompute()
{
    const float s = mScale;
    // Each size is truncated. At scale 1.4896, the button is 74, the margin 8, the panel 387 and
    // the large button 111.
    mButtonSize = static_cast<int>(50 * s);
    mMargin = static_cast<int>(6 * s);
    mOptionSpacing = 6;
    mPanelWidth = static_cast<int>(260 * s);
    mIconBackgroundPath = ":/icons/icon-bg-iPad.png";
    mIconScale = 0.85;
    mBorderColor = ofColor(40, 40, 40, 215);
    mIconColor = ofColor(255, 255, 255, 255);
    mDarkColor = ofColor(30, 30, 30, 255);
    mMidColor = ofColor(50, 50, 50, 255);
    mLargeButtonSize = static_cast<int>(mButtonSize * 1.5);
}

void UIMetrics::fitToScreen()
{
    const float left = static_cast<float>(ofGetWindowPositionX());
    const float top = static_cast<float>(ofGetWindowPositionY());
    const float centreX = left + ofGetWindowWidth() * 0.5f;
    const float centreY = top + ofGetWindowHeight() * 0.5f;
    fitToScreenAt(QPoint(static_cast<int>(centreX), static_cast<int>(centreY)));
}

void UIMetrics::fitToScreenAt(const QPoint& windowCentre)
{
    const QScreen* screen = QGuiApplication::screenAt(windowCentre);
    if (screen == nullptr) {
        return;
    }
    mScale = scaleForDpi(screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY());
    recompute();
}

void UIMetrics::refitIfMoved()
{
    const float x = static_cast<float>(ofGetWindowPositionX());
    const float y = static_cast<float>(ofGetWindowPositionY());
    // Since the last position starts at (0, 0), a first check with the window at (0, 0) counts as
    // unmoved.
    if (x == mLastWindowX && y == mLastWindowY) {
        return;
    }
    mLastWindowX = x;
    mLastWindowY = y;
    fitToScreen();
}
