/*
 * Copies colours, sizes and paths from the interface metrics into one style value, with hit scales
 * derived from margin and button size. Its methods give buttons, entries, swatches, panels, labels
 * and sliders the shared look. Buttons built by the makers still need rectangles from the layout.
 */
#include "verandel/ui/WidgetStyle.h"

#include "verandel/UIMetrics.h"
#include "verandel/gui/ImageButton.h"
#include "verandel/gui/SliderBar.h"
#include "verandel/gui/TextWidget.h"

#include <algorithm>

WidgetStyle WidgetStyle::from(const UIMetrics& metrics, float uiScale, ofTrueTypeFont* font)
{
    WidgetStyle style;
    style.buttonSize = metrics.mButtonSize;
    style.margin = metrics.mMargin;
    style.iconBackground = metrics.mIconBackgroundPath;
    style.imageScale = metrics.mIconScale;
    style.tint = metrics.mIconColor;
    style.darkColor = metrics.mDarkColor;
    style.midColor = metrics.mMidColor;
    style.sliderBorder = ofColor(metrics.mBorderColor.r, metrics.mBorderColor.g, metrics.mBorderColor.b, 240);
    // Clamping the button size to at least 1 avoids division by zero. For example, margin 6 and
    // button 50 give hitA 1.12 and hitB 1.24.
    const float b = float(std::max(metrics.mButtonSize, 1));
    style.hitA = 1.0f + float(metrics.mMargin) / b;
    style.hitB = 1.0f + 2.0f * float(metrics.mMargin) / b;
    // The swatch border is truncated to an integer, so uiScale 1.5 gives 15 and 0.95 gives 9.
    style.swatchBorder = static_cast<int>(10 * uiScale);
    style.scale = uiScale;
    style.font = font;
    return style;
}

void WidgetStyle::applyFace(ImageButton& button, const std::string& image) const
{
    // A face gets the two different hit scales, while entries and swatches get hitA for both.
    button.setHitScale(hitA, hitB);
    button.setCornerRadius(float(buttonSize));
    button.setIconPath(iconBackground);
    button.setImageScale(imageScale);
    button.setImageColor(tint);
    button.setImagePath(image);
}

std::shared_ptr<ImageButton> WidgetStyle::makeEntry(const std::string& image) const
{
    auto entry = std::make_shared<ImageButton>();
    entry->setHitScale(hitA, hitA);
    entry->setIconPath(iconBackground);
    entry->setImageScale(imageScale);
    entry->setImageColor(tint);
    entry->setCornerRadius(float(buttonSize));
    entry->setImagePath(image);
    return entry;
}

std::shared_ptr<ImageButton> WidgetStyle::makeSwatch(const ofColor& fill) const
{
    auto swatch = std::make_shared<ImageButton>();
    swatch->setHitScale(hitA, hitA);
    swatch->setIconPath(iconBackground);
    swatch->setCornerRadius(float(buttonSize));
    // A swatch has no picture: its look comes from the border width and the fill colour.
    swatch->setBorderWidth(swatchBorder);
    swatch->setFillColor(fill);
    return swatch;
}

std::shared_ptr<Widget> WidgetStyle::makePanel() const
{
    auto panel = std::make_shared<Widget>();
    panel->setFillColor(ofColor(22, 22, 22, 226));
    panel->setCornerRadius(10 * scale);
    return panel;
}

std::shared_ptr<TextWidget> WidgetStyle::makeLabel(const std::string& text) const
{
    auto label = std::make_shared<TextWidget>();
    applyTextBox(*label, ofColor(0, 0, 0, 0));
    label->setAlpha(1.0);
    label->setText(text);
    // The label is fitted after the text is set, so its size matches that text with the style's
    // font and padding.
    label->fitToText();
    return label;
}

std::shared_ptr<TextWidget> WidgetStyle::makeValueLabel() const
{
    std::shared_ptr<TextWidget> label = makeLabel("99");
    label->setText("");
    return label;
}

void WidgetStyle::applyTextBox(TextWidget& text, const ofColor& fill) const
{
    text.setFont(font);
    text.setPadding(20 * scale);
    text.setFillColor(fill);
}

void WidgetStyle::applySlider(SliderBar& slider) const
{
    // Only colours and the corner radius are set here. Size, knob and ring widths come from the
    // layout.
    slider.setFillColor(ofColor(100, 100, 100, 255));
    slider.setBorderColor(sliderBorder);
    slider.setCornerRadius(40 * scale);
    slider.setKnobColor(ofColor(220, 220, 220, 255));
    slider.setOuterRingColor(ofColor(30, 30, 30, 255));
}
