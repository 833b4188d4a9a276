#pragma once

#include "verandel/gui/AnimatedDouble.h"
#include "verandel/gui/ImageButton.h"
#include "verandel/gui/TextWidget.h"

#include <memory>
#include <string>

class ofTrueTypeFont;

// One artwork in the gallery: its thumbnail, a delete and a duplicate button in the
// top-right corner and a size caption along the bottom edge. The buttons and the
// caption show while the pointer is over the tile. The gallery gives the tile its
// picture and the taps of the tile and of both buttons.
class WidgetGalleryTile : public ImageButton
{
public:
    // Corner offsets in plain pixels: they do not grow with the interface scale.
    static constexpr float kButtonInset = 10.0f;
    static constexpr float kButtonGap = 10.0f;
    static constexpr float kCaptionLift = 5.0f;
    // The hover fade takes 0.2 s at a fixed 1/30 s per frame, whatever the frame time:
    // counted in whole frames, so it ends exactly on the sixth.
    static constexpr float kHoverFrames = 6.0f;

    WidgetGalleryTile(ofTrueTypeFont* font, const std::string& caption);
    WidgetGalleryTile(const WidgetGalleryTile&) = delete;
    WidgetGalleryTile& operator=(const WidgetGalleryTile&) = delete;

    void draw() override;
    void update() override;
    bool isAnimating() const override { return !mHover.isFinished(); }
    bool onMouse(MouseEvent& e) override;
    void setRect(const ofRectangle& rect) override;

    void setName(const std::string& name) { mName = name; }
    const std::string& getName() const { return mName; }
    // Opacity of the buttons and the caption, 0 to 1.
    double getHover() const { return mHover.getValue(); }
    const TextWidget& getCaption() const { return *mCaption; }

    // The gallery sets their taps.
    std::shared_ptr<ImageButton> mDeleteButton;
    std::shared_ptr<ImageButton> mDuplicateButton;

private:
    AnimatedDouble mHover{kHoverFrames};
    std::unique_ptr<TextWidget> mCaption;
};
