/*
 * Scalar helpers plus disc and textured-quad drawing. The stamp image, the unit quad and the cache
 * are function-local statics that the application fills at set-up. drawSmoothEllipse chooses
 * between the stamp and a cached shrunk copy of it, then draws through drawTexturedQuad, which
 * binds the texture and scales, moves and rotates the shared quad.
 */
#include "verandel/gui/DrawingHelpers.h"

#include "kit/ofGraphics.h"
#include "kit/ofMath.h"

#include <cmath>

double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

double distance(double x1, double y1, double x2, double y2)
{
    return std::sqrt((y1 - y2) * (y1 - y2) + (x1 - x2) * (x1 - x2));
}

double radToDeg(double radians)
{
    // The factor is 180 / pi.
    return radians * 57.29577951308232;
}

double degToRad(double degrees)
{
    // The factor is pi / 180.
    return degrees * 0.017453292519943295;
}

double randomUpTo(double x)
{
    // ofRandomf gives -1 to 1, and (r + 1) / 2 maps that onto 0 to 1: -1 gives 0 and 1 gives x.
    return x * (ofRandomf() + 1) / 2;
}

ofImage& smoothStampImage()
{
    static ofImage stamp;
    return stamp;
}

namespace {

std::map<int, ofImage>& stampCache()
{
    static std::map<int, ofImage> cache;
    return cache;
}

// The stamp shrunk to the width, made on first request of that width.
const ofImage& shrunkStamp(int width, int height)
{
    auto found = stampCache().find(width);
    if (found == stampCache().end()) {
        // A copy of the stamp's pixels, resized on the processor. The stamp itself stays full
        // size.
        ofPixels pixels = smoothStampImage().getPixels();
        pixels.resize(width, height);
        ofImage shrunk;
        shrunk.setFromPixels(pixels);
        // std::map keeps element addresses through later inserts, so the returned reference stays
        // valid.
        found = stampCache().emplace(width, std::move(shrunk)).first;
    }
    return found->second;
}

} // namespace

const std::map<int, ofImage>& smoothStampCache()
{
    return stampCache();
}

of3dPrimitive& unitQuad()
{
    static of3dPrimitive quad;
    return quad;
}

void drawTexturedQuad(const ofTexture& texture, float x, float y, float w, float h, float rotation)
{
    // Without a texture the quad would be a solid box in the current colour.
    if (!texture.isAllocated())
        return;
    // Normalized coordinates make the quad's 0 to 1 texture coordinates cover the whole texture
    // whatever its pixel size.
    ofEnableNormalizedTexCoords();
    texture.bind(0);
    of3dPrimitive& quad = unitQuad();
    // The quad is shared, and roll turns relative to the current orientation, so skipping the
    // reset would stack this call's transform on the previous one.
    quad.resetTransform();
    quad.setPosition(x, y, 0);
    quad.setScale(w, h, 0);
    quad.roll(rotation);
    quad.drawFaces();
    texture.unbind(0);
    ofDisableNormalizedTexCoords();
}

void drawTexturedQuad(const ofImage& image, float x, float y, float w, float h, float rotation)
{
    drawTexturedQuad(image.getTexture(), x, y, w, h, rotation);
}

void drawSmoothEllipse(float cx, float cy, float w, float h)
{
    // Truncated and at least 1: w 0.4 gives 1, and w 12.7 gives 12.
    const int wi = w > 1 ? static_cast<int>(w) : 1;
    const int hi = h > 1 ? static_cast<int>(h) : 1;
    // From the centre to the top-left corner that drawTexturedQuad expects.
    const float x = cx - w / 2;
    const float y = cy - h / 2;
    const ofImage& stamp = smoothStampImage();
    // Shrinking once on the processor keeps small discs smooth; the texture
    // filter alone would skip most of the stamp's pixels.
    if (stamp.getWidth() > wi && stamp.getHeight() > hi)
        drawTexturedQuad(shrunkStamp(wi, hi), x, y, w, h, 0);
    else
        drawTexturedQuad(stamp, x, y, w, h, 0);
}

void drawSmoothEllipse(const ofPoint& centre, float w, float h)
{
    drawSmoothEllipse(centre.x, centre.y, w, h);
}

void drawSmoothEllipse(const ofRectangle& box)
{
    drawSmoothEllipse(box.x + box.width / 2, box.y + box.height / 2, box.width, box.height);
}

void drawSmoothCircle(float x, float y, float radius)
{
    // The diameter is twice the radius.
    drawSmoothEllipse(x, y, 2 * radius, 2 * radius);
}

void drawSmoothCircle(const ofPoint& centre, float radius)
{
    drawSmoothCircle(centre.x, centre.y, radius);
}
