// The painting window's interface on a real application object: what set-up builds, where the
// layout puts it, how the screens and toasts run over time, and what each control does when the
// pointer uses it.
#include "app_fixture.h"

#include "common/qt/folders.h"
#include "kit/ofAppRunner.h"
#include "verandel/BrushPreset.h"
#include "verandel/UIMetrics.h"
#include "verandel/gui/GUIManager.h"
#include "verandel/ui/InterfaceAnimations.h"
#include "verandel/ui/ScreenLayout.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

using uitest::AppTest;
using uitest::centre_of;

// Formats a rectangle as (x, y, width, height) for failure messages only.
std::string describe(const ofRectangle& r)
{
    std::ostringstream out;
    out << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
    return out.str();
}

void expect_rect(const Widget& widget, const ofRectangle& expected, const std::string& what)
{
    // Each field is compared within 1e-3 rather than exactly, so layout sums such as 531.2 + 237.6
    // don't fail on float rounding. A single EXPECT reports both rectangles together.
    const ofRectangle got = widget.getRect();
    const bool near = std::abs(got.x - expected.x) < 1e-3f && std::abs(got.y - expected.y) < 1e-3f &&
                      std::abs(got.width - expected.width) < 1e-3f &&
                      std::abs(got.height - expected.height) < 1e-3f;
    EXPECT_TRUE(near) << what << ": expected " << describe(expected) << ", got " << describe(got);
}

// The sizes these tests spell out are those of interface scale 1, which a display at 96 dpi
// gives (scripts/test starts its Xvfb so); at another scale every rectangle differs.
::testing::AssertionResult interface_at_scale_one()
{
    const float scale = UIMetrics::instance().mScale;
    // An exact compare: any scale other than 1.0f fails, since every spelled-out size would then
    // be multiplied.
    if (scale == 1.0f) {
        return ::testing::AssertionSuccess();
    }
    // primaryScreen can be null, so the message then reports 0 dpi instead of reading through a
    // null pointer.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return ::testing::AssertionFailure()
           << "the interface scale is " << scale << ", not 1: the display's logical DPI is "
           << (screen ? screen->logicalDotsPerInchX() : 0.0) << " x "
           << (screen ? screen->logicalDotsPerInchY() : 0.0)
           << "; this test needs a display at 96 dpi (Xvfb -dpi 96)";
}

// ---------------------------------------------------------------------------------------
// Construction

TEST_F(AppTest, ThirteenLayersInStackingOrderWithTheirContentsAndVisibility)
{
    PaintingWidgets& ui = w();
    struct Layer
    {
        const char* name;
        std::shared_ptr<WidgetLayer> layer;
        bool visible;
        std::vector<std::shared_ptr<Widget>> contents;
    };
    // Listed in the order getLayers returns them, bottom to top, and each layer's widgets in their
    // own stored order. The check is by index, so a reordering fails even when the sets match.
    const std::vector<Layer> expected = {
        {"glow", ui.mGlowLayer, false, {ui.mGlowPanel, ui.mGlowSlider, ui.mGlowLabel, ui.mGlowValueLabel}},
        {"toolbar",
         ui.mToolbarLayer,
         true,
         {ui.mBackgroundDropdown, ui.mGradientToggle, ui.mPaletteDropdown, ui.mBrushDropdown,
          ui.mOverflowMenu, ui.mPauseToggle, ui.mGlowButton, ui.mSymmetryDropdown}},
        {"toolbar toggle", ui.mToolbarToggleLayer, true, {ui.mToolbarToggle}},
        {"rotation", ui.mRotationLayer, true, {ui.mRotationSlider}},
        {"background picker",
         ui.mBackgroundPickerLayer,
         false,
         {ui.mBackgroundPicker, ui.mBackgroundPicker->getValueSlider()}},
        {"palette picker",
         ui.mPalettePickerLayer,
         false,
         {ui.mColorPicker, ui.mColorPicker->getValueSlider()}},
        {"credits", ui.mCreditsLayer, false, {ui.mCreditsBackdrop, ui.mCreditsImage}},
        {"brush",
         ui.mBrushLayer,
         false,
         {ui.mBrushPanel, ui.mLinesSlider, ui.mSizeSlider, ui.mSpanSlider, ui.mOpacitySlider, ui.mLinesLabel,
          ui.mSizeLabel, ui.mSpanLabel, ui.mOpacityLabel, ui.mLinesValueLabel, ui.mSizeValueLabel,
          ui.mSpanValueLabel, ui.mOpacityValueLabel, ui.mBrushResetButton, ui.mBrushTypeIcon,
          ui.mBrushNameLabel}},
        // The gallery's tiles are the artworks of its folder.
        {"gallery", ui.mGallery, true, ui.mGallery->getWidgets()},
        // Fading in from the start, so it takes input from the start.
        {"help", ui.mHelpLayer, true, {ui.mHelpImage}},
        {"new artwork", ui.mNewArtworkLayer, false, ui.mNewArtworkLayer->getWidgets()},
        {"splash", ui.mSplashLayer, true, {ui.mSplashBackdrop, ui.mSplashImage}},
        {"toasts", ui.mToastLayer, true, {ui.mToastText}},
    };
    const auto& layers = app().guiManager().getLayers();
    // Asserted first so the loop below never indexes past either vector.
    ASSERT_EQ(layers.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const Layer& e = expected[i];
        EXPECT_EQ(layers[i], e.layer) << "layer " << i + 1 << " should be the " << e.name << " layer";
        EXPECT_EQ(e.layer->isVisible(), e.visible) << e.name;
        const auto& got = e.layer->getWidgets();
        // An ASSERT inside the loop ends the test at the first layer whose count differs, so the
        // per-widget loop never reads past the shorter vector.
        ASSERT_EQ(got.size(), e.contents.size()) << e.name;
        for (size_t k = 0; k < got.size(); ++k) {
            EXPECT_EQ(got[k], e.contents[k]) << e.name << " widget " << k;
        }
    }
    // 14 = 7 rows x 2 widgets, one for the name and one for the dimensions.
    EXPECT_EQ(ui.mNewArtworkLayer->getWidgets().size(), 14u) << "seven rows of name and dimensions";
    EXPECT_DOUBLE_EQ(ui.mCreditsLayer->getAlpha(), 0.0);
    EXPECT_DOUBLE_EQ(ui.mHelpLayer->getAlpha(), 0.0) << "fades in only once frames run";
    // The splash starts on an opaque backdrop with its picture still transparent, so the picture
    // can fade in over black.
    EXPECT_DOUBLE_EQ(ui.mSplashBackdrop->getAlpha(), 1.0);
    EXPECT_DOUBLE_EQ(ui.mSplashImage->getAlpha(), 0.0);
    EXPECT_DOUBLE_EQ(ui.mToastText->getAlpha(), 0.0);
}

