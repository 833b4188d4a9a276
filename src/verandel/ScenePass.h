#pragma once

#include "kit/ofMatrix4x4.h"

class KaleidoModel;
class ofFbo;
class ofTexture;

// Where the paint canvas sits on the scene: its size and the offset of its top left corner.
struct PaintArea
{
    int paintW = 0;
    int paintH = 0;
    int paintOffsetX = 0;
    int paintOffsetY = 0;
};

// The transform the mesh is drawn with: turn by the scene angle, scale, then move to the
// centre of the paint canvas on the scene.
ofMatrix4x4 scene_transform(float sceneAngle, float scale, const PaintArea& placement);

// The model's mesh textured with the source (canvas or glow) drawn into target without
// clearing; circleMask, when given, laid over. An allocated overlay is first put over a copy of
// the source in the sector buffer, and the mesh shows that.
void render_scene(ofFbo& source, const ofTexture& overlay, ofFbo& sector, ofFbo& target, KaleidoModel& model,
                  double sceneAngle, double sectorAngle, double scale, const PaintArea& placement,
                  const ofFbo* circleMask);
