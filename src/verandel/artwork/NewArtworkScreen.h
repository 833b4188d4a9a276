#pragma once
// The new-artwork screen: seven rows of canvas sizes in their own layer over the gallery.
// A tap on a row reports its size; a release anywhere else dismisses the screen.

#include "verandel/Size.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

class ofTrueTypeFont;
class WidgetLayer;

struct CanvasSizePreset
{
    std::string label;
    int width = 0;
    int height = 0;
};

// The keys of the rows, top to bottom.
inline const std::array<std::string, 7> kCanvasPresetKeys = {"screen", "square", "hd720", "hd1080",
                                                             "3k",     "3k_sq",  "4k"};

// The presets for a screen of this size: the screen itself, its square, and fixed sizes.
std::map<std::string, CanvasSizePreset> canvas_size_presets(int screenWidth, int screenHeight);

// Adds the name and the dimensions of one row to the layer; both hide the layer on a
// release outside them, and a tap on either hides it and reports the size.
void add_preset_row(WidgetLayer& layer, ofTrueTypeFont* font, float scale, const CanvasSizePreset& preset,
                    int index, const std::function<void(const bw::Size&)>& onSize);

// Fills the layer with the rows for the screen's size and hides it; an empty layer
// pointer is left alone.
void fill_new_artwork_layer(const std::shared_ptr<WidgetLayer>& layer, ofTrueTypeFont* font, float scale,
                            int screenWidth, int screenHeight,
                            const std::function<void(const bw::Size&)>& onSize);
