#pragma once

#include "kit/ofVec3f.h"

// An axis-aligned rectangle from a corner (x, y) and a size; a negative size extends
// the rectangle to the left or up from the corner.
class ofRectangle
{
public:
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    ofRectangle() = default;
    ofRectangle(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_)
    {}
    ofRectangle(const ofPoint& corner, float width_, float height_)
        : ofRectangle(corner.x, corner.y, width_, height_)
    {}

    void set(float x_, float y_, float width_, float height_)
    {
        *this = ofRectangle(x_, y_, width_, height_);
    }
    void setPosition(float x_, float y_)
    {
        x = x_;
        y = y_;
    }
    void setSize(float width_, float height_)
    {
        width = width_;
        height = height_;
    }

    float getX() const { return x; }
    float getY() const { return y; }
    float getWidth() const { return width; }
    float getHeight() const { return height; }
    ofPoint getPosition() const { return {x, y}; }
    ofPoint getCenter() const { return {x + width * 0.5f, y + height * 0.5f}; }

    float getMinX() const;
    float getMaxX() const;
    float getMinY() const;
    float getMaxY() const;
    float getLeft() const { return getMinX(); }
    float getRight() const { return getMaxX(); }
    float getTop() const { return getMinY(); }
    float getBottom() const { return getMaxY(); }

    // Strictly inside: a point on an edge is outside, so an empty rectangle holds no point.
    bool inside(float px, float py) const;
    bool inside(const ofPoint& p) const { return inside(p.x, p.y); }

    bool operator==(const ofRectangle& r) const
    {
        return x == r.x && y == r.y && width == r.width && height == r.height;
    }
    bool operator!=(const ofRectangle& r) const { return !(*this == r); }
};
