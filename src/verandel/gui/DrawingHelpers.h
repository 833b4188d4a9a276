#pragma once
// Drawing helpers shared by the widgets and the painting application: a
// textured quad, an antialiased disc or ellipse at any size from one white
// stamp image, and small scalar helpers. Main thread, inside a frame's drawing.

#include "kit/of3dPrimitive.h"
#include "kit/ofImage.h"
#include "kit/ofRectangle.h"
#include "kit/ofTexture.h"
#include "kit/ofVec3f.h"

#include <map>

// a + (b - a) * t, t not clamped.
double lerp(double a, double b, double t);
double distance(double x1, double y1, double x2, double y2);
double radToDeg(double radians);
double degToRad(double degrees);
// Uniform in 0 to x.
double randomUpTo(double x);

// The white disc the smooth ellipses are drawn from (a transparent margin of
// 8/512 of its size on every side); the application loads it at set-up.
ofImage& smoothStampImage();
// Shrunk copies of the stamp, by integer width; an entry made for one
// height serves every later request of that width, stretched when drawn.
const std::map<int, ofImage>& smoothStampCache();
// The square (0, 0) to (1, 1) with texture coordinates equal to its
// positions; the application builds it at set-up.
of3dPrimitive& unitQuad();

// Draws the texture into the box with corner (x, y) and size (w, h), turned
// by rotation degrees about that corner, tinted by the current colour. A
// texture without a picture (one that failed to load) draws nothing.
void drawTexturedQuad(const ofTexture& texture, float x, float y, float w, float h, float rotation);
void drawTexturedQuad(const ofImage& image, float x, float y, float w, float h, float rotation);

// An antialiased ellipse of width w and height h centred at (cx, cy) in the
// current colour.
void drawSmoothEllipse(float cx, float cy, float w, float h);
void drawSmoothEllipse(const ofPoint& centre, float w, float h);
void drawSmoothEllipse(const ofRectangle& box);
void drawSmoothCircle(float x, float y, float radius);
void drawSmoothCircle(const ofPoint& centre, float radius);