TEST_F(AppTest, EndOfConstructionState)
{
    PaintingWidgets& ui = w();
    struct Dropdown
    {
        const char* name;
        RadioImageDropdown& dropdown;
        int options;
        int selected;
    };
    // Symmetry opens on entry 1, which is KALEIDO_HEXAGON in the symmetry entry mapping tested
    // further on. Every other dropdown opens on entry 0.
    const Dropdown dropdowns[] = {
        {"background", *ui.mBackgroundDropdown, 5, 0}, {"palette", *ui.mPaletteDropdown, 8, 0},
        {"brush", *ui.mBrushDropdown, 6, 0},           {"overflow", *ui.mOverflowMenu, 3, 0},
        {"symmetry", *ui.mSymmetryDropdown, 4, 1},
    };
    for (const Dropdown& d : dropdowns) {
        EXPECT_EQ(d.dropdown.getOptionCount(), d.options) << d.name;
        EXPECT_EQ(d.dropdown.getSelectedIndex(), d.selected) << d.name;
        EXPECT_FALSE(d.dropdown.isOpen()) << d.name;
    }
    // Each toggle cycles between two images and starts on the first.
    for (CycleImageToggleButton* toggle :
         {ui.mGradientToggle.get(), ui.mPauseToggle.get(), ui.mToolbarToggle.get()}) {
        EXPECT_EQ(toggle->getIndex(), 0);
        EXPECT_EQ(toggle->getImageCount(), 2);
    }
    // Set-up ends selecting palette colour 2 and the symmetry that is painted.
    EXPECT_EQ(app().colorIndex(), 2);
    EXPECT_EQ(app().symmetryType(), KALEIDO_HEXAGON);
    EXPECT_EQ(ui.mSymmetryDropdown->getImagePath(), ":/icons/mode-hexa-full.png");
    // The info option is the overflow menu's third entry, the one that opens the credits.
    EXPECT_EQ(ui.mOverflowMenu->getOption(2), ui.mInfoOption);
    EXPECT_TRUE(app().statsCountArmed()) << "no overflow choice ran";
    EXPECT_FALSE(app().isPaused());
    EXPECT_EQ(ui.mBrushNameLabel->getText(), "XX") << "named by the deferred start";
    EXPECT_EQ(ui.mSizeSlider->getMax(), 99);
    EXPECT_EQ(ui.mLinesSlider->getMax(), 9);
    EXPECT_EQ(ui.mGlowSlider->getMax(), 10);
    // The palette swatches carry the palette; black and white follow them.
    const std::vector<ofColor> palette = app().paletteColors();
    // Entries 0..4 carry the palette colours in order, and entries 5 and 6 are black and white.
    // Entry 7 opens the colour picker instead of holding a swatch.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ui.mPaletteDropdown->getOption(i)->getFillColor(), palette[i]) << "swatch " << i;
    }
    EXPECT_EQ(ui.mPaletteDropdown->getOption(5)->getFillColor(), ofColor(0, 0, 0, 255));
    EXPECT_EQ(ui.mPaletteDropdown->getOption(6)->getFillColor(), ofColor(255, 255, 255, 255));
    // Background entry 3 is the dark blue that choosing that entry later paints the canvas with.
    EXPECT_EQ(ui.mBackgroundDropdown->getOption(3)->getFillColor(), ofColor(26, 52, 126, 255));

    // The first frames: the toolbar fades in over 0.3 s and the help screen fades in.
    advance(0.15);
    // 0.15 s is half of the 0.3 s fade. The 0.02 tolerance allows for 1/60 s frame steps.
    EXPECT_NEAR(ui.mToolbarLayer->getAlpha(), 0.5, 0.02);
    advance(0.2);
    // 0.35 s has passed by now, which is beyond the 0.3 s fade, so the alpha is exactly 1.
    EXPECT_DOUBLE_EQ(ui.mToolbarLayer->getAlpha(), 1.0);
    // The toggle rests at half alpha while the toolbar is expanded, and at 0.25 once collapsed.
    EXPECT_DOUBLE_EQ(ui.mToolbarToggle->getAlpha(), 0.5);
    EXPECT_TRUE(ui.mHelpLayer->isVisible());
    EXPECT_DOUBLE_EQ(ui.mHelpLayer->getAlpha(), 1.0);
}

// ---------------------------------------------------------------------------------------
// Layout

