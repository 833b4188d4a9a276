/*
 * Creates every layer and widget of the painting window on the ofApp and wires each control's
 * callbacks to static handlers that take the app. build must run after the app has its GUI
 * manager, font and window size, and createLayers must come first because every other step adds
 * widgets to those layers. Callbacks capture only a raw ofApp pointer, so the builder may go away
 * after build, but the app must outlive its widgets. The brush sliders are driven by a table of
 * pointers to PaintingWidgets members, so one loop serves all four. BrushSliders does the
 * conversion between positions and preset values.
 */
#include "verandel/ui/InterfaceBuilder.h"

#include "kit/ofAppRunner.h"
#include "verandel/UIMetrics.h"
#include "verandel/ofApp.h"
#include "verandel/ui/InterfaceAnimations.h"

#include <algorithm>
#include <cmath>

namespace {

using WidgetHandle = std::shared_ptr<TextWidget> PaintingWidgets::*;

// The brush panel's rows, in the order they join the layer.
struct BrushSliderRow
{
    // Selects the ends and the preset entry in the BrushSliders functions.
    BrushSlider kind;
    // Given to the slider with setName.
    const char* name;
    const char* label;
    int max;
    // Pointer to the PaintingWidgets member that holds this row's slider. The two handles below do
    // the same for its labels.
    std::shared_ptr<SliderBar> PaintingWidgets::*slider;
    WidgetHandle labelWidget;
    WidgetHandle valueLabel;
};

// The order here is the order the widgets join the brush layer and the order
// setBrushSlidersFromPreset visits them. Every BrushSlider kind needs a row here.
const BrushSliderRow kBrushSliderRows[] = {
    {BrushSlider::Lines, "BrushSliderLines", "Lines", 9, &PaintingWidgets::mLinesSlider,
     &PaintingWidgets::mLinesLabel, &PaintingWidgets::mLinesValueLabel},
    {BrushSlider::Size, "BrushSliderSize", "Size", 99, &PaintingWidgets::mSizeSlider,
     &PaintingWidgets::mSizeLabel, &PaintingWidgets::mSizeValueLabel},
    {BrushSlider::Span, "BrushSliderSpan", "Span", 9, &PaintingWidgets::mSpanSlider,
     &PaintingWidgets::mSpanLabel, &PaintingWidgets::mSpanValueLabel},
    {BrushSlider::Opacity, "BrushSliderOpacity", "Opacity", 9, &PaintingWidgets::mOpacitySlider,
     &PaintingWidgets::mOpacityLabel, &PaintingWidgets::mOpacityValueLabel},
};

// Dereferences the find_if result directly, so the kind passed must have a row in
// kBrushSliderRows.
const BrushSliderRow& brush_slider_row(BrushSlider kind)
{
    return *std::find_if(std::begin(kBrushSliderRows), std::end(kBrushSliderRows),
                         [kind](const BrushSliderRow& row) { return row.kind == kind; });
}

// The symmetry selector's entries, in order; HEXAGON has none.
struct SymmetryRow
{
    // Serves both as the entry's image and as the dropdown's face once that entry is chosen.
    const char* image;
    // Symmetry constant passed to chooseSymmetryType. It is also the key into
    // mSymmetryOptionIndex.
    int type;
};

// onSymmetryChanged reads a dropdown index straight into this table, so the table must stay in the
// order the entries are added.
const SymmetryRow kSymmetryRows[] = {
    {":/icons/mode-circle.png", CIRCLE},
    {":/icons/mode-hexa-full.png", KALEIDO_HEXAGON},
    {":/icons/mode-square.png", SQUARE},
    {":/icons/mode-square-full.png", KALEIDO_SQUARE},
};

// The position of each image is the brush type passed to setBrushType. The settings entry follows
// at index 5.
const char* const kBrushImages[] = {":/icons/brush-line.png", ":/icons/brush-line-wave.png",
                                    ":/icons/brush-dashed.png", ":/icons/brush-dotted.png",
                                    ":/icons/brush-line-double.png"};

// Entries of the drop-downs whose callbacks tell them apart.
constexpr int kBackgroundGalleryEntry = 0;
// The background indices follow the addOption order in buildBackgroundDropdown: gallery 0, black
// 1, white 2, custom swatch 3, picker 4.
constexpr int kBackgroundBlackEntry = 1;
constexpr int kBackgroundWhiteEntry = 2;
constexpr int kBackgroundWheelEntry = 4;
constexpr int kPaletteWheelEntry = 7;
// The settings entry comes right after the five kBrushImages entries.
constexpr int kBrushSettingsEntry = 5;
// The overflow entries are added as export, help, info.
constexpr int kOverflowExportEntry = 0;
constexpr int kOverflowHelpEntry = 1;
constexpr int kOverflowInfoEntry = 2;

constexpr double kRotationRange = 67.5;

} // namespace

