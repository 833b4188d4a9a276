// Order of the frame, as the kit drives it:
//   update: refit the interface metrics if the window moved -> widgets and tweens
//           -> updateStroke (view animation, pointer, folds; calls drawBrush into the canvas)
//           -> renderGlow (canvas blurred into the glow buffers)
//           -> renderScene (canvas or glow through the kaleidoscope mesh into the scene)
//           -> Qt's queued events
//   draw:   the deferred start, once -> grey surround -> the scene, centred at the view zoom
//           -> widgets -> end of the frame's press and release flags
// Input arrives between frames (mouse..., keyPressed, windowResized). While needsFrame says
// nothing could change, or the window is hidden, the kit draws no frames and calls idle: Qt's
// events, the pointer smoothing, the decay of what is left of the view's speeds.
#include "verandel/ofApp.h"

#include "common/qt/application_info.h"
#include "common/qt/debug_log.h"
#include "common/qt/folders.h"
#include "common/qt/image_loading.h"
#include "kit/of3dPrimitive.h"
#include "kit/ofAppRunner.h"
#include "kit/ofFileUtils.h"
#include "kit/ofGLHeaders.h"
#include "kit/ofGraphics.h"
#include "kit/ofLog.h"
#include "kit/ofSystemUtils.h"
#include "kit/ofUtils.h"
#include "verandel/BrushRenderer.h"
#include "verandel/GlowPass.h"
#include "verandel/ProgramStart.h"
#include "verandel/ScenePass.h"
#include "verandel/SettingsFile.h"
#include "verandel/UIMetrics.h"
#include "verandel/artwork/ArtworkFile.h"
#include "verandel/artwork/ArtworkOperations.h"
#include "verandel/artwork/ArtworkSerializer.h"
#include "verandel/artwork/GalleryFolder.h"
#include "verandel/artwork/NewArtworkScreen.h"
#include "verandel/artwork/UsageStats.h"
#include "verandel/gui/DrawingHelpers.h"
#include "verandel/ui/BrushSliders.h"
#include "verandel/ui/InterfaceAnimations.h"
#include "verandel/ui/InterfaceBuilder.h"
#include "verandel/ui/PictureExport.h"
#include "verandel/ui/ScreenLayout.h"

#include <QCoreApplication>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <new>
#include <sstream>
#include <system_error>

namespace {

// Kit key codes the program answers.
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_F11 = 267;

int max_texture_size()
{
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

} // namespace

ofApp::ofApp()
{
    // The animation runs until the user pauses it.
    mPauseAnimation->setValue(1.0);
}

void ofApp::setFrameStageObserver(FrameStageObserver* observer)
{
    mStageObserver = observer;
}

void ofApp::stageEnded(FrameStage stage)
{
    if (mStageObserver) {
        mStageObserver->stageEnded(stage);
    }
}

void ofApp::setProjectsPath(const std::string& path)
{
    mProjectsPath = path;
}

std::shared_ptr<KaleidoModel> ofApp::currentKaleidoModel() const
{
    return mKaleidoModels.at(mSymmetryType);
}

// ---------------------------------------------------------------------------------------
// Set-up and shutdown

void ofApp::setup()
{
    mUiScale = UIMetrics::instance().mScale;

    const std::string prefs = (get_data_path() + "/prefs").toStdString();
    ofDirectory::createDirectory(prefs, false, true);
    // Saves cut off in earlier runs left their temporaries: of the state and the settings, and of
    // a painting kept here at exit, which the gallery's rule keeps.
    settle_abandoned_saves(prefs);
    settle_abandoned_saves(std::filesystem::path(SettingsFile::defaultPath()).parent_path().string());
    mPrefsCanvasPath = prefs + "/canvas.png";
    mPreferencesPath = prefs + "/preferences.txt";
    mStatsPath = prefs + "/stats.txt";

    if (mProjectsPath.empty()) {
        mProjectsPath = (get_pictures_path() + "/Verandel").toStdString();
    }
    // The folders are created, listed and written at one path: a relative one would be taken
    // from the working folder by some and from the data folder by others. Only a default
    // under a relative home can be one; stored folders are absolute.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(mProjectsPath, error);
    if (!error) {
        mProjectsPath = absolute.string();
    }
    mGalleryDir = mProjectsPath + "/Gallery";
    mPicturesDir = mProjectsPath + "/Pictures";
    createDirectory(mProjectsPath);
    createDirectory(mGalleryDir);
    createDirectory(mPicturesDir);

    allocateCanvas({100, 100}, false);
    mCanvasSaveThread.startThread();
    loadShaders();

    load_image(":/images/circle.png", smoothStampImage());
    buildUnitQuad(unitQuad());
    buildKaleidoModels();
    loadFont();
    prepareGUI();
    updatePaletteWidgets();
    // A new user starts on the third palette colour.
    selectColor(2);
    setBackgroundColor(mBackgroundColor, false, true, true);

    // Esc is the program's own key.
    ofSetEscapeQuitsApp(false);
    windowResized(ofGetWidth(), ofGetHeight());
}

void ofApp::loadShaders()
{
    const bool blurXOk = mBlurXShader.load("shadersGL3/blurX");
    DBG("blurX ok:" << blurXOk);
    const bool blurYOk = mBlurYShader.load("shadersGL3/blurY");
    DBG("blurY ok:" << blurYOk);
    if (!blurXOk || !blurYOk) {
        exit_with_alert(
            "Verandel wasn't able to initialize OpenGL shaders. Please, try to update your graphics "
            "card driver. Minimum required OpenGL version is 3.0.");
    }
}

void ofApp::buildKaleidoModels()
{
    for (const int type : {KALEIDO_HEXAGON, KALEIDO_SQUARE, CIRCLE, HEXAGON, SQUARE}) {
        auto model = std::make_shared<KaleidoModel>(type);
        model->build(mPaintW, mPaintH, 0.0f, 0.0f, -1);
        mKaleidoModels[type] = model;
    }
}

void ofApp::buildUnitQuad(of3dPrimitive& quad)
{
    ofMesh& mesh = quad.getMesh();
    mesh.clear();
    mesh.addVertex(ofVec3f(0, 0, 0));
    mesh.addVertex(ofVec3f(1, 0, 0));
    mesh.addVertex(ofVec3f(1, 1, 0));
    mesh.addVertex(ofVec3f(0, 1, 0));
    mesh.addTriangle(0, 1, 2);
    mesh.addTriangle(2, 3, 0);
    mesh.addTexCoord(ofVec2f(0, 0));
    mesh.addTexCoord(ofVec2f(1, 0));
    mesh.addTexCoord(ofVec2f(1, 1));
    mesh.addTexCoord(ofVec2f(0, 1));
    quad.setUseVbo(true);
}

void ofApp::createDirectory(const std::string& path)
{
    if (ofDirectory::doesDirectoryExist(path, false)) {
        return;
    }
    ofLogNotice() << "Creating directory " << path;
    if (!ofDirectory::createDirectory(path, false, true)) {
        ofSystemAlertDialog("ERROR: unable to create directory:" + path);
    }
}

void ofApp::loadFont()
{
    std::string path = ofToDataPath("fonts/Questrial-Regular.ttf");
    // Anything but a regular file there (a pipe, a folder) counts as missing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        path = "sans-serif";
    }
    mFont.load(path, static_cast<int>(17 * mUiScale), true, true, false, 0.3f, 0);
}