TEST_F(AppTest, LayoutOfTheWorkedExampleAtScaleOne)
{
    ASSERT_EQ(ofGetWidth(), 1300);
    ASSERT_EQ(ofGetHeight(), 900);
    ASSERT_TRUE(interface_at_scale_one());
    PaintingWidgets& ui = w();
    // The buttons step by 56 px (50 button + 6 margin), and the row spans the centre 650 plus or
    // minus the 260 px panel width. The first button sits at 650 - 260 = 390 and the overflow menu
    // at 650 + 260 - 50 = 860. The gap from 608 to 692 is left for the toggle at 625..675.
    const std::pair<Widget*, float> toolbar[] = {
        {ui.mBackgroundDropdown.get(), 390}, {ui.mGradientToggle.get(), 446},
        {ui.mPaletteDropdown.get(), 502},    {ui.mBrushDropdown.get(), 558},
        {ui.mSymmetryDropdown.get(), 692},   {ui.mGlowButton.get(), 748},
        {ui.mPauseToggle.get(), 804},        {ui.mOverflowMenu.get(), 860}};
    for (const auto& [widget, x] : toolbar) {
        // Toolbar buttons sit at y 5, one pixel above the 6 px margin.
        expect_rect(*widget, {x, 5, 50, 50}, "toolbar button at " + std::to_string(int(x)));
    }
    expect_rect(*ui.mToolbarToggle, {625, 0, 50, 50}, "toolbar toggle");
    expect_rect(*ui.mRotationSlider, {0, 820, 1300, 80}, "rotation strip");
    // 531.2 + 237.6 / 2 = 650, so the slider is centred on the window.
    expect_rect(*ui.mGlowSlider, {531.2f, 113, 237.6f, 43}, "glow slider");
    // Rows step by 60 px (1.2 x the 50 px button) from 3.5 x 50 = 175, in the order size, opacity,
    // lines, span. The last row sits at 175 + 3 x 60 = 355.
    const std::pair<SliderBar*, float> brushRows[] = {{ui.mSizeSlider.get(), 175},
                                                      {ui.mOpacitySlider.get(), 235},
                                                      {ui.mLinesSlider.get(), 295},
                                                      {ui.mSpanSlider.get(), 355}};
    for (const auto& [slider, y] : brushRows) {
        expect_rect(*slider, {531.2f, y, 237.6f, 43}, "brush slider at " + std::to_string(int(y)));
        EXPECT_EQ(slider->getKnobSize(), 30);
        EXPECT_EQ(slider->getOuterRingWidth(), 4);
        // The margin is half the 43 px track height.
        EXPECT_FLOAT_EQ(float(slider->getMargin()), 21.5f);
    }
    // The brush icon sits 10 px inside the sliders' left edge.
    EXPECT_FLOAT_EQ(ui.mBrushTypeIcon->getRect().x, 541.2f);
    EXPECT_FLOAT_EQ(ui.mBrushTypeIcon->getRect().y, 115.0f);
    for (Widget* screen :
         {static_cast<Widget*>(ui.mSplashBackdrop.get()), static_cast<Widget*>(ui.mHelpImage.get()),
          static_cast<Widget*>(ui.mCreditsImage.get())}) {
        expect_rect(*screen, {0, 0, 1300, 900}, "full-window screen");
    }
    // At rest the toast is an empty box at the window's centre, (650, 450).
    expect_rect(*ui.mToastText, {650, 450, 0, 0}, "toast at rest");

    // Labels beside their sliders; the panels hold them with 10 px to spare, the reset button
    // sits on the brush panel's content and the panel reaches 20 px below it.
    const ofRectangle glow = ui.mGlowSlider->getRect();
    const ofRectangle label = ui.mGlowLabel->getRect();
    // The label's right edge stops 5 px short of the slider, and the label is raised 5 px.
    EXPECT_FLOAT_EQ(label.x, glow.x - label.width - 5);
    EXPECT_FLOAT_EQ(label.y, glow.y - 5);
    EXPECT_FLOAT_EQ(ui.mGlowValueLabel->getRect().x, glow.x + glow.width + 5);
    const ofRectangle panel = ui.mGlowPanel->getRect();
    EXPECT_FLOAT_EQ(panel.x, label.x - 10);
    // The panel's top follows whichever of the two labels sits higher, less 10.
    EXPECT_FLOAT_EQ(panel.y, std::min(label.y, ui.mGlowValueLabel->getRect().y) - 10);
    const ofRectangle reset = ui.mBrushResetButton->getRect();
    const ofRectangle brushPanel = ui.mBrushPanel->getRect();
    // The reset button is centred across the brush panel.
    EXPECT_FLOAT_EQ(reset.x + reset.width / 2, brushPanel.x + brushPanel.width / 2);
    EXPECT_FLOAT_EQ(brushPanel.y + brushPanel.height, reset.y + reset.height + 20);
}

TEST_F(AppTest, LayoutAtScaleTwoAndInANarrowWindow)
{
    PaintingWidgets& ui = w();
    struct Case
    {
        int width;
        float scale;
        float sliderX;
        float sliderWidth;
        float sliderHeight;
        int knob;
        int ring;
        float firstButtonX;
        float stripY;
    };
    const Case cases[] = {
        {2600, 2.0f, 1062.4f, 475.2f, 86, 60, 8, 780, 900 - 160},
        // Narrower than a slider: the sliders take the window's width; the outer buttons leave it.
        {200, 1.0f, 0, 200, 43, 30, 4, -160, 900 - 80},
    };
    for (const Case& c : cases) {
        // The layout is fed a hand-built input rather than the display's metrics, so this test
        // needs no 96 dpi check.
        LayoutInput in;
        in.windowW = c.width;
        in.windowH = 900;
        in.scale = c.scale;
        // Button, margin and panel all scale together. At scale 2 they are 100, 12 and 520 px.
        in.buttonSize = int(50 * c.scale);
        in.margin = int(6 * c.scale);
        in.panelWidth = int(260 * c.scale);
        // The layout is recomputed here, and the widgets keep the last case's geometry once the
        // loop ends.
        layout_painting_widgets(ui, in);
        const std::string at = "width " + std::to_string(c.width);
        // At 2600 px and scale 2 the slider centre is 1062.4 + 475.2 / 2 = 1300, half the width,
        // and the first button is at 1300 - 520 = 780. At 200 px the centre is 100, so the first
        // button is at 100 - 260 = -160, off the left edge.
        const float b = float(in.buttonSize);
        for (SliderBar* slider : {ui.mGlowSlider.get(), ui.mSizeSlider.get(), ui.mSpanSlider.get()}) {
            EXPECT_NEAR(slider->getRect().x, c.sliderX, 1e-3) << at;
            EXPECT_NEAR(slider->getRect().width, c.sliderWidth, 1e-3) << at;
            EXPECT_NEAR(slider->getRect().height, c.sliderHeight, 1e-3) << at;
            EXPECT_EQ(slider->getKnobSize(), c.knob) << at;
            EXPECT_EQ(slider->getOuterRingWidth(), c.ring) << at;
        }
        EXPECT_NEAR(ui.mSizeSlider->getRect().y, 3.5f * b, 1e-3) << at;
        // The span row is three row steps of 1.2 x button below the size row. At scale 1 that is
        // 175 + 180 = 355.
        EXPECT_NEAR(ui.mSpanSlider->getRect().y, 3 * 1.2f * b + 3.5f * b, 1e-3) << at;
        expect_rect(*ui.mBackgroundDropdown, {c.firstButtonX, float(in.margin - 1), b, b}, at);
        expect_rect(*ui.mOverflowMenu,
                    {float(c.width / 2 + in.panelWidth - in.buttonSize), float(in.margin - 1), b, b}, at);
        // The rotation strip is 80 px tall per unit of scale and always spans the full window
        // width.
        expect_rect(*ui.mRotationSlider, {0, c.stripY, float(c.width), 900 - c.stripY}, at);
        // The toggle x uses integer division: 2600 / 2 - 100 / 2 = 1250.
        expect_rect(*ui.mToolbarToggle, {float(c.width / 2 - in.buttonSize / 2), 0, b, b}, at);
    }
}

