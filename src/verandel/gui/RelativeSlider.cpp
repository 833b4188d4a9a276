#include "verandel/gui/RelativeSlider.h"

#include "kit/ofGraphics.h"
#include "verandel/gui/DrawingHelpers.h"
#include "verandel/gui/GUIManager.h"

#include <cmath>

RelativeSlider::RelativeSlider()
    : mAnimation(std::make_shared<AnimatedDouble>(static_cast<float>(kFadeSeconds), 0.0f, 0.0f))
{}

bool RelativeSlider::onMouse(MouseEvent& e)
{
    // A press on the drawing rectangle starts a drag even when a widget above took it, but not
    // one whose click an action took whole.
    if (e.type == MouseEvent::PRESS && !e.swallowed && mRect.inside(e.x, e.y)) {
        mDragging = true;
        if (mOnPress)
            mOnPress();
        mAnimation->setRange(0.0, 1.0);
    }
    if (!mDragging) {
        mLastMouseX = static_cast<int>(e.x);
        return e.consumed;
    }
    const double position = (static_cast<double>(e.x) - mRect.x) / mRect.width * mRange;
    // The press that starts a drag reports nothing; each later step reports itself.
    const bool step = e.type != MouseEvent::PRESS && e.type != MouseEvent::RELEASE;
    if (step && mOnDelta)
        mOnDelta(position - mLastPos);
    mLastPos = position;
    mLastMouseX = static_cast<int>(e.x);
    if (e.type != MouseEvent::RELEASE) {
        e.consumed = true;
        return e.consumed;
    }
    mDragging = false;
    if (mOnRelease)
        mOnRelease();
    mAnimation->setRange(1.0, 0.0);
    return e.consumed;
}

void RelativeSlider::draw()
{
    // The manager ignores a tween it already runs, so this keeps the fade going; an ended
    // fade stays out, so it does not keep the frames coming.
    if (mGUIManager && !mAnimation->isFinished())
        mGUIManager->addAnimation(mAnimation);
    Widget::draw();
    const double fade = mAnimation->getValue();
    if (!mShowDots || fade <= 0.0)
        return;
    const int half = static_cast<int>(mRect.width / 2);
    const int spacing = mDotSpacing;
    if (spacing <= 0 || half / spacing < 1)
        return;
    const int rows = half / spacing;
    // The row is counted from the rectangle's left edge; the remainder keeps the
    // sign of the dividend, which lays the dot grid through the pointer's x.
    const float left = mRect.x;
    const int offset = (mLastMouseX - static_cast<int>(left) - half) % spacing;
    const float y = mRect.y + mRect.height / 2.0f;
    const double alpha = getGlobalAlpha();
    constexpr double kQuarterTurn = M_PI / 2.0;
    for (int i = 0; i < rows; ++i) {
        // Dots shrink and fade with the cosine of their distance from the centre.
        const double g = std::cos(spacing * i * kQuarterTurn / half);
        ofSetColor(mDotColor, static_cast<int>(g * 255.0 * alpha * fade));
        const float radius = static_cast<float>(g * mDotRadius * fade);
        drawSmoothCircle(left + half + spacing * i + offset, y, radius);
        if (i > 0)
            drawSmoothCircle(left + half + offset - spacing * i, y, radius);
    }
}
