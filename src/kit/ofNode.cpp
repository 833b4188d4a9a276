/*
 * Keeps a node's transform as a separate position, unit quaternion and scale, and turns them into
 * a matrix on demand. getLocalTransformMatrix composes translate × rotate × scale in glm's
 * column-vector form, so a point is scaled, then rotated, then moved. setTransformMatrix takes
 * such a matrix apart again. draw brackets customDraw between transformGL and restoreTransformGL,
 * which push and pop the renderer's matrix stack and must come in pairs.
 */
#include "kit/ofNode.h"

#include "kit/ofRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

void ofNode::setPosition(float x, float y, float z)
{
    mPosition = glm::vec3(x, y, z);
}

void ofNode::setPosition(const ofVec3f& p)
{
    setPosition(p.x, p.y, p.z);
}

ofVec3f ofNode::getPosition() const
{
    return ofVec3f(mPosition.x, mPosition.y, mPosition.z);
}

void ofNode::setScale(float s)
{
    setScale(s, s, s);
}

void ofNode::setScale(float x, float y, float z)
{
    mScale = glm::vec3(x, y, z);
}

void ofNode::setScale(const ofVec3f& s)
{
    setScale(s.x, s.y, s.z);
}

ofVec3f ofNode::getScale() const
{
    return ofVec3f(mScale.x, mScale.y, mScale.z);
}

void ofNode::roll(float degrees)
{
    // Multiplying on the right turns about the node's local z axis. Normalising stops repeated
    // rolls from drifting away from unit length.
    mOrientation = glm::normalize(mOrientation * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
}

void ofNode::resetTransform()
{
    mPosition = glm::vec3(0.0f);
    mOrientation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    mScale = glm::vec3(1.0f);
}

void ofNode::setTransformMatrix(const ofMatrix4x4& m)
{
    const glm::mat4& g = m.toGlm();
    // Column 3 of the glm form is the translation.
    mPosition = glm::vec3(g[3]);
    glm::mat3 rotation(1.0f);
    // Each column's length is that axis's scale: a column (0, 2, 0) gives scale 2 and the unit
    // axis (0, 1, 0).
    for (int axis = 0; axis < 3; ++axis) {
        const glm::vec3 column(g[axis]);
        mScale[axis] = glm::length(column);
        // A zero axis keeps the unit axis, so the orientation stays defined.
        if (mScale[axis] > 0.0f)
            rotation[axis] = column / mScale[axis];
    }
    if (glm::determinant(rotation) < 0.0f) { // a mirror: carry it in the x scale
        mScale.x = -mScale.x;
        rotation[0] = -rotation[0];
    }
    // The columns are orthonormal only for a matrix without shear; normalising keeps the
    // quaternion at unit length in any case.
    mOrientation = glm::normalize(glm::quat_cast(rotation));
}

ofMatrix4x4 ofNode::getLocalTransformMatrix() const
{
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), mPosition) * glm::mat4_cast(mOrientation) *
                            glm::scale(glm::mat4(1.0f), mScale);
    return ofMatrix4x4(local);
}

void ofNode::transformGL() const
{
    detail::Renderer& renderer = detail::Renderer::instance();
    renderer.pushMatrix();
    renderer.multMatrix(getLocalTransformMatrix().toGlm());
}

void ofNode::restoreTransformGL() const
{
    detail::Renderer::instance().popMatrix();
}

void ofNode::draw() const
{
    transformGL();
    customDraw();
    restoreTransformGL();
}