// The style is computed once from the metrics singleton, the app's UI scale and its font. Every
// build step then sizes its widgets with it.
InterfaceBuilder::InterfaceBuilder(ofApp& app)
    : mApp(app), mStyle(WidgetStyle::from(UIMetrics::instance(), app.uiScale(), &app.font()))
{}

void InterfaceBuilder::build()
{
    // Every later step adds widgets to the layers created here, so this must run first.
    createLayers();
    buildGallery();
    buildSplash();
    buildHelp();
    // A first start of this version: the help screen fades in under the splash.
    if (mApp.isNewAppVersion()) {
        mApp.setHelpScreenVisible(true);
    }
    buildCredits();
    // Created here because it has no layer or callbacks to wire.
    mApp.mCursorTrail = std::make_shared<CursorStrokeVisualizer>();
    buildToast();
    buildBackgroundDropdown();
    buildGradientToggle();
    buildPaletteDropdown();
    buildBrushDropdown();
    // Created ahead of buildRotationControl, which dereferences it.
    mApp.mRotationSlider = std::make_shared<RelativeSlider>();
    buildToolbarToggle();
    buildOverflowMenu();
    buildRotationControl();
    buildPauseToggle();
    buildGlowPanel();
    buildGlowButton();
    buildBrushPanel();
    // The dialog's callback creates an artwork of the chosen size. It runs after the toolbar and
    // brush panel are built.
    mApp.CreateNewArtworkDialog(mApp.mNewArtworkLayer,
                                [app = &mApp](const bw::Size& size) { app->createArtwork(size); });
    buildSymmetryDropdown();
    // Runs last, once every widget exists, so all of them get their positions in one pass.
    mApp.layoutGUI();
}

void InterfaceBuilder::createLayers()
{
    GUIManager& gui = mApp.guiManager();
    // Binds the app as its PaintingWidgets part, so the widget members can be assigned by name.
    PaintingWidgets& w = mApp;
    w.mGlowLayer = gui.createLayer();
    w.mToolbarLayer = gui.createLayer();
    w.mToolbarToggleLayer = gui.createLayer();
    w.mRotationLayer = gui.createLayer();
    w.mBackgroundPickerLayer = gui.createLayer();
    w.mPalettePickerLayer = gui.createLayer();
    w.mCreditsLayer = gui.createLayer();
    w.mBrushLayer = gui.createLayer();
    // The gallery is a layer of its own kind. It is added with addLayer between the brush and help
    // layers and sized to the whole window below.
    w.mGallery = std::make_shared<WidgetGallery>(&gui, &mApp.font(), mApp.galleryDir());
    gui.addLayer(w.mGallery);
    w.mHelpLayer = gui.createLayer();
    w.mNewArtworkLayer = gui.createLayer();
    w.mSplashLayer = gui.createLayer();
    w.mToastLayer = gui.createLayer();
    w.mGallery->setSize(mApp.windowSize().width, mApp.windowSize().height);
}

void InterfaceBuilder::buildGallery()
{
    ofApp* app = &mApp;
    const std::shared_ptr<WidgetGalleryToolbar>& toolbar = app->mGallery->getToolbar();
    // Exit quits the app outright.
    toolbar->mExitButton->setOnTap([app] { app->quit(); });
    // These bring another screen, or the tiles laid out for another window size, under the
    // pointer: the rest of a double click on them must reach nothing there. New stays out: its
    // sizes close on a release beside them, and the rest of its double click, on New again,
    // brings them back.
    GUIManager* gui = &app->guiManager();
    toolbar->mWindowButton->setOnTap([gui] {
        gui->swallowRestOfDoubleClick();
        ofToggleFullscreen();
    });
    toolbar->mHelpButton->setOnTap([app, gui] {
        gui->swallowRestOfDoubleClick();
        app->setHelpScreenVisible(true);
    });
    // Only shows the size dialog. The pending rest of a double click is left alone, as the comment
    // above explains.
    toolbar->mNewButton->setOnTap([app] { app->mNewArtworkLayer->setVisible(true); });
    // Paths from the gallery are forwarded unchanged to the app.
    app->mGallery->setOnOpenArtwork([app](std::string path) { app->openArtwork(path); });
    app->mGallery->setOnDuplicateArtwork([app](std::string path) { app->copyArtwork(path); });
    app->mGallery->setOnArtworkDeleted([app](std::string path) { app->forgetDeletedArtwork(path); });

    TextWidget& title = *toolbar->mTitle;
    // Gives the title the shared text-box style with a fully transparent fill.
    mStyle.applyTextBox(title, ofColor(0, 0, 0, 0));
    // Rounding of 10 units at the UI scale: 20 pixels at scale 2.
    title.setCornerRadius(10 * mApp.uiScale());
    title.setAlpha(1.0);
    title.setText("My Gallery");
    title.fitToText();
}