// ---------------------------------------------------------------------------------------
// Timelines, at a fixed frame time of 1/60 s

TEST_F(AppTest, SplashFadesInHoldsAndFadesOut)
{
    PaintingWidgets& ui = w();
    // Elapsed time from the show call: 0.2, 0.45, 2.35, 2.55, then 2.95 s.
    app().showSplashScreen();
    advance(0.2);
    // Half-way through a fade-in of about 0.4 s, with tolerance for 1/60 s frames.
    EXPECT_NEAR(ui.mSplashImage->getAlpha(), 0.5, 0.03);
    advance(0.25);
    EXPECT_DOUBLE_EQ(ui.mSplashImage->getAlpha(), 1.0);
    advance(1.9);
    EXPECT_TRUE(ui.mSplashLayer->isVisible()) << "held for 2 s";
    EXPECT_DOUBLE_EQ(ui.mSplashBackdrop->getAlpha(), 1.0);
    advance(0.2);
    // At 2.55 s the hold has ended: the backdrop drops to 0 in one step while the picture fades.
    EXPECT_DOUBLE_EQ(ui.mSplashBackdrop->getAlpha(), 0.0) << "the hold is over: the painting shows";
    EXPECT_LT(ui.mSplashImage->getAlpha(), 1.0);
    // By 2.95 s the picture's fade-out has ended and the layer is hidden.
    advance(0.4);
    EXPECT_FALSE(ui.mSplashLayer->isVisible());
}

TEST_F(AppTest, AClickOnTheSplashFadesItOutAtOnce)
{
    PaintingWidgets& ui = w();
    app().showSplashScreen();
    advance(0.6);
    // The click comes at 0.6 s, well inside the hold, and removes the backdrop in one step just as
    // the hold's end does.
    click(100, 100);
    EXPECT_DOUBLE_EQ(ui.mSplashBackdrop->getAlpha(), 0.0);
    // By 1.05 s the picture has faded and the layer is hidden.
    advance(0.45);
    EXPECT_FALSE(ui.mSplashLayer->isVisible());
    // The hold timer ends later and finds nothing to do; nothing shows the splash again.
    advance(2.0);
    EXPECT_FALSE(ui.mSplashLayer->isVisible());
    EXPECT_DOUBLE_EQ(ui.mSplashImage->getAlpha(), 0.0);
}

TEST_F(AppTest, PressesBeforeTheSplashGoesReachNothing)
{
    // The splash layer is visible from construction with an opaque backdrop, so at 0.5 s it is
    // still on top of the toolbar.
    advance(0.5);
    const ofPoint pause = centre_of(*w().mPauseToggle);
    click(pause.x, pause.y);
    EXPECT_FALSE(app().isPaused()) << "the black backdrop takes every press";
}

TEST_F(AppTest, ToastOpacityOverItsLifeAndASecondToast)
{
    PaintingWidgets& ui = w();
    struct Step
    {
        double after;
        double alpha;
    };
    ASSERT_TRUE(interface_at_scale_one());
    // The box is sized around the text and centred on the window.
    app().showToast("Can't save artwork");
    const ofRectangle box = ui.mToastText->getRect();
    EXPECT_NEAR(box.getCenter().x, 650, 0.5);
    EXPECT_NEAR(box.getCenter().y, 450, 0.5);
    EXPECT_GT(box.width, 100);
    EXPECT_EQ(ui.mToastText->getHitRect().width, 0) << "a toast takes no presses";
    // Each step's time is added to the last. Relative to the show call the checkpoints are 0.2,
    // 0.4, 2.4, 4.4, 4.6, 4.8 and 5.8 s: a 0.4 s rise, a hold until 4.4 s, then a 0.4 s fall.
    const Step steps[] = {{0.2, 0.5}, {0.2, 1.0}, {2.0, 1.0}, {2.0, 1.0}, {0.2, 0.5}, {0.2, 0.0}, {1.0, 0.0}};
    double t = 0.0;
    for (const Step& s : steps) {
        advance(s.after);
        t += s.after;
        EXPECT_NEAR(ui.mToastText->getAlpha(), s.alpha, 0.03) << "at " << t << " s";
    }

    app().showToast("Can't open artwork");
    // The third toast arrives 2 s into the second's chain, while it is fully shown. It replaces
    // the text at once and re-centres the box.
    advance(2.0);
    app().showToast("Can't create artwork with size 4096x2160");
    EXPECT_EQ(ui.mToastText->getText(), "Can't create artwork with size 4096x2160");
    EXPECT_NEAR(ui.mToastText->getRect().getCenter().x, 650, 0.5);
    EXPECT_GT(ui.mToastText->getRect().width, box.width) << "the longest text gives the widest box";
    advance(0.4);
    EXPECT_NEAR(ui.mToastText->getAlpha(), 1.0, 1e-6);
    // The first chain falls 4.4 s after its start and takes the second text with it...
    advance(2.4);
    // 4.8 s after the second toast: its 0.4 s fall has ended, even though the third text is only
    // 2.8 s old.
    EXPECT_LT(ui.mToastText->getAlpha(), 0.05);
    advance(1.0);
    EXPECT_LT(ui.mToastText->getAlpha(), 0.05);
    // ...and the second chain's own fall, 4.4 s after the second toast, shows it once more.
    advance(0.65);
    // 4.45 s after the third toast. Its fall is expected to run from full opacity, and 0.05 s into
    // a 0.4 s fall gives about 1 - 0.05 / 0.4 = 0.88.
    EXPECT_GT(ui.mToastText->getAlpha(), 0.8);
    advance(0.5);
    // 4.95 s after the third toast, beyond its fall's 4.8 s end, so the alpha is exactly 0.
    EXPECT_NEAR(ui.mToastText->getAlpha(), 0.0, 1e-6);
}

