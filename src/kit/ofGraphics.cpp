/*
 * Turns the drawing calls declared in ofGraphics.h into vertex lists and state changes on
 * Renderer::instance(), which holds the current colour, fill mode, circle resolution, matrix and
 * background. Shapes are built here as Vertex lists in window pixels and passed to Renderer::draw.
 * The primitive depends on the fill mode: triangle fans when filling, line loops or strips
 * otherwise. ofBeginShape, ofVertex and ofEndShape share one static vertex list, so a shape is
 * built between those calls. ofClear is the only call that touches OpenGL directly, and it does so
 * only with a current context.
 */
#include "kit/ofGraphics.h"

#include "kit/ofRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using detail::Renderer;
using detail::Vertex;

// A full turn in radians; a quarter of it spans each rounded corner.
constexpr float kTwoPi = 6.28318530717958647692f;

// Position only; the two trailing fields stay zero for every shape built in this file.
Vertex at(float x, float y, float z = 0.0f)
{
    return Vertex{x, y, z, 0.0f, 0.0f};
}

// A closed outline drawn as a fan when filling, as a loop otherwise.
void drawOutline(std::vector<Vertex> outline, const Vertex& centre)
{
    Renderer& renderer = Renderer::instance();
    if (renderer.fill()) {
        // For a fan, the centre goes first and the first outline point is repeated last to close
        // the ring. For example, [a,b,c] becomes [centre,a,b,c,a], which gives three triangles.
        // outline[1] is read after the insert, so it is the original first point.
        outline.insert(outline.begin(), centre);
        outline.push_back(outline[1]);
        renderer.draw(GL_TRIANGLE_FAN, outline, false);
    } else {
        // A line loop closes the ring itself, so the outline is drawn unchanged.
        renderer.draw(GL_LINE_LOOP, outline, false);
    }
}

// Appends segments + 1 points from fromAngle to toAngle, both ends included. With y down, a
// growing angle turns clockwise on screen. For example, segments 2 from 0 to pi/2 gives the angles
// 0, pi/4 and pi/2.
void appendArc(std::vector<Vertex>& out, float cx, float cy, float rx, float ry, float fromAngle,
               float toAngle, int segments)
{
    for (int i = 0; i <= segments; ++i) {
        const float angle =
            fromAngle + (toAngle - fromAngle) * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back(at(cx + rx * std::cos(angle), cy + ry * std::sin(angle)));
    }
}

// A function-local static, so it is created on first use and shared by all three shape calls.
std::vector<Vertex>& shapeVertices()
{
    static std::vector<Vertex> vertices;
    return vertices;
}

// Keeps channels in 0..255: 300 becomes 255 and -5 becomes 0.
int clampChannel(int v)
{
    return std::clamp(v, 0, 255);
}

} // namespace

void ofSetColor(int gray)
{
    ofSetColor(gray, gray, gray, 255);
}

void ofSetColor(int r, int g, int b)
{
    ofSetColor(r, g, b, 255);
}

void ofSetColor(int r, int g, int b, int a)
{
    // Channels reach the renderer as floats on the 0..255 scale, not scaled to 0..1.
    Renderer::instance().setColor(static_cast<float>(clampChannel(r)), static_cast<float>(clampChannel(g)),
                                  static_cast<float>(clampChannel(b)), static_cast<float>(clampChannel(a)));
}

void ofSetColor(const ofColor& color)
{
    // ofColor channels are passed on as they stand, without clamping.
    Renderer::instance().setColor(color.r, color.g, color.b, color.a);
}

void ofSetColor(const ofColor& color, int alpha)
{
    Renderer::instance().setColor(color.r, color.g, color.b, static_cast<float>(clampChannel(alpha)));
}

ofColor ofGetStyleColor()
{
    const glm::vec4 c = Renderer::instance().color();
    return ofColor(c.r, c.g, c.b, c.a);
}

void ofFill()
{
    Renderer::instance().setFill(true);
}

void ofNoFill()
{
    Renderer::instance().setFill(false);
}

