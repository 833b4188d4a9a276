#pragma once

#include "verandel/BrushPreset.h"
#include "verandel/DabMesh.h"
#include "verandel/Palette.h"
#include "verandel/StrokeIntegration.h"

// What one frame of the brush needs besides the followers.
struct BrushFrame
{
    BrushWorkingValues values;
    float dabSize = 0.0f;
    // Pointer speed and the speed (canvas pixels per frame) above which the latched set takes
    // over from the free set; it is fully in at twice the threshold.
    float pointerSpeed = 0.0f;
    float speedThreshold = 12.0f;
    int paintW = 0;
    int paintH = 0;
    // Colour of the lines, see Palette::lineColor.
    double lineColorSpacing = 0.0;
    double gradientPhase = 0.0;
    double gradientPosition = 0.0;
    bool gradientMode = true;
};

// Opacity of the free set's dab: full below the threshold H, none from 2H, linear between.
int free_set_opacity(float speed, float threshold, int opacity);
// Opacity of the latched set's dab: none up to H, full from 2H.
int latched_set_opacity(float speed, float threshold, int opacity);

// The latched point turned about the paint canvas centre by 90 degrees each way and by 180.
struct TurnedCopies
{
    ofVec2f points[3];
};
TurnedCopies turned_copies(float x, float y, int paintW, int paintH);

// Draws the frame's elliptical dabs along a Catmull-Rom curve through each follower's last
// four positions, into whatever frame buffer is bound, gathered in `dabs` and drawn at once.
void draw_brush_dabs(const FollowerLines& followers, const BrushFrame& frame, const Palette& palette,
                     DabMesh& dabs);