void ofApp::prepareGUI()
{
    InterfaceBuilder(*this).build();
}

void ofApp::layoutGUI()
{
    layout_painting_widgets(*this, LayoutInput::from(UIMetrics::instance(), mWindowW, mWindowH, mUiScale));
}

void ofApp::exit()
{
    // The painting first: the time an end signal leaves goes to it before the small files.
    if (!mArtworkSettledByQuit && !saveArtworkIfNamed()) {
        rescueArtwork();
    }
    saveAppState(false);
    saveWindowSettings();
    mCanvasSaveThread.stopThread();
    mCanvasSaveThread.waitForThread(true, -1);
}

bool ofApp::quit()
{
    const bool askedAgain = mQuitFailureToastShown && mToastText->getAlpha() > 0.0;
    const std::string path = mArtworkPath;
    if (saveArtworkIfNamed()) {
        if (askedAgain) {
            ofLogNotice() << "quit: " << mArtworkPath << " saved on the second try";
        }
    } else if (!askedAgain) {
        mQuitFailureToastShown = true;
        ofLogWarning() << "not quitting: " << path << " could not be saved";
        return false;
    } else {
        ofLogWarning() << "quit without saving " << path;
        rescueArtwork();
    }
    mArtworkSettledByQuit = true;
    ofExit(0);
    return true;
}

bool ofApp::windowCloseRequested()
{
    return quit();
}

// At exit after a signal, or a quit asked twice, nobody is left to ask where a painting goes that
// its own file cannot take: a copy goes into the state folder, and the log names it.
void ofApp::rescueArtwork()
{
    const std::string folder = std::filesystem::path(mPreferencesPath).parent_path().string();
    const std::string stem = std::filesystem::path(mArtworkPath).stem().string();
    ArtworkTarget copy;
    copy.path = claim_new_artwork_path(folder, stem, &copy.stamp);
    if (!copy.path.empty() && saveArtworkTo(copy) != ArtworkSaved::Failed) {
        ofLogWarning() << mArtworkPath << " could not be saved at exit; the painting was kept as "
                       << copy.path;
    } else {
        ofLogError() << mArtworkPath << " could not be saved at exit, nor a copy in " << folder;
    }
}

void ofApp::saveWindowSettings()
{
    if (ofIsWindowIconified()) {
        return;
    }
    SettingsFile settings;
    settings.load();
    // Only the choice of the projects folder makes the file. Window keys alone in a new one
    // (none was chosen, or the one there was refused and moved aside) would make the next
    // start skip the dialog and silently use the default folder.
    if (!settings.exists()) {
        return;
    }
    ofxXmlSettings& document = settings.document();
    const int mode = ofGetWindowMode();
    document.setValue("window:windowMode", mode);
    if (mode == OF_WINDOW) {
        document.setValue("window:width", ofGetWindowWidth());
        document.setValue("window:height", ofGetWindowHeight());
        document.setValue("window:x", ofGetWindowPositionX());
        document.setValue("window:y", ofGetWindowPositionY());
    }
    settings.save();
}

// ---------------------------------------------------------------------------------------
// Canvas and view

bool ofApp::allocateCanvas(const bw::Size& size, bool exact)
{
    try {
        allocateBuffers(size, exact);
        return true;
    } catch (const std::bad_alloc&) {
        // A valid size this small that still fails leaves nothing smaller to try.
        if (is_allocatable_canvas(size, max_texture_size()) && canvas_area(size) <= 100) {
            throw;
        }
        ofLogError() << "cannot allocate a canvas of " << size.width << " x " << size.height;
        allocateCanvas({10, 10}, false);
        return false;
    }
}

