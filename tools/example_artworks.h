#pragma once
// The example artworks that an empty gallery receives: what paint_examples paints, and what
// the files in data/examples hold.
#include "kit/ofColor.h"
#include "kit/ofVec2f.h"
#include "verandel/Size.h"

#include <string>
#include <vector>

// A pointer path in window pixels, one point per frame.
using ExampleStroke = std::vector<ofVec2f>;

struct ExampleArtwork
{
    // The file's name. The gallery lists names newest first, and these sort before the
    // time-stamped names of a user's artworks, so the user's own come first.
    std::string name;
    // Entry of the symmetry selector: CIRCLE, KALEIDO_HEXAGON, SQUARE, KALEIDO_SQUARE.
    int symmetryOption;
    int symmetryType;
    int brushType;
    std::vector<ofColor> palette;
    ofColor background;
    // Set after the background, which sets a glow of its own.
    float glowIntensity;
    bw::Size size;
    std::vector<ExampleStroke> strokes;
};

// The strokes are placed around `centre`, the middle of the painting window.
std::vector<ExampleArtwork> example_artworks(ofVec2f centre);
