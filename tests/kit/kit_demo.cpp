// A tiny program on the kit: a window with a turning textured quad and a
// line of text. It runs for a second, saves what it drew last and exits;
// the exit status says whether the picture holds both the quad and the text.
#include "kit/ofMain.h"

#include <QApplication>

#include <filesystem>
#include <iostream>

namespace {

// Frame numbers start at 0, so draw() saves and exits during frame 39, the fortieth frame. At the
// 40 frames per second set in main that takes about one second.
constexpr int kFrames = 40;

class DemoApp : public ofBaseApp
{
public:
    explicit DemoApp(std::string screenshotPath) : mScreenshotPath(std::move(screenshotPath)) {}

    void setup() override
    {
        ofPixels checker;
        // An 8×8 checkerboard: x + y decides the colour, so neighbouring texels always differ.
        checker.allocate(8, 8, OF_IMAGE_COLOR_ALPHA);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                checker.setColor(x, y, (x + y) % 2 ? ofColor(240, 120, 20) : ofColor(20, 120, 240));
        mImage.setFromPixels(checker);
        // A unit square centred on the origin. Adding 0.5 maps each corner to a texture coordinate
        // from 0 to 1, so (-0.5, -0.5) maps to (0, 0).
        for (const ofVec3f& v :
             {ofVec3f(-0.5f, -0.5f), ofVec3f(0.5f, -0.5f), ofVec3f(0.5f, 0.5f), ofVec3f(-0.5f, 0.5f)}) {
            mQuad.getMesh().addVertex(v);
            mQuad.getMesh().addTexCoord(ofVec2f(v.x + 0.5f, v.y + 0.5f));
        }
        // The two triangles 0-1-2 and 2-3-0 share the diagonal from 1 to 3... no, from 0 to 2, and
        // together cover the square.
        mQuad.getMesh().addTriangle(0, 1, 2);
        mQuad.getMesh().addTriangle(2, 3, 0);
        // The result is kept, so a failed font load makes the exit status 1 even if something
        // light is drawn where the text should be.
        mFontLoaded = mFont.load("sans-serif", 18);
    }

    // Turns 90 degrees per second of measured frame time.
    void update() override { mAngle += 90.0f * static_cast<float>(ofGetLastFrameTime()); }

    void draw() override
    {
        ofBackground(30);
        ofSetColor(255);
        // The transform is rebuilt every frame from the total angle, so position, scale and roll
        // do not pile up from one frame to the next.
        mQuad.resetTransform();
        mQuad.setPosition(ofGetWidth() * 0.5f, ofGetHeight() * 0.45f, 0);
        // Scaling the unit square by 140 gives a quad 140 pixels across.
        mQuad.setScale(140, 140, 0);
        mQuad.roll(mAngle);
        // Normalized coordinates are needed because the texture coordinates set in setup() run
        // from 0 to 1, not in pixels.
        ofEnableNormalizedTexCoords();
        mImage.getTexture().bind();
        mQuad.draw();
        mImage.getTexture().unbind();
        ofDisableNormalizedTexCoords();
        // Text is drawn in white on a background of 30, so a red value above 200 in
        // saveScreenshot() can only come from the text.
        ofSetColor(255, 255, 255);
        mFont.drawString("Verandel kit demo", 20, ofGetHeight() - 24.0f);
        if (ofGetFrameNum() + 1 == kFrames) {
            saveScreenshot();
            ofExit(mScreenshotOk ? 0 : 1);
        }
    }

private:
    void saveScreenshot()
    {
        const int w = ofGetWidth();
        const int h = ofGetHeight();
        ofPixels bottomUp;
        bottomUp.allocate(w, h, OF_IMAGE_COLOR);
        // Packs rows with no padding. For a width of 401, each row is 1203 bytes, which the
        // default 4-byte alignment would pad to 1204 and so overrun ofPixels.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // OpenGL returns rows starting from the bottom of the window.
        glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.getData());
        ofPixels shot;
        shot.allocate(w, h, OF_IMAGE_COLOR);
        // Copies rows in reverse order so that row 0 becomes the top row, which is the layout the
        // checks below and the saved image use.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                shot.setColor(x, y, bottomUp.getColor(x, h - 1 - y));
        ofSaveImage(shot, mScreenshotPath);
        // The quad's centre lies at (w/2, 0.45h). A pixel there that differs from the background
        // colour 30 means the quad was drawn.
        const bool quadDrawn = shot.getColor(w / 2, static_cast<int>(h * 0.45f)) != ofColor(30, 30, 30);
        bool textDrawn = false;
        // Searches the left half of the window, in the 20 rows above the text baseline at h − 24,
        // for any bright red value.
        for (int x = 20; x < w / 2 && !textDrawn; ++x)
            for (int y = h - 44; y < h - 24; ++y)
                textDrawn = textDrawn || shot.getColor(x, y).r > 200;
        mScreenshotOk = quadDrawn && textDrawn && mFontLoaded;
        std::cout << "kit demo: quad " << quadDrawn << ", text " << textDrawn << ", saved " << mScreenshotPath
                  << std::endl;
    }

    std::string mScreenshotPath;
    ofImage mImage;
    of3dPrimitive mQuad;
    ofTrueTypeFont mFont;
    bool mFontLoaded = false;
    // Starts turned, so the quad is never axis-aligned in the first frame.
    float mAngle = 30.0f;
    bool mScreenshotOk = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    // The output folder is the first argument if one is given, otherwise the current folder.
    const std::string outputDir = argc > 1 ? argv[1] : ".";
    // The folder is created first so that ofSaveImage can write into it.
    std::filesystem::create_directories(outputDir);
    ofGLFWWindowSettings settings;
    settings.setGLVersion(3, 0);
    settings.width = 400;
    settings.height = 300;
    settings.title = "kit demo";
    std::shared_ptr<ofAppBaseWindow> window = ofCreateWindow(settings);
    // An OpenGL error right after the window opens shows an alert and ends with status 1 before
    // the loop starts.
    if (glGetError() != GL_NO_ERROR) {
        ofSystemAlertDialog("The kit demo found an OpenGL error after opening its window.");
        return 1;
    }
    ofSetFrameRate(40);
    // Returns the status that draw() passed to ofExit: 0 when the quad, the text and the font were
    // all found.
    const int status = ofRunApp(new DemoApp(outputDir + "/kit_demo.png"));
    // The window is released before main returns.
    window.reset();
    return status;
}
