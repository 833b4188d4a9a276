#pragma once

#include "verandel/gui/Widget.h"

#include <vector>

// A visual echo of the stroke under the pointer: the last points it was given,
// drawn while the pointer is down as a tapering ribbon with a round head at the
// newest point. It lets every event through.
class CursorStrokeVisualizer : public Widget
{
public:
    static constexpr int kPointCount = 10;
    // Radius of the head and half-width of the ribbon there, in pixels.
    static constexpr float kHeadRadius = 10.0f;

    CursorStrokeVisualizer();

    void draw() override;
    bool onMouse(MouseEvent& e) override;

    void setColor(const ofColor& color) { mColor = color; }

    // Points and normals, newest first.
    ofVec2f getPoint(int i) const;
    ofVec2f getNormal(int i) const { return mNormals[i]; }

private:
    std::vector<int> mXs;
    std::vector<int> mYs;
    std::vector<ofVec2f> mNormals;
    ofColor mColor{255, 255, 255, 255};
    int mCount = kPointCount;
};
