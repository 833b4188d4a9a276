#pragma once

#include "kit/ofBaseApp.h"
#include "kit/ofColor.h"
#include "kit/ofFbo.h"
#include "kit/ofImage.h"
#include "kit/ofPixels.h"
#include "kit/ofShader.h"
#include "kit/ofTexture.h"
#include "kit/ofTrueTypeFont.h"
#include "kit/ofVec2f.h"
#include "verandel/BrushPreset.h"
#include "verandel/CanvasLayout.h"
#include "verandel/CanvasSaveThread.h"
#include "verandel/DabMesh.h"
#include "verandel/FrameStages.h"
#include "verandel/KaleidoModel.h"
#include "verandel/Palette.h"
#include "verandel/Size.h"
#include "verandel/StrokeIntegration.h"
#include "verandel/SymmetryType.h"
#include "verandel/artwork/AppStateFile.h"
#include "verandel/artwork/ArtworkSerializer.h"
#include "verandel/artwork/GalleryFolder.h"
#include "verandel/gui/AnimatedDouble.h"
#include "verandel/gui/GUIManager.h"
#include "verandel/gui/MouseEvent.h"
#include "verandel/gui/MultipleColorPicker.h"
#include "verandel/ui/PaintingWidgets.h"

#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class of3dPrimitive;

// The application object: set-up, the frame loop, input, and every piece of the
// program's state. The kit owns the one instance and calls its hooks. The controls of the
// painting window are its members through PaintingWidgets; InterfaceBuilder makes them, and
// what they do goes through the operations below, which own the state they change.
class ofApp : public ofBaseApp, public PaintingWidgets
{
public:
    ofApp();
    ~ofApp() override = default;
    ofApp(const ofApp&) = delete;
    ofApp& operator=(const ofApp&) = delete;

    void setup() override;
    void update() override;
    void draw() override;
    // Saves the open artwork unless a quit dealt with it, then the state and the window settings;
    // a painting that cannot be saved in its place is kept in the state folder.
    void exit() override;
    // Quitting by key, the gallery's exit button or the window's close: the open artwork is saved
    // first. When that fails its toast shows and the painting stays; a second quit while that
    // toast shows tries the save once more and leaves either way, a painting that still cannot
    // be saved kept in the state folder. True when the program ends.
    bool quit();
    bool windowCloseRequested() override;
    // Whether anything on screen could change without input: the start, a stroke, a tween, the
    // turning view; the loop rests while nothing does.
    bool needsFrame() override;
    // While the loop rests: Qt's events and the pointer smoothing.
    void idle() override;

    void windowResized(int w, int h) override;
    void keyPressed(int key) override;
    void keyReleased(int key) override;
    void mouseMoved(int x, int y) override;
    void mouseDragged(int x, int y, int button) override;
    void mousePressed(int x, int y, int button) override;
    void mouseReleased(int x, int y, int button) override;
    void mouseScrolled(int x, int y, float scrollX, float scrollY) override;
    void mouseEntered(int x, int y) override;
    void mouseExited(int x, int y) override;
    void dragEvent(ofDragInfo dragInfo) override;
    void gotMessage(ofMessage msg) override;

    void setProjectsPath(const std::string& path);
    // Told as each stage of every frame ends; null for none. Not owned.
    void setFrameStageObserver(FrameStageObserver* observer);
    const std::string& galleryDir() const { return mGalleryDir; }
    // Throws std::out_of_range before set-up has built the models.
    std::shared_ptr<KaleidoModel> currentKaleidoModel() const;

    // Sizes the scene, the paint canvas and every buffer for an artwork of this size and
    // clears the picture. False when the size could not be had (out of memory, a side of
    // 0 or less, or larger than the graphics card takes): a 10 x 10 canvas stands in.
    bool allocateCanvas(const bw::Size& size, bool exact);
    void fitCanvasToWindow();
    ofVec2f screenToCanvas(float x, float y) const;
    // The composed scene that draw() shows, for reading back.
    const ofFbo& sceneFbo() const { return mSceneFbo; }

    void startDrawing();
    void stopDrawing();