void ofApp::allocateBuffers(const bw::Size& size, bool exact)
{
    if (!is_allocatable_canvas(size, max_texture_size())) {
        throw std::bad_alloc();
    }
    const PaintLayout paint = place_paint_canvas(size, exact);
    mCanvasW = size.width;
    mCanvasH = size.height;
    mCanvasMinSide = std::min(size.width, size.height);
    mPaintW = mPaintH = paint.side;
    ofLogNotice() << "mPaintW:" << mPaintW << " mPaintH:" << mPaintH;
    mPaintOffsetX = paint.offsetX;
    mPaintOffsetY = paint.offsetY;
    mPaintScale = paint.scale;

    fitCanvasToWindow();
    mUiScale = UIMetrics::instance().mScale;
    ofSetFrameRate(mIdleFrameRate);
    ofBackground(0, 0, 0, 255);

    mCanvasFbo.allocate(mPaintW, mPaintH, GL_RGB, 4);
    mCircleMaskFbo.allocate(mCanvasW, mCanvasH, GL_RGBA, 4);
    mSectorFbo.allocate(mPaintW, mPaintH, GL_RGB, 4);
    mGlowFboA.allocate(mPaintW, mPaintH, GL_RGB, 0);
    mGlowFboB.allocate(mPaintW, mPaintH, GL_RGB, 0);
    mSceneFbo.allocate(mCanvasW, mCanvasH, GL_RGB, 0);

    auto pixels = std::make_shared<ofPixels>();
    pixels->allocate(mPaintW, mPaintH, OF_IMAGE_COLOR);
    mCanvasPixels = pixels;

    for (auto& [type, model] : mKaleidoModels) {
        model->build(mCanvasMinSide, mCanvasMinSide, (mCanvasW - mCanvasMinSide) * 0.5f,
                     (mCanvasH - mCanvasMinSide) * 0.5f, -1);
    }
    updateCircleMask(mBackgroundColor, mGlowIntensity * mGlowIntensity);
    clearCanvas();
    clearScene();
}

void ofApp::fitCanvasToWindow()
{
    mViewZoom = fit_view_zoom({mCanvasW, mCanvasH}, mWindowW, mWindowH, mViewZoom);
    UIMetrics::instance().fitToScreen();
    if (mGallery) {
        mGallery->setSize(mWindowW, mWindowH);
        layoutGUI();
    }
}

ofVec2f ofApp::screenToCanvas(float x, float y) const
{
    return screen_to_canvas(x, y, mWindowW, mWindowH, {mCanvasW, mCanvasH}, mViewZoom);
}

// ---------------------------------------------------------------------------------------
// Artworks

bool ofApp::writeArtwork(const std::function<bool(const ArtworkInfo&)>& write)
{
    // The thumbnail comes from the scene, which is not drawn while the gallery covers the
    // window and which opening cleared: it is drawn from the canvas now.
    renderGlow();
    renderScene(mSceneFbo);
    const ArtworkInfo info = artwork_info_for_view(mView, mSymmetryType, mGlowIntensity, mIsPaused,
                                                   mBackgroundColor, mArtworkVersion);
    bool saved = false;
    try {
        saved = write(info);
    } catch (const std::bad_alloc&) {
        saved = false;
    }
    if (!saved) {
        showToast("Can't save artwork");
    }
    return saved;
}

bool ofApp::saveArtwork(const std::string& path)
{
    // The argument may be mArtworkPath itself.
    const std::string target = path;
    return writeArtwork([this, &target](const ArtworkInfo& info) {
        return ArtworkSerializer().saveArtworkFile(mSceneFbo, mCanvasFbo, info, target);
    });
}

ArtworkSaved ofApp::saveArtworkTo(ArtworkTarget& target)
{
    ArtworkSaved saved = ArtworkSaved::Failed;
    writeArtwork([this, &target, &saved](const ArtworkInfo& info) {
        saved = ArtworkSerializer().saveArtworkFile(mSceneFbo, mCanvasFbo, info, target);
        return saved != ArtworkSaved::Failed;
    });
    return saved;
}

bool ofApp::saveArtworkIfNamed()
{
    if (mArtworkPath.empty()) {
        return true;
    }
    ArtworkTarget target{mArtworkPath, mArtworkStamp};
    const ArtworkSaved saved = saveArtworkTo(target);
    if (saved == ArtworkSaved::Beside) {
        ofLogWarning() << mArtworkPath
                       << " was changed by another writer; the painting was saved beside it as "
                       << target.path;
        showToast("Changed elsewhere: saved as " + std::filesystem::path(target.path).filename().string());
    }
    // A painting saved beside goes on as that file.
    if (saved != ArtworkSaved::Failed) {
        mArtworkPath = target.path;
        mArtworkStamp = target.stamp;
    }
    return saved != ArtworkSaved::Failed;
}

void ofApp::closeArtwork()
{
    if (saveArtworkIfNamed()) {
        endArtwork();
    }
}

bool ofApp::settleOpenArtwork()
{
    if (!isArtworkOpen()) {
        return true;
    }
    closeArtwork();
    return !isArtworkOpen();
}

void ofApp::beginArtwork(const std::string& path, const ofFileStamp& stamp, int version)
{
    mArtworkPath = path;
    mArtworkStamp = stamp;
    mArtworkVersion = version;
    mGallery->hide();
}

void ofApp::endArtwork()
{
    // A stroke held down through the close paints no more, and nothing is written to the
    // artwork after what its close wrote.
    mDrawing = false;
    mArtworkPath.clear();
    mArtworkStamp = {};
    mArtworkVersion = 0;
    mNewArtworkHold = ArtworkFileHold();
    mGallery->reload();
    mGallery->show();
}

void ofApp::openArtwork(const std::string& path)
{
    if (!settleOpenArtwork()) {
        return;
    }
    const ArtworkFile artwork(ArtworkSerializer(), path, ARTWORK_LOAD_CANVAS, max_texture_size());
    if (!artwork.loaded) {
        showToast("Can't open artwork");
        // Nothing is open: the gallery comes back rather than leave an empty canvas.
        mGallery->show();
        return;
    }
    const ArtworkInfo& info = artwork.info;
    // A file without a version gets a paint canvas exactly as large as its shorter side.
    if (!allocateCanvas({info.width, info.height}, info.version < 0)) {
        // The small stand-in canvas must never be saved over this file.
        endArtwork();
        showToast("Can't open artwork");
        return;
    }
    // The selector's callback sets the symmetry and resets the scale wave, which the stored
    // view then replaces.
    mSymmetryDropdown->selectOption(symmetry_option_for(mSymmetryOptionIndex, info.symmetryType), true);
    applyGlowIntensity(float(info.glowIntensity));
    apply_stored_view(info, mView);
    applyPaused(info.isPaused, false);
    // Saves the state once, with the glow and the pause above.
    setBackgroundColor(info.bgColor, false, true, true);

    ofImage canvas;
    canvas.setFromPixels(*artwork.canvas);
    mCanvasFbo.begin();
    ofSetColor(255);
    canvas.draw(0, 0);
    mCanvasFbo.end();
    beginArtwork(path, artwork.stamp, info.version);
}