TEST_F(AppTest, HelpAndCreditsFadesTurnBackHalfWay)
{
    PaintingWidgets& ui = w();
    dismissScreens();
    struct Screen
    {
        const char* name;
        // A member pointer lets the same show, hide and reshow steps run against both screens.
        void (ofApp::*show)(bool);
        std::shared_ptr<WidgetLayer> layer;
    };
    const Screen screens[] = {{"help", &ofApp::setHelpScreenVisible, ui.mHelpLayer},
                              {"credits", &ofApp::setCreditsScreenVisible, ui.mCreditsLayer}};
    for (const Screen& s : screens) {
        (app().*s.show)(true);
        advance(0.1);
        // The fade-in reaches 0.5 in 0.1 s, so a full fade takes 0.2 s.
        EXPECT_NEAR(s.layer->getAlpha(), 0.5, 0.05) << s.name;
        (app().*s.show)(false);
        advance(0.05);
        EXPECT_NEAR(s.layer->getAlpha(), 0.25, 0.05) << s.name << " turns back from where it was";
        advance(0.05);
        EXPECT_DOUBLE_EQ(s.layer->getAlpha(), 0.0) << s.name << " hidden in 0.1 s from half-way";
        EXPECT_FALSE(s.layer->isVisible()) << s.name;
        (app().*s.show)(true);
        // The screen is left shown at the end of each pass. That leaves both screens up, with help
        // above credits, for the clicks that follow.
        advance(0.3);
        EXPECT_TRUE(s.layer->isVisible()) << s.name;
        (app().*s.show)(true);
        advance(1.0 / 60.0);
        EXPECT_DOUBLE_EQ(s.layer->getAlpha(), 1.0) << s.name << " shown again ends at once";
    }
    // Only the alpha drops: the toolbar layer stays visible.
    EXPECT_DOUBLE_EQ(ui.mToolbarLayer->getAlpha(), 0.0) << "the credits hide the toolbar";
    EXPECT_TRUE(ui.mToolbarLayer->isVisible());
    // The help screen lies above the credits: the first click closes it, the second the credits.
    // The second lands beyond a double click's reach: the two come quicker than any user's.
    const ofPoint pause = centre_of(*ui.mPauseToggle);
    click(pause.x, pause.y);
    advance(0.3);
    // The first click closes the help screen alone, and the credits stay up.
    EXPECT_FALSE(ui.mHelpLayer->isVisible());
    EXPECT_TRUE(ui.mCreditsLayer->isVisible());
    click(pause.x + 2.0f * GUIManager::kDoubleClickDistance, pause.y);
    advance(0.3);
    EXPECT_FALSE(ui.mCreditsLayer->isVisible());
    EXPECT_FALSE(app().isPaused()) << "the presses went to the screens";
    // Closing the credits brings the toolbar back to full alpha.
    EXPECT_DOUBLE_EQ(ui.mToolbarLayer->getAlpha(), 1.0);
}

TEST_F(AppTest, ToolbarCollapsesAndExpands)
{
    PaintingWidgets& ui = w();
    dismissScreens();
    const ofPoint toggle = centre_of(*ui.mToolbarToggle);
    click(toggle.x, toggle.y);
    // Half of the 0.3 s collapse: the alpha is about 0.5 and the toggle has turned about 90 of its
    // 180 degrees.
    advance(0.15);
    EXPECT_NEAR(ui.mToolbarLayer->getAlpha(), 0.5, 0.06);
    EXPECT_NEAR(ui.mToolbarToggle->getRotation(), 90, 10);
    advance(0.2);
    // 0.35 s in, beyond the 0.3 s collapse, the layer itself is hidden, not just transparent.
    EXPECT_FALSE(ui.mToolbarLayer->isVisible());
    EXPECT_DOUBLE_EQ(ui.mToolbarToggle->getRotation(), 180);
    EXPECT_DOUBLE_EQ(ui.mToolbarToggle->getAlpha(), 0.25);
    // The toggle stays usable on its own layer.
    click(toggle.x, toggle.y);
    // The toggle's index cycles 1 back to 0, which marks the toolbar as expanded.
    EXPECT_EQ(ui.mToolbarToggle->getIndex(), 0);
    advance(1.0 / 60.0);
    EXPECT_TRUE(ui.mToolbarLayer->isVisible()) << "an expand shows the layer at once";
    advance(0.35);
    EXPECT_DOUBLE_EQ(ui.mToolbarLayer->getAlpha(), 1.0);
    EXPECT_DOUBLE_EQ(ui.mToolbarToggle->getRotation(), 0);
    EXPECT_DOUBLE_EQ(ui.mToolbarToggle->getAlpha(), 0.5);
}

