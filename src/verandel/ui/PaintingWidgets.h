#pragma once

#include "kit/ofImage.h"
#include "verandel/artwork/WidgetGallery.h"
#include "verandel/gui/CursorStrokeVisualizer.h"
#include "verandel/gui/CycleImageToggleButton.h"
#include "verandel/gui/ImageButton.h"
#include "verandel/gui/MultipleColorPicker.h"
#include "verandel/gui/RadioImageDropdown.h"
#include "verandel/gui/RelativeSlider.h"
#include "verandel/gui/SliderBar.h"
#include "verandel/gui/TextWidget.h"
#include "verandel/gui/Widget.h"
#include "verandel/gui/WidgetLayer.h"

#include <map>
#include <memory>
#include <set>

// Every layer and control of the painting window, null until the interface is built. The
// layers are listed in their stacking order, bottom to top.
struct PaintingWidgets
{
    std::shared_ptr<WidgetLayer> mGlowLayer;
    std::shared_ptr<WidgetLayer> mToolbarLayer;
    std::shared_ptr<WidgetLayer> mToolbarToggleLayer;
    std::shared_ptr<WidgetLayer> mRotationLayer;
    std::shared_ptr<WidgetLayer> mBackgroundPickerLayer;
    std::shared_ptr<WidgetLayer> mPalettePickerLayer;
    std::shared_ptr<WidgetLayer> mCreditsLayer;
    std::shared_ptr<WidgetLayer> mBrushLayer;
    std::shared_ptr<WidgetGallery> mGallery;
    std::shared_ptr<WidgetLayer> mHelpLayer;
    std::shared_ptr<WidgetLayer> mNewArtworkLayer;
    std::shared_ptr<WidgetLayer> mSplashLayer;
    std::shared_ptr<WidgetLayer> mToastLayer;

    // Toolbar
    std::shared_ptr<RadioImageDropdown> mBackgroundDropdown;
    std::shared_ptr<CycleImageToggleButton> mGradientToggle;
    std::shared_ptr<RadioImageDropdown> mPaletteDropdown;
    std::shared_ptr<RadioImageDropdown> mBrushDropdown;
    std::shared_ptr<RadioImageDropdown> mOverflowMenu;
    std::shared_ptr<ImageButton> mInfoOption;
    std::shared_ptr<CycleImageToggleButton> mPauseToggle;
    std::shared_ptr<ImageButton> mGlowButton;
    std::shared_ptr<RadioImageDropdown> mSymmetryDropdown;
    std::shared_ptr<CycleImageToggleButton> mToolbarToggle;
    std::shared_ptr<RelativeSlider> mRotationSlider;

    // Pickers
    std::shared_ptr<MultipleColorPicker> mBackgroundPicker;
    std::shared_ptr<MultipleColorPicker> mColorPicker;

    // Glow panel
    std::shared_ptr<Widget> mGlowPanel;
    std::shared_ptr<SliderBar> mGlowSlider;
    std::shared_ptr<TextWidget> mGlowLabel;
    std::shared_ptr<TextWidget> mGlowValueLabel;

    // Brush panel
    std::shared_ptr<Widget> mBrushPanel;
    std::shared_ptr<SliderBar> mLinesSlider;
    std::shared_ptr<SliderBar> mSizeSlider;
    std::shared_ptr<SliderBar> mSpanSlider;
    std::shared_ptr<SliderBar> mOpacitySlider;
    std::shared_ptr<TextWidget> mLinesLabel;
    std::shared_ptr<TextWidget> mSizeLabel;
    std::shared_ptr<TextWidget> mSpanLabel;
    std::shared_ptr<TextWidget> mOpacityLabel;
    std::shared_ptr<TextWidget> mLinesValueLabel;
    std::shared_ptr<TextWidget> mSizeValueLabel;
    std::shared_ptr<TextWidget> mSpanValueLabel;
    std::shared_ptr<TextWidget> mOpacityValueLabel;
    std::shared_ptr<ImageButton> mBrushResetButton;
    std::shared_ptr<ImageButton> mBrushTypeIcon;
    std::shared_ptr<TextWidget> mBrushNameLabel;

    // Screens
    std::shared_ptr<Widget> mSplashBackdrop;
    std::shared_ptr<ImageButton> mSplashImage;
    std::shared_ptr<ImageButton> mHelpImage;
    std::shared_ptr<Widget> mCreditsBackdrop;
    std::shared_ptr<ImageButton> mCreditsImage;
    std::shared_ptr<TextWidget> mToastText;
    // Made and coloured, but in no layer.
    std::shared_ptr<CursorStrokeVisualizer> mCursorTrail;

    // Entries of the selectors, as they were added.
    // Option of the background selector that holds the custom colour.
    int mSwatchIndex = 3;
    // The black and white swatches follow the five colours in the palette selector.
    int mPaletteBlackIndex = 5;
    int mPaletteWhiteIndex = 6;
    std::set<int> mPaletteFixedIndices{5, 6};
    // SymmetryType to its entry of the symmetry selector.
    std::map<int, int> mSymmetryOptionIndex;
    // The palette selector's face in gradient mode.
    ofImage mGradientIconImage;
};