void ofApp::copyArtwork(const std::string& path)
{
    if (copy_artwork_file(path, mGalleryDir).empty()) {
        showToast("Can't copy artwork");
        return;
    }
    mGallery->reload();
}

void ofApp::createArtwork(const bw::Size& size)
{
    if (!settleOpenArtwork()) {
        return;
    }
    // Claimed in the folder, so no other artwork, here or in another copy of the program, shares its file.
    ofFileStamp claimed;
    const std::string path =
        claim_new_artwork_path(mGalleryDir, ofGetTimestampString("%Y%m%d-%H%M%S"), &claimed);
    if (path.empty()) {
        showToast("Can't create artwork");
        return;
    }
    const bw::Size previous{mCanvasW, mCanvasH};
    if (!allocateCanvas(size, false)) {
        std::ostringstream text;
        text << "Can't create artwork with size " << size.width << "x" << size.height;
        showToast(text.str());
        allocateCanvas(previous, false);
    }
    mNewArtworkHold = ArtworkFileHold(path);
    beginArtwork(path, claimed, 0);
}

void ofApp::CreateNewArtworkDialog(const std::shared_ptr<WidgetLayer>& layer,
                                   const std::function<void(const bw::Size&)>& onSize)
{
    fill_new_artwork_layer(layer, &mFont, mUiScale, ofGetScreenWidth(), ofGetScreenHeight(), onSize);
}

void ofApp::forgetDeletedArtwork(const std::string& path)
{
    if (isArtworkOpen() && same_artwork_path(path, mArtworkPath)) {
        endArtwork();
    }
}

// ---------------------------------------------------------------------------------------
// The frame

void ofApp::update()
{
    stageEnded(FrameStage::Started);
    UIMetrics::instance().refitIfMoved();
    mGuiManager.update();
    mGuiManager.updateAnimations();
    updateStroke();
    stageEnded(FrameStage::Brush);
    // While the gallery covers the window nothing of the painting is drawn.
    const bool painting = !(mGallery && mGallery->isVisible());
    if (painting) {
        renderGlow();
    }
    stageEnded(FrameStage::Glow);
    if (painting) {
        renderScene(mSceneFbo);
    }
    stageEnded(FrameStage::Scene);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void ofApp::draw()
{
    if (!mDeferredStartDone && ofGetFrameNum() > 22) {
        runDeferredStart();
    }
    ofBackground(20, 255);

    if (!(mGallery && mGallery->isVisible())) {
        ofPushMatrix();
        ofTranslate(mWindowW / 2, mWindowH / 2, 0);
        ofScale(mViewZoom, mViewZoom, 1);
        ofTranslate(-(mCanvasW / 2), -(mCanvasH / 2), 0);
        ofSetColor(255);
        mSceneFbo.getTexture().draw(0, 0);
        ofPopMatrix();
    }

    mGuiManager.draw();

    mPressedThisFrame = false;
    mReleasedThisFrame = false;
    stageEnded(FrameStage::Drawn);
}

bool ofApp::needsFrame()
{
    // The gallery covers the view, which may turn unseen behind it. The view's speeds play out
    // in frames whatever is in front, as the wheel counts over the gallery too: what they move
    // is the next artwork's view, and they must be spent before one opens.
    const bool painting = !(mGallery && mGallery->isVisible());
    return !mDeferredStartDone || mDrawing || mStrokeActive || mGuiManager.isAnimating() ||
           mView.isCoasting() || (painting && mPauseAnimation->getValue() != 0.0);
}

void ofApp::idle()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Once a frame time, as in drawn frames: a stroke starts as it would have without the rest,
    // and what is left of the view's speeds dies out instead of waiting for the next frame.
    mPointer.smooth(screenToCanvas(float(mouseX), float(mouseY)), false);
    mView.settle();
}

void ofApp::runDeferredStart()
{
    showSplashScreen();
    mDeferredStartDone = true;
    loadAppState();
    setBrushType(mBrushType);
    loadStats();
    mAppStateSavingEnabled = true;
}

// ---------------------------------------------------------------------------------------
// Screens, toasts and the export

void ofApp::showSplashScreen()
{
    mSplashShowing = true;
    mSplashImage->setOnClick([this] { fadeOutSplashScreen(); });
    interface_animation::fade_in_splash(mGuiManager, mSplashImage, [this] { fadeOutSplashScreen(); });
}

void ofApp::fadeOutSplashScreen()
{
    if (!mSplashShowing) {
        return;
    }
    mSplashShowing = false;
    interface_animation::fade_out_splash(mGuiManager, *mSplashBackdrop, mSplashImage, mSplashLayer);
}

void ofApp::setHelpScreenVisible(bool visible)
{
    interface_animation::fade_screen(mGuiManager, mHelpFade, mHelpLayer, visible);
}

void ofApp::setCreditsScreenVisible(bool visible)
{
    interface_animation::fade_screen(mGuiManager, mCreditsFade, mCreditsLayer, visible, mToolbarLayer);
}

void ofApp::showToast(std::string text)
{
    mQuitFailureToastShown = false;
    interface_animation::show_toast(mGuiManager, mToastText, text);
}

