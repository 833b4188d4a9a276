#pragma once

#include "kit/ofColor.h"

#include <memory>
#include <string>

class ImageButton;
class SliderBar;
class TextWidget;
class UIMetrics;
class Widget;
class ofTrueTypeFont;

// The looks the painting window's controls share, taken once from the interface metrics when
// the interface is built, and the small makers that apply them.
struct WidgetStyle
{
    int buttonSize = 50;
    int margin = 6;
    std::string iconBackground;
    double imageScale = 0.85;
    ofColor tint{255, 255, 255, 255};
    ofColor darkColor{30, 30, 30, 255};
    ofColor midColor{50, 50, 50, 255};
    ofColor sliderBorder{40, 40, 40, 240};
    // Hit scales: 1 + m / b and 1 + 2m / b.
    float hitA = 1.12f;
    float hitB = 1.24f;
    // Border width of the colour swatches, which insets their fill.
    int swatchBorder = 10;
    float scale = 1.0f;
    ofTrueTypeFont* font = nullptr;

    static WidgetStyle from(const UIMetrics& metrics, float uiScale, ofTrueTypeFont* font);

    // The visible button of a drop-down, toggle or plain button: a round face with a picture.
    void applyFace(ImageButton& button, const std::string& image) const;
    // An entry of a drop-down with a picture.
    std::shared_ptr<ImageButton> makeEntry(const std::string& image) const;
    // A colour entry of a drop-down; a transparent fill is filled in later.
    std::shared_ptr<ImageButton> makeSwatch(const ofColor& fill = ofColor(0, 0, 0, 0)) const;
    // The dark rounded background of a pop-up panel.
    std::shared_ptr<Widget> makePanel() const;
    std::shared_ptr<TextWidget> makeLabel(const std::string& text) const;
    // Sized for two digits, then emptied.
    std::shared_ptr<TextWidget> makeValueLabel() const;
    // The box of a toast or a screen text: padding, font and a fill.
    void applyTextBox(TextWidget& text, const ofColor& fill) const;
    // The grey track, light knob and dark ring of the panels' sliders.
    void applySlider(SliderBar& slider) const;
};