void InterfaceBuilder::buildSplash()
{
    ofApp& app = mApp;
    app.mSplashBackdrop = std::make_shared<Widget>();
    // An opaque black backdrop covers the painting until fade_out_splash removes it.
    app.mSplashBackdrop->setFillColor(ofColor(0, 0, 0, 255));
    app.mSplashBackdrop->setAlpha(1.0);
    app.mSplashLayer->addWidget(app.mSplashBackdrop);
    app.mSplashImage = std::make_shared<ImageButton>();
    app.mSplashImage->setImagePath(":/images/splashScreen_iPhone.png");
    // Starts transparent so fade_in_splash can raise it from 0.
    app.mSplashImage->setAlpha(0.0);
    app.mSplashImage->setFillColor(mStyle.darkColor);
    app.mSplashLayer->addWidget(app.mSplashImage);
}

void InterfaceBuilder::buildHelp()
{
    ofApp* app = &mApp;
    app->mHelpImage = std::make_shared<ImageButton>();
    app->mHelpImage->setImagePath(":/images/helpScreen_desktop.png");
    app->mHelpImage->setFillColor(ofColor(0, 0, 0, 255));
    // A click anywhere on the help picture closes the help screen.
    app->mHelpImage->setOnClick([app] { app->setHelpScreenVisible(false); });
    app->mHelpLayer->addWidget(app->mHelpImage);
    app->mHelpLayer->setVisible(false);
    // Hidden at alpha 0, so fade_screen, which starts from the layer's present alpha, fades it in
    // from nothing.
    app->mHelpLayer->setAlpha(0.0);
}

void InterfaceBuilder::buildCredits()
{
    ofApp* app = &mApp;
    app->mCreditsBackdrop = std::make_shared<Widget>();
    app->mCreditsBackdrop->setFillColor(mStyle.darkColor);
    // Both the backdrop and the picture close the credits on click, so a click anywhere on the
    // layer closes it.
    app->mCreditsBackdrop->setOnClick([app] { app->setCreditsScreenVisible(false); });
    app->mCreditsLayer->addWidget(app->mCreditsBackdrop);
    app->mCreditsImage = std::make_shared<ImageButton>();
    app->mCreditsImage->setImagePath(":/images/creditsScreen_desktop.png");
    app->mCreditsImage->setOnClick([app] { app->setCreditsScreenVisible(false); });
    app->mCreditsLayer->addWidget(app->mCreditsImage);
    // Starts at alpha 0 and hidden, ready for a fade from nothing.
    app->mCreditsLayer->setAlpha(0.0);
    app->mCreditsLayer->setVisible(false);
}

void InterfaceBuilder::buildToast()
{
    mApp.mToastText = std::make_shared<TextWidget>();
    // A near-black box at alpha 226 of 255, so the painting shows faintly through.
    mStyle.applyTextBox(*mApp.mToastText, ofColor(22, 22, 22, 226));
    mApp.mToastText->setTextColor(ofColor(255, 255, 255, 255));
    mApp.mToastText->setCornerRadius(10 * mStyle.scale);
    // Invisible until show_toast raises it.
    mApp.mToastText->setAlpha(0.0);
    mApp.mToastLayer->addWidget(mApp.mToastText);
}