void ofApp::exportPicture()
{
    ofPixels pixels;
    mSceneFbo.readToPixels(pixels);
    const std::string base = export_base_name(mArtworkPath, ofGetTimestampString("%Y-%m-%d %H-%M-%S"));
    const std::string path = export_picture(pixels, mPicturesDir, base);
    showToast(path.empty() ? "Can't export picture"
                           : "Picture saved as " + std::filesystem::path(path).filename().string());
}

void ofApp::updateStroke()
{
    mView.advance(ofGetLastFrameTime(), mPauseAnimation->getValue(), mSymmetryType);

    // The pointer is smoothed every frame, so a stroke starts from where it rests.
    const ofVec2f pointer = screenToCanvas(float(mouseX), float(mouseY));
    const ofVec2f smoothed = mPointer.smooth(pointer, mPressedThisFrame);

    if (!mDrawing) {
        if (mStrokeActive) {
            ofSetFrameRate(mIdleFrameRate);
            mStrokeActive = false;
        }
        return;
    }
    if (!mStrokeActive) {
        ofSetFrameRate(mDrawingFrameRate);
        mStrokeActive = true;
        // The view stops coasting when a stroke begins.
        mView.mAng2ExtraSpeed = 0.0;
        mView.mZoomVelocity = 0.0;
    }

    mStrokeFold.fold(*currentKaleidoModel(), mView, int(smoothed.x), int(smoothed.y), mPressedThisFrame);
    if (mPressedThisFrame) {
        mDabStep = 0;
        mGradientPhase = 0.0;
        resetFollowers();
    }
    for (int set = 0; set < POINT_SET_COUNT; ++set) {
        mFollowers.chase(set, mStrokeFold.mStrokePointX[set] * mPaintScale,
                         mStrokeFold.mStrokePointY[set] * mPaintScale, mBrush.lineCount, mFollowerLag,
                         mBrush.span);
    }
    stageEnded(FrameStage::Stroke);
    drawBrush();
    mFollowers.shiftHistory(mBrush.lineCount);
}

void ofApp::resetFollowers()
{
    for (int set = 0; set < POINT_SET_COUNT; ++set) {
        mFollowers.reset(set, mStrokeFold.mStrokePointX[set] * mPaintScale,
                         mStrokeFold.mStrokePointY[set] * mPaintScale);
    }
}

void ofApp::drawBrush()
{
    ofSetCircleResolution(16);
    if (!mDrawing) {
        return;
    }
    mBrush = BrushWorkingValues::fromPreset(mBrushPresets.row(mBrushType));
    mLineColorSpacing = line_color_spacing(mGradientMode, mBrush.lineCount);
    ++mDabStep;
    // In gradient mode the colours walk half an entry along the gradient per frame.
    mGradientPhase += mGradientMode ? 0.5 : 0.0;

    BrushFrame frame;
    frame.values = mBrush;
    frame.dabSize =
        dab_size(mBrush.size, mBrush.sizeWaveAmp, mBrush.sizeWaveFreq, mDabStep, mUiScale, mViewZoom);
    frame.pointerSpeed = mPointer.mPointerSpeed;
    // 12 interface pixels per frame, in canvas pixels.
    frame.speedThreshold = mViewZoom > 0.0f ? 12.0f * mUiScale / mViewZoom : 0.0f;
    frame.paintW = mPaintW;
    frame.paintH = mPaintH;
    frame.lineColorSpacing = mLineColorSpacing;
    frame.gradientPhase = mGradientPhase;
    frame.gradientPosition = mGradientPosition;
    frame.gradientMode = mGradientMode;

    mCanvasFbo.begin();
    ofFill();
    draw_brush_dabs(mFollowers, frame, mPalette, mDabs);
    // Only where this frame's dabs went needs resolving.
    mCanvasFbo.end(mDabs.bounds());
}

void ofApp::renderGlow()
{
    ofSetColor(255);
    if (!is_glow_active(mGlowEnabled, mGlowIntensity)) {
        return;
    }
    GlowSettings settings;
    settings.blurAmount = static_cast<float>(mBlurAmount);
    settings.intensity = mGlowIntensity;
    // Offsets from the scene size, grown with the interface scale.
    settings.onePixOffsetX = 1.0f / mCanvasW * mUiScale;
    settings.onePixOffsetY = 1.0f / mCanvasH * mUiScale;
    // The mesh shows only the source triangle of the glow.
    settings.region = currentKaleidoModel()->sourceBounds(mView.mAng2);
    render_glow(mCanvasFbo, mGlowFboA, mGlowFboB, mBlurXShader, mBlurYShader, settings);
}

void ofApp::renderScene(ofFbo& target)
{
    ofFbo& source = is_glow_active(mGlowEnabled, mGlowIntensity) ? mGlowFboB : mCanvasFbo;
    render_scene(source, mSectorOverlay, mSectorFbo, target, *currentKaleidoModel(), mView.mAng3, mView.mAng2,
                 mView.mScalee, {mPaintW, mPaintH, mPaintOffsetX, mPaintOffsetY},
                 mSymmetryType == CIRCLE ? &mCircleMaskFbo : nullptr);
}

void ofApp::updateCircleMask(ofColor colour, float brighten)
{
    draw_circle_mask(mCircleMaskFbo, circle_mask_color(colour, brighten), mCanvasW, mCanvasH, mCanvasMinSide);
}

void ofApp::setBrushPresets(const std::vector<std::vector<float>>& rows)
{
    if (!mBrushPresets.setRows(rows)) {
        ofLogWarning() << "brush presets: rows without eleven values were left at their defaults";
    }
}

void ofApp::setBrushPreset(const std::vector<float>& row, int index)
{
    if (!mBrushPresets.setRow(row, index)) {
        ofLogWarning() << "brush presets: row " << index << " refused";
    }
}

std::string ofApp::brushTypeName(int type)
{
    return brush_type_name(type);
}

