/*
 * Builds the example artworks from two curve makers: rose traces a polar rose around a centre, and
 * wave offsets a straight segment by a sine. Each artwork pairs a selector entry, symmetry type,
 * brush, palette, background, glow and canvas size with strokes built around the given centre, and
 * each stroke point stands for one frame of pointer motion.
 */
#include "example_artworks.h"

#include "verandel/SymmetryType.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// r = a sin(k t) + b around the centre: the petals of a rose, drawn over `frames` frames.
ExampleStroke rose(ofVec2f centre, double a, double b, double k, double turns, int frames, double phase = 0.0)
{
    ExampleStroke stroke;
    for (int f = 0; f < frames; ++f) {
        // Steps of turns·2π/frames never reach the end angle, so a closed rose does not repeat its
        // first point; turns 1 and frames 260 give a step of 2π/260.
        const double t = phase + turns * 2.0 * kPi * f / frames;
        // r runs from b−a to a+b; with a 250 and b 60 it falls as low as −190, and negative r
        // plots on the opposite side of the centre.
        const double r = a * std::sin(k * t) + b;
        stroke.push_back(ofVec2f(float(centre.x + r * std::cos(t)), float(centre.y + r * std::sin(t))));
    }
    return stroke;
}

// A slow wave from one point to another.
ExampleStroke wave(ofVec2f from, ofVec2f to, double amplitude, double waves, int frames)
{
    ExampleStroke stroke;
    const ofVec2f along = to - from;
    // A unit vector at right angles to the segment, so amplitude is measured in pixels.
    const ofVec2f across = ofVec2f(-along.y, along.x).getNormalized();
    for (int f = 0; f < frames; ++f) {
        // s runs from 0 to 1 inclusive, so the stroke starts exactly at from and ends at to;
        // frames must be at least 2.
        const double s = double(f) / (frames - 1);
        stroke.push_back(from + along * float(s) +
                         across * float(amplitude * std::sin(waves * 2.0 * kPi * s)));
    }
    return stroke;
}

} // namespace

std::vector<ExampleArtwork> example_artworks(ofVec2f c)
{
    const std::vector<ofColor> violet = {
        {5, 0, 204}, {153, 0, 204}, {204, 0, 115}, {204, 54, 7}, {201, 204, 0}};
    const std::vector<ofColor> ember = {
        {204, 40, 0}, {230, 120, 10}, {240, 200, 40}, {180, 20, 60}, {120, 0, 40}};
    const std::vector<ofColor> lagoon = {
        {0, 120, 160}, {0, 200, 170}, {60, 90, 220}, {140, 230, 255}, {10, 60, 120}};
    const std::vector<ofColor> meadow = {
        {40, 120, 30}, {150, 190, 20}, {230, 180, 0}, {200, 60, 20}, {90, 30, 110}};
    const ofColor black(0, 0, 0, 255);
    const ofColor white(255, 255, 255, 255);
    // Fields follow ExampleArtwork's order: name, selector entry, symmetry type, brush, palette,
    // background, glow, size, strokes.
    return {
        {"15-violet-bloom",
         0,
         CIRCLE,
         1,
         violet,
         black,
         1.0f,
         {1280, 720},
         {rose(c, 250, 60, 2.0, 1.0, 260), rose(c, 160, 30, 3.0, 1.0, 200, 0.4),
          rose(c, 80, 20, 5.0, 1.0, 140)}},
        {"14-ember-lattice",
         1,
         KALEIDO_HEXAGON,
         0,
         ember,
         black,
         1.2f,
         {1280, 720},
         {rose(c, 210, 40, 2.5, 2.0, 320), wave(c + ofVec2f(-220, -80), c + ofVec2f(220, 80), 50, 2.0, 160)}},
        {"13-lagoon-tiles",
         2,
         SQUARE,
         3,
         lagoon,
         black,
         1.0f,
         {1080, 1080},
         {rose(c, 260, 40, 4.0, 1.0, 300), rose(c, 130, 40, 5.0, 1.0, 200, 1.0)}},
        {"12-meadow-weave",
         3,
         KALEIDO_SQUARE,
         4,
         meadow,
         black,
         0.8f,
         {1280, 720},
         {wave(c + ofVec2f(-240, 30), c + ofVec2f(240, -30), 80, 1.5, 200), rose(c, 170, 40, 3.0, 1.0, 220)}},
        {"11-ink-garden",
         1,
         KALEIDO_HEXAGON,
         2,
         violet,
         white,
         0.0f,
         {1280, 720},
         {rose(c, 200, 30, 3.0, 1.0, 260), rose(c, 100, 20, 6.0, 1.0, 200, 0.7)}},
    };
}
