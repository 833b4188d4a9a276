// Drawing lands where the conventions say: top-left origin, y down, +90
// degrees turning +x toward +y, colour times texture.
#include "test_gl_window.h"

#include "kit/of3dPrimitive.h"
#include "kit/ofGraphics.h"
#include "kit/ofImage.h"

#include <vector>

namespace {

// Pure primaries differ by channel, so each quadrant's colour shows where that part of the picture
// landed.
const ofColor kRed(255, 0, 0);
const ofColor kGreen(0, 255, 0);
const ofColor kBlue(0, 0, 255);
const ofColor kWhite(255, 255, 255);
const ofColor kBlack(0, 0, 0);

// A 2 x 2 picture: red, green on the top row; blue, white below.
ofImage quadrantImage()
{
    ofPixels pixels;
    pixels.allocate(2, 2, OF_IMAGE_COLOR);
    // setColor takes (x, y), so row 0 is the top row in pixel memory.
    pixels.setColor(0, 0, kRed);
    pixels.setColor(1, 0, kGreen);
    pixels.setColor(0, 1, kBlue);
    pixels.setColor(1, 1, kWhite);
    ofImage image;
    image.setFromPixels(pixels);
    return image;
}

// Linear filtering mixes a little of the neighbouring texel in at these points.
constexpr int kFilterTolerance = 8;

void expectQuadrants(const ofPixels& pixels, int x0, int y0, int size)
{
    // q is the centre of each quadrant along each axis. For size 64, q is 16 and the samples are
    // (16,16), (48,16), (16,48) and (48,48), shifted by x0 and y0.
    const int q = size / 4;
    EXPECT_PIXEL_NEAR(pixels, x0 + q, y0 + q, kRed, kFilterTolerance);
    EXPECT_PIXEL_NEAR(pixels, x0 + 3 * q, y0 + q, kGreen, kFilterTolerance);
    EXPECT_PIXEL_NEAR(pixels, x0 + q, y0 + 3 * q, kBlue, kFilterTolerance);
    EXPECT_PIXEL_NEAR(pixels, x0 + 3 * q, y0 + 3 * q, kWhite, kFilterTolerance);
}

} // namespace

TEST(KitDrawing, ImageIsUprightInFrameBuffer)
{
    const ofImage image = quadrantImage();
    // Drawn offscreen. Red must come back at the top left, so the returned rows must start with
    // the top of the drawing.
    const ofPixels pixels = kittest::renderToPixels(64, 64, GL_RGBA, 0, [&] {
        ofClear(0, 0, 0, 255);
        ofSetColor(255);
        image.draw(0, 0, 64, 64);
    });
    kittest::savePreview(pixels, "image_upright_fbo");
    expectQuadrants(pixels, 0, 0, 64);
}

TEST(KitDrawing, ImageIsUprightInWindow)
{
    kittest::ensureWindow();
    const ofImage image = quadrantImage();
    ofClear(0, 0, 0, 255);
    ofSetColor(255);
    image.draw(10, 20, 64, 64);
    const int w = ofGetWidth();
    const int h = ofGetHeight();
    // Four bytes per pixel for GL_RGBA, row after row, starting from the bottom row.
    std::vector<unsigned char> bottomUp(static_cast<std::size_t>(w * h * 4));
    // An alignment of 1 keeps rows tightly packed at w*4 bytes, matching the copy below for any
    // window width.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    ofPixels pixels;
    pixels.allocate(w, h, OF_IMAGE_COLOR_ALPHA);
    // glReadPixels returns the bottom row first. Picture row r is taken from read row h-1-r, so
    // the checks see a top-left origin, with the image drawn at (10, 20).
    for (int row = 0; row < h; ++row)
        std::copy_n(&bottomUp[static_cast<std::size_t>((h - 1 - row) * w * 4)], w * 4,
                    pixels.getData() + static_cast<std::size_t>(row) * w * 4);
    kittest::savePreview(pixels, "image_upright_window");
    expectQuadrants(pixels, 10, 20, 64);
}

