#pragma once

#include "verandel/gui/AnimatedDouble.h"
#include "verandel/gui/ImageButton.h"

#include <functional>
#include <memory>
#include <vector>

// An image button (the face) that unfolds a column of option buttons below itself
// with a staggered fade. A press on the face opens or closes the column; a press
// on an option selects it (one selected option, like a radio group). The options
// belong to the drop-down, not to a layer: it draws them, passes them the events
// and sets their opacity itself, so fading the face's layer does not fade them.
//
// Every press while the column is open folds it, wherever it lands; the press
// goes on to the widgets below unless an option or the face consumed it. Once
// folding, the options take no events.
class RadioImageDropdown : public ImageButton
{
public:
    // Length of the unfolding and folding fade, in seconds.
    static constexpr double kFadeSeconds = 0.3;
    // Of the open amount 0 to 1, the fade of each option takes this share, and
    // the starts of all options are spread over the rest.
    static constexpr double kOptionFadeShare = 0.4;

    explicit RadioImageDropdown(bool noAutoSelect = false);
    // The callbacks refer to this object.
    RadioImageDropdown(const RadioImageDropdown&) = delete;
    RadioImageDropdown& operator=(const RadioImageDropdown&) = delete;

    void draw() override;
    bool onMouse(MouseEvent& e) override;
    // Turns the face and every option.
    void setRotation(double degrees) override;

    // Returns the new option's index.
    int addOption(std::shared_ptr<ImageButton> option);
    // An index outside the options is ignored.
    void selectOption(int index, bool force);
    // Needs the face to be in a layer, whose manager runs the fade.
    void open();
    void close();
    // Re-lays the options below the face; call after moving the face.
    void setOptionSpacing(int spacing);
    void addKeepOpenIndex(int index) { mKeepOpenIndices.push_back(index); }
    void setCloseOnSelect(bool close) { mCloseOnSelect = close; }
    bool isOpen() const { return mOpen; }
    std::shared_ptr<ImageButton> getOption(int index) const { return mOptions.at(index); }
    int getOptionCount() const { return static_cast<int>(mOptions.size()); }
    int getSelectedIndex() const { return mSelectedIndex; }
    void setOnSelect(std::function<void(int)> callback) { mOnSelect = std::move(callback); }
    void setOnChange(std::function<void(int)> callback) { mOnChange = std::move(callback); }
    void setAnimationDuration(double seconds) { mAnimation->setDuration(seconds); }
    void setOptionsRotation(double degrees);
    double getOpenAmount() const { return mAnimation->getValue(); }
    void applyOpenAmountIfChanged(double amount);

private:
    void layoutOptions();
    void applyOpenAmount(double amount);

    std::vector<std::shared_ptr<ImageButton>> mOptions;
    std::vector<ofRectangle> mOptionRects;
    int mSelectedIndex = 0;
    int mOptionSpacing = 0;
    std::function<void(int)> mOnSelect;
    std::function<void(int)> mOnChange;
    bool mClickInitialized = false;
    bool mOpen = false;
    bool mNoAutoSelect;
    std::shared_ptr<AnimatedDouble> mAnimation;
    double mLastAmount = -1.0;
    bool mCloseOnSelect = true;
    std::vector<int> mKeepOpenIndices;
};