void ofApp::setBrushType(int type)
{
    if (!is_valid_brush_type(type)) {
        ofLogWarning() << "brush type " << type << " unknown; the Normal brush is used";
        type = BRUSH_NORMAL;
    }
    mBrushType = type;
    mBrush = BrushWorkingValues::fromPreset(mBrushPresets.row(mBrushType));
    if (mBrushDropdown && type < mBrushDropdown->getOptionCount()) {
        const std::string imagePath = mBrushDropdown->getOption(type)->getImagePath();
        mBrushDropdown->setImagePath(imagePath);
        if (mBrushTypeIcon) {
            mBrushTypeIcon->setImagePath(imagePath);
        }
    }
    if (mBrushNameLabel) {
        mBrushNameLabel->setText(brushTypeName(type));
    }
    saveAppState(false);
}

void ofApp::setSymmetryType(int type)
{
    if (type < 0 || type >= SYMMETRY_TYPE_COUNT) {
        ofLogWarning() << "symmetry type " << type << " unknown; KALEIDO_HEXAGON is used";
        type = KALEIDO_HEXAGON;
    }
    mSymmetryType = type;
}

void ofApp::chooseSymmetryType(int type)
{
    setSymmetryType(type);
    if (mRotationLayer) {
        mRotationLayer->setVisible(true);
    }
    // The circle keeps its scale wave where it is.
    if (mSymmetryType != CIRCLE) {
        mView.mScaleeCounter = 0.0;
        mView.mScaleeTopLine = 1.0;
    }
    clearScene();
    saveAppState(false);
}

void ofApp::rotateSector(double delta)
{
    mView.mAng2 += delta;
    mView.mAng2ExtraSpeed = mView.flickSpeed(delta, ofGetLastFrameTime());
}

// ---------------------------------------------------------------------------------------
// Palette

void ofApp::selectColor(int index)
{
    const bool isPaletteColor = index >= 0 && index < PALETTE_COLOR_COUNT;
    if (!isPaletteColor && index != mPaletteBlackIndex && index != mPaletteWhiteIndex) {
        ofLogWarning() << "palette option " << index << " unknown; the first colour is used";
        index = 0;
    }
    mColorIndex = index;
    mGradientPosition = gradient_position_for_option(index, mPaletteBlackIndex, mPaletteWhiteIndex);
    updateGradientIcon();
    updateColorButton();
    saveAppState(false);
}

void ofApp::setPalette(const std::vector<ofColor>& colours, bool save)
{
    if (!colours.empty()) {
        mPalette.setColors(colours);
    }
    updateGradientIcon();
    updatePaletteWidgets();
    if (save) {
        saveAppState(false);
    }
}

void ofApp::setPaletteColors(const std::vector<MultipleColorPicker::HSV>& triples, bool save)
{
    std::vector<ofColor> colours;
    colours.reserve(triples.size());
    for (const MultipleColorPicker::HSV& hsv : triples) {
        colours.push_back(ofColor::fromHsb(float(hsv.hue), float(hsv.saturation), float(hsv.value), 255.0f));
    }
    setPalette(colours, save);
    if (mColorPicker) {
        mColorPicker->setHSVColors(triples);
    }
}

std::vector<ofColor> ofApp::paletteColors() const
{
    return mPalette.colors();
}

void ofApp::setGradientMode(bool gradient)
{
    mGradientMode = gradient;
    const int index = gradient ? 0 : 1;
    // The toggle's callback comes back here, and stops here, since its index then agrees.
    if (mGradientToggle && mGradientToggle->getIndex() != index) {
        mGradientToggle->setIndex(index);
    }
    updateColorButton();
    saveAppState(false);
}

void ofApp::updatePaletteWidgets()
{
    if (mPaletteDropdown && mPaletteDropdown->getOptionCount() >= PALETTE_COLOR_COUNT) {
        const std::vector<ofColor> colours = mPalette.colors();
        for (int i = 0; i < PALETTE_COLOR_COUNT; ++i) {
            mPaletteDropdown->getOption(i)->setFillColor(colours[i]);
        }
    }
    updateColorButton();
}

void ofApp::updateColorButton()
{
    if (!mPaletteDropdown) {
        return;
    }
    if (mGradientMode && mPaletteFixedIndices.count(mColorIndex) == 0) {
        mPaletteDropdown->setImage(mGradientIconImage);
        mPaletteDropdown->setFillColor(ofColor(0, 0, 0, 0));
    } else if (mColorIndex < mPaletteDropdown->getOptionCount()) {
        mPaletteDropdown->setFillColor(mPaletteDropdown->getOption(mColorIndex)->getFillColor());
        mPaletteDropdown->clearImage();
    }
}

void ofApp::updateGradientIcon()
{
    if (!mGradientIconImage.isAllocated()) {
        return;
    }
    mPalette.paintGradientIcon(mGradientIconImage.getPixels(), mColorIndex);
    mGradientIconImage.update();
}

// ---------------------------------------------------------------------------------------
// Background

void ofApp::setBackgroundColor(const ofColor& colour, bool updateSwatch, bool adjustGlow, bool save)
{
    const int brightness = std::max({colour.r, colour.g, colour.b});
    const bool changed = colour.r != mBackgroundColor.r || colour.g != mBackgroundColor.g ||
                         colour.b != mBackgroundColor.b || colour.a != mBackgroundColor.a;
    mBackgroundColor = colour;
    if (changed && adjustGlow) {
        // A black background glows; any other starts without glow.
        applyGlowIntensity(brightness == 0 ? 1.0f : 0.0f);
    } else {
        updateCircleMask(colour, mGlowIntensity * mGlowIntensity);
    }

    // Controls drawn over the picture keep their contrast with it.
    const bool light = brightness > 127;
    if (mCursorTrail) {
        mCursorTrail->setColor(ofColor(255 - brightness, 77));
    }
    if (mRotationSlider) {
        mRotationSlider->setDotColor(ofColor(light ? 0 : 255, 255));
    }
    if (mToolbarToggle) {
        mToolbarToggle->setImageColor(ofColor(light ? 0 : 255, 255));
    }

    clearCanvas();
    clearScene();
    if (updateSwatch && mBackgroundDropdown && mSwatchIndex < mBackgroundDropdown->getOptionCount()) {
        mBackgroundDropdown->getOption(mSwatchIndex)->setFillColor(colour);
    }
    if (save) {
        saveAppState(false);
    }
}

