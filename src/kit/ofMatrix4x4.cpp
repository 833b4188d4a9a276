/*
 * Builds and reads ofMatrix4x4 values through glm. Each factory makes the column-vector glm
 * matrix, which is stored as is as M^T.
 */
#include "kit/ofMatrix4x4.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

ofMatrix4x4 ofMatrix4x4::newScaleMatrix(float x, float y, float z)
{
    return ofMatrix4x4(glm::scale(glm::mat4(1.0f), glm::vec3(x, y, z)));
}

ofMatrix4x4 ofMatrix4x4::newRotationMatrix(float degrees, float axisX, float axisY, float axisZ)
{
    const glm::vec3 axis(axisX, axisY, axisZ);
    // A zero axis cannot be normalised, so it yields the identity instead of a matrix of NaNs.
    if (glm::length(axis) == 0.0f) {
        return {};
    }
    return ofMatrix4x4(glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::normalize(axis)));
}

ofMatrix4x4 ofMatrix4x4::newTranslationMatrix(float x, float y, float z)
{
    return ofMatrix4x4(glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z)));
}

ofMatrix4x4 ofMatrix4x4::getInverse() const
{
    return ofMatrix4x4(glm::inverse(mTransposed));
}

ofVec3f ofMatrix4x4::preMult(const ofVec3f& p) const
{
    glm::vec4 q = mTransposed * glm::vec4(p.x, p.y, p.z, 1.0f);
    // A w of 1, as any affine matrix gives, skips the division. A w of 0 leaves the point
    // undivided.
    if (q.w != 0.0f && q.w != 1.0f) {
        q /= q.w;
    }
    return {q.x, q.y, q.z};
}

ofVec3f ofMatrix4x4::getTranslation() const
{
    // Column 3 of M^T holds the translation, which is row 3 of M.
    return {mTransposed[3][0], mTransposed[3][1], mTransposed[3][2]};
}

ofVec3f ofMatrix4x4::getScale() const
{
    // glm's [row] here picks a column of M^T, which is a row of M.
    const auto rowLength = [this](int row) { return glm::length(glm::vec3(mTransposed[row])); };
    return {rowLength(0), rowLength(1), rowLength(2)};
}
