/*
 * Carries the base widget's state through events and drawing. setup and setRect set the drawing
 * rectangle, and setRect also refetches the icon and rescales the hit rectangle. onMouse hit-tests
 * against the hit rectangle, records the press and passes unswallowed events to firePress and
 * fireRelease, which fire callbacks and may consume the event. draw layers icon, border and fill,
 * with opacity multiplied up the chain of parent fadeables.
 */
#include "verandel/gui/Widget.h"

#include "kit/ofGraphics.h"
#include "verandel/gui/DrawingHelpers.h"
#include "verandel/gui/GUITextureCache.h"
#include "verandel/gui/WidgetLayer.h"

#include <cstdio>
#include <ostream>

Widget::Widget(const ofRectangle& rect, double cornerRadius, const ofColor& fillColor,
               std::function<void()> onClick, bool blocksEvents)
{
    char name[64];
    // The default name holds the object's address, so no two live widgets share it.
    std::snprintf(name, sizeof(name), "Widget_%p", static_cast<void*>(this));
    mName = name;
    setup(rect, cornerRadius, fillColor, std::move(onClick), blocksEvents);
}

void Widget::setup(const ofRectangle& rect, double cornerRadius, const ofColor& fillColor,
                   std::function<void()> onClick, bool blocksEvents)
{
    // Neither the hit rectangle nor the icon follow: the widget is hit only after setRect.
    mRect = rect;
    mCornerRadius = cornerRadius;
    mFillColor = fillColor;
    mOnClick = std::move(onClick);
    mBlocksEvents = blocksEvents;
}

double Widget::getGlobalAlpha() const
{
    // Opacity multiplies through the parents: 0.5 under a parent at 0.4 gives 0.2.
    return mParentFadeable ? mAlpha * mParentFadeable->getGlobalAlpha() : mAlpha;
}

std::ostream& Widget::print(std::ostream& out) const
{
    return out << "name:" << mName << " rect:" << mRect.x << "," << mRect.y << "_" << mRect.width << "x"
               << mRect.height;
}

void Widget::setWidgetLayer(WidgetLayer* layer)
{
    mWidgetLayer = layer;
    // A null layer clears the manager as well.
    mGUIManager = layer ? layer->getGUIManager() : nullptr;
}

bool Widget::isInside(float x, float y) const
{
    return mHitRect.inside(x, y);
}

void Widget::setRect(const ofRectangle& rect)
{
    mRect = rect;
    // The icon is refetched at the new size before the hit rectangle follows the new rectangle.
    reloadIcon();
    updateHitRect();
}

void Widget::setDisabledLook(bool on)
{
    if (on) {
        // Only the first switch-on saves the opacity; otherwise a repeated call would save 0.5 and
        // lose the original.
        if (!mDisabledLook)
            mSavedAlpha = getAlpha();
        setAlpha(0.5);
    } else {
        setAlpha(mSavedAlpha);
    }
    mDisabledLook = on;
    // Switching off re-enables the widget even if setEnabled had disabled it.
    mEnabled = !on;
}

void Widget::setBorderWidth(double width)
{
    mBorderWidth = width;
    reloadIcon();
}

void Widget::setIconPath(const std::string& path)
{
    mIconPath = path;
    reloadIcon();
}

void Widget::reloadIcon()
{
    if (mIconPath.empty())
        return;
    // A 40 x 20 rectangle fetches the icon at 60 x 30.
    const int width = static_cast<int>(1.5f * mRect.width);
    const int height = static_cast<int>(1.5f * mRect.height);
    // An empty rectangle keeps the previous texture.
    if (width > 0 && height > 0)
        mIcon = getCachedTexture(mIconPath, static_cast<float>(width), static_cast<float>(height));
}

void Widget::setHitScale(float sx, float sy)
{
    if (sx <= 0.0f || sy <= 0.0f)
        return;
    mHitScaleX = sx;
    mHitScaleY = sy;
    updateHitRect();
}

void Widget::setHitRect(const ofRectangle& rect)
{
    mHitRect = rect;
    // Negative scales mark the rectangle as explicit, so updateHitRect leaves it alone until
    // setHitScale is called.
    mHitScaleX = -1.0f;
    mHitScaleY = -1.0f;
}

