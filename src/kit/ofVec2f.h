#pragma once

#include <cmath>

// A 2-D point or direction in float, as the toolkit and the painting code use it.
class ofVec2f
{
public:
    float x = 0.0f;
    float y = 0.0f;

    ofVec2f() = default;
    ofVec2f(float x_, float y_) : x(x_), y(y_) {}

    void set(float x_, float y_)
    {
        x = x_;
        y = y_;
    }

    ofVec2f operator+(const ofVec2f& v) const { return {x + v.x, y + v.y}; }
    ofVec2f operator-(const ofVec2f& v) const { return {x - v.x, y - v.y}; }
    ofVec2f operator*(const ofVec2f& v) const { return {x * v.x, y * v.y}; }
    ofVec2f operator/(const ofVec2f& v) const { return {x / v.x, y / v.y}; }
    ofVec2f operator*(float f) const { return {x * f, y * f}; }
    ofVec2f operator/(float f) const { return {x / f, y / f}; }
    ofVec2f operator-() const { return {-x, -y}; }

    ofVec2f& operator+=(const ofVec2f& v) { return *this = *this + v; }
    ofVec2f& operator-=(const ofVec2f& v) { return *this = *this - v; }
    ofVec2f& operator*=(float f) { return *this = *this * f; }
    ofVec2f& operator/=(float f) { return *this = *this / f; }

    bool operator==(const ofVec2f& v) const { return x == v.x && y == v.y; }
    bool operator!=(const ofVec2f& v) const { return !(*this == v); }

    float length() const { return std::sqrt(x * x + y * y); }
    float lengthSquared() const { return x * x + y * y; }
    float distance(const ofVec2f& v) const { return (*this - v).length(); }
    float squareDistance(const ofVec2f& v) const { return (*this - v).lengthSquared(); }
    float dot(const ofVec2f& v) const { return x * v.x + y * v.y; }

    // A zero vector stays zero.
    ofVec2f getNormalized() const
    {
        const float len = length();
        return len > 0.0f ? *this / len : *this;
    }
    ofVec2f& normalize() { return *this = getNormalized(); }

    // Same direction, the given length; a zero vector stays zero.
    ofVec2f getScaled(float newLength) const { return getNormalized() * newLength; }
    ofVec2f& scale(float newLength) { return *this = getScaled(newLength); }

    // Turns counter-clockwise in a y-up frame: (x cos a - y sin a, x sin a + y cos a),
    // with the sine and cosine taken in single precision.
    ofVec2f getRotated(float degrees) const
    {
        const float radians = degrees * 0.017453292519943295f;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        return {x * c - y * s, x * s + y * c};
    }
    ofVec2f& rotate(float degrees) { return *this = getRotated(degrees); }
};

inline ofVec2f operator*(float f, const ofVec2f& v)
{
    return v * f;
}
