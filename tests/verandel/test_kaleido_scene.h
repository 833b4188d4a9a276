#pragma once
// A scene canvas as the program lays it out: the paint canvas (the texture the mesh shows) is
// 1.5 times the shorter side, at most 2400 pixels, centred on the scene; the models cover the
// largest centred square of the scene.
#include "kit/ofMatrix4x4.h"
#include "kit/ofVec2f.h"
#include "verandel/KaleidoModel.h"

#include <string>

namespace kaleidotest {

struct Scene
{
    int width;
    int height;

    int minSide() const;
    int paintSide() const;
    float paintScale() const;
    // Where the mesh is drawn: the centre of the paint canvas placed on the scene.
    ofVec2f meshCenter() const;
    std::string describe() const;
};

// Builds the model as the canvas allocation does for this scene.
void build_for_scene(KaleidoModel& model, const Scene& scene);

// The mesh transform of the scene pass: turn by sceneAngle, scale, move to the centre.
ofMatrix4x4 mesh_transform(float sceneAngle, float scale, const ofVec2f& center);
// The view the stroke integration hands to nearestCell.
ofMatrix4x4 view_matrix(float sceneAngle, float scale);

// Scene position of a mesh vertex drawn under mesh_transform, with the circle type's
// enlargement of the mesh.
ofVec2f vertex_on_scene(const KaleidoModel& model, std::size_t vertex, const ofMatrix4x4& transform);

std::string type_name(int type);

} // namespace kaleidotest