// ---------------------------------------------------------------------------------------
// Controls

TEST_F(AppTest, BrushSettingsShowTheCurrentPresetAndSlidersWriteIt)
{
    PaintingWidgets& ui = w();
    dismissScreens();
    // Entries 0..4 select brushes. Entry 5 opens the settings panel for the current brush, which
    // is Normal at start.
    choose(*ui.mBrushDropdown, 5);
    ASSERT_TRUE(ui.mBrushLayer->isVisible());
    EXPECT_FALSE(ui.mBrushDropdown->isOpen());
    struct Row
    {
        SliderBar* slider;
        TextWidget* label;
        int position;
    };
    // These positions match the Normal brush's worked positions in the slider mapping test. Each
    // label shows position + 1.
    const Row rows[] = {{ui.mLinesSlider.get(), ui.mLinesValueLabel.get(), 9},
                        {ui.mSizeSlider.get(), ui.mSizeValueLabel.get(), 5},
                        {ui.mSpanSlider.get(), ui.mSpanValueLabel.get(), 2},
                        {ui.mOpacitySlider.get(), ui.mOpacityValueLabel.get(), 9}};
    for (const Row& r : rows) {
        EXPECT_EQ(r.slider->getValue(), r.position);
        EXPECT_EQ(r.label->getText(), std::to_string(r.position + 1));
    }

    // Size dragged to its end, then opacity to 0; a press on a sibling keeps the panel open.
    const ofRectangle size = ui.mSizeSlider->getRect();
    // The press starts on the knob, and the drag ends 50 px past the track, so the slider clamps
    // to its top end.
    press(ui.mSizeSlider->getKnobCenter().x, size.getCenter().y);
    drag(size.x + size.width + 50, size.getCenter().y);
    release(size.x + size.width + 50, size.getCenter().y);
    const ofRectangle opacity = ui.mOpacitySlider->getRect();
    press(ui.mOpacitySlider->getKnobCenter().x, opacity.getCenter().y);
    // Dragging 50 px past the left end clamps opacity to position 0.
    drag(opacity.x - 50, opacity.getCenter().y);
    release(opacity.x - 50, opacity.getCenter().y);
    EXPECT_TRUE(ui.mBrushLayer->isVisible());
    // The row is read again after the reset further on. The check there expects the reset to show
    // through this same reference.
    const BrushPreset& normal = app().brushPresets().row(BRUSH_NORMAL);
    // Position 99 of 99 writes 20.5, and a twentieth of Normal's maximum opacity is 1.0.
    EXPECT_FLOAT_EQ(normal[PRESET_SIZE], 20.5f);
    EXPECT_FLOAT_EQ(normal[PRESET_OPACITY], 1.0f);
    EXPECT_EQ(ui.mSizeValueLabel->getText(), "100");
    EXPECT_EQ(ui.mOpacityValueLabel->getText(), "1");

    // Reset restores exactly the default row, and the labels follow.
    const ofPoint reset = centre_of(*ui.mBrushResetButton);
    // The labels return to the opening positions plus one.
    click(reset.x, reset.y);
    const std::vector<float> defaults = makeDefaultBrushPresets()[BRUSH_NORMAL];
    for (int i = 0; i < BRUSH_PRESET_VALUES; ++i) {
        EXPECT_FLOAT_EQ(normal[i], defaults[i]) << "value " << i;
    }
    for (const Row& r : rows) {
        EXPECT_EQ(r.label->getText(), std::to_string(r.position + 1));
    }
    // A press elsewhere closes the panel.
    click(100, 500);
    EXPECT_FALSE(ui.mBrushLayer->isVisible());
}

TEST_F(AppTest, BrushEntriesSelectTheBrushAndItsPicture)
{
    PaintingWidgets& ui = w();
    dismissScreens();
    const char* const names[] = {"Normal Brush", "Hairy Brush", "Dashed Brush", "Dotted Brush",
                                 "Calligraphic Brush"};
    // The order visits every brush, out of sequence, and then picks 2 twice, so choosing the
    // current brush again leaves everything as it was.
    for (int type : {3, 1, 4, 0, 2, 2}) {
        choose(*ui.mBrushDropdown, type);
        EXPECT_EQ(app().brushType(), type);
        // The dropdown's face, the panel's icon and the panel's name all follow the chosen entry.
        EXPECT_EQ(ui.mBrushDropdown->getImagePath(), ui.mBrushDropdown->getOption(type)->getImagePath());
        EXPECT_EQ(ui.mBrushTypeIcon->getImagePath(), ui.mBrushDropdown->getOption(type)->getImagePath());
        EXPECT_EQ(ui.mBrushNameLabel->getText(), names[type]);
    }
}

TEST_F(AppTest, GlowButtonAndSlider)
{
    PaintingWidgets& ui = w();
    dismissScreens();
    const ofPoint button = centre_of(*ui.mGlowButton);
    click(button.x, button.y);
    ASSERT_TRUE(ui.mGlowLayer->isVisible());
    // Glow 1.0 of a 2.0 range maps to position 5 of 10.
    EXPECT_EQ(ui.mGlowSlider->getValue(), 5) << "glow 1.0 of 2.0";
    EXPECT_EQ(ui.mGlowValueLabel->getText(), "5");

    struct Case
    {
        int position;
        float glow;
    };
    const Case cases[] = {{10, 2.0f}, {0, 0.0f}, {5, 1.0f}, {7, 1.4f}};
    const ofRectangle track = ui.mGlowSlider->getRect();
    const double margin = ui.mGlowSlider->getMargin();
    for (const Case& c : cases) {
        // A little past the position: the slider truncates.
        const float x = float(track.x + margin + (track.width - 2 * margin) * (c.position + 0.3) / 10.0);
        click(x, track.getCenter().y);
        EXPECT_EQ(ui.mGlowSlider->getValue(), c.position);
        // Intensity = position / 10 x 2.0, so 7 gives 1.4.
        EXPECT_FLOAT_EQ(app().glowIntensity(), c.glow) << "position " << c.position;
        EXPECT_EQ(ui.mGlowValueLabel->getText(), std::to_string(c.position));
        EXPECT_TRUE(ui.mGlowLayer->isVisible()) << "a press on the slider keeps the panel";
    }
    // The button closes the panel again; a press elsewhere closes it too.
    click(button.x, button.y);
    EXPECT_FALSE(ui.mGlowLayer->isVisible());
    click(button.x, button.y);
    EXPECT_TRUE(ui.mGlowLayer->isVisible());
    // Reopening the panel shows the last glow set, position 7.
    EXPECT_EQ(ui.mGlowSlider->getValue(), 7);
    // (200, 600) lies outside the glow panel's area in the scale 1 layout.
    click(200, 600);
    EXPECT_FALSE(ui.mGlowLayer->isVisible());
}