bool ofGetFill()
{
    return Renderer::instance().fill();
}

void ofSetCircleResolution(int resolution)
{
    Renderer::instance().setCircleResolution(resolution);
}

void ofDrawRectangle(float x, float y, float w, float h)
{
    Renderer& renderer = Renderer::instance();
    // Corners run from the top left, clockwise on screen. A fan of four points makes two
    // triangles; a loop makes four edges.
    if (renderer.fill())
        renderer.draw(GL_TRIANGLE_FAN, {at(x, y), at(x + w, y), at(x + w, y + h), at(x, y + h)}, false);
    else
        renderer.draw(GL_LINE_LOOP, {at(x, y), at(x + w, y), at(x + w, y + h), at(x, y + h)}, false);
}

void ofDrawRectangle(const ofRectangle& rect)
{
    ofDrawRectangle(rect.x, rect.y, rect.width, rect.height);
}

void ofDrawRectRounded(float x, float y, float w, float h, float radius)
{
    // Normalise a negative size so that the corners stay inside the box.
    if (w < 0) {
        // For example, x 10 and w -4 become x 6 and w 4: the same box.
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    // For example, w 100, h 40 and radius 30 give r 20, so the two side arcs meet at mid-height.
    const float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    // A zero or negative radius, or a zero side, leaves no rounding, so a plain rectangle is drawn
    // instead.
    if (r <= 0.0f) {
        ofDrawRectangle(x, y, w, h);
        return;
    }
    // Each corner gets a quarter of the circle resolution, at least one segment. For example,
    // resolution 20 gives 5 segments, so 6 points per corner and 24 in all, as reserved.
    const int segments = std::max(1, Renderer::instance().circleResolution() / 4);
    const float quarter = kTwoPi / 4.0f;
    std::vector<Vertex> outline;
    outline.reserve(4 * (segments + 1));
    // The corners go top right, bottom right, bottom left, top left, each a quarter arc continuing
    // the previous angles. The points therefore run clockwise around the box without gaps.
    appendArc(outline, x + w - r, y + r, r, r, -quarter, 0.0f, segments);
    appendArc(outline, x + w - r, y + h - r, r, r, 0.0f, quarter, segments);
    appendArc(outline, x + r, y + h - r, r, r, quarter, 2 * quarter, segments);
    appendArc(outline, x + r, y + r, r, r, 2 * quarter, 3 * quarter, segments);
    // The box centre is the fan's hub; the rounded box is convex, so the fan covers it.
    drawOutline(std::move(outline), at(x + w * 0.5f, y + h * 0.5f));
}

void ofDrawRectRounded(const ofRectangle& rect, float radius)
{
    ofDrawRectRounded(rect.x, rect.y, rect.width, rect.height, radius);
}

void ofDrawEllipse(float x, float y, float w, float h)
{
    const int segments = Renderer::instance().circleResolution();
    std::vector<Vertex> outline;
    // Uses the full circle resolution as the segment count. w and h are diameters, so the radii
    // are their halves.
    appendArc(outline, x, y, w * 0.5f, h * 0.5f, 0.0f, kTwoPi, segments);
    outline.pop_back(); // the last point repeats the first
    drawOutline(std::move(outline), at(x, y));
}

void ofDrawEllipse(const ofPoint& centre, float w, float h)
{
    ofDrawEllipse(centre.x, centre.y, w, h);
}

void ofDrawCircle(float x, float y, float radius)
{
    // Doubled because ofDrawEllipse takes a width and height, not radii.
    ofDrawEllipse(x, y, 2.0f * radius, 2.0f * radius);
}

void ofDrawCircle(const ofPoint& centre, float radius)
{
    ofDrawCircle(centre.x, centre.y, radius);
}

void ofDrawLine(float x1, float y1, float x2, float y2)
{
    // One segment as a GL_LINES pair, drawn the same way whether or not filling is on.
    Renderer::instance().draw(GL_LINES, {at(x1, y1), at(x2, y2)}, false);
}

void ofBeginShape()
{
    // Drops any vertices left over from a shape that was never ended.
    shapeVertices().clear();
}

void ofVertex(float x, float y, float z)
{
    shapeVertices().push_back(at(x, y, z));
}

void ofVertex(const ofPoint& p)
{
    ofVertex(p.x, p.y, p.z);
}

void ofEndShape(bool close)
{
    std::vector<Vertex> vertices;
    // The swap takes the vertices out and leaves the shared list empty for the next shape.
    vertices.swap(shapeVertices());
    Renderer& renderer = Renderer::instance();
    // A filled shape is a fan from the first vertex, so it covers the polygon only when the
    // polygon is convex. close matters only when not filling.
    if (renderer.fill())
        renderer.draw(GL_TRIANGLE_FAN, vertices, false);
    else
        renderer.draw(close ? GL_LINE_LOOP : GL_LINE_STRIP, vertices, false);
}

void ofPushMatrix()
{
    Renderer::instance().pushMatrix();
}

void ofPopMatrix()
{
    Renderer::instance().popMatrix();
}

void ofTranslate(float x, float y, float z)
{
    // Each transform is built from identity and then multiplied onto the renderer's current
    // matrix.
    Renderer::instance().multMatrix(glm::translate(glm::mat4(1.0f), glm::vec3(x, y, z)));
}

void ofTranslate(const ofPoint& p)
{
    ofTranslate(p.x, p.y, p.z);
}

void ofScale(float x, float y, float z)
{
    Renderer::instance().multMatrix(glm::scale(glm::mat4(1.0f), glm::vec3(x, y, z)));
}

void ofRotateZ(float degrees)
{
    // With y down, the axis (0,0,1) turns +x toward +y.
    ofRotate(degrees, 0.0f, 0.0f, 1.0f);
}

void ofRotate(float degrees)
{
    ofRotateZ(degrees);
}

void ofRotate(float degrees, float axisX, float axisY, float axisZ)
{
    // glm takes radians, so the angle is converted; for example, 90 degrees becomes about 1.5708.
    Renderer::instance().multMatrix(
        glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(axisX, axisY, axisZ)));
}

