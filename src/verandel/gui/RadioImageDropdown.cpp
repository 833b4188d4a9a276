#include "verandel/gui/RadioImageDropdown.h"

#include "verandel/gui/GUIManager.h"

#include <algorithm>

RadioImageDropdown::RadioImageDropdown(bool noAutoSelect)
    : mNoAutoSelect(noAutoSelect),
      mAnimation(std::make_shared<AnimatedDouble>(static_cast<float>(kFadeSeconds), 0.0f, 1.0f))
{
    mAnimation->setValue(0.0);
}

int RadioImageDropdown::addOption(std::shared_ptr<ImageButton> option)
{
    if (!mClickInitialized) {
        mClickInitialized = true;
        setOnClick([this] {
            if (mOpen)
                close();
            else
                open();
        });
    }
    const int index = getOptionCount();
    mOptions.push_back(option);
    mOptionRects.emplace_back();
    layoutOptions();
    option->setOnClick([this, index] {
        selectOption(index, false);
        // The column folds from under the pointer, and the choice may bring in another screen:
        // the rest of a double click on the option must not reach what lies below it.
        if (mGUIManager)
            mGUIManager->swallowRestOfDoubleClick();
    });
    // A new option takes the column's state at once: folded, it is invisible and
    // must not catch presses before the next frame is drawn.
    applyOpenAmount(mAnimation->getValue());
    // The first selection is a change: before it nothing was selected.
    if (index == 0 && !mNoAutoSelect)
        selectOption(0, true);
    return index;
}

void RadioImageDropdown::selectOption(int index, bool force)
{
    if (index < 0 || index >= getOptionCount())
        return;
    if (index != mSelectedIndex || force) {
        mSelectedIndex = index;
        if (mOnChange)
            mOnChange(index);
    }
    if (mOnSelect)
        mOnSelect(mSelectedIndex);
    const bool keepOpen =
        std::find(mKeepOpenIndices.begin(), mKeepOpenIndices.end(), index) != mKeepOpenIndices.end();
    if (mCloseOnSelect && !keepOpen)
        close();
}

void RadioImageDropdown::open()
{
    mOpen = true;
    mAnimation->setRange(0.0, 1.0);
    if (mGUIManager)
        mGUIManager->addAnimation(mAnimation);
}

void RadioImageDropdown::close()
{
    if (!mOpen)
        return;
    mOpen = false;
    mAnimation->setRange(1.0, 0.0);
    if (mGUIManager)
        mGUIManager->addAnimation(mAnimation);
}

void RadioImageDropdown::setOptionSpacing(int spacing)
{
    mOptionSpacing = spacing;
    layoutOptions();
}

void RadioImageDropdown::layoutOptions()
{
    // Options are the face's size and hang below it in a column.
    for (std::size_t i = 0; i < mOptions.size(); ++i) {
        mOptionRects[i] = ofRectangle(mRect.x, mRect.y + (mRect.height + mOptionSpacing) * (i + 1),
                                      mRect.width, mRect.height);
        mOptions[i]->setRect(mOptionRects[i]);
    }
}

void RadioImageDropdown::setRotation(double degrees)
{
    ImageButton::setRotation(degrees);
    setOptionsRotation(degrees);
}

void RadioImageDropdown::setOptionsRotation(double degrees)
{
    for (const auto& option : mOptions)
        option->setRotation(degrees);
}

void RadioImageDropdown::applyOpenAmountIfChanged(double amount)
{
    if (amount != mLastAmount)
        applyOpenAmount(amount);
}

void RadioImageDropdown::applyOpenAmount(double amount)
{
    // Option i starts to show at i x step and is fully shown kOptionFadeShare later;
    // the last one reaches 1 exactly at amount 1.
    mLastAmount = amount;
    const double step = (1.0 - kOptionFadeShare) / getOptionCount();
    const double k = 1.0 / (step + kOptionFadeShare);
    const bool shown = amount > 0.0;
    for (std::size_t i = 0; i < mOptions.size(); ++i) {
        mOptions[i]->setAlpha(std::clamp((amount - i * step) * k, 0.0, 1.0));
        mOptions[i]->setEnabled(shown);
        mOptions[i]->setBlocksEvents(shown);
    }
}

void RadioImageDropdown::draw()
{
    applyOpenAmountIfChanged(mAnimation->getValue());
    for (const auto& option : mOptions)
        option->draw();
    ImageButton::draw();
}

bool RadioImageDropdown::onMouse(MouseEvent& e)
{
    // A column that folds still shows while it fades, but its options take nothing more.
    for (std::size_t i = mOptions.size(); mOpen && i-- > 0;) {
        const std::shared_ptr<ImageButton> option = mOptions[i];
        option->onMouse(e);
    }
    const bool wasOpen = mOpen;
    Widget::onMouse(e);
    // Any press folds an open column, but the rest of a click an action took whole closes nothing.
    if (e.type == MouseEvent::PRESS && !e.swallowed && wasOpen)
        close();
    return e.consumed;
}
