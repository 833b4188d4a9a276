/*
 * Reproduces the scene layout for tests: the paint canvas side, its scale and centre, the square
 * the model is built on, and the matrices that carry mesh vertices onto the scene through
 * vertex_on_scene.
 */
#include "test_kaleido_scene.h"

#include "verandel/SymmetryType.h"

#include <algorithm>

namespace kaleidotest {

int Scene::minSide() const
{
    return std::min(width, height);
}

int Scene::paintSide() const
{
    const int side = static_cast<int>(minSide() * 1.5);
    // E.g. 1920 x 1080: 1080 * 1.5 = 1620; a 2000-pixel shorter side gives 3000, capped to 2400.
    return side > 2399 ? 2400 : side;
}

float Scene::paintScale() const
{
    return static_cast<float>(paintSide()) / static_cast<float>(minSide());
}

ofVec2f Scene::meshCenter() const
{
    const int side = paintSide();
    // Integer halving of the side difference; 1920 x 1080 with side 1620 gives (810 + 150, 810 -
    // 270) = (960, 540), the scene centre.
    return {side * 0.5f + (width - side) / 2, side * 0.5f + (height - side) / 2};
}

std::string Scene::describe() const
{
    return std::to_string(width) + " x " + std::to_string(height);
}

void build_for_scene(KaleidoModel& model, const Scene& scene)
{
    const int side = scene.minSide();
    // 1920 x 1080 builds a 1080 square offset by (420, 0).
    model.build(side, side, (scene.width - side) * 0.5f, (scene.height - side) * 0.5f);
}

ofMatrix4x4 mesh_transform(float sceneAngle, float scale, const ofVec2f& center)
{
    ofMatrix4x4 transform = ofMatrix4x4::newRotationMatrix(sceneAngle, 0.0f, 0.0f, 1.0f);
    // Points multiply as rows (see vertex_on_scene), so the scale and then the translation act
    // after the rotation.
    transform.scale(scale, scale, 1.0f);
    transform.translate(center.x, center.y, 0.0f);
    return transform;
}

ofMatrix4x4 view_matrix(float sceneAngle, float scale)
{
    return ofMatrix4x4::newScaleMatrix(scale, scale, 1.0f) *
           ofMatrix4x4::newRotationMatrix(sceneAngle, 0.0f, 0.0f, 1.0f);
}

ofVec2f vertex_on_scene(const KaleidoModel& model, std::size_t vertex, const ofMatrix4x4& transform)
{
    ofVec3f p = model.getMesh().getVertex(vertex);
    if (model.getType() == CIRCLE) {
        p /= 0.8660254f;
    }
    const ofVec3f onScene = p * transform;
    return {onScene.x, onScene.y};
}

std::string type_name(int type)
{
    switch (type) {
    case CIRCLE:
        return "CIRCLE";
    case KALEIDO_HEXAGON:
        return "KALEIDO_HEXAGON";
    case KALEIDO_SQUARE:
        return "KALEIDO_SQUARE";
    case HEXAGON:
        return "HEXAGON";
    case SQUARE:
        return "SQUARE";
    default:
        return "type " + std::to_string(type);
    }
}

} // namespace kaleidotest
