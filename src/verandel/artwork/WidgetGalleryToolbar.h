#pragma once

#include "verandel/gui/ImageButton.h"
#include "verandel/gui/TextWidget.h"

#include <memory>

// The strip across the top of the gallery: the new-artwork button at the left, the
// title in the middle, and the help, window and exit buttons at the right. It lays
// out, draws and routes events; the application gives the title its text and the
// buttons their taps. It consumes nothing its buttons do not.
class WidgetGalleryToolbar : public Widget
{
public:
    // Plain pixels above and below the buttons: they do not grow with the interface scale.
    static constexpr float kButtonTop = 15.0f;

    WidgetGalleryToolbar();
    WidgetGalleryToolbar(const WidgetGalleryToolbar&) = delete;
    WidgetGalleryToolbar& operator=(const WidgetGalleryToolbar&) = delete;

    void draw() override;
    void update() override {}
    bool onMouse(MouseEvent& e) override;
    void setRect(const ofRectangle& rect) override;

    // The buttons' height with kButtonTop above and below them.
    int getHeight() const;
    void layout();

    std::shared_ptr<ImageButton> mExitButton;
    std::shared_ptr<ImageButton> mWindowButton;
    std::shared_ptr<ImageButton> mHelpButton;
    std::shared_ptr<ImageButton> mNewButton;
    std::shared_ptr<TextWidget> mTitle;
};
