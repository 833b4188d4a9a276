/*
 * A picker for one or more colours, each shown as a handle on a hue/saturation wheel, with a
 * shared brightness slider and, when there are several colours, a row of swatches. Each colour is
 * kept as hue, saturation and value in 0..255, plus its handle's offset from the wheel centre.
 * positionOf maps hue and saturation to an offset, and readHandle maps an offset back, so
 * whichever side changes is used to recompute the other. layout scales the base sizes from mScale
 * and places the panel, swatches, wheel and slider around the anchor, then re-places the handles
 * from their stored colours. With five colours in harmony mode, a start, end and middle handle
 * define two Bezier curves that join at the middle, and two more handles are kept at the curves'
 * parameter midpoints. Handle drags, colour setters, slider moves and undo finish with
 * reportColors.
 */
#include "verandel/gui/MultipleColorPicker.h"

#include "kit/ofGraphics.h"
#include "kit/ofMath.h"
#include "verandel/gui/DrawingHelpers.h"
#include "verandel/gui/GUITextureCache.h"
#include "verandel/gui/WidgetLayer.h"

#include <algorithm>
#include <cmath>

namespace {

const char* const kWheelImage = ":/images/hsvCircle.png";
const char* const kValueSliderImage = ":/images/valueSlider.png";
// The control-point distance, as a share of the radius, of a cubic Bezier quarter circle.
constexpr float kQuarterCircleControl = 0.5522848f;
constexpr double kRadiansToDegrees = 180.0 / M_PI;

// The z part of the 3D cross product; its sign gives the direction of the turn, e.g. (1,0) and
// (0,1) give 1.
float cross(const ofVec2f& a, const ofVec2f& b)
{
    return a.x * b.y - a.y * b.x;
}

// The signed angle in radians that turns a onto b.
float signedAngle(const ofVec2f& a, const ofVec2f& b)
{
    return std::atan2(cross(a, b), a.dot(b));
}

// (1,0) becomes (0,1); turnedMinus90 turns it to (0,-1).
ofVec2f turnedPlus90(const ofVec2f& v)
{
    return {-v.y, v.x};
}

ofVec2f turnedMinus90(const ofVec2f& v)
{
    return {v.y, -v.x};
}

// The uniform Catmull-Rom segment from p1 (t = 0) to p2 (t = 1), shaped by the neighbours p0 and
// p3; at t = 0 the sum reduces to p1 * 2 * 0.5 = p1.
ofVec2f catmullRom(const ofVec2f& p0, const ofVec2f& p1, const ofVec2f& p2, const ofVec2f& p3, float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

} // namespace

// With five colours, presses test handles 2, 0, 4, 1, 3 in that order; for any other count the
// order holds index 0 alone. Saturation 0 starts every handle at the centre, and value 255 starts
// every colour at full brightness.
MultipleColorPicker::MultipleColorPicker(int colorCount)
    : mColorCount(colorCount), mHues(colorCount), mSaturations(colorCount, 0.0), mValues(colorCount, 255),
      mPositions(colorCount), mValueSlider(std::make_shared<SliderBar>()), mShowSwatches(colorCount > 1),
      mHitOrder(colorCount == 5 ? std::vector<int>{2, 0, 4, 1, 3} : std::vector<int>{0})
{
    // Random hues at the centre (the wheel has no radius yet); the owner sets the real colours.
    for (double& hue : mHues)
        hue = ofRandom(360.0f) * 255.0 / 360.0;
    // The slider's 0..255 range matches the stored value range.
    mValueSlider->setMax(255);
    mValueSlider->setIconPath(kValueSliderImage);
}

float MultipleColorPicker::getUsableRadius() const
{
    // Keeps a handle's centre half a handle plus the inset inside the wheel's edge: radius 100,
    // handle 20 and inset 4 give 86.
    return static_cast<float>(mWheelRadius - mHandleSize * 0.5 - mHandleInset);
}

ofVec2f MultipleColorPicker::positionOf(double hue, double saturation) const
{
    const double usable = std::max(0.0f, getUsableRadius());
    // The inverse of readHandle: the angle that reads back as this hue.
    const double angle = (hue / 255.0 * 360.0 - mHueOffset) / kRadiansToDegrees;
    const double radius = usable * saturation / 255.0;
    return {static_cast<float>(-radius * std::sin(angle)), static_cast<float>(radius * std::cos(angle))};
}

void MultipleColorPicker::readHandle(int index)
{
    const float usable = getUsableRadius();
    if (usable <= 0.0f)
        return;
    const ofVec2f p = mPositions[index];
    const float radius = p.length();
    // Saturation grows with distance from the centre and is capped at 255 beyond the usable
    // radius.
    mSaturations[index] = std::min(255.0, radius * 255.0 / usable);
    // At the centre the angle says nothing: the hue stays.
    if (radius <= 0.0f)
        return;
    // For (0, r), atan2 gives ±180°, which comes to 0 or 360 degrees; fmod folds 360 to 0, giving
    // hue 0 as positionOf put it.
    double degrees =
        std::fmod(360.0 - (std::atan2(-p.x, -p.y) * kRadiansToDegrees + 180.0) + mHueOffset, 360.0);
    // fmod keeps the sign of its first argument, which can be negative when mHueOffset is.
    if (degrees < 0.0)
        degrees += 360.0;
    mHues[index] = std::min(255.0, degrees * 255.0 / 360.0);
}

ofVec2f MultipleColorPicker::pulledIn(ofVec2f p) const
{
    const float usable = std::max(0.0f, getUsableRadius());
    // getScaled keeps the direction and sets the length, so a handle past the rim slides in along
    // its own ray; a usable radius of 0 puts it at the centre.
    if (p.length() > usable)
        p = p.getScaled(usable);
    return p;
}

ofColor MultipleColorPicker::colorAt(int index) const
{
    // ofColor's HSB form takes hue, saturation and brightness all in 0..255, which is the scale
    // stored here.
    return ofColor::fromHsb(static_cast<float>(mHues[index]), static_cast<float>(mSaturations[index]),
                            static_cast<float>(mValues[index]), 255.0f);
}

std::vector<ofColor> MultipleColorPicker::getColors() const
{
    std::vector<ofColor> colors;
    for (int i = 0; i < mColorCount; ++i)
        colors.push_back(colorAt(i));
    return colors;
}

std::vector<MultipleColorPicker::HSV> MultipleColorPicker::getHSVColors() const
{
    std::vector<HSV> colors;
    for (int i = 0; i < mColorCount; ++i)
        colors.push_back({static_cast<int>(std::lround(mHues[i])),
                          static_cast<int>(std::lround(mSaturations[i])), mValues[i]});
    return colors;
}

void MultipleColorPicker::reportColors()
{
    if (mOnColorsChanged)
        mOnColorsChanged(getColors());
}

void MultipleColorPicker::setHandlePosition(int index, float x, float y)
{
    // Pulled in before reading, so the saturation read never passes the rim. Unlike setHSVColor,
    // this does not rerun the harmony.
    mPositions[index] = pulledIn({x, y});
    readHandle(index);
    reportColors();
}

void MultipleColorPicker::setHSVColor(int index, int hue, int saturation, int value)
{
    // Hue and saturation are clamped to 0..255 before the handle is placed from them.
    mHues[index] = std::clamp(hue, 0, 255);
    mSaturations[index] = std::clamp(saturation, 0, 255);
    mPositions[index] = positionOf(mHues[index], mSaturations[index]);
    // setValue also recolours the slider knob, so the knob shows the last colour set.
    setValue(index, value);
    // Run after the handle is placed, because the harmony reads the start, end and middle
    // positions.
    if (mHarmonyMode)
        updateHarmony();
    reportColors();
}

void MultipleColorPicker::setHSVColors(const std::vector<HSV>& colors)
{
    // Extra entries are ignored; with fewer entries, the remaining colours keep their values.
    const int count = std::min(mColorCount, static_cast<int>(colors.size()));
    for (int i = 0; i < count; ++i)
        setHSVColor(i, colors[i].hue, colors[i].saturation, colors[i].value);
}

void MultipleColorPicker::setColor(int index, const ofColor& color)
{
    // ofColor's HSB getters give 0..255 floats, which are truncated here.
    setHSVColor(index, static_cast<int>(color.getHue()), static_cast<int>(color.getSaturation()),
                static_cast<int>(color.getBrightness()));
}

void MultipleColorPicker::setColors(const std::vector<ofColor>& colors)
{
    const int count = std::min(mColorCount, static_cast<int>(colors.size()));
    for (int i = 0; i < count; ++i)
        setColor(i, colors[i]);
}

void MultipleColorPicker::setValue(int index, int value)
{
    mValues[index] = value;
    // The knob becomes an opaque grey of that brightness.
    mValueSlider->setKnobColor(ofColor(static_cast<float>(value), 255.0f));
}

void MultipleColorPicker::setHarmonyMode(bool on)
{
    mHarmonyMode = on;
    if (on)
        updateHarmony();
}

void MultipleColorPicker::setScale(float scale)
{
    mScale = scale;
    layout();
}

void MultipleColorPicker::setHandleOutlineColor(const ofColor& color)
{
    mHandleOutlineColor = color;
    layout();
}

void MultipleColorPicker::setRect(const ofRectangle& rect)
{
    // Only the rect's centre is used; layout computes the panel's own size around it.
    mAnchor = rect.getCenter();
    layout();
}

void MultipleColorPicker::layout()
{
    const float s = mScale;
    // Spacing and margin are truncated to whole pixels, while the other sizes stay fractional.
    mSpacing = static_cast<int>(s * mBaseSpacing);
    mMargin = static_cast<int>(s * mBaseMargin);
    mWheelRadius = s * mBaseWheelRadius;
    mWheelMargin = s * mBaseWheelMargin;
    mSliderHeight = s * mBaseSliderHeight;
    mSwatchSize = s * mBaseSwatchSize;
    mHandleSize = s * mBaseHandleSize;
    mHandleInset = s * mBaseHandleInset;
    mHandleOutlineWidth = s * mBaseHandleOutlineWidth;
    mCornerRadius = mSliderHeight * 0.5 + mMargin;
    const float width = mSliderHeight * mWidthFactor;

    mSwatchCenters.clear();
    if (mShowSwatches) {
        // From top to bottom: margin, swatch row, spacing, wheel diameter, spacing, slider,
        // margin.
        const float height =
            mMargin + mSwatchSize + mSpacing + 2 * mWheelRadius + mSpacing + mSliderHeight + mMargin;
        Widget::setRect({mAnchor.x - width / 2, mAnchor.y - height / 2, width, height});
        if (mColorCount > 1) {
            // Spreads the swatches edge to edge: width 300, margin 10, swatch 40 and 5 colours
            // give a gap of (300 - 20 - 200) / 4 = 20, with centres at x + 30, x + 90 and so on.
            const float gap = (width - 2 * mMargin - mSwatchSize * mColorCount) / (mColorCount - 1);
            for (int i = 0; i < mColorCount; ++i)
                mSwatchCenters.emplace_back(mRect.x + mMargin + i * (mSwatchSize + gap) + mSwatchSize / 2,
                                            mRect.y + mMargin + mSwatchSize / 2);
        }
        mWheelCenter.y = mRect.y + mMargin + mSwatchSize + mSpacing + mWheelRadius;
    } else {
        // The round disc behind the wheel forms the top of the panel.
        const float height = mSliderHeight + mWheelMargin + 2 * mWheelRadius + mSpacing + mMargin;
        mWheelCenter.y = mAnchor.y - height / 2 + mWheelMargin + mWheelRadius;
        // The rect begins at the wheel's centre, so the top half of the disc lies outside it;
        // isInside counts the whole disc.
        Widget::setRect(
            {mAnchor.x - width / 2, mWheelCenter.y, width, height - (mWheelMargin + mWheelRadius)});
    }
    mWheelCenter.x = mRect.x + mRect.width / 2;
    // Asked at the wheel's diameter; the cache key rounds this down to tens, and draw stretches
    // the result back up.
    mWheelTexture = getCachedTexture(kWheelImage, 2 * mWheelRadius, 2 * mWheelRadius);

    // The slider runs across the bottom of the panel, inside the margins.
    mValueSlider->setRect({mRect.x + mMargin, mRect.y + mRect.height - mMargin - mSliderHeight,
                           mRect.width - 2 * mMargin, mSliderHeight});
    mValueSlider->setOuterRingWidth(mHandleOutlineWidth);
    mValueSlider->setRingWidth(0.4 * mHandleOutlineWidth);
    mValueSlider->setOuterRingColor(mHandleOutlineColor);
    mValueSlider->setRingColor(mHandleOutlineColor.getInverted());
    mValueSlider->setKnobSize(mHandleSize);
    mValueSlider->setMargin(mSliderHeight * 0.5);

    // The usable radius changes with the scale, so handles are re-placed from their stored hue and
    // saturation.
    placeHandles();
}

void MultipleColorPicker::placeHandles()
{
    for (int i = 0; i < mColorCount; ++i)
        mPositions[i] = positionOf(mHues[i], mSaturations[i]);
    if (mHarmonyMode)
        updateHarmony();
}

void MultipleColorPicker::setWidgetLayer(WidgetLayer* layer)
{
    Widget::setWidgetLayer(layer);
    if (!layer)
        return;
    layer->addWidget(mValueSlider);
    // Only user moves are applied. The slider's value becomes the value of every colour at once.
    mValueSlider->setOnChange([this](int value, int, bool fromUser, bool) {
        if (!fromUser)
            return;
        for (int i = 0; i < mColorCount; ++i)
            setValue(i, value);
        reportColors();
    });
}

bool MultipleColorPicker::isInside(float x, float y) const
{
    // The wheel disc, plus its margin, counts as inside even where it sticks out above the rect.
    return Widget::isInside(x, y) ||
           distance(x, y, mWheelCenter.x, mWheelCenter.y) < mWheelRadius + mWheelMargin;
}

// --- Harmony ---

void MultipleColorPicker::measureHarmony()
{
    mHarmonyMeasured = true;
    const ofVec2f start = mPositions[mHarmonyStart];
    const ofVec2f toEnd = mPositions[mHarmonyEnd] - start;
    const ofVec2f toMiddle = mPositions[mHarmonyMiddle] - start;
    // With start and end at the same place there is no line to measure against, so 45° and 1 are
    // used.
    if (toEnd.length() == 0.0f) {
        mHarmonyAngle = 45.0f;
        mHarmonyRatio = 1.0f;
        return;
    }
    // Start (0,0), end (10,0) and middle (5,5) give the angle atan2(50, 50) = 45° and the ratio
    // √50 / 10 ≈ 0.71.
    mHarmonyAngle = static_cast<float>(signedAngle(toEnd, toMiddle) * kRadiansToDegrees);
    mHarmonyRatio = toMiddle.length() / toEnd.length();
}

void MultipleColorPicker::computeHarmonyCurves()
{
    const ofVec2f s = mPositions[mHarmonyStart];
    const ofVec2f e = mPositions[mHarmonyEnd];
    const ofVec2f m = mPositions[mHarmonyMiddle];
    const ofVec2f se = e - s;
    const ofVec2f sm = m - s;
    // The bulge of the curves; 0 when start and end meet (no angle to speak of).
    const float v = -std::sin(signedAngle(se, sm)) * sm.length() * kQuarterCircleControl;
    const float g = std::abs(v);
    // Near the rim a handle leaves along the rim, near the centre square to SE.
    const float startRim = mWheelRadius > 0.0f ? s.length() / mWheelRadius : 0.0f;
    const float endRim = mWheelRadius > 0.0f ? e.length() / mWheelRadius : 0.0f;
    const ofVec2f acrossLine = turnedMinus90(se).getNormalized();
    // Points 0 and 1 sit on either side of the middle, parallel to SE, so the two curves meet at m
    // with a shared tangent. Points 4, 5 and 6 are the start, end and middle.
    mCurvePoints[0] = m + (s - e).getNormalized() * g;
    mCurvePoints[1] = m + (e - s).getNormalized() * g;
    mCurvePoints[2] =
        (s + acrossLine * v) * (1.0f - startRim) + (s + turnedPlus90(s).getNormalized() * v) * startRim;
    mCurvePoints[3] =
        (e + acrossLine * v) * (1.0f - endRim) + (e + turnedMinus90(e).getNormalized() * v) * endRim;
    mCurvePoints[4] = s;
    mCurvePoints[5] = e;
    mCurvePoints[6] = m;
}

ofVec2f MultipleColorPicker::harmonyCurvePoint(float t) const
{
    // t in 0..1 runs from the start to the middle; t in 1..2 runs from the middle to the end.
    if (t <= 1.0f)
        return ofBezierPoint(mCurvePoints[4], mCurvePoints[2], mCurvePoints[0], mCurvePoints[6], t);
    return ofBezierPoint(mCurvePoints[6], mCurvePoints[1], mCurvePoints[3], mCurvePoints[5], t - 1.0f);
}

void MultipleColorPicker::placeCurveHandles()
{
    // The midpoints in curve parameter, pulled in because a curve can bulge past the rim.
    for (const auto& [index, t] : {std::pair{mHarmonyFirstMid, 0.5f}, std::pair{mHarmonySecondMid, 1.5f}}) {
        mPositions[index] = pulledIn(harmonyCurvePoint(t));
        readHandle(index);
    }
}

void MultipleColorPicker::updateHarmony()
{
    // The harmony roles need five colours.
    if (mColorCount < 5)
        return;
    measureHarmony();
    computeHarmonyCurves();
    placeCurveHandles();
}

// --- Input ---

bool MultipleColorPicker::onMouse(MouseEvent& e)
{
    // Consumed events start no drag here.
    if (e.consumed) {
        // A release taken by a widget above still ends the drag, or the next
        // plain move would drag the handle.
        if (e.type == MouseEvent::RELEASE)
            mDragIndex = -1;
        return Widget::onMouse(e);
    }
    const ofVec2f pointer(e.x, e.y);
    const ofVec2f centre(mWheelCenter.x, mWheelCenter.y);
    if (mDragIndex < 0 && e.type == MouseEvent::PRESS) {
        // A press on the disc makes the single handle follow the pointer.
        if (mColorCount == 1) {
            // One colour: a press anywhere on the disc takes the handle to the pointer.
            if (pointer.distance(centre) < mWheelRadius + mWheelMargin)
                mDragIndex = 0;
        } else {
            for (int index : mHitOrder) {
                const ofVec2f handle = centre + mPositions[index];
                // The first handle in mHitOrder within mHitScale handle sizes wins.
                if (pointer.distance(handle) < mHitScale * mHandleSize) {
                    mDragIndex = index;
                    // The grab offset keeps the handle from jumping under the pointer.
                    mGrabOffset = pointer - handle;
                    break;
                }
            }
        }
        // A press on a swatch reports all colours and that swatch's index, then consumes the
        // event; no drag starts.
        if (mDragIndex < 0 && mShowSwatches && mOnSwatchSelected) {
            for (int i = 0; i < static_cast<int>(mSwatchCenters.size()); ++i) {
                if (pointer.distance(mSwatchCenters[i]) < mSwatchSize * 0.5f) {
                    mOnSwatchSelected(getColors(), i);
                    e.consumed = true;
                    break;
                }
            }
        }
    }
    if (mDragIndex < 0)
        return Widget::onMouse(e);

    const int dragged = mDragIndex;
    // A release ends the drag without moving the handle; presses, moves and any other event move
    // the handle to the pointer.
    if (e.type == MouseEvent::RELEASE) {
        mDragIndex = -1;
    } else {
        const ofVec2f p = pointer - mGrabOffset - centre;
        mPositions[dragged] = pulledIn(p);
        readHandle(dragged);
        e.consumed = true;
    }
    if (mHarmonyMode && mColorCount > 4) {
        // Measured lazily, so the first drag keeps the layout the handles had beforehand.
        if (!mHarmonyMeasured)
            measureHarmony();
        if (mDragIndex >= 0) {
            if (dragged == mHarmonyStart || dragged == mHarmonyEnd) {
                // The middle keeps its place relative to the line from start to end.
                const ofVec2f start = mPositions[mHarmonyStart];
                const ofVec2f toEnd = mPositions[mHarmonyEnd] - start;
                mPositions[mHarmonyMiddle] =
                    pulledIn(start + toEnd.getRotated(mHarmonyAngle) * mHarmonyRatio);
                readHandle(mHarmonyMiddle);
            } else if (dragged == mHarmonyMiddle) {
                // Dragging the middle changes the stored relation, so it is measured again.
                measureHarmony();
            }
        }
        computeHarmonyCurves();
        // Any dragged curve handle is put back on its curve here, so it cannot be moved on its
        // own.
        placeCurveHandles();
    }
    // Reports on every press and move of a drag, but not on the release that ends it.
    if (mDragIndex >= 0 || e.type != MouseEvent::RELEASE)
        reportColors();
    return Widget::onMouse(e);
}

// --- Drawing ---

void MultipleColorPicker::drawHandle(int index)
{
    const bool onCurve = mHarmonyMode && (index == mHarmonyFirstMid || index == mHarmonySecondMid);
    // The curve handles are drawn smaller, at 0.6 of the size with half the rim.
    const float size = static_cast<float>(onCurve ? 0.6 * mHandleSize : mHandleSize);
    const float rim = static_cast<float>(onCurve ? 0.5 * mHandleOutlineWidth : mHandleOutlineWidth);
    const ofVec2f at = ofVec2f(mWheelCenter.x, mWheelCenter.y) + mPositions[index];
    const int alpha = static_cast<int>(255 * getGlobalAlpha());
    // The handle shows the colour at full brightness.
    const ofColor fill = ofColor::fromHsb(static_cast<float>(mHues[index]),
                                          static_cast<float>(mSaturations[index]), 255.0f, 255.0f);
    if (rim > 0.0f) {
        ofSetColor(mHandleOutlineColor, scaled_alpha(mHandleOutlineColor, getGlobalAlpha()));
        // The outline is a full-size disc, with the fill drawn over it, smaller by the rim on each
        // side.
        drawSmoothEllipse(at.x, at.y, size, size);
        ofSetColor(fill, alpha);
        drawSmoothEllipse(at.x, at.y, size - 2 * rim, size - 2 * rim);
    } else {
        ofSetColor(fill, alpha);
        drawSmoothEllipse(at.x, at.y, size, size);
    }
}

void MultipleColorPicker::draw()
{
    // Everything the picker draws fades with it and its layer.
    const double alpha = getGlobalAlpha();
    const int opaque = static_cast<int>(255 * alpha);
    ofFill();
    // The disc behind the wheel is drawn only when its fill would be visible.
    if (mFillColor.a * alpha > 0.0) {
        ofSetColor(mFillColor, scaled_alpha(mFillColor, alpha));
        drawSmoothCircle(mWheelCenter, mWheelRadius + mWheelMargin);
    }
    Widget::draw();
    if (mShowSwatches) {
        for (int i = 0; i < static_cast<int>(mSwatchCenters.size()); ++i) {
            ofSetColor(colorAt(i), opaque);
            drawSmoothCircle(mSwatchCenters[i], mSwatchSize * 0.5f);
        }
    }
    // Stretched to the wheel's diameter: the cache files textures in steps of 10 px.
    ofSetColor(255, 255, 255, opaque);
    if (mWheelTexture.isAllocated())
        mWheelTexture.draw(mWheelCenter.x - mWheelRadius, mWheelCenter.y - mWheelRadius, 2 * mWheelRadius,
                           2 * mWheelRadius);

    if (mColorCount > 1) {
        const ofVec2f centre(mWheelCenter.x, mWheelCenter.y);
        const float dotRadius = 2.0f * mScale;
        ofSetColor(mHandleOutlineColor, scaled_alpha(mHandleOutlineColor, alpha));
        if (mHarmonyMode && mColorCount > 4) {
            // 41 dots, for t from 0 to 2 in steps of 0.05, covering both curves.
            for (int step = 0; step <= 40; ++step)
                drawSmoothCircle(centre + pulledIn(harmonyCurvePoint(step * 0.05f)), dotRadius);
        } else {
            // One segment from handle i - 1 to handle i, with neighbours clamped at the ends. Each
            // segment has five dots, at t = 0 to 0.8, so the last handle's own point gets no dot.
            for (int i = 1; i < mColorCount; ++i) {
                const ofVec2f& p0 = mPositions[std::max(i - 2, 0)];
                const ofVec2f& p3 = mPositions[std::min(i + 1, mColorCount - 1)];
                for (int step = 0; step < 5; ++step)
                    drawSmoothCircle(
                        centre + pulledIn(catmullRom(p0, mPositions[i - 1], mPositions[i], p3, step * 0.2f)),
                        dotRadius);
            }
        }
    }
    // Drawn in reverse hit order, so the handle a press tests first is the one on top.
    for (auto it = mHitOrder.rbegin(); it != mHitOrder.rend(); ++it)
        drawHandle(*it);
    // The slider always shows colour 0's brightness.
    mValueSlider->setValue(mValues[0]);
}

// --- Undo ---

void MultipleColorPicker::pushUndo()
{
    // Stores positions and values, not hues; undo reads hue and saturation back from the
    // positions.
    mPositionHistory.push_back(mPositions);
    mValueHistory.push_back(mValues);
}

void MultipleColorPicker::undo()
{
    // With nothing stored, undo does nothing.
    if (mPositionHistory.empty() || mValueHistory.empty())
        return;
    mPositions = mPositionHistory.back();
    mValues = mValueHistory.back();
    mPositionHistory.pop_back();
    mValueHistory.pop_back();
    // Hue and saturation are recomputed from the restored positions; a handle restored to the
    // centre keeps its current hue, because readHandle leaves it unchanged there.
    for (int i = 0; i < mColorCount; ++i)
        readHandle(i);
    reportColors();
}
