/*
 * Builds the new-artwork layer's rows. fill_new_artwork_layer gets the presets for the screen's
 * size, walks kCanvasPresetKeys in order, and passes each preset with its index to add_preset_row.
 * add_preset_row adds two text widgets per row, the name and the dimensions, and wires their taps.
 * The layer is left hidden, and both widgets of every row hide it again on a tap or on a release
 * outside them.
 */
#include "verandel/artwork/NewArtworkScreen.h"

#include "verandel/artwork/GalleryFolder.h"
#include "verandel/gui/TextWidget.h"
#include "verandel/gui/WidgetLayer.h"

#include <algorithm>

std::map<std::string, CanvasSizePreset> canvas_size_presets(int screenWidth, int screenHeight)
{
    // The "square" preset uses the shorter side, so 1920x1080 gives 1080x1080.
    const int side = std::min(screenWidth, screenHeight);
    return {
        {"screen", {"Full Screen", screenWidth, screenHeight}},
        {"square", {"Square Screen", side, side}},
        {"hd720", {"HD", 1280, 720}},
        {"hd1080", {"Full HD", 1920, 1080}},
        {"3k", {"3K 4:3", 3072, 2304}},
        {"3k_sq", {"3K Square", 3072, 3072}},
        {"4k", {"4K 16:9", 4096, 2160}},
    };
}

void add_preset_row(WidgetLayer& layer, ofTrueTypeFont* font, float scale, const CanvasSizePreset& preset,
                    int index, const std::function<void(const bw::Size&)>& onSize)
{
    // Positions are scaled and then cut to whole pixels; the row height is scaled but not cut. For
    // scale 1.5 and index 2, y = s(50) + s(40) * 2 = 75 + 60 * 2 = 195.
    const auto s = [scale](float value) { return static_cast<int>(value * scale); };
    const ofRectangle row(static_cast<float>(s(75)), static_cast<float>(s(50) + s(40) * index),
                          static_cast<float>(s(380)), 36.0f * scale);
    const bw::Size size{preset.width, preset.height};
    // The tap handlers outlive this call, so they keep the layer through this pointer, and the
    // size and callback by value.
    WidgetLayer* owner = &layer;

    auto addText = [&](const ofRectangle& rect, float padding, const ofColor& fill, const std::string& text) {
        auto widget = std::make_shared<TextWidget>();
        widget->setFont(font);
        widget->setRect(rect);
        widget->setPadding(padding);
        widget->setFillColor(fill);
        widget->setCornerRadius(5.0f * scale);
        widget->setAlpha(1.0);
        widget->setText(text);
        widget->setOnTap([owner, onSize, size] {
            owner->setVisible(false);
            onSize(size);
        });
        widget->setOnReleaseOutside([owner] { owner->setVisible(false); });
        layer.addWidget(widget);
    };
    // The grey name bar spans the whole row; the dimensions lie over it, unfilled.
    addText(row, 12.0f * scale, ofColor(60, 60, 60, 255), preset.label);
    addText(ofRectangle(row.x + 200.0f * scale, row.y, 100.0f * scale, row.height), 10.0f * scale,
            ofColor(0, 0, 0, 0), size_caption(preset.width, preset.height));
}

void fill_new_artwork_layer(const std::shared_ptr<WidgetLayer>& layer, ofTrueTypeFont* font, float scale,
                            int screenWidth, int screenHeight,
                            const std::function<void(const bw::Size&)>& onSize)
{
    if (!layer) {
        return;
    }
    const std::map<std::string, CanvasSizePreset> presets = canvas_size_presets(screenWidth, screenHeight);
    // Each key in kCanvasPresetKeys is a key of the preset map, so at() finds every row; the index
    // sets the row's place.
    for (std::size_t i = 0; i < kCanvasPresetKeys.size(); ++i) {
        add_preset_row(*layer, font, scale, presets.at(kCanvasPresetKeys[i]), static_cast<int>(i), onSize);
    }
    layer->setVisible(false);
}
