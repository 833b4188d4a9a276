// Saving from the program's frame buffers: the canvas is stored at its own size, pixel for
// pixel, and the thumbnail is the scene scaled to 512 on its longer side.
#include "test_artwork_support.h"
#include "test_gl_canvas.h"
#include "verandel/artwork/ArtworkFile.h"
#include "verandel/artwork/ArtworkSerializer.h"

#include "kit/ofFbo.h"
#include "kit/ofGraphics.h"

#include <gtest/gtest.h>

using namespace artwork_test;

namespace {

void paint(ofFbo& fbo, const ofColor& ground, const ofColor& mark)
{
    fbo.begin();
    ofClear(ground);
    ofSetColor(mark);
    ofDrawRectangle(10, 5, 40, 30);
    fbo.end();
}

TEST(ArtworkSave, FromFrameBuffersKeepsTheCanvasAndScalesTheScene)
{
    guitest::ensureWindow();
    ofFbo scene;
    ofFbo canvas;
    scene.allocate(384, 216, GL_RGB, 0);
    canvas.allocate(150, 150, GL_RGB, 4);
    paint(scene, ofColor(20, 40, 60), ofColor(250, 200, 10));
    paint(canvas, ofColor(5, 6, 7), ofColor(90, 180, 255));

    Folder folder;
    const std::string path = folder.path("fbo.vrd");
    ArtworkInfo info;
    info.version = 0;
    ASSERT_TRUE(ArtworkSerializer().saveArtworkFile(scene, canvas, info, path));

    const ArtworkFile file(ArtworkSerializer(), path, ARTWORK_LOAD_CANVAS | ARTWORK_LOAD_THUMBNAIL);
    ASSERT_TRUE(file.loaded);
    EXPECT_EQ(file.info.width, 384);
    EXPECT_EQ(file.info.height, 216);
    ofPixels drawn;
    canvas.readToPixels(drawn);
    ASSERT_EQ(file.canvas->getWidth(), 150);
    ASSERT_EQ(file.canvas->getNumChannels(), 3);
    EXPECT_TRUE(std::equal(drawn.getData(), drawn.getData() + drawn.size(), file.canvas->getData()));
    EXPECT_TRUE(guitest::rgbNear(*file.canvas, 20, 10, ofColor(90, 180, 255), 0));
    EXPECT_TRUE(guitest::rgbNear(*file.canvas, 100, 100, ofColor(5, 6, 7), 0));

    ASSERT_EQ(file.thumbnail->getWidth(), 512);
    ASSERT_EQ(file.thumbnail->getHeight(), 288);
    // The mark, 4 / 3 larger in the thumbnail, and the ground away from it.
    EXPECT_TRUE(guitest::rgbNear(*file.thumbnail, 40, 25, ofColor(250, 200, 10), 2));
    EXPECT_TRUE(guitest::rgbNear(*file.thumbnail, 300, 200, ofColor(20, 40, 60), 2));
}

} // namespace
