/*
 * A fixed-length trail of the latest pointer positions, newest first, starting as points all at
 * (0, 0). Each mouse event shifts the trail by one and recomputes a unit normal per point. draw,
 * only while pressed, joins consecutive points with quads whose half-width shrinks toward the
 * oldest point.
 */
#include "verandel/gui/CursorStrokeVisualizer.h"

#include "kit/ofGraphics.h"

CursorStrokeVisualizer::CursorStrokeVisualizer()
    : mXs(kPointCount, 0), mYs(kPointCount, 0), mNormals(kPointCount, ofVec2f(0, 0))
{}

ofVec2f CursorStrokeVisualizer::getPoint(int i) const
{
    return {static_cast<float>(mXs[i]), static_cast<float>(mYs[i])};
}

bool CursorStrokeVisualizer::onMouse(MouseEvent& e)
{
    // Dropping the oldest before inserting the newest keeps each vector at kPointCount.
    // Coordinates are truncated to int.
    mXs.pop_back();
    mYs.pop_back();
    mXs.insert(mXs.begin(), static_cast<int>(e.x));
    mYs.insert(mYs.begin(), static_cast<int>(e.y));
    // The oldest point's normal is never computed: the ribbon closes to its centre line there.
    for (int i = 0; i < mCount - 1; ++i) {
        // The newest point has no predecessor, so it uses a one-sided difference; the others use
        // the chord between their two neighbours.
        const ofVec2f direction = i == 0 ? getPoint(0) - getPoint(1) : getPoint(i - 1) - getPoint(i + 1);
        // Turning the direction by 90 degrees gives the sideways offset for the ribbon's edges.
        mNormals[i] = direction.getRotated(90.0f).getNormalized();
    }
    // The trail shows while the pointer is down; the event itself goes on untouched.
    if (e.type == MouseEvent::PRESS)
        mPressed = true;
    else if (e.type == MouseEvent::RELEASE)
        mPressed = false;
    return e.consumed;
}

void CursorStrokeVisualizer::draw()
{
    if (!mPressed)
        return;
    ofSetColor(mColor);
    ofSetCircleResolution(24);
    ofDrawCircle(getPoint(0), kHeadRadius);
    for (int i = 0; i < mCount - 1; ++i) {
        // With 10 points and radius 10, the half-width is 10 at the head and 2 at segment 8.
        const float halfWidth = (mCount - i) * kHeadRadius / mCount;
        const ofVec2f a = getPoint(i);
        const ofVec2f b = getPoint(i + 1);
        ofBeginShape();
        ofVertex(a + mNormals[i] * halfWidth);
        ofVertex(a - mNormals[i] * halfWidth);
        // The far edge uses the next point's normal, so neighbouring quads share their edge and
        // the ribbon has no gaps.
        ofVertex(b - mNormals[i + 1] * halfWidth);
        ofVertex(b + mNormals[i + 1] * halfWidth);
        ofEndShape(false);
    }
}