void ofApp::setGlowIntensity(float intensity)
{
    applyGlowIntensity(intensity);
    saveAppState(false);
}

void ofApp::applyGlowIntensity(float intensity)
{
    const int position = glow_slider_position(intensity, kGlowSteps, mGlowMax);
    mGlowIntensity = glow_slider_intensity(position, kGlowSteps, mGlowMax);
    if (mGlowSlider) {
        // Reported to the slider's callback as not the user's: only its label follows.
        mGlowSlider->setValue(position);
    }
    updateCircleMask(mBackgroundColor, mGlowIntensity * mGlowIntensity);
}

void ofApp::setPaused(bool paused, bool fade)
{
    applyPaused(paused, fade);
    saveAppState(false);
}

void ofApp::applyPaused(bool paused, bool fade)
{
    mIsPaused = paused;
    const int index = paused ? 1 : 0;
    // The toggle's callback comes back here, and stops here, since its index then agrees.
    if (mPauseToggle && mPauseToggle->getIndex() != index) {
        mPauseToggle->setIndex(index);
    }
    if (fade) {
        // A fade under way turns back from where it stands.
        mPauseAnimation->setRange(paused ? 1.0 : 0.0, paused ? 0.0 : 1.0);
        mGuiManager.addAnimation(mPauseAnimation);
    } else {
        mPauseAnimation->setValue(paused ? 0.0 : 1.0);
    }
}

void ofApp::clearCanvas()
{
    mCanvasFbo.begin();
    ofClear(mBackgroundColor);
    mCanvasFbo.end();
}

void ofApp::clearScene()
{
    mSceneFbo.begin();
    ofClear(mBackgroundColor);
    mSceneFbo.end();
}

// ---------------------------------------------------------------------------------------
// Application state and usage statistics

void ofApp::saveAppState(bool)
{
    if (!mAppStateSavingEnabled) {
        return;
    }
    try {
        const AppState state = currentAppState();
        ofLogNotice() << "save app_version:" << state.version;
        write_app_state_file(mPreferencesPath, state);
    } catch (const std::exception&) {
        std::cout << "error saving app state" << std::endl;
    }
}

void ofApp::loadAppState()
{
    int errors = 0;
    try {
        const AppStateItems items = read_app_state_file(mPreferencesPath);
        errors = items.errors;
        applyAppState(items);
        loadPrefsCanvas();
    } catch (const std::exception&) {
        std::cout << "error loading preferences" << std::endl;
    }
    std::cout << "App state loading finished with " << errors << " errors." << std::endl;
}

// Controls not built yet are skipped; their values are read from and written to the
// members they drive.
AppState ofApp::currentAppState() const
{
    AppState state;
    state.glowIntensity = mGlowIntensity;
    if (mColorPicker) {
        state.palette = mColorPicker->getHSVColors();
    } else {
        for (const ofColor& colour : paletteColors()) {
            state.palette.push_back(
                {int(colour.getHue()), int(colour.getSaturation()), int(colour.getBrightness())});
        }
    }
    state.colorIndex = mColorIndex;
    state.background = mBackgroundColor;
    state.customSwatch = mBackgroundDropdown && mSwatchIndex < mBackgroundDropdown->getOptionCount()
                             ? mBackgroundDropdown->getOption(mSwatchIndex)->getFillColor()
                             : mBackgroundColor;
    // The brush type, never the brush-settings entry the drop-down may show.
    state.brushOption = mBrushType;
    const auto symmetry =
        std::find(std::begin(SYMMETRY_SELECTOR_TYPES), std::end(SYMMETRY_SELECTOR_TYPES), mSymmetryType);
    state.symmetryOption = symmetry == std::end(SYMMETRY_SELECTOR_TYPES)
                               ? 0
                               : int(symmetry - std::begin(SYMMETRY_SELECTOR_TYPES));
    state.pauseIndex = mIsPaused ? 1 : 0;
    state.colorModeIndex = mGradientMode ? 0 : 1;
    state.ang2 = mView.mAng2;
    state.ang3 = mView.mAng3;
    state.scaleeCounter = mView.mScaleeCounter;
    state.scaleeTopLine = mView.mScaleeTopLine;
    for (int row = 0; row < BRUSH_PRESET_ROWS; ++row) {
        std::copy_n(mBrushPresets.row(row).begin(), APP_STATE_PRESET_VALUES, state.presets[row].begin());
    }
    state.version = application_info().GetVersionString().toStdString();
    return state;
}

