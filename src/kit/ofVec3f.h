/*
 * Float 3-D vector value type with componentwise arithmetic, length, distance and dot-product
 * queries, and normalization. It converts to and from ofVec2f: going up sets z to 0, going down
 * drops z. Binary operators return new values, and compound operators assign that result back to
 * the vector.
 */
#pragma once

#include "kit/ofVec2f.h"

#include <cmath>

// A 3-D point or direction in float; ofPoint is the same type.
class ofVec3f
{
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    ofVec3f() = default;
    ofVec3f(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Only x and y are copied, so z keeps its default of 0.
    ofVec3f(const ofVec2f& v) : x(v.x), y(v.y) {}
    operator ofVec2f() const { return {x, y}; } // drops z

    void set(float x_, float y_, float z_ = 0.0f)
    {
        x = x_;
        y = y_;
        z = z_;
    }

    ofVec3f operator+(const ofVec3f& v) const { return {x + v.x, y + v.y, z + v.z}; }
    ofVec3f operator-(const ofVec3f& v) const { return {x - v.x, y - v.y, z - v.z}; }
    // Multiplies each component separately, so this is neither a dot nor a cross product; use
    // dot() for the scalar product.
    ofVec3f operator*(const ofVec3f& v) const { return {x * v.x, y * v.y, z * v.z}; }
    // Divides each component separately; with IEEE floats, a zero component in v gives inf or NaN
    // in that component.
    ofVec3f operator/(const ofVec3f& v) const { return {x / v.x, y / v.y, z / v.z}; }
    ofVec3f operator*(float f) const { return {x * f, y * f, z * f}; }
    ofVec3f operator/(float f) const { return {x / f, y / f, z / f}; }
    ofVec3f operator-() const { return {-x, -y, -z}; }

    ofVec3f& operator+=(const ofVec3f& v) { return *this = *this + v; }
    ofVec3f& operator-=(const ofVec3f& v) { return *this = *this - v; }
    ofVec3f& operator*=(float f) { return *this = *this * f; }
    ofVec3f& operator/=(float f) { return *this = *this / f; }

    bool operator==(const ofVec3f& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const ofVec3f& v) const { return !(*this == v); }

    float length() const { return std::sqrt(lengthSquared()); }
    float lengthSquared() const { return x * x + y * y + z * z; }
    float distance(const ofVec3f& v) const { return (*this - v).length(); }
    // Skips the square root, and still orders points the same way distance() does.
    float squareDistance(const ofVec3f& v) const { return (*this - v).lengthSquared(); }
    float dot(const ofVec3f& v) const { return x * v.x + y * v.y + z * v.z; }

    // A zero vector stays zero.
    ofVec3f getNormalized() const
    {
        const float len = length();
        // For example, (3, 4, 0) has length 5 and becomes (0.6, 0.8, 0).
        return len > 0.0f ? *this / len : *this;
    }
    ofVec3f& normalize() { return *this = getNormalized(); }
};

using ofPoint = ofVec3f;

// Lets the scalar come first, so 2.0f * v gives the same result as v * 2.0f.
inline ofVec3f operator*(float f, const ofVec3f& v)
{
    return v * f;
}