TEST_F(AppTest, BackgroundEntries)
{
    PaintingWidgets& ui = w();
    dismissScreens();
    struct Case
    {
        int entry;
        ofColor background;
        float glow;
    };
    // Black glows, any other colour starts without glow.
    const Case cases[] = {
        {2, {255, 255, 255, 255}, 0.0f},
        {1, {0, 0, 0, 255}, 1.0f},
        {3, {26, 52, 126, 255}, 0.0f},
        {1, {0, 0, 0, 255}, 1.0f},
    };
    for (const Case& c : cases) {
        choose(*ui.mBackgroundDropdown, c.entry);
        EXPECT_EQ(app().backgroundColor(), c.background) << "entry " << c.entry;
        EXPECT_FLOAT_EQ(app().glowIntensity(), c.glow) << "entry " << c.entry;
    }

    // The colour wheel: the canvas takes the custom colour at once; a press outside closes it.
    choose(*ui.mBackgroundDropdown, 4);
    EXPECT_TRUE(ui.mBackgroundPickerLayer->isVisible());
    const ofColor custom = app().backgroundColor();
    // The custom colour opens close to the dark blue: the channel differences sum to at most 6.
    EXPECT_LE(std::abs(custom.r - 26) + std::abs(custom.g - 52) + std::abs(custom.b - 126), 6)
        << int(custom.r) << " " << int(custom.g) << " " << int(custom.b);
    // (20, 450) lies outside the colour wheel in the scale 1 layout.
    click(20, 450);
    EXPECT_FALSE(ui.mBackgroundPickerLayer->isVisible());

    // Every entry arms the usage count again.
    choose(*ui.mOverflowMenu, 0);
    EXPECT_FALSE(app().statsCountArmed());
    choose(*ui.mBackgroundDropdown, 2);
    EXPECT_TRUE(app().statsCountArmed());
}

TEST_F(AppTest, SymmetryEntries)
{
    PaintingWidgets& ui = w();
    dismissScreens();
    struct Case
    {
        int entry;
        int type;
        const char* image;
    };
    const Case cases[] = {{0, CIRCLE, ":/icons/mode-circle.png"},
                          {3, KALEIDO_SQUARE, ":/icons/mode-square-full.png"},
                          {2, SQUARE, ":/icons/mode-square.png"},
                          {1, KALEIDO_HEXAGON, ":/icons/mode-hexa-full.png"}};
    for (const Case& c : cases) {
        choose(*ui.mSymmetryDropdown, c.entry);
        EXPECT_EQ(app().symmetryType(), c.type) << "entry " << c.entry;
        EXPECT_EQ(ui.mSymmetryDropdown->getImagePath(), c.image);
        // Every symmetry choice resets the view's counter to 0.
        EXPECT_DOUBLE_EQ(app().view().mScaleeCounter, 0.0);
    }
}

TEST_F(AppTest, PalettePicker)
{
    PaintingWidgets& ui = w();
    dismissScreens();
    for (int entry : {0, 4, 5, 6}) {
        // Entries 0..6 set colorIndex to the same number.
        choose(*ui.mPaletteDropdown, entry);
        EXPECT_EQ(app().colorIndex(), entry);
    }
    choose(*ui.mPaletteDropdown, 7);
    ASSERT_TRUE(ui.mPalettePickerLayer->isVisible());
    EXPECT_FALSE(ui.mPaletteDropdown->isOpen());
    // A swatch press closes the picker and selects that colour.
    const ofVec2f swatch = ui.mColorPicker->getSwatchCenter(3);
    click(swatch.x, swatch.y);
    EXPECT_FALSE(ui.mPalettePickerLayer->isVisible());
    EXPECT_EQ(app().colorIndex(), 3);

    // A dragged handle changes the palette; a press outside keeps the change.
    choose(*ui.mPaletteDropdown, 7);
    const ofPoint centre = ui.mColorPicker->getWheelCenter();
    const ofVec2f handle = ui.mColorPicker->getHandlePosition(0);
    const std::vector<ofColor> before = app().paletteColors();
    press(centre.x + handle.x, centre.y + handle.y);
    // The drag pulls handle 0 to 30% of its distance from the wheel centre, which changes palette
    // colour 0.
    drag(centre.x + handle.x * 0.3f, centre.y + handle.y * 0.3f);
    release(centre.x + handle.x * 0.3f, centre.y + handle.y * 0.3f);
    EXPECT_NE(app().paletteColors()[0], before[0]);
    click(20, 450);
    EXPECT_FALSE(ui.mPalettePickerLayer->isVisible());
    // The dropdown's first swatch follows the edited palette after the picker closes.
    EXPECT_EQ(ui.mPaletteDropdown->getOption(0)->getFillColor(), app().paletteColors()[0]);
}