void ofMultMatrix(const ofMatrix4x4& m)
{
    Renderer::instance().multMatrix(m.toGlm());
}

ofMatrix4x4 ofGetCurrentMatrix()
{
    return ofMatrix4x4(Renderer::instance().modelView());
}

void ofBackground(int gray, int alpha)
{
    ofBackground(gray, gray, gray, alpha);
}

void ofBackground(int r, int g, int b, int a)
{
    // The clamped colour is stored as the window background and also cleared to at once, both on
    // the 0..255 scale.
    const glm::vec4 color(clampChannel(r), clampChannel(g), clampChannel(b), clampChannel(a));
    Renderer::instance().setBackground(color);
    ofClear(color.r, color.g, color.b, color.a);
}

void ofBackground(const ofColor& color)
{
    ofBackground(static_cast<int>(color.r), static_cast<int>(color.g), static_cast<int>(color.b),
                 static_cast<int>(color.a));
}

void ofClear(float gray, float alpha)
{
    ofClear(gray, gray, gray, alpha);
}

void ofClear(float r, float g, float b, float a)
{
    // Without a current context there is no target, so the call does nothing.
    if (!detail::isGLContextCurrent())
        return;
    // Channels arrive on the 0..255 scale but OpenGL takes 0..1: 255 becomes 1.0, and 128 about
    // 0.502. Colour, depth and stencil are cleared together.
    glClearColor(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void ofClear(const ofColor& color)
{
    ofClear(color.r, color.g, color.b, color.a);
}

void ofEnableNormalizedTexCoords()
{
    Renderer::instance().setNormalizedTexCoords(true);
}

void ofDisableNormalizedTexCoords()
{
    Renderer::instance().setNormalizedTexCoords(false);
}

bool ofGetUsingNormalizedTexCoords()
{
    return Renderer::instance().normalizedTexCoords();
}
