// Objects made before the window touch no OpenGL, and objects that outlive
// the window release nothing.
#include "test_gl_window.h"

#include "kit/of3dPrimitive.h"
#include "kit/ofGraphics.h"
#include "kit/ofImage.h"
#include "kit/ofShader.h"
#include "kit/ofTrueTypeFont.h"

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
