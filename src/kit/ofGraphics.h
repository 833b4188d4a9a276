#pragma once
// Immediate drawing in window pixels: origin at the top left, y down, angles
// in degrees with a positive rotation turning +x toward +y. The current
// colour tints everything, textures included; blending is whatever the
// program set (by default on, source alpha / one minus source alpha).
#include "kit/ofColor.h"
#include "kit/ofGLHeaders.h"
#include "kit/ofMatrix4x4.h"
#include "kit/ofRectangle.h"
#include "kit/ofVec3f.h"

void ofSetColor(int gray);
void ofSetColor(int r, int g, int b);
void ofSetColor(int r, int g, int b, int a);
void ofSetColor(const ofColor& color);
void ofSetColor(const ofColor& color, int alpha);
ofColor ofGetStyleColor();

void ofFill();
void ofNoFill();
bool ofGetFill();
void ofSetCircleResolution(int resolution);

void ofDrawRectangle(float x, float y, float w, float h);
void ofDrawRectangle(const ofRectangle& rect);
// The radius is clamped to half the shorter side.
void ofDrawRectRounded(float x, float y, float w, float h, float radius);
void ofDrawRectRounded(const ofRectangle& rect, float radius);
void ofDrawCircle(float x, float y, float radius);
void ofDrawCircle(const ofPoint& centre, float radius);
// An ellipse of width w and height h centred at (x, y).
void ofDrawEllipse(float x, float y, float w, float h);
void ofDrawEllipse(const ofPoint& centre, float w, float h);
void ofDrawLine(float x1, float y1, float x2, float y2);

// A polygon from the vertices given in between; filled shapes must be convex.
void ofBeginShape();
void ofVertex(float x, float y, float z = 0.0f);
void ofVertex(const ofPoint& p);
void ofEndShape(bool close = false);

void ofPushMatrix();
void ofPopMatrix();
void ofTranslate(float x, float y, float z = 0.0f);
void ofTranslate(const ofPoint& p);
void ofScale(float x, float y, float z = 1.0f);
void ofRotateZ(float degrees);
void ofRotate(float degrees);
void ofRotate(float degrees, float axisX, float axisY, float axisZ);
void ofMultMatrix(const ofMatrix4x4& m);
// The matrix that maps drawing coordinates into the current view's pixels.
ofMatrix4x4 ofGetCurrentMatrix();

// Clears the current target and makes the colour the window's background,
// which also clears the window before every frame.
void ofBackground(int gray, int alpha = 255);
void ofBackground(int r, int g, int b, int a = 255);
void ofBackground(const ofColor& color);
// Clears the current target (window or frame buffer) to a colour.
void ofClear(float gray, float alpha = 0.0f);
void ofClear(float r, float g, float b, float a = 0.0f);
void ofClear(const ofColor& color);

// With normalised coordinates on, mesh texture coordinates run 0 to 1 over
// the bound texture; off (the default), they are texture pixels.
void ofEnableNormalizedTexCoords();
void ofDisableNormalizedTexCoords();
bool ofGetUsingNormalizedTexCoords();
