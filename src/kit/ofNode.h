#pragma once
// A transform made of scale, orientation and position, applied in that
// order on top of the current matrix when the node draws.
#include "kit/ofMatrix4x4.h"
#include "kit/ofVec3f.h"

#include <glm/gtc/quaternion.hpp>

class ofNode
{
public:
    virtual ~ofNode() = default;

    void setPosition(float x, float y, float z);
    void setPosition(const ofVec3f& p);
    ofVec3f getPosition() const;
    void setScale(float s);
    void setScale(float x, float y, float z);
    void setScale(const ofVec3f& s);
    ofVec3f getScale() const;
    // Turns about the node's own z axis; positive turns +x toward +y.
    void roll(float degrees);
    void resetTransform();
    // Takes position, orientation and scale from a matrix (row-vector form,
    // as ofMatrix4x4 holds it) that is a scale, then a rotation, then a
    // translation.
    void setTransformMatrix(const ofMatrix4x4& m);
    ofMatrix4x4 getLocalTransformMatrix() const;

    // Pushes the current matrix and applies the node's transform; restore pops it.
    void transformGL() const;
    void restoreTransformGL() const;

    virtual void draw() const;

protected:
    // What the node draws in its own coordinates.
    virtual void customDraw() const {}

private:
    glm::vec3 mPosition{0.0f};
    glm::quat mOrientation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 mScale{1.0f};
};