void InterfaceBuilder::buildBackgroundDropdown()
{
    ofApp* app = &mApp;
    auto dropdown = std::make_shared<RadioImageDropdown>();
    app->mBackgroundDropdown = dropdown;
    mStyle.applyFace(*dropdown, ":/icons/clear.png");
    dropdown->addOption(mStyle.makeEntry(":/icons/gallery-2.png"));
    dropdown->addOption(mStyle.makeSwatch(ofColor(0, 0, 0, 255)));
    dropdown->addOption(mStyle.makeSwatch(ofColor(255, 255, 255, 255)));
    // Keeps the custom swatch's index. Its fill colour stores the custom background colour, which
    // onBackgroundSelected and openBackgroundPicker read back.
    app->mSwatchIndex = dropdown->addOption(mStyle.makeSwatch(ofColor(26, 52, 126, 255)));
    dropdown->addOption(mStyle.makeEntry(":/icons/colorpick.png"));

    // A picker with a single colour: the custom background.
    app->mBackgroundPicker = std::make_shared<MultipleColorPicker>(1);
    app->mBackgroundPicker->setFillColor(mStyle.midColor);
    app->mBackgroundPicker->setHandleOutlineColor(ofColor(30, 30, 30, 255));
    app->mBackgroundPickerLayer->addWidget(app->mBackgroundPicker);
    app->mBackgroundPickerLayer->setVisible(false);

    // The handler takes the app, not the builder, so it does not depend on the builder still
    // existing.
    dropdown->setOnSelect([app](int index) { onBackgroundSelected(*app, index); });
    app->mToolbarLayer->addWidget(dropdown);
}

void InterfaceBuilder::buildGradientToggle()
{
    ofApp* app = &mApp;
    auto toggle = std::make_shared<CycleImageToggleButton>();
    app->mGradientToggle = toggle;
    // An empty face path: the face is drawn from the entry images added below.
    mStyle.applyFace(*toggle, "");
    toggle->setOnChange([app](int index) { onGradientToggled(*app, index); });
    toggle->addImage(":/icons/color-gradient.png");
    toggle->addImage(":/icons/color-solid.png");
    app->mToolbarLayer->addWidget(toggle);
    // Side of 64 units at the UI scale, truncated: 96 pixels at scale 1.5.
    const int side = static_cast<int>(64 * mStyle.scale);
    // Allocated before updateGradientIcon is called, so the icon image already has its size.
    app->mGradientIconImage.allocate(side, side, OF_IMAGE_COLOR_ALPHA);
    app->updateGradientIcon();
}

void InterfaceBuilder::buildPaletteDropdown()
{
    ofApp* app = &mApp;
    auto dropdown = std::make_shared<RadioImageDropdown>();
    app->mPaletteDropdown = dropdown;
    const float b = float(mStyle.buttonSize);
    dropdown->setHitScale(mStyle.hitA, mStyle.hitB);
    // A corner radius equal to the button size, so the swatches are round.
    dropdown->setCornerRadius(b);
    dropdown->setBorderWidth(mStyle.swatchBorder);
    dropdown->setIconPath(mStyle.iconBackground);
    // Shrinks the image so it fits inside the border on both sides: a button of 48 with a border
    // of 3 gives 1 - 6/48 = 0.875.
    dropdown->setImageScale(1.0 - 2.0 * mStyle.swatchBorder / b);
    // One swatch per palette colour, created without a colour here. The picker below takes the
    // palette's colours.
    for (int i = 0; i < PALETTE_COLOR_COUNT; ++i) {
        dropdown->addOption(mStyle.makeSwatch());
    }
    app->mPaletteBlackIndex = dropdown->addOption(mStyle.makeSwatch(ofColor(0, 0, 0, 255)));
    app->mPaletteWhiteIndex = dropdown->addOption(mStyle.makeSwatch(ofColor(255, 255, 255, 255)));
    // Black and white entries stay fixed regardless of the palette.
    app->mPaletteFixedIndices = {app->mPaletteBlackIndex, app->mPaletteWhiteIndex};
    const int wheel = dropdown->addOption(mStyle.makeEntry(":/icons/colorpick.png"));
    // Choosing the picker entry keeps the dropdown open; openPalettePicker closes it itself.
    dropdown->addKeepOpenIndex(wheel);

    app->mColorPicker = std::make_shared<MultipleColorPicker>(PALETTE_COLOR_COUNT);
    app->mColorPicker->setFillColor(mStyle.midColor);
    app->mColorPicker->setColors(app->paletteColors());
    app->mPalettePickerLayer->addWidget(app->mColorPicker);
    app->mColorPicker->setHarmonyMode(true);
    app->mPalettePickerLayer->setVisible(false);
    // Choosing a swatch in the picker hides it, commits the edited palette and makes that swatch
    // the current colour.
    app->mColorPicker->setOnSwatchSelected([app](std::vector<ofColor>, int index) {
        app->mPalettePickerLayer->setVisible(false);
        app->setPalette(app->mColorPicker->getColors(), true);
        app->selectColor(index);
    });

    dropdown->setOnSelect([app](int index) { onPaletteSelected(*app, index); });
    // Starts with the first palette colour selected.
    dropdown->selectOption(0, false);
    app->mToolbarLayer->addWidget(dropdown);
}

