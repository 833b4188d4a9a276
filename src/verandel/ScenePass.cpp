/*
 * Renders one pass of the kaleidoscope into the target buffer. The model's mesh is textured either
 * with the source, or with the sector buffer when an overlay is composited over the source.
 * scene_transform places the mesh on the paint canvas, and the circle mask, when given, is drawn
 * over it.
 */
#include "verandel/ScenePass.h"

#include "kit/ofFbo.h"
#include "kit/ofGraphics.h"
#include "verandel/KaleidoModel.h"

ofMatrix4x4 scene_transform(float sceneAngle, float scale, const PaintArea& placement)
{
    ofMatrix4x4 transform = ofMatrix4x4::newRotationMatrix(sceneAngle, 0.0f, 0.0f, 1.0f);
    transform.scale(scale, scale, 1.0f);
    transform.translate(float(placement.paintW * 0.5 + placement.paintOffsetX),
                        float(placement.paintH * 0.5 + placement.paintOffsetY), 0.0f);
    return transform;
}

void render_scene(ofFbo& source, const ofTexture& overlay, ofFbo& sector, ofFbo& target, KaleidoModel& model,
                  double sceneAngle, double sectorAngle, double scale, const PaintArea& placement,
                  const ofFbo* circleMask)
{
    ofSetColor(255);
    // Without an overlay the sector buffer would only be a copy of the source.
    ofTexture* texture = &source.getTexture();
    if (overlay.isAllocated()) {
        sector.begin();
        source.draw(0, 0);
        // The overlay keeps its size relative to an 800-pixel canvas.
        const float k = placement.paintH / 800.0f;
        const float w = overlay.getWidth() * k;
        const float h = overlay.getHeight() * k;
        // Example: a paintH of 400 gives k 0.5, so a 200 by 100 overlay draws at 100 by 50,
        // centred on the paint canvas.
        overlay.draw((placement.paintW - w) * 0.5f, (placement.paintH - h) * 0.5f, w, h);
        sector.end();
        texture = &sector.getTexture();
    }

    target.begin();
    model.draw(*texture, sectorAngle, scene_transform(float(sceneAngle), float(scale), placement));
    // The mask is drawn after the mesh, so it lies over it in the target.
    if (circleMask) {
        circleMask->draw(0, 0);
    }
    target.end();
}