// In the file's order: the symmetry comes before the scale wave, whose values win over
// the reset a symmetry change makes.
void ofApp::applyAppState(const AppStateItems& items)
{
    if (items.glowIntensity) {
        setGlowIntensity(float(*items.glowIntensity));
    }
    if (items.palette) {
        setPaletteColors(*items.palette, true);
    }
    if (items.colorIndex) {
        selectColor(*items.colorIndex);
    }
    if (items.background) {
        setBackgroundColor(*items.background, true, false, true);
    }
    if (items.customSwatch && mBackgroundDropdown && mSwatchIndex < mBackgroundDropdown->getOptionCount()) {
        mBackgroundDropdown->getOption(mSwatchIndex)->setFillColor(*items.customSwatch);
    }
    if (items.brushOption) {
        setBrushType(*items.brushOption);
    }
    // Through the controls, as a user's choice, so their faces show the loaded state.
    if (items.symmetryOption) {
        if (mSymmetryDropdown) {
            mSymmetryDropdown->selectOption(*items.symmetryOption, true);
        } else {
            setSymmetryType(SYMMETRY_SELECTOR_TYPES[*items.symmetryOption]);
        }
    }
    if (items.pauseIndex) {
        setPaused(*items.pauseIndex != 0, false);
    }
    if (items.colorModeIndex) {
        setGradientMode(*items.colorModeIndex == 0);
    }
    mView.mAng2 = items.ang2.value_or(mView.mAng2);
    mView.mAng3 = items.ang3.value_or(mView.mAng3);
    mView.mScaleeCounter = items.scaleeCounter.value_or(mView.mScaleeCounter);
    mView.mScaleeTopLine = items.scaleeTopLine.value_or(mView.mScaleeTopLine);
    setBrushPresets(preset_rows_with(items, mBrushPresets));
}

void ofApp::loadPrefsCanvas()
{
    // A picture larger than any texture would only exhaust memory on its way to failing.
    ofBuffer png;
    ofImage image;
    if (!read_png_file_within(mPrefsCanvasPath, max_texture_size(), png) || !image.load(png) ||
        !image.isAllocated()) {
        return;
    }
    mCanvasFbo.begin();
    // Untinted, whatever colour the interface drew with last.
    ofSetColor(255);
    image.draw(0, 0, float(mPaintW), float(mPaintH));
    mCanvasFbo.end();
}

void ofApp::loadStats()
{
    try {
        const LoadedStats loaded = load_stats_file(mStatsPath, std::time(nullptr), std::cout);
        mStatsCounter = loaded.stats.counter;
        mStatsStartTime = loaded.stats.startTime;
        if (loaded.rewrite) {
            saveStats();
        }
    } catch (const std::exception&) {
        std::cout << "error loading stats" << std::endl;
    }
}

void ofApp::saveStats()
{
    try {
        write_stats_file(mStatsPath, {mStatsCounter, mStatsStartTime});
    } catch (const std::exception&) {
        std::cout << "error saving stats " << std::endl;
    }
}

void ofApp::incrementStatsCounter()
{
    mStatsCounter = stats_counter_after_use(mStatsCounter);
    saveStats();
}

void ofApp::countUsage()
{
    if (mStatsCountArmed) {
        incrementStatsCounter();
        mStatsCountArmed = false;
    }
}

void ofApp::resetStats()
{
    mStatsCounter = 0;
    mStatsStartTime = std::time(nullptr);
    saveStats();
}

bool ofApp::isRatingRequestDue() const
{
    return is_rating_request_due({mStatsCounter, mStatsStartTime}, std::time(nullptr));
}

void ofApp::showRatingRequest()
{
    std::cout << "showing rating request" << std::endl;
    resetStats();
}

bool ofApp::isNewAppVersion() const
{
    try {
        return last_line_word(mPreferencesPath) != application_info().GetVersionString().toStdString();
    } catch (const std::exception&) {
        ofLogError() << "error loading file version";
        return false;
    }
}

// ---------------------------------------------------------------------------------------
// Input

void ofApp::startDrawing()
{
    // Paint goes only into an open artwork in the painting view: never into the stand-in
    // canvas, nor into one the gallery is fading in over. A gallery fading out leaves the
    // press to the painting.
    mDrawing = isArtworkOpen() && !(mGallery && mGallery->takesInput());
    mPressedThisFrame = true;
}

void ofApp::stopDrawing()
{
    mDrawing = false;
    mReleasedThisFrame = true;
}

void ofApp::dispatchPointer(float x, float y, int type, int button, float scrollX, float scrollY)
{
    MouseEvent event;
    event.x = x;
    event.y = y;
    event.type = type;
    event.button = button;
    event.scrollX = scrollX;
    event.scrollY = scrollY;
    event.time = ofGetElapsedTimef();
    event.queuedAfter = detail::inputQueuedAfter();
    if (mGuiManager.dispatch(event)) {
        mDrawing = false;
    }
}

void ofApp::mousePressed(int x, int y, int button)
{
    // The frame keeps its press even when a widget takes it.
    startDrawing();
    dispatchPointer(x, y, MouseEvent::PRESS, button);
}

void ofApp::mouseReleased(int x, int y, int button)
{
    stopDrawing();
    dispatchPointer(x, y, MouseEvent::RELEASE, button);
}

void ofApp::mouseMoved(int x, int y)
{
    dispatchPointer(x, y, MouseEvent::MOVE, 0);
}

void ofApp::mouseDragged(int x, int y, int button)
{
    dispatchPointer(x, y, MouseEvent::MOVE, button);
}

void ofApp::mouseScrolled(int x, int y, float scrollX, float scrollY)
{
    mView.mZoomVelocity += mWheelZoom.onScroll(ofGetFrameNum(), scrollY);
    dispatchPointer(x, y, MouseEvent::SCROLL, 0, scrollX, scrollY);
}

void ofApp::keyPressed(int key)
{
    switch (key) {
    case KEY_ESCAPE:
        // In the gallery Esc quits; over a painting it closes the artwork. A gallery fading out
        // over a painting just opened is on its way out.
        if (mGallery->takesInput()) {
            quit();
        } else {
            closeArtwork();
        }
        break;
    case 'q':
        quit();
        break;
    case 'f':
    case KEY_F11:
        ofToggleFullscreen();
        break;
    default:
        break;
    }
}

void ofApp::windowResized(int, int)
{
    mWindowW = ofGetWidth();
    mWindowH = ofGetHeight();
    fitCanvasToWindow();
}

void ofApp::keyReleased(int) {}
void ofApp::mouseEntered(int, int) {}
void ofApp::mouseExited(int, int) {}
void ofApp::dragEvent(ofDragInfo) {}
void ofApp::gotMessage(ofMessage) {}