void InterfaceBuilder::buildBrushDropdown()
{
    ofApp* app = &mApp;
    auto dropdown = std::make_shared<RadioImageDropdown>();
    app->mBrushDropdown = dropdown;
    mStyle.applyFace(*dropdown, "");
    for (const char* image : kBrushImages) {
        dropdown->addOption(mStyle.makeEntry(image));
    }
    const int settings = dropdown->addOption(mStyle.makeEntry(":/icons/brush-settings.png"));
    // Kept open on selection, so onBrushSelected closes the dropdown itself before showing the
    // panel.
    dropdown->addKeepOpenIndex(settings);
    dropdown->setOnSelect([app](int index) { onBrushSelected(*app, index); });
    app->mToolbarLayer->addWidget(dropdown);
}

void InterfaceBuilder::buildToolbarToggle()
{
    ofApp* app = &mApp;
    auto toggle = std::make_shared<CycleImageToggleButton>();
    app->mToolbarToggle = toggle;
    toggle->setHitScale(mStyle.hitA, mStyle.hitB);
    // Scales the image to 0.85 × 0.75 = 0.6375 of the button.
    toggle->setImageScale(0.85 * 0.75);
    toggle->setOnChange([app](int index) {
        // Index 1, the second state, collapses the toolbar; index 0 expands it.
        interface_animation::fold_toolbar(app->guiManager(), app->mToolbarLayer, app->mToolbarToggle,
                                          index != 0);
    });
    // Both states show the same arrow; the state shows as its turn.
    toggle->addImage(":/icons/arrow-down.png");
    toggle->addImage(":/icons/arrow-down.png");
    app->mToolbarToggleLayer->addWidget(toggle);
}

void InterfaceBuilder::buildOverflowMenu()
{
    ofApp* app = &mApp;
    auto menu = std::make_shared<RadioImageDropdown>(true);
    app->mOverflowMenu = menu;
    mStyle.applyFace(*menu, ":/icons/overflow.png");
    menu->addOption(mStyle.makeEntry(":/icons/export-image.png"));
    menu->addOption(mStyle.makeEntry(":/icons/help.png"));
    // The info entry is also kept on the app, which holds it beyond this method.
    app->mInfoOption = mStyle.makeEntry(":/icons/info.png");
    menu->addOption(app->mInfoOption);
    menu->setOnSelect([app](int index) { onOverflowSelected(*app, index); });
    app->mToolbarLayer->addWidget(menu);
}

void InterfaceBuilder::buildRotationControl()
{
    ofApp* app = &mApp;
    RelativeSlider& slider = *app->mRotationSlider;
    slider.setRange(kRotationRange);
    // Each relative movement is forwarded as a rotation of the sector.
    slider.setOnDelta([app](double delta) { onRotationDelta(*app, delta); });
    slider.setAlpha(0.7);
    slider.setDotRadius(4 * mStyle.scale);
    // Dot spacing of 24 units at the scale, truncated: 36 at scale 1.5.
    slider.setDotSpacing(static_cast<int>(24 * mStyle.scale));
    app->mRotationLayer->addWidget(app->mRotationSlider);
}

void InterfaceBuilder::buildPauseToggle()
{
    ofApp* app = &mApp;
    auto toggle = std::make_shared<CycleImageToggleButton>();
    app->mPauseToggle = toggle;
    mStyle.applyFace(*toggle, "");
    // Index 0 shows the pause icon and means running. Index 1 shows play and means paused.
    toggle->setOnChange([app](int index) { onPauseToggled(*app, index); });
    toggle->addImage(":/icons/pause.png");
    toggle->addImage(":/icons/play.png");
    app->mToolbarLayer->addWidget(toggle);
}