    // Rows from the application state or the sliders; see BrushPresetTable for the ranges.
    void setBrushPresets(const std::vector<std::vector<float>>& rows);
    void setBrushPreset(const std::vector<float>& row, int index);
    static std::string brushTypeName(int type);
    // A type outside the five brushes selects the Normal brush.
    void setBrushType(int type);
    int brushType() const { return mBrushType; }
    // A type outside the symmetry types selects KALEIDO_HEXAGON, so the models are never
    // indexed past their end.
    void setSymmetryType(int type);
    int symmetryType() const { return mSymmetryType; }
    // A symmetry chosen in the selector: the scene starts afresh, and every type but the
    // circle starts its scale wave again.
    void chooseSymmetryType(int type);
    // The user turns the source sector by delta degrees; a quick turn leaves it coasting.
    void rotateSector(double delta);

    // Palette options 0 to 4 are the palette colours, then the black and white swatches; any
    // other index selects option 0.
    void selectColor(int index);
    int colorIndex() const { return mColorIndex; }
    double gradientPosition() const { return mGradientPosition; }
    void setPalette(const std::vector<ofColor>& colours, bool save);
    // Hue, saturation and brightness triples, 0 to 255 each.
    void setPaletteColors(const std::vector<MultipleColorPicker::HSV>& triples, bool save);
    std::vector<ofColor> paletteColors() const;
    const Palette& palette() const { return mPalette; }
    // Gradient mode colours the lines along the palette; otherwise they take one colour.
    void setGradientMode(bool gradient);
    bool isGradientMode() const { return mGradientMode; }
    void updatePaletteWidgets();
    void updateColorButton();
    void updateGradientIcon();

    // A new background starts a new picture: canvas and scene are cleared to it.
    void setBackgroundColor(const ofColor& colour, bool updateSwatch, bool adjustGlow, bool save);
    const ofColor& backgroundColor() const { return mBackgroundColor; }
    // The one way the glow changes: the intensity takes the nearest step of the glow slider
    // at or below it (0 to glowMax()), the slider shows it, the circle mask follows and the
    // state is saved.
    void setGlowIntensity(float intensity);
    // Positions of the glow slider, 0 to this.
    static constexpr int kGlowSteps = 10;
    float glowIntensity() const { return mGlowIntensity; }
    float glowMax() const { return mGlowMax; }
    // The circle mask of CIRCLE in the background colour brightened by `brighten`.
    void updateCircleMask(ofColor colour, float brighten);

    // "preferences.txt": rewritten after each change once the deferred start has loaded it
    // (the argument has no effect); read once by the deferred start.
    void saveAppState(bool);
    void loadAppState();
    // Draws "canvas.png" of the state folder over the whole paint canvas, when there is one.
    void loadPrefsCanvas();
    // "stats.txt": the usage count and the start of its period.
    void loadStats();
    void saveStats();
    void incrementStatsCounter();
    // An export counts as a use once after each choice of a background.
    void armUsageCount() { mStatsCountArmed = true; }
    void countUsage();
    void resetStats();
    bool isRatingRequestDue() const;
    void showRatingRequest();
    // Whether the state file was written by another version (or not at all).
    bool isNewAppVersion() const;
    void onStrokeEnded() {}

    // The splash and the saved state come with the first frame numbered above 22; drivers that
    // run frames by hand may start them at once.
    void runDeferredStart();
    // Builds every layer and control of the painting window, once, and lays them out.
    void prepareGUI();
    // Places the controls for the window size and the interface scale.
    void layoutGUI();
    void showSplashScreen();
    // Only the first call after the splash shows has an effect.
    void fadeOutSplashScreen();
    // A change during a fade turns it back from where it stands.
    void setHelpScreenVisible(bool visible);
    // The toolbar fades out while the credits show.
    void setCreditsScreenVisible(bool visible);
    // A message in the middle of the window for 4.8 s.
    void showToast(std::string text);
    // Writes the scene as a PNG into the Pictures folder under a name no file has yet and
    // says so in a toast; a failure says "Can't export picture".
    void exportPicture();

