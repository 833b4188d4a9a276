#pragma once

#include "verandel/ui/BrushSliders.h"
#include "verandel/ui/WidgetStyle.h"

#include <memory>
#include <string>

class ofApp;
class SliderBar;

// Makes the thirteen layers of the painting window in their stacking order, fills them with
// their controls and installs what each control does. The callbacks hold only the
// application object (and, where needed, an entry index fixed here).
class InterfaceBuilder
{
public:
    explicit InterfaceBuilder(ofApp& app);
    void build();

private:
    void createLayers();
    void buildGallery();
    void buildSplash();
    void buildHelp();
    void buildCredits();
    void buildToast();
    void buildBackgroundDropdown();
    void buildGradientToggle();
    void buildPaletteDropdown();
    void buildBrushDropdown();
    void buildToolbarToggle();
    void buildOverflowMenu();
    void buildRotationControl();
    void buildPauseToggle();
    void buildGlowPanel();
    void buildGlowButton();
    void buildBrushPanel();
    void buildSymmetryDropdown();
    std::shared_ptr<SliderBar> makeBrushSlider(const std::string& name);

    // What the controls do.
    static void onBackgroundSelected(ofApp& app, int index);
    static void openBackgroundPicker(ofApp& app);
    static void onGradientToggled(ofApp& app, int index);
    static void onPaletteSelected(ofApp& app, int index);
    static void openPalettePicker(ofApp& app);
    static void onBrushSelected(ofApp& app, int index);
    static void setBrushSlidersFromPreset(ofApp& app);
    static void onBrushSliderChanged(ofApp& app, BrushSlider slider, int value, int max, bool fromUser);
    static void onBrushSliderPressedOutside(ofApp& app, const SliderBar* slider);
    static void onBrushReset(ofApp& app);
    static void onOverflowSelected(ofApp& app, int index);
    static void onRotationDelta(ofApp& app, double delta);
    static void onPauseToggled(ofApp& app, int index);
    static void onGlowButton(ofApp& app);
    static void onGlowSliderChanged(ofApp& app, int value, int max, bool fromUser);
    static void onSymmetryChanged(ofApp& app, int index);

    ofApp& mApp;
    WidgetStyle mStyle;
};