void InterfaceBuilder::buildGlowPanel()
{
    ofApp* app = &mApp;
    app->mGlowSlider = std::make_shared<SliderBar>();
    // The glow slider has positions 0 to kGlowSteps, and glow_slider_intensity maps them onto 0 to
    // glowMax.
    app->mGlowSlider->setMax(ofApp::kGlowSteps);
    mStyle.applySlider(*app->mGlowSlider);
    app->mGlowLabel = mStyle.makeLabel("Glow");
    app->mGlowValueLabel = mStyle.makeValueLabel();
    app->mGlowPanel = mStyle.makePanel();
    app->mGlowSlider->setOnChange(
        [app](int value, int max, bool fromUser, bool) { onGlowSliderChanged(*app, value, max, fromUser); });
    // From here on the application moves it with every change of the glow.
    app->mGlowSlider->setValue(glow_slider_position(app->glowIntensity(), ofApp::kGlowSteps, app->glowMax()));
    app->mGlowSlider->setOnPressOutside([app] {
        // A press on the glow button has just toggled the panel itself.
        if (!app->mGlowButton->isHovered()) {
            app->mGlowLayer->setVisible(false);
        }
    });
    // The panel is added before the slider and labels that sit on it.
    for (const std::shared_ptr<Widget>& widget : {std::static_pointer_cast<Widget>(app->mGlowPanel),
                                                  std::static_pointer_cast<Widget>(app->mGlowSlider),
                                                  std::static_pointer_cast<Widget>(app->mGlowLabel),
                                                  std::static_pointer_cast<Widget>(app->mGlowValueLabel)}) {
        app->mGlowLayer->addWidget(widget);
    }
    // The panel stays hidden until the glow button toggles it.
    app->mGlowLayer->setVisible(false);
}

void InterfaceBuilder::buildGlowButton()
{
    ofApp* app = &mApp;
    app->mGlowButton = std::make_shared<ImageButton>();
    mStyle.applyFace(*app->mGlowButton, ":/icons/glow.png");
    app->mGlowButton->setOnClick([app] { onGlowButton(*app); });
    app->mToolbarLayer->addWidget(app->mGlowButton);
}

std::shared_ptr<SliderBar> InterfaceBuilder::makeBrushSlider(const std::string& name)
{
    ofApp* app = &mApp;
    auto slider = std::make_shared<SliderBar>();
    slider->setName(name);
    // Ten positions, 0 to 9, shown as 1 to 10 by the value label. buildBrushPanel widens the size
    // slider afterwards.
    slider->setMax(9);
    mStyle.applySlider(*slider);
    const SliderBar* self = slider.get();
    // The slider's own pointer goes with the callback, so the handler can skip the slider that
    // reported the press.
    slider->setOnPressOutside([app, self] { onBrushSliderPressedOutside(*app, self); });
    return slider;
}

void InterfaceBuilder::buildBrushPanel()
{
    ofApp* app = &mApp;
    PaintingWidgets& w = mApp;
    for (const BrushSliderRow& row : kBrushSliderRows) {
        (w.*row.slider) = makeBrushSlider(row.name);
    }
    // The size slider gets 100 positions, 0 to 99, so its 0.5 to 20.5 range moves in steps of
    // about 0.2.
    w.mSizeSlider->setMax(99);
    for (const BrushSliderRow& row : kBrushSliderRows) {
        (w.*row.labelWidget) = mStyle.makeLabel(row.label);
    }
    for (const BrushSliderRow& row : kBrushSliderRows) {
        (w.*row.valueLabel) = mStyle.makeValueLabel();
    }
    w.mBrushPanel = mStyle.makePanel();
    w.mBrushResetButton = mStyle.makeEntry(":/icons/brush-reset-2.png");
    w.mBrushResetButton->setOnTap([app] { onBrushReset(*app); });
    w.mBrushTypeIcon = mStyle.makeEntry("");
    // Created with the text XX; nothing else in this method sets that label's text.
    w.mBrushNameLabel = mStyle.makeLabel("XX");

    // The panel goes in first, then the sliders, labels and value labels in table order, then the
    // reset button, type icon and name label.
    w.mBrushLayer->addWidget(w.mBrushPanel);
    for (const BrushSliderRow& row : kBrushSliderRows) {
        w.mBrushLayer->addWidget(w.*row.slider);
    }
    for (const BrushSliderRow& row : kBrushSliderRows) {
        w.mBrushLayer->addWidget(w.*row.labelWidget);
    }
    for (const BrushSliderRow& row : kBrushSliderRows) {
        w.mBrushLayer->addWidget(w.*row.valueLabel);
    }
    w.mBrushLayer->addWidget(w.mBrushResetButton);
    w.mBrushLayer->addWidget(w.mBrushTypeIcon);
    w.mBrushLayer->addWidget(w.mBrushNameLabel);
    // The panel stays hidden until the brush settings entry is chosen.
    w.mBrushLayer->setVisible(false);
    for (const BrushSliderRow& row : kBrushSliderRows) {
        // The kind is copied into each callback so one handler can serve all four sliders.
        const BrushSlider kind = row.kind;
        (w.*row.slider)->setOnChange([app, kind](int value, int max, bool fromUser, bool) {
            onBrushSliderChanged(*app, kind, value, max, fromUser);
        });
    }
}