    // Artworks. One is open while mArtworkPath names its file; it is saved when it is closed
    // and at exit. The painting view shows only while one is open: otherwise the gallery
    // covers the window and no press paints. Failures show a toast.
    // Writes the scene it renders from the canvas first, so the thumbnail is always the
    // picture's own, whatever the window showed last.
    bool saveArtwork(const std::string& path);
    // Saves the open artwork over the version of its file that was read or last written here;
    // where another writer has changed that file, beside it as a copy, which a toast names and
    // which the artwork goes on as. True when there was nothing to save or the save succeeded.
    bool saveArtworkIfNamed();
    // Saves, and on success ends the artwork: its stroke stops, nothing more is written to it
    // and the gallery shows again.
    void closeArtwork();
    // An artwork still open is settled first, as Esc settles it; while its save fails it stays
    // and nothing else opens. A failure to open brings the gallery back.
    void openArtwork(const std::string& path);
    void copyArtwork(const std::string& path);
    // A new artwork of this size, named by the time, its claimed file empty until its first
    // save; an artwork still open is settled first, as openArtwork does.
    void createArtwork(const bw::Size& size);
    // Fills the new-artwork screen's layer with the canvas-size rows and hides it.
    void CreateNewArtworkDialog(const std::shared_ptr<WidgetLayer>& layer,
                                const std::function<void(const bw::Size&)>& onSize);
    // The gallery deleted this file: an open artwork of it ends unsaved and the gallery stays.
    void forgetDeletedArtwork(const std::string& path);
    bool isArtworkOpen() const { return !mArtworkPath.empty(); }
    const std::string& artworkPath() const { return mArtworkPath; }
    int artworkVersion() const { return mArtworkVersion; }
    bw::Size paintSize() const { return {mPaintW, mPaintH}; }
    bw::Size canvasSize() const { return {mCanvasW, mCanvasH}; }

    // For tests and tools that drive the interface.
    PaintingWidgets& widgets() { return *this; }
    GUIManager& guiManager() { return mGuiManager; }
    ofTrueTypeFont& font() { return mFont; }
    float uiScale() const { return mUiScale; }
    bw::Size windowSize() const { return {mWindowW, mWindowH}; }
    const BrushPresetTable& brushPresets() const { return mBrushPresets; }
    const ViewAnimation& view() const { return mView; }
    // The one way the pause changes: the pause toggle shows it and the state is saved. With
    // fade the rotation eases to its new speed; without, it stands there at once.
    void setPaused(bool paused, bool fade);
    bool isPaused() const { return mIsPaused; }
    // The rotation speeds' factor: 1 running, 0 paused, in between while the pause fades.
    double pauseFactor() const { return mPauseAnimation->getValue(); }
    const ofFbo& canvasFbo() const { return mCanvasFbo; }
    bool statsCountArmed() const { return mStatsCountArmed; }
    const std::string& picturesDir() const { return mPicturesDir; }

    // Writes the window keys of the settings file; nothing while the window is minimised,
    // whose size and place say nothing about the window the user set up.
    void saveWindowSettings();
    // Makes sure a folder exists; an alert says when it cannot be made.
    void createDirectory(const std::string& path);
    void loadFont();

private:
    void allocateBuffers(const bw::Size& size, bool exact);
    void loadShaders();
    void buildKaleidoModels();
    static void buildUnitQuad(of3dPrimitive& quad);
    AppState currentAppState() const;
    void applyAppState(const AppStateItems& items);
    // The glow without saving the state; the circle mask follows.
    void applyGlowIntensity(float intensity);
    // The pause without saving the state.
    void applyPaused(bool paused, bool fade);
    // A copy of the open artwork in the state folder, for an exit that could not save it.
    void rescueArtwork();
    // Renders the scene the thumbnail comes from and hands the save's description to `write`;
    // a failure shows its toast.
    bool writeArtwork(const std::function<bool(const ArtworkInfo&)>& write);
    ArtworkSaved saveArtworkTo(ArtworkTarget& target);
    // Closes the open artwork, if any; false while it stays open because its save failed.
    bool settleOpenArtwork();
    // The only writers of the open artwork.
    void beginArtwork(const std::string& path, const ofFileStamp& stamp, int version);
    void endArtwork();

    // Frame stages
    void stageEnded(FrameStage stage);
    void updateStroke();
    void drawBrush();
    void renderGlow();
    void renderScene(ofFbo& target);
    void resetFollowers();
    void clearCanvas();
    void clearScene();

    // Hands a pointer event to the widgets; one they take does not paint.
    void dispatchPointer(float x, float y, int type, int button, float scrollX = 0.0f, float scrollY = 0.0f);

    FrameStageObserver* mStageObserver = nullptr;