void Widget::updateHitRect()
{
    if (mHitScaleX <= 0.0f || mHitScaleY <= 0.0f)
        return;
    // Scaled about the centre of the drawing rectangle.
    ofRectangle hit = mRect;
    // Width 100 at scale 1.3 grows by 30, that is 15 on each side: x 0 becomes -15 and the width
    // becomes 130.
    hit.x -= mRect.width * (mHitScaleX - 1.0f) / 2.0f;
    hit.width += mRect.width * (mHitScaleX - 1.0f);
    hit.y -= mRect.height * (mHitScaleY - 1.0f) / 2.0f;
    hit.height += mRect.height * (mHitScaleY - 1.0f);
    mHitRect = hit;
}

bool Widget::onMouse(MouseEvent& e)
{
    const bool inside = isInside(e.x, e.y);
    mHovered = inside;
    if (e.type == MouseEvent::PRESS) {
        // The press is noted wherever it lands, even when another widget took it.
        mPressed = true;
        mPressPos.set(e.x, e.y);
        if (!e.swallowed)
            firePress(e, inside);
    } else if (e.type == MouseEvent::RELEASE) {
        if (!e.swallowed)
            fireRelease(e, inside);
        // The press state is cleared only after fireRelease, so the tap test still sees the press.
        mPressed = false;
        mPressPos.set(0.0f, 0.0f);
    }
    return e.consumed;
}

void Widget::firePress(MouseEvent& e, bool inside)
{
    if (inside) {
        // Inside, a press that was already consumed or a disabled widget fires nothing, and only a
        // blocking widget consumes the press.
        if (e.consumed || !mEnabled)
            return;
        if (mOnClick)
            mOnClick();
        if (mBlocksEvents)
            e.consumed = true;
    } else if (mOnPressOutside) {
        // Presses outside fire whether or not the event was consumed or the widget is enabled.
        mOnPressOutside();
    }
}

void Widget::fireRelease(MouseEvent& e, bool inside)
{
    if (inside) {
        if (!e.consumed && mEnabled) {
            // mPressed rules out a release whose press this widget never saw.
            const float travelled = mPressPos.distance(ofVec2f(e.x, e.y));
            if (mOnTap && mPressed && travelled < kTapDistance)
                mOnTap();
            if (mBlocksEvents)
                e.consumed = true;
        }
    } else if (mOnReleaseOutside) {
        mOnReleaseOutside();
    }
}

void Widget::drawShape(const ofRectangle& box) const
{
    // The ellipse is chosen once the radius reaches the drawing rectangle's width, even when the
    // box drawn is smaller, as for the inset fill.
    if (mCornerRadius <= 0.0)
        ofDrawRectangle(box);
    else if (mCornerRadius < mRect.width)
        ofDrawRectRounded(box, static_cast<float>(mCornerRadius));
    else
        drawSmoothEllipse(box);
}

void Widget::draw()
{
    const double alpha = getGlobalAlpha();
    ofFill();
    ofSetCircleResolution(64);
    // The icon lies under the border and fill: a fill inset by the border width
    // leaves the icon showing as a ring.
    if (alpha > 0.0 && mIcon.isAllocated()) {
        ofSetColor(mIconColor, scaled_alpha(mIconColor, alpha));
        mIcon.draw(mRect);
    }
    // The border is the full shape, and the fill drawn over it, inset by the border width, leaves
    // only a rim. A border of 3 on a 50 x 50 box leaves a 44 x 44 fill.
    if (mBorderWidth > 0.0) {
        if (mBorderColor.a * alpha > 0.0) {
            ofSetColor(mBorderColor, scaled_alpha(mBorderColor, alpha));
            drawShape(mRect);
        }
        if (mFillColor.a * alpha > 0.0) {
            const float bw = static_cast<float>(mBorderWidth);
            ofSetColor(mFillColor, scaled_alpha(mFillColor, alpha));
            drawShape(
                ofRectangle(mRect.x + bw, mRect.y + bw, mRect.width - 2.0f * bw, mRect.height - 2.0f * bw));
        }
    } else if (mFillColor.a * alpha > 0.0) {
        ofSetColor(mFillColor, scaled_alpha(mFillColor, alpha));
        drawShape(mRect);
    }
}