TEST_F(AppTest, PauseAndRotation)
{
    PaintingWidgets& ui = w();
    dismissScreens();
    const ofPoint pause = centre_of(*ui.mPauseToggle);
    click(pause.x, pause.y);
    EXPECT_TRUE(app().isPaused());
    // The face switches to the play icon while paused.
    EXPECT_EQ(ui.mPauseToggle->getImagePath(), ":/icons/play.png");
    click(pause.x, pause.y);
    EXPECT_FALSE(app().isPaused());

    // At the frame time the kit reports, a drag step of 10 px across the 1300 px strip turns
    // the sector by 10 / 1300 x 67.5 degrees; fast enough it leaves extra speed.
    const double frame = ofGetLastFrameTime();
    ASSERT_GT(frame, 0.0);
    struct Case
    {
        float step;
    };
    for (const Case c : {Case{1.0f}, Case{10.0f}, Case{40.0f}}) {
        // 67.5 degrees per full 1300 px strip. Steps of 1, 10 and 40 px give 0.052, 0.519 and
        // 2.077 degrees.
        const double delta = c.step / 1300.0 * 67.5;
        // At a 1/60 s frame the speeds are about 3.1, 31.2 and 124.6 degrees per second. Only
        // speeds of 30 or more are expected to leave extra speed, so the 1 px step leaves none.
        const double speed = delta / frame;
        const double before = app().view().mAng2;
        // y 860 lies in the rotation strip, 820..900 in the 1300 x 900 layout.
        press(400, 860);
        drag(400 + c.step, 860);
        EXPECT_NEAR(app().view().mAng2 - before, delta, 1e-9) << c.step;
        EXPECT_NEAR(app().view().mAng2ExtraSpeed, speed >= 30.0 ? speed : 0.0, 1e-9) << c.step;
        // The press is released after the checks, so each step starts a fresh drag.
        release(400 + c.step, 860);
    }
}

TEST_F(AppTest, OverflowEntries)
{
    PaintingWidgets& ui = w();
    dismissScreens();
    // The export counts one use into the statistics, once until a background choice re-arms it.
    const QString stats = get_data_path() + "/prefs/stats.txt";
    auto counted = [&] {
        QFile file(stats);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << stats.toStdString();
        const QList<QByteArray> lines = file.readAll().split('\n');
        // The count is read from the file's second line. A file with fewer lines gives -1, which
        // fails the comparison.
        return lines.size() > 1 ? lines[1].trimmed().toInt() : -1;
    };
    struct Step
    {
        RadioImageDropdown* dropdown;
        int entry;
        int count;
    };
    // Export counts once (1), a second export adds nothing (1), a background choice re-arms the
    // count (1), and the next export counts again (2).
    const Step steps[] = {{ui.mOverflowMenu.get(), 0, 1},
                          {ui.mOverflowMenu.get(), 0, 1},
                          {ui.mBackgroundDropdown.get(), 1, 1},
                          {ui.mOverflowMenu.get(), 0, 2}};
    for (const Step& step : steps) {
        choose(*step.dropdown, step.entry);
        EXPECT_EQ(counted(), step.count);
    }
    const QString picturesFolder = QString::fromStdString(app().picturesDir());
    // The folder's PNGs are removed first, so the following counts see only this test's exports.
    for (const QString& name : QDir(picturesFolder).entryList({"*.png"})) {
        QFile::remove(picturesFolder + "/" + name);
    }

    choose(*ui.mOverflowMenu, 0);
    const QStringList pictures = QDir(QString::fromStdString(app().picturesDir())).entryList({"*.png"});
    ASSERT_EQ(pictures.size(), 1);
    // The toast names the single file just written.
    EXPECT_EQ(ui.mToastText->getText(), "Picture saved as " + pictures[0].toStdString());
    choose(*ui.mOverflowMenu, 0);
    EXPECT_EQ(QDir(QString::fromStdString(app().picturesDir())).entryList({"*.png"}).size(), 2)
        << "a second export never replaces the first";

    choose(*ui.mOverflowMenu, 1);
    advance(0.3);
    EXPECT_TRUE(ui.mHelpLayer->isVisible());
    // (300, 300) closes the help screen before the credits are chosen.
    click(300, 300);
    advance(0.3);
    choose(*ui.mOverflowMenu, 2);
    advance(0.3);
    EXPECT_TRUE(ui.mCreditsLayer->isVisible());
    // The credits take the toolbar's alpha to 0, as in the help and credits test.
    EXPECT_DOUBLE_EQ(ui.mToolbarLayer->getAlpha(), 0.0);
}

} // namespace

namespace {

// The saved state comes back through the controls: their faces show it, and a second start of
// the same version shows no help screen.
TEST_F(AppTest, SavedStateComesBackThroughTheControls)
{
    // Three choices are made before the restart: symmetry entry 2, a pause, and the gradient
    // toggled to its second image.
    dismissScreens();
    choose(*w().mSymmetryDropdown, 2);
    const ofPoint pause = centre_of(*w().mPauseToggle);
    click(pause.x, pause.y);
    const ofPoint gradient = centre_of(*w().mGradientToggle);
    click(gradient.x, gradient.y);
    mDriver->restart();
    // The widgets are fetched again after the restart, so the checks read the restarted app's
    // controls.
    PaintingWidgets& ui = w();
    // 0.5 s is well past the help screen's 0.2 s fade-in, so a first start would have shown it by
    // now.
    app().guiManager().updateAnimations(0.5);
    EXPECT_FALSE(ui.mHelpLayer->isVisible()) << "not a first start of this version";
    // The deferred start runs before the saved choices are checked on the controls' faces.
    app().runDeferredStart();
    EXPECT_EQ(app().symmetryType(), SQUARE);
    EXPECT_EQ(ui.mSymmetryDropdown->getSelectedIndex(), 2);
    EXPECT_EQ(ui.mSymmetryDropdown->getImagePath(), ":/icons/mode-square.png");
    EXPECT_TRUE(app().isPaused());
    EXPECT_EQ(ui.mPauseToggle->getIndex(), 1);
    EXPECT_EQ(ui.mPauseToggle->getImagePath(), ":/icons/play.png");
    EXPECT_EQ(ui.mGradientToggle->getIndex(), 1);
}

} // namespace
