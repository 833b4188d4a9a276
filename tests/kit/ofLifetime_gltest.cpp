// Objects made before the window touch no OpenGL, and objects that outlive
// the window release nothing.
#include "test_gl_window.h"

#include "kit/of3dPrimitive.h"
#include "kit/ofGraphics.h"
#include "kit/ofImage.h"
#include "kit/ofShader.h"
#include "kit/ofTrueTypeFont.h"

#include <functional>
#include <memory>

TEST(KitLifetime, ObjectsOutliveTheWindowAndImagesMadeWithoutOneDrawLater)
{
    kittest::ensureWindow();
    auto texture = std::make_unique<ofTexture>();
    ofPixels red;
    red.allocate(2, 2, OF_IMAGE_COLOR);
    red.setColor(ofColor(255, 0, 0));
    texture->allocate(red);
    auto fbo = std::make_unique<ofFbo>();
    fbo->allocate(8, 8, GL_RGBA, 4);
    kittest::closeWindow();

    // Without a context: deleting skips OpenGL, building makes no OpenGL objects.
    texture.reset();
    fbo.reset();
    ofImage image;
    image.setFromPixels(red);
    EXPECT_FALSE(image.getTexture().isAllocated());
    ofFbo unallocated;
    ofShader shader;
    ofTrueTypeFont font;
    of3dPrimitive primitive;
    image.draw(0, 0, 4, 4);

    kittest::ensureWindow();
    const ofPixels pixels = kittest::renderToPixels(8, 8, GL_RGB, 0, [&] {
        ofClear(0, 0, 0, 255);
        ofSetColor(255);
        image.draw(0, 0, 8, 8); // the texture is made now
    });
    EXPECT_TRUE(image.getTexture().isAllocated());
    EXPECT_PIXEL_NEAR(pixels, 4, 4, ofColor(255, 0, 0), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

namespace {

ofPixels solid(const ofColor& colour)
{
    ofPixels pixels;
    pixels.allocate(2, 2, OF_IMAGE_COLOR);
    pixels.setColor(colour);
    return pixels;
}

// A square (0, 0) to (8, 8) with texture coordinates for a full-texture draw.
ofMesh square()
{
    ofMesh mesh;
    for (const ofVec3f corner : {ofVec3f(0, 0, 0), ofVec3f(8, 0, 0), ofVec3f(8, 8, 0), ofVec3f(0, 8, 0)}) {
        mesh.addVertex(corner);
        mesh.addTexCoord(ofVec2f(corner.x / 8, corner.y / 8));
    }
    mesh.addTriangle(0, 1, 2);
    mesh.addTriangle(2, 3, 0);
    return mesh;
}

} // namespace

// Object names are numbered per context, so the next window hands out the numbers of the
// last one again: an object of a closed window must neither delete nor draw what now owns its
// number.
TEST(KitLifetime, ObjectsOfAClosedWindowLeaveTheNextWindowsObjectsAlone)
{
    kittest::closeWindow();
    kittest::ensureWindow();
    auto oldTexture = std::make_unique<ofTexture>();
    oldTexture->allocate(solid(ofColor(255, 0, 0)));
    auto oldFbo = std::make_unique<ofFbo>();
    oldFbo->allocate(8, 8, GL_RGBA);
    ofMesh mesh = square();
    ofImage image;
    image.setFromPixels(solid(ofColor(0, 0, 255)));
    ofShader shader;
    ASSERT_TRUE(
        shader.loadFromSource("#version 130\nin vec4 position; void main() { gl_Position = position; }",
                              "#version 130\nout vec4 c; void main() { c = vec4(1.0); }"));
    kittest::renderToPixels(8, 8, GL_RGB, 0, [&] { mesh.draw(); });
    kittest::closeWindow();

    kittest::ensureWindow();
    // The old objects are unallocated in the new window.
    EXPECT_FALSE(oldTexture->isAllocated());
    EXPECT_FALSE(oldFbo->isAllocated());
    EXPECT_FALSE(oldFbo->getTexture().isAllocated());
    EXPECT_FALSE(shader.isLoaded());
    ofTexture green;
    green.allocate(solid(ofColor(0, 255, 0)));
    ofFbo fbo;
    fbo.allocate(8, 8, GL_RGBA);
    // Destroyed here, they must not take the new objects that got their numbers.
    oldTexture.reset();
    oldFbo.reset();
    shader = ofShader();
    const auto drawn = [&](const std::function<void()>& draw) {
        return kittest::renderToPixels(8, 8, GL_RGB, 0, [&] {
            ofClear(0, 0, 0, 255);
            ofSetColor(255);
            draw();
        });
    };
    EXPECT_PIXEL_NEAR(drawn([&] { green.draw(0, 0, 8, 8); }), 4, 4, ofColor(0, 255, 0), 0);
    fbo.begin();
    ofClear(255, 255, 0, 255);
    fbo.end();
    EXPECT_PIXEL_NEAR(drawn([&] { fbo.draw(0, 0); }), 4, 4, ofColor(255, 255, 0), 0);
    // The mesh and the image are made again for the new window.
    EXPECT_PIXEL_NEAR(drawn([&] {
                          green.bind();
                          mesh.draw();
                          green.unbind();
                      }),
                      4, 4, ofColor(0, 255, 0), 0);
    EXPECT_PIXEL_NEAR(drawn([&] { image.draw(0, 0, 8, 8); }), 4, 4, ofColor(0, 0, 255), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
