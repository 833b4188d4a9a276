#pragma once

#include "verandel/gui/ImageButton.h"

#include <functional>
#include <string>
#include <vector>

// An image button that steps through its pictures: every click (a press inside)
// shows the next one, wrapping after the last, and reports the new index.
class CycleImageToggleButton : public ImageButton
{
public:
    CycleImageToggleButton() = default;
    // The click callback refers to this object.
    CycleImageToggleButton(const CycleImageToggleButton&) = delete;
    CycleImageToggleButton& operator=(const CycleImageToggleButton&) = delete;

    // Returns the new picture's index; the first picture is shown at once.
    int addImage(const std::string& path);
    // Wraps the index into the pictures and reports it, changed or not. Without
    // pictures there is nothing to show and nothing happens.
    void setIndex(int index);
    int getIndex() const { return mIndex; }
    int getImageCount() const { return static_cast<int>(mImages.size()); }
    void setOnChange(std::function<void(int)> callback) { mOnChange = std::move(callback); }

private:
    void initializeOnClick();

    std::vector<std::string> mImages;
    int mIndex = 0;
    std::function<void(int)> mOnChange;
    bool mClickInitialized = false;
};
