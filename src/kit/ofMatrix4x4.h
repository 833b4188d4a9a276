#pragma once

#include "kit/ofVec3f.h"

#include <glm/mat4x4.hpp>

// A 4x4 transform in the row-vector convention: a point p maps to p × M, and A × B
// applies A first, then B. A rotation by +θ about z maps (x, y) to
// (x cos θ − y sin θ, x sin θ + y cos θ). Inside lives the column-vector glm matrix M^T,
// whose glm element [row][column] is element (row, column) of M: both share one memory
// layout, the one OpenGL expects.
class ofMatrix4x4
{
public:
    ofMatrix4x4() = default;
    explicit ofMatrix4x4(const glm::mat4& columnVectorForm) : mTransposed(columnVectorForm) {}

    static ofMatrix4x4 newIdentityMatrix() { return {}; }
    static ofMatrix4x4 newScaleMatrix(float x, float y, float z);
    static ofMatrix4x4 newRotationMatrix(float degrees, float axisX, float axisY, float axisZ);
    static ofMatrix4x4 newTranslationMatrix(float x, float y, float z);

    void makeIdentityMatrix() { *this = {}; }
    void makeScaleMatrix(float x, float y, float z) { *this = newScaleMatrix(x, y, z); }
    void makeRotationMatrix(float degrees, float axisX, float axisY, float axisZ)
    {
        *this = newRotationMatrix(degrees, axisX, axisY, axisZ);
    }
    void makeTranslationMatrix(float x, float y, float z) { *this = newTranslationMatrix(x, y, z); }

    // Each appends a step that runs after the transform so far: M = M × step.
    void scale(float x, float y, float z) { *this = *this * newScaleMatrix(x, y, z); }
    void scale(const ofVec3f& s) { scale(s.x, s.y, s.z); }
    void rotate(float degrees, float axisX, float axisY, float axisZ)
    {
        *this = *this * newRotationMatrix(degrees, axisX, axisY, axisZ);
    }
    void translate(float x, float y, float z) { *this = *this * newTranslationMatrix(x, y, z); }
    void translate(const ofVec3f& t) { translate(t.x, t.y, t.z); }

    ofMatrix4x4 operator*(const ofMatrix4x4& then) const
    {
        return ofMatrix4x4(then.mTransposed * mTransposed);
    }
    ofMatrix4x4& operator*=(const ofMatrix4x4& then) { return *this = *this * then; }
    bool operator==(const ofMatrix4x4& m) const { return mTransposed == m.mTransposed; }
    bool operator!=(const ofMatrix4x4& m) const { return !(*this == m); }

    // A singular matrix has no inverse: its result is not finite.
    ofMatrix4x4 getInverse() const;

    // p × M for the point (p, 1), divided by the resulting w when that is not 0.
    ofVec3f preMult(const ofVec3f& p) const;

    ofVec3f getTranslation() const;
    // Length of each of the first three rows: the scale of a matrix without shear.
    ofVec3f getScale() const;

    float operator()(int row, int column) const { return mTransposed[row][column]; }
    // 16 floats, row by row of M, which is column by column of M^T.
    const float* getPtr() const { return &mTransposed[0][0]; }
    // The same transform for column vectors: M^T.
    const glm::mat4& toGlm() const { return mTransposed; }

private:
    glm::mat4 mTransposed{1.0f};
};

inline ofVec3f operator*(const ofVec3f& p, const ofMatrix4x4& m)
{
    return m.preMult(p);
}