void InterfaceBuilder::buildSymmetryDropdown()
{
    ofApp* app = &mApp;
    auto dropdown = std::make_shared<RadioImageDropdown>();
    app->mSymmetryDropdown = dropdown;
    mStyle.applyFace(*dropdown, kSymmetryRows[0].image);
    for (const SymmetryRow& row : kSymmetryRows) {
        // Records the option index of each symmetry type for the lookup below.
        app->mSymmetryOptionIndex[row.type] = dropdown->addOption(mStyle.makeEntry(row.image));
    }
    app->mToolbarLayer->addWidget(dropdown);
    dropdown->setOnChange([app](int index) { onSymmetryChanged(*app, index); });
    // The face shows the symmetry that is painted, not merely the first entry.
    const auto current = app->mSymmetryOptionIndex.find(app->symmetryType());
    if (current != app->mSymmetryOptionIndex.end()) {
        // Only a type that has an entry is selected. HEXAGON, which has none, leaves the first
        // entry on the face.
        dropdown->selectOption(current->second, true);
    }
}

// ---------------------------------------------------------------------------------------
// What the controls do

void InterfaceBuilder::onBackgroundSelected(ofApp& app, int index)
{
    // The gallery entry closes the artwork. The picker entry opens the colour picker. Any other
    // entry sets black, white or the stored custom swatch colour.
    if (index == kBackgroundGalleryEntry) {
        app.closeArtwork();
    } else if (index == kBackgroundWheelEntry) {
        openBackgroundPicker(app);
    } else {
        const ofColor colour = index == kBackgroundBlackEntry ? ofColor(0, 0, 0, 255)
                               : index == kBackgroundWhiteEntry
                                   ? ofColor(255, 255, 255, 255)
                                   : app.mBackgroundDropdown->getOption(app.mSwatchIndex)->getFillColor();
        app.setBackgroundColor(colour, false, true, true);
    }
    // Runs after every choice, including returning to the gallery.
    app.armUsageCount();
}

void InterfaceBuilder::openBackgroundPicker(ofApp& app)
{
    ofApp* self = &app;
    // The callback is installed again on every opening. It takes the picker's first colour and
    // ignores an empty list.
    app.mBackgroundPicker->setOnColorsChanged([self](std::vector<ofColor> colours) {
        if (!colours.empty()) {
            self->setBackgroundColor(colours[0], true, true, false);
        }
    });
    // Clears the canvas to the custom colour at once, through the callback above.
    app.mBackgroundPicker->setColor(0, app.mBackgroundDropdown->getOption(app.mSwatchIndex)->getFillColor());
    // A press outside hides the picker and saves the app state.
    app.mBackgroundPicker->setOnPressOutside([self] {
        self->mBackgroundPickerLayer->setVisible(false);
        self->saveAppState(false);
    });
    app.mBackgroundPickerLayer->setVisible(true);
}

void InterfaceBuilder::onGradientToggled(ofApp& app, int index)
{
    // Index 0, the gradient image, turns gradient mode on; index 1 turns it off.
    app.setGradientMode(index == 0);
}

void InterfaceBuilder::onPaletteSelected(ofApp& app, int index)
{
    // Every entry except the picker, including the fixed black and white ones, is passed to
    // selectColor as its index.
    if (index != kPaletteWheelEntry) {
        app.selectColor(index);
        return;
    }
    openPalettePicker(app);
}

void InterfaceBuilder::openPalettePicker(ofApp& app)
{
    ofApp* self = &app;
    // The picker entry keeps the dropdown open, so it is closed here before the picker shows.
    app.mPaletteDropdown->close();
    // A press outside commits the palette with true. Live edits below pass false, so only closing
    // the picker or choosing a swatch commits.
    app.mColorPicker->setOnPressOutside([self] {
        self->mPalettePickerLayer->setVisible(false);
        self->setPalette(self->mColorPicker->getColors(), true);
    });
    app.mColorPicker->setOnColorsChanged([self](std::vector<ofColor>) {
        self->setPalette(self->mColorPicker->getColors(), false);
        // Each live edit also refreshes the gradient icon and the colour button.
        self->updateGradientIcon();
        self->updateColorButton();
    });
    app.mPalettePickerLayer->setVisible(true);
}

void InterfaceBuilder::onBrushSelected(ofApp& app, int index)
{
    // Entries 0 to 4 choose a brush type. Only the settings entry opens the panel.
    if (index != kBrushSettingsEntry) {
        app.setBrushType(index);
        return;
    }
    app.mBrushDropdown->close();
    app.mBrushLayer->setVisible(true);
    // Loads the sliders from the current brush's preset after the panel is shown, so they show
    // that brush and not the last one edited.
    setBrushSlidersFromPreset(app);
}

