/*
 * Turns the window size, interface scale and metrics into a rectangle for every painting-window
 * widget. Small helpers unite, grow and place rectangles relative to sliders. Sliders are placed
 * before the labels and panels that read their rectangles. Every widget in PaintingWidgets must be
 * built before layout_painting_widgets runs, because it dereferences each pointer without
 * checking.
 */
#include "verandel/ui/ScreenLayout.h"

#include "verandel/UIMetrics.h"
#include "verandel/ui/PaintingWidgets.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Slider knob and ring at scale 1 before the panels' shrink factor.
constexpr float kKnobBase = 42.0f;
constexpr float kRingBase = 6.0f;
// For example, at scale 1 the knob is int(42 × 0.72) = 30 pixels and the ring is int(6 × 0.72) =
// 4.
constexpr float kSliderShrink = 0.72f;
constexpr float kSliderWidth = 237.6f;
// Unscaled gaps around the labels and inside the panels.
constexpr float kLabelGap = 5.0f;
constexpr float kPanelPadding = 10.0f;
constexpr float kBrushPanelFoot = 20.0f;

// Returns the bounding box of both rectangles, so sizes are assumed non-negative.
ofRectangle united(const ofRectangle& a, const ofRectangle& b)
{
    const float x0 = std::min(a.x, b.x);
    const float y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.width, b.x + b.width);
    const float y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The smallest rectangle holding every widget's rectangle.
ofRectangle bounds(std::initializer_list<const Widget*> widgets)
{
    // The list must be non-empty. The first widget seeds the box, and uniting it with itself
    // leaves the box unchanged.
    ofRectangle box = (*widgets.begin())->getRect();
    for (const Widget* widget : widgets) {
        box = united(box, widget->getRect());
    }
    return box;
}

ofRectangle grown(ofRectangle r, float by)
{
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

// Puts the label's right edge kLabelGap to the left of the target and lifts it by kLabelGap,
// keeping the label's own size.
void place_left_of(TextWidget& label, const ofRectangle& t)
{
    const ofRectangle own = label.getRect();
    label.setRect({t.x - own.width - kLabelGap, t.y - kLabelGap, own.width, own.height});
}

void place_right_of(TextWidget& label, const ofRectangle& t)
{
    const ofRectangle own = label.getRect();
    label.setRect({t.x + t.width + kLabelGap, t.y - kLabelGap, own.width, own.height});
}

} // namespace

LayoutInput LayoutInput::from(const UIMetrics& metrics, int windowW, int windowH, float uiScale)
{
    LayoutInput in;
    in.windowW = windowW;
    in.windowH = windowH;
    in.scale = uiScale;
    in.buttonSize = metrics.mButtonSize;
    in.margin = metrics.mMargin;
    in.optionSpacing = metrics.mOptionSpacing;
    in.panelWidth = metrics.mPanelWidth;
    return in;
}

