// One of each widget in a test layer, drawn and saved as a picture to look at.
#include "test_event_log.h"
#include "test_gl_canvas.h"
#include "verandel/gui/CursorStrokeVisualizer.h"
#include "verandel/gui/CycleImageToggleButton.h"
#include "verandel/gui/GUIManager.h"
#include "verandel/gui/ImageButton.h"
#include "verandel/gui/MultipleColorPicker.h"
#include "verandel/gui/RadioImageDropdown.h"
#include "verandel/gui/RelativeSlider.h"
#include "verandel/gui/SliderBar.h"
#include "verandel/gui/TextWidget.h"
#include "verandel/gui/WidgetLayer.h"

#include "kit/ofTrueTypeFont.h"

#include <gtest/gtest.h>

// Builds one of each widget on a single layer, opens the drop-down, starts a drag on the strip and
// draws a cursor stroke. It then renders everything, saves the picture as a preview and probes a
// few pixels to check that each part was drawn in its place.
TEST(WidgetScreenshot, OneOfEachWidgetInALayer)
{
    guitest::prepareDrawing();
    ofTrueTypeFont font;
    // The test stops here if the font does not load, since the label is drawn with it.
    ASSERT_TRUE(font.load("sans-serif", 18));
    GUIManager manager;
    auto layer = manager.createLayer();
    const ofColor panel(60, 60, 70, 255);

    auto plain = std::make_shared<Widget>();
    layer->addWidget(plain);
    plain->setRect({20, 20, 120, 60});
    plain->setCornerRadius(12);
    plain->setFillColor(panel);
    plain->setBorderWidth(4);
    plain->setBorderColor(ofColor(230, 180, 40, 255));

    auto label = std::make_shared<TextWidget>();
    layer->addWidget(label);
    label->setFont(&font);
    label->setText("Verandel 42");
    label->setFillColor(panel);
    label->setCornerRadius(8);
    // fitToText sizes the label around (160, 50) as its centre.
    label->setRect({160, 50, 0, 0});
    label->fitToText();
    label->setRect(label->getRect());

    auto button = std::make_shared<ImageButton>();
    layer->addWidget(button);
    button->setIconPath(":/icons/icon-bg-iPad.png");
    button->setIconColor(ofColor(90, 90, 110, 255));
    button->setImageScale(0.7);
    button->setImagePath(":/icons/glow.png");
    button->setRect({20, 110, 80, 80});

    auto toggle = std::make_shared<CycleImageToggleButton>();
    layer->addWidget(toggle);
    toggle->addImage(":/icons/pause.png");
    toggle->addImage(":/icons/play.png");
    toggle->setRect({120, 110, 80, 80});
    // Index 1 shows the second image, play, which the probe at (160, 150) expects.
    toggle->setIndex(1);

    auto dropdown = std::make_shared<RadioImageDropdown>();
    layer->addWidget(dropdown);
    dropdown->setImagePath(":/icons/mode-circle.png");
    dropdown->setRect({220, 110, 80, 80});
    for (const char* icon : {":/icons/mode-circle.png", ":/icons/mode-hexa-full.png",
                             ":/icons/mode-square.png", ":/icons/mode-square-full.png"}) {
        auto option = std::make_shared<ImageButton>();
        option->setIconPath(":/icons/icon-bg-iPad.png");
        option->setIconColor(ofColor(90, 90, 110, 255));
        option->setImageScale(0.7);
        option->setImagePath(icon);
        dropdown->addOption(option);
    }
    dropdown->setOptionSpacing(6);

    auto slider = std::make_shared<SliderBar>();
    layer->addWidget(slider);
    slider->setRect({20, 520, 280, 30});
    slider->setMargin(15);
    slider->setFillColor(panel);
    slider->setCornerRadius(15);
    slider->setKnobSize(26);
    slider->setOuterRingWidth(3);
    slider->setRingWidth(2);
    slider->setRingColor(ofColor(0, 0, 0, 255));
    slider->setOuterRingColor(ofColor(255, 255, 255, 255));
    slider->setKnobColor(ofColor(230, 180, 40, 255));
    // On the 280 px bar with a 15 px margin the track runs from x 35 to 285; value 70 puts the
    // knob at 35 + 0.7 × 250 = 210, y 535, where the knob probe looks.
    slider->setValue(70);

    auto strip = std::make_shared<RelativeSlider>();
    layer->addWidget(strip);
    strip->setRect({0, 660, 1000, 40});
    strip->setRange(67.5);
    strip->setFillColor(ofColor(30, 30, 36, 255));
    strip->setDotSpacing(30);

    auto palette = std::make_shared<MultipleColorPicker>(5);
    layer->addWidget(palette);
    palette->setFillColor(panel);
    palette->setScale(0.8f);
    // The point (520, 320) is the wheel's centre: the probes sit 170 px above it, to its left and
    // below it.
    palette->setRect({520, 320, 0, 0});
    palette->setHSVColors({{10, 230, 255}, {40, 180, 255}, {90, 200, 255}, {150, 160, 255}, {200, 230, 255}});
    palette->setHarmonyMode(true);

    auto background = std::make_shared<MultipleColorPicker>(1);
    layer->addWidget(background);
    background->setFillColor(panel);
    background->setScale(0.55f);
    background->setRect({850, 260, 0, 0});
    background->setHSVColor(0, 140, 200, 180);

    auto trail = std::make_shared<CursorStrokeVisualizer>();
    // The trail is not added to the layer; it is drawn after the manager inside the render call.
    trail->setColor(ofColor(255, 255, 255, 160));

    // Open the drop-down, drag the strip and draw a stroke for the trail.
    MouseEvent open = guitest::press(260, 150);
    // (260, 150) is the centre of the drop-down's face, so this press opens its column.
    manager.dispatch(open);
    manager.draw();
    // Straight to the strip: through the manager the press would fold the drop-down.
    MouseEvent dragStart = guitest::press(500, 680);
    strip->onMouse(dragStart);
    // Half a second lets the column unfold and the strip's dots fade in before the render.
    manager.updateAnimations(0.5);
    for (int i = 0; i < 10; ++i) {
        const float x = 340.0f + 12 * i;
        // Ten points on a curve from (340, 600) to (448, 492), since y falls by 4i²/3 and i = 9
        // gives 108. The first point is sent as a press, so the trail records the moves that
        // follow.
        const float y = 600.0f - 4.0f * i * i / 3.0f;
        MouseEvent e = i == 0 ? guitest::press(x, y) : guitest::move(x, y);
        trail->onMouse(e);
    }
    // The probe at (5, 5) expects grey 20, the value passed as render's last argument.
    const ofPixels pixels = guitest::render(
        1000, 720,
        [&] {
            manager.draw();
            trail->draw();
        },
        20);
    const std::string path = guitest::savePreview(pixels, "widget_layer");
    std::cout << "screenshot: " << path << "\n";
    EXPECT_TRUE(dropdown->isOpen());

    // A few pixels of each drawing, placed by hand from the layout above; where a part is not
    // drawn the panel or the background shows instead.
    struct Probe
    {
        int x, y;
        ofColor expected;
        int tolerance;
        const char* what;
    };
    // Hue 0 sits at the top of the wheel, 270 on the left and 180 at the bottom. The swatches show
    // the set HSV colours in order, the first at x 410 and the last at x 630.
    const Probe probes[] = {
        {5, 5, ofColor(20, 20, 20), 0, "background"},
        {520, 150, ofColor(255, 0, 0), 8, "palette wheel, top: hue 0"},
        {350, 320, ofColor(128, 0, 255), 8, "palette wheel, left: hue 270"},
        {520, 490, ofColor(0, 255, 255), 8, "palette wheel, bottom: hue 180"},
        {850, 130, ofColor(255, 0, 0), 10, "background wheel, top"},
        {410, 100, ofColor::fromHsb(10, 230, 255), 3, "first swatch"},
        {630, 100, ofColor::fromHsb(200, 230, 255), 3, "last swatch"},
        {60, 150, ofColor(255, 255, 255), 3, "glow icon on the button"},
        // The round base is dark grey 62, tinted: 90 x 62 / 255 and 110 x 62 / 255.
        {30, 150, ofColor(22, 22, 27), 3, "round base of the button"},
        {160, 150, ofColor(255, 255, 255), 3, "play icon of the toggle"},
        {260, 150, ofColor(255, 255, 255), 3, "circle icon on the drop-down's face"},
        {210, 535, ofColor(230, 180, 40), 3, "slider knob at 70"},
    };
    // Each probe carries the name of its part, so a failure says which drawing is missing or out
    // of place.
    for (const Probe& p : probes)
        EXPECT_TRUE(guitest::rgbNear(pixels, p.x, p.y, p.expected, p.tolerance)) << p.what;
}
