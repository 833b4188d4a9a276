#pragma once

#include "kit/ofColor.h"

#include <string>

// What "artwork.xml" says about an artwork: entry names, scene size and the view state.
struct ArtworkInfo
{
    std::string canvasFilename;
    std::string sceneThumb;
    int width = 0;
    int height = 0;
    int symmetryType = 0;
    double ang2 = 0.0;
    double ang3 = 0.0;
    double glowIntensity = 0.0;
    double scaleeCounter = 0.0;
    double scaleeTopLine = 0.0;
    double scaleeWaveRange = 0.0;
    double scalee = 0.0;
    double minScalee = 0.0;
    double maxScalee = 0.0;
    bool isPaused = false;
    ofColor bgColor; // opaque white
    // 0 for artworks made by this program, -1 when the file gives none; a negative version
    // sizes the paint canvas exactly to the shorter side when the artwork is opened.
    int version = 0;
};