    // Pointer state
    bool mDrawing = false;
    bool mPressedThisFrame = false;
    bool mReleasedThisFrame = false;
    WheelZoomInput mWheelZoom;

    // Sizes
    int mCanvasW = 0;
    int mCanvasH = 0;
    int mCanvasMinSide = 0;
    int mWindowW = 0;
    int mWindowH = 0;
    float mUiScale = 1.0f;
    int mPaintW = 0;
    int mPaintH = 0;
    int mPaintOffsetX = 0;
    int mPaintOffsetY = 0;
    float mPaintScale = 1.0f;
    float mViewZoom = 1.0f;

    // Files
    std::string mPreferencesPath;
    std::string mPrefsCanvasPath;
    std::string mStatsPath;
    std::string mProjectsPath;
    std::string mGalleryDir;
    std::string mPicturesDir;
    bool mDeferredStartDone = false;
    // No state is written before the deferred start has loaded it.
    bool mAppStateSavingEnabled = false;
    int mStatsCounter = 0;
    std::time_t mStatsStartTime = 0;
    // File of the open artwork; empty while it has none.
    std::string mArtworkPath;
    // The version of that file read or last written here: the only one a save replaces.
    ofFileStamp mArtworkStamp;
    // Format version of the open artwork: 0 for one made by this program, -1 for none given.
    int mArtworkVersion = 0;
    // Keeps a new artwork's claimed file from the gallery's settling while it is still empty.
    ArtworkFileHold mNewArtworkHold;
    // The usage count may be raised once more.
    bool mStatsCountArmed = true;
    // A quit saved the open artwork or left it unsaved on purpose: the exit leaves it alone.
    bool mArtworkSettledByQuit = false;
    // The toast shown last is that of a quit whose save failed.
    bool mQuitFailureToastShown = false;

    int mIdleFrameRate = 60;
    int mDrawingFrameRate = 40;

    // Rendering
    ofFbo mCanvasFbo;
    ofFbo mCircleMaskFbo;
    ofFbo mSectorFbo;
    ofFbo mGlowFboA;
    ofFbo mGlowFboB;
    ofFbo mSceneFbo;
    std::shared_ptr<ofPixels> mCanvasPixels;
    ofColor mBackgroundColor{0, 0, 0, 255};
    ofShader mBlurXShader;
    ofShader mBlurYShader;
    bool mGlowEnabled = true;
    float mGlowIntensity = 1.0f;
    float mGlowMax = 2.0f;
    double mBlurAmount = 2.0;
    ViewAnimation mView;
    bool mIsPaused = false;
    // Pause factor of the rotation speeds: 1 running, 0 paused, fading in between.
    std::shared_ptr<AnimatedDouble> mPauseAnimation = std::make_shared<AnimatedDouble>(0.5f);
    ofTexture mSectorOverlay;

    // Stroke
    PointerSmoother mPointer;
    StrokeFold mStrokeFold;
    FollowerLines mFollowers;
    double mFollowerLag = 2.0;
    bool mStrokeActive = false;

    // Brush and palette
    bool mGradientMode = true;
    BrushWorkingValues mBrush;
    DabMesh mDabs;
    double mLineColorSpacing = 0.0;
    int mBrushType = BRUSH_NORMAL;
    // Frames drawn since the press; drives the size wave.
    int mDabStep = 0;
    BrushPresetTable mBrushPresets;
    Palette mPalette{default_palette_colors()};
    // Offset along the gradient, half an entry more every drawn frame in gradient mode.
    double mGradientPhase = 0.0;
    double mGradientPosition = 0.0;
    int mColorIndex = 0;

    CanvasSaveThread mCanvasSaveThread;

    std::map<int, std::shared_ptr<KaleidoModel>> mKaleidoModels;
    int mSymmetryType = KALEIDO_HEXAGON;

    ofTrueTypeFont mFont;
    // The controls of PaintingWidgets are null until prepareGUI; the operations above skip
    // those not made yet.
    GUIManager mGuiManager;

    // The splash shows and has not begun to fade out.
    bool mSplashShowing = true;
    std::shared_ptr<AnimatedDouble> mCreditsFade = std::make_shared<AnimatedDouble>(0.2f);
    std::shared_ptr<AnimatedDouble> mHelpFade = std::make_shared<AnimatedDouble>(0.2f);
};