TEST(KitDrawing, PositiveRotationTurnsXTowardY)
{
    const ofPixels pixels = kittest::renderToPixels(100, 100, GL_RGB, 0, [] {
        ofClear(0, 0, 0, 255);
        ofSetColor(255);
        ofFill();
        ofPushMatrix();
        ofTranslate(50, 50);
        ofRotateZ(90);
        // In local coordinates the bar spans x 0..40 and y -3..3. Turned +90 degrees about (50,
        // 50), it spans x 47..53 and y 50..90, so only the sample below the centre is white.
        ofDrawRectangle(0, -3, 40, 6); // a bar along +x
        ofPopMatrix();
    });
    kittest::savePreview(pixels, "rotation_plus_90");
    EXPECT_PIXEL_NEAR(pixels, 50, 80, kWhite, 0); // the bar now points down (+y)
    EXPECT_PIXEL_NEAR(pixels, 80, 50, kBlack, 0);
    EXPECT_PIXEL_NEAR(pixels, 50, 20, kBlack, 0);
    EXPECT_PIXEL_NEAR(pixels, 20, 50, kBlack, 0);
}

TEST(KitDrawing, ColourMultipliesTextureColourAndAlpha)
{
    struct Case
    {
        ofColor tint;
        ofColor texel;
        ofColor expected; // over opaque black with the default blending
    };
    // Expected value: tint times texel per channel, with alpha tint.a times texel.a, blended over
    // black. For example, 128/255 × 200 ≈ 100 in the fourth case, and a red tint over a
    // half-transparent white texel gives 128 red.
    const std::vector<Case> cases = {
        {ofColor(255, 255, 255, 255), ofColor(200, 100, 50, 255), ofColor(200, 100, 50)},
        {ofColor(255, 0, 0, 255), ofColor(255, 255, 255, 128), ofColor(128, 0, 0)},
        {ofColor(255, 255, 255, 128), ofColor(255, 255, 255, 255), ofColor(128, 128, 128)},
        {ofColor(128, 255, 255, 255), ofColor(200, 200, 200, 255), ofColor(100, 200, 200)},
        {ofColor(255, 255, 255, 0), ofColor(255, 255, 255, 255), ofColor(0, 0, 0)},
    };
    for (const Case& c : cases) {
        ofPixels texel;
        texel.allocate(1, 1, OF_IMAGE_COLOR_ALPHA);
        texel.setColor(0, 0, c.texel);
        ofImage image;
        image.setFromPixels(texel);
        const ofPixels pixels = kittest::renderToPixels(8, 8, GL_RGB, 0, [&] {
            ofClear(0, 0, 0, 255);
            ofSetColor(c.tint);
            image.draw(0, 0, 8, 8);
        });
        SCOPED_TRACE("tint " + kittest::describe(c.tint) + " texel " + kittest::describe(c.texel));
        // A tolerance of 1 allows for rounding in the multiplication and the blend.
        EXPECT_PIXEL_NEAR(pixels, 4, 4, c.expected, 1);
    }
}

TEST(KitDrawing, RoundedRectangleRadiusIsClampedToHalfTheShorterSide)
{
    const ofPixels pixels = kittest::renderToPixels(60, 40, GL_RGB, 0, [] {
        ofClear(0, 0, 0, 255);
        ofSetColor(255);
        ofSetCircleResolution(64);
        // The box is 40 × 20, so a radius of 100 is clamped to 10, half the height. The ends
        // become semicircles centred at (20, 20) and (40, 20).
        ofDrawRectRounded(ofRectangle(10, 10, 40, 20), 100); // acts as radius 10: a stadium
    });
    kittest::savePreview(pixels, "rounded_rectangle_clamped");
    EXPECT_PIXEL_NEAR(pixels, 30, 11, kWhite, 0); // straight top edge
    EXPECT_PIXEL_NEAR(pixels, 11, 20, kWhite, 0); // round end reaches the box's left edge
    // (11, 11) lies about 12.7 from the centre (20, 20), outside the radius of 10.
    EXPECT_PIXEL_NEAR(pixels, 11, 11, kBlack, 0); // corner cut off
    EXPECT_PIXEL_NEAR(pixels, 30, 35, kBlack, 0); // nothing outside the box
}