void layout_painting_widgets(PaintingWidgets& w, const LayoutInput& in)
{
    const int W = in.windowW;
    const int H = in.windowH;
    const float s = in.scale;
    const int b = in.buttonSize;
    const float bf = float(b);
    // With buttonSize 50 and margin 6, each toolbar button sits 56 pixels from the next.
    const int step = in.margin + b;
    const int top = in.margin - 1;
    // Example with W 1280 and panelWidth 260: xL = 380 and xR = 850. The left buttons sit at 380,
    // 436, 492 and 548. The right buttons sit at 682, 738, 794 and 850, leaving the centre for the
    // toolbar toggle at 615.
    const int xL = W / 2 - in.panelWidth;
    const int xR = W / 2 + in.panelWidth - b;
    const int knob = static_cast<int>(kKnobBase * s * kSliderShrink);
    const int ring = static_cast<int>(kRingBase * s * kSliderShrink);
    const float sw = std::min(float(W), kSliderWidth * s);
    // The slider height combines a scaled base with 1.1 knobs: at scale 1 this is 10 + 33 = 43.
    // The slider's margin is set to half this height.
    const float sh = 10.0f * s + 1.1f * float(knob);

    const ofRectangle window(0, 0, float(W), float(H));
    const ofRectangle centre(float(W / 2), float(H / 2), 0, 0);
    auto button = [&](int x) { return ofRectangle(float(x), float(top), bf, bf); };
    auto placeSlider = [&](SliderBar& slider, float y) {
        slider.setRect({(float(W) - sw) * 0.5f, y, sw, sh});
        slider.setBorderWidth(5.0 * s);
        slider.setMargin(sh * 0.5);
        slider.setKnobSize(knob);
        slider.setOuterRingWidth(ring);
    };
    auto placeDropdown = [&](RadioImageDropdown& dropdown, int x) {
        dropdown.setRect(button(x));
        dropdown.setOptionSpacing(in.optionSpacing);
    };

    // The screens and cursor trail cover the whole window. The toast and both pickers get a
    // zero-size rectangle at the window centre.
    Widget* const screens[] = {w.mSplashBackdrop.get(),  w.mSplashImage.get(),  w.mHelpImage.get(),
                               w.mCreditsBackdrop.get(), w.mCreditsImage.get(), w.mCursorTrail.get()};
    for (Widget* screen : screens) {
        screen->setRect(window);
    }
    w.mToastText->setRect(centre);

    placeDropdown(*w.mBackgroundDropdown, xL);
    w.mBackgroundPicker->setRect(centre);
    w.mBackgroundPicker->setScale(kSliderShrink * s);
    w.mGradientToggle->setRect(button(xL + step));
    placeDropdown(*w.mPaletteDropdown, xL + 2 * step);
    w.mColorPicker->setRect(centre);
    w.mColorPicker->setScale(kSliderShrink * s);
    placeDropdown(*w.mBrushDropdown, xL + 3 * step);
    // The toggle is centred horizontally and sits at y 0, not at the toolbar's top offset.
    w.mToolbarToggle->setRect({float(W / 2 - b / 2), 0, bf, bf});
    placeDropdown(*w.mOverflowMenu, xR);
    // The rotation strip is the full window width and 80 × scale high, on the bottom edge.
    const int stripHeight = static_cast<int>(80 * s);
    w.mRotationSlider->setRect({0, float(H - stripHeight), float(W), float(stripHeight)});
    w.mPauseToggle->setRect(button(xR - step));

    // The glow slider's top is 2.26 buttons down, which is 113 for b = 50. Its panel is the padded
    // box around the slider and both labels.
    placeSlider(*w.mGlowSlider, 2.26f * bf);
    place_left_of(*w.mGlowLabel, w.mGlowSlider->getRect());
    place_right_of(*w.mGlowValueLabel, w.mGlowSlider->getRect());
    w.mGlowPanel->setRect(
        grown(bounds({w.mGlowSlider.get(), w.mGlowLabel.get(), w.mGlowValueLabel.get()}), kPanelPadding));
    w.mGlowButton->setRect(button(xR - 2 * step));

    // From the top: size, opacity, lines, span.
    struct Row
    {
        SliderBar* slider;
        TextWidget* label;
        TextWidget* value;
        int row;
    };
    // The listed order differs from the visual order. Each slider's row number sets its y as row ×
    // 1.2b + 3.5b. With b = 50, size is at 175, opacity at 235, lines at 295 and span at 355.
    const Row rows[] = {{w.mLinesSlider.get(), w.mLinesLabel.get(), w.mLinesValueLabel.get(), 2},
                        {w.mSizeSlider.get(), w.mSizeLabel.get(), w.mSizeValueLabel.get(), 0},
                        {w.mSpanSlider.get(), w.mSpanLabel.get(), w.mSpanValueLabel.get(), 3},
                        {w.mOpacitySlider.get(), w.mOpacityLabel.get(), w.mOpacityValueLabel.get(), 1}};
    // All sliders are placed first, so the later label passes read final slider rectangles.
    for (const Row& r : rows) {
        placeSlider(*r.slider, float(r.row) * bf * 1.2f + bf * 3.5f);
    }
    for (const Row& r : rows) {
        place_left_of(*r.label, r.slider->getRect());
    }
    for (const Row& r : rows) {
        place_right_of(*r.value, r.slider->getRect());
    }
    const ofRectangle size = w.mSizeSlider->getRect();
    // The brush icon sits 1.2 buttons above the size slider. The name label starts 0.8 buttons to
    // the icon's right, at 0.98 of the icon's y.
    w.mBrushTypeIcon->setRect({size.x + 0.2f * bf, size.y - 1.2f * bf, bf, bf});
    const ofRectangle icon = w.mBrushTypeIcon->getRect();
    const ofRectangle name = w.mBrushNameLabel->getRect();
    w.mBrushNameLabel->setRect({icon.x + 0.8f * bf, 0.98f * icon.y, name.width, name.height});

    ofRectangle content =
        bounds({w.mLinesSlider.get(), w.mSizeSlider.get(), w.mSpanSlider.get(), w.mOpacitySlider.get(),
                w.mLinesLabel.get(), w.mSizeLabel.get(), w.mSpanLabel.get(), w.mOpacityLabel.get(),
                w.mLinesValueLabel.get(), w.mSizeValueLabel.get(), w.mSpanValueLabel.get(),
                w.mOpacityValueLabel.get(), w.mBrushTypeIcon.get(), w.mBrushNameLabel.get()});
    content = grown(content, kPanelPadding);
    // The reset button is centred horizontally just below the padded content box. The panel then
    // unites both and adds a foot.
    w.mBrushResetButton->setRect(
        {content.x + content.width * 0.5f - bf * 0.5f, content.y + content.height, bf, bf});
    ofRectangle panel = united(content, w.mBrushResetButton->getRect());
    panel.height += kBrushPanelFoot;
    w.mBrushPanel->setRect(panel);

    placeDropdown(*w.mSymmetryDropdown, xR - 3 * step);
}