void InterfaceBuilder::setBrushSlidersFromPreset(ofApp& app)
{
    PaintingWidgets& w = app;
    const BrushPreset& row = app.brushPresets().row(app.brushType());
    for (const BrushSliderRow& slider : kBrushSliderRows) {
        SliderBar& bar = *(w.*slider.slider);
        // Each slider uses its own maximum: a Lines value of 5.0 with max 9 gives position 4.
        bar.setValue(brush_slider_position(slider.kind, bar.getMax(), row));
    }
}

void InterfaceBuilder::onBrushSliderChanged(ofApp& app, BrushSlider slider, int value, int max, bool fromUser)
{
    PaintingWidgets& w = app;
    const BrushSliderRow& row = brush_slider_row(slider);
    (w.*row.valueLabel)->setText(std::to_string(value + 1));
    // Only user moves write to the preset. Other changes only update the label.
    if (fromUser) {
        // Copies the current row, replaces the one entry this slider controls, and hands the whole
        // row back for the same brush type.
        BrushPreset preset = app.brushPresets().row(app.brushType());
        preset[brush_slider_preset_index(slider)] = brush_slider_preset_value(slider, value, max, preset);
        app.setBrushPreset(std::vector<float>(preset.begin(), preset.end()), app.brushType());
    }
}

void InterfaceBuilder::onBrushSliderPressedOutside(ofApp& app, const SliderBar* slider)
{
    PaintingWidgets& w = app;
    // A press on the reset button keeps the panel open so the reset can take effect.
    if (w.mBrushResetButton->isHovered()) {
        return;
    }
    // A press on another brush slider also keeps the panel open. The slider that reported the
    // press is skipped.
    for (const BrushSliderRow& row : kBrushSliderRows) {
        const SliderBar* other = (w.*row.slider).get();
        if (other != slider && other->isHovered()) {
            return;
        }
    }
    w.mBrushLayer->setVisible(false);
}

void InterfaceBuilder::onBrushReset(ofApp& app)
{
    // Restores the default preset of the current brush type only, then moves the sliders to match
    // and saves.
    app.setBrushPreset(makeDefaultBrushPresets()[app.brushType()], app.brushType());
    setBrushSlidersFromPreset(app);
    app.saveAppState(false);
}

void InterfaceBuilder::onOverflowSelected(ofApp& app, int index)
{
    if (index == kOverflowExportEntry) {
        // Export also counts a use and may show the rating request before the picture is exported.
        app.countUsage();
        if (app.isRatingRequestDue()) {
            app.showRatingRequest();
        }
        app.exportPicture();
    } else if (index == kOverflowHelpEntry) {
        app.setHelpScreenVisible(true);
    } else if (index == kOverflowInfoEntry) {
        app.setCreditsScreenVisible(true);
    }
}

void InterfaceBuilder::onRotationDelta(ofApp& app, double delta)
{
    app.rotateSector(delta);
}

void InterfaceBuilder::onPauseToggled(ofApp& app, int index)
{
    // Index 1, the play icon, means paused.
    app.setPaused(index != 0, true);
}

// The slider already shows the glow: every change of it moves the slider.
void InterfaceBuilder::onGlowButton(ofApp& app)
{
    WidgetLayer& layer = *app.widgets().mGlowLayer;
    // Toggles the panel. The slider's press-outside callback ignores presses on this button so the
    // two do not fight.
    layer.setVisible(!layer.isVisible());
}

void InterfaceBuilder::onGlowSliderChanged(ofApp& app, int value, int max, bool fromUser)
{
    // Shows the raw position 0 to kGlowSteps, unlike the brush labels, which add 1.
    app.widgets().mGlowValueLabel->setText(std::to_string(value));
    // The application moves the slider itself when the glow changes elsewhere.
    if (fromUser) {
        app.setGlowIntensity(glow_slider_intensity(value, max, app.glowMax()));
    }
}

void InterfaceBuilder::onSymmetryChanged(ofApp& app, int index)
{
    const int last = static_cast<int>(std::size(kSymmetryRows)) - 1;
    // Clamps the index into the table: 7 becomes 3 and -1 becomes 0.
    const int entry = std::clamp(index, 0, last);
    const SymmetryRow& row = kSymmetryRows[entry];
    app.chooseSymmetryType(row.type);
    // Sets the dropdown's face to the chosen entry's image.
    app.mSymmetryDropdown->setImagePath(row.image);
}