TEST(KitDrawing, NodeAppliesScaleThenRollThenPosition)
{
    of3dPrimitive quad;
    ofMesh& mesh = quad.getMesh();
    // A unit square from (0,0) to (1,1), so the node's transform alone sets its size and place.
    for (const ofVec3f& v : {ofVec3f(0, 0), ofVec3f(1, 0), ofVec3f(1, 1), ofVec3f(0, 1)})
        mesh.addVertex(v);
    mesh.addTriangle(0, 1, 2);
    mesh.addTriangle(2, 3, 0);
    // The calls come in the order position, scale, roll. The node must still scale, then roll,
    // then translate: (1,0) becomes (30,0), then (0,30), then (50,50).
    quad.setPosition(50, 20, 0);
    quad.setScale(30, 10, 0);
    quad.roll(90);
    const ofPixels pixels = kittest::renderToPixels(100, 100, GL_RGB, 0, [&] {
        ofClear(0, 0, 0, 255);
        ofSetColor(255);
        quad.draw();
    });
    kittest::savePreview(pixels, "node_transform");
    // The 30 x 10 box turned by 90 degrees about (50, 20): x 40..50, y 20..50.
    EXPECT_PIXEL_NEAR(pixels, 45, 35, kWhite, 0);
    // Samples to the right of, above and to the right of, and below the box, all of which must
    // stay empty.
    EXPECT_PIXEL_NEAR(pixels, 55, 35, kBlack, 0);
    EXPECT_PIXEL_NEAR(pixels, 65, 25, kBlack, 0);
    EXPECT_PIXEL_NEAR(pixels, 45, 55, kBlack, 0);
}

TEST(KitDrawing, MeshTextureCoordinatesFollowTheCoordinateMode)
{
    const ofImage image = quadrantImage();
    for (const bool normalized : {false, true}) {
        of3dPrimitive quad;
        ofMesh& mesh = quad.getMesh();
        // In pixel mode the coordinates run from 0 to 2 across the 2-pixel picture; in normalised
        // mode from 0 to 1. Both must map the whole picture once.
        const float extent = normalized ? 1.0f : 2.0f; // the picture is 2 x 2 pixels
        const std::vector<ofVec3f> corners = {ofVec3f(0, 0), ofVec3f(64, 0), ofVec3f(64, 64), ofVec3f(0, 64)};
        for (const ofVec3f& v : corners) {
            mesh.addVertex(v);
            mesh.addTexCoord(ofVec2f(v.x / 64.0f * extent, v.y / 64.0f * extent));
        }
        mesh.addTriangle(0, 1, 2);
        mesh.addTriangle(2, 3, 0);
        const ofPixels pixels = kittest::renderToPixels(64, 64, GL_RGB, 0, [&] {
            if (normalized)
                ofEnableNormalizedTexCoords();
            ofClear(0, 0, 0, 255);
            ofSetColor(255);
            // The texture is bound for the mesh draw only, then unbound so later drawing is
            // untextured.
            image.getTexture().bind();
            quad.draw();
            image.getTexture().unbind();
            // Turned off at the end of every pass, so pixel coordinates are in effect for the next
            // pass and for later tests.
            ofDisableNormalizedTexCoords();
        });
        SCOPED_TRACE(normalized ? "normalised coordinates" : "pixel coordinates");
        expectQuadrants(pixels, 0, 0, 64);
    }
}

TEST(KitDrawing, TextureCopiesShareOneTexture)
{
    kittest::ensureWindow();
    ofImage image = quadrantImage();
    // Copying an ofTexture shares the same GL texture id, so no picture data is duplicated.
    const ofTexture copy = image.getTexture();
    EXPECT_EQ(copy.getTextureId(), image.getTexture().getTextureId());
    // Turns the top-left texel black and uploads it. The copy, drawn afterwards, must show black
    // in the top-left quadrant.
    image.setColor(0, 0, kBlack);
    image.update();
    const ofPixels pixels = kittest::renderToPixels(64, 64, GL_RGB, 0, [&] {
        ofSetColor(255);
        copy.draw(0, 0, 64, 64);
    });
    EXPECT_PIXEL_NEAR(pixels, 16, 16, kBlack, kFilterTolerance); // the copy sees the update
    // Copying an ofImage, unlike copying a texture, gives the copy its own texture.
    const ofImage imageCopy = image;
    EXPECT_NE(imageCopy.getTexture().getTextureId(), image.getTexture().getTextureId());
}

TEST(KitDrawing, UnallocatedTextureDrawsNothing)
{
    kittest::ensureWindow();
    ofTexture empty;
    // Allocating from empty pixels leaves the texture unallocated instead of creating a zero-sized
    // one.
    empty.allocate(ofPixels()); // no picture: stays unallocated
    EXPECT_FALSE(empty.isAllocated());
    const ofPixels pixels = kittest::renderToPixels(8, 8, GL_RGB, 0, [&] {
        ofClear(0, 0, 0, 255);
        ofSetColor(255);
        empty.draw(0, 0, 8, 8);
    });
    EXPECT_PIXEL_NEAR(pixels, 4, 4, kBlack, 0);
    // Drawing the unallocated texture must also leave no GL error behind.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
