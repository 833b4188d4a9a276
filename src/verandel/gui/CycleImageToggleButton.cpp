#include "verandel/gui/CycleImageToggleButton.h"

int CycleImageToggleButton::addImage(const std::string& path)
{
    if (!mClickInitialized)
        initializeOnClick();
    mImages.push_back(path);
    if (mImages.size() == 1)
        setIndex(0);
    return getImageCount() - 1;
}

void CycleImageToggleButton::setIndex(int index)
{
    if (mImages.empty())
        return;
    // Taken as unsigned, as the saved state always was.
    mIndex = static_cast<int>(static_cast<unsigned>(index) % mImages.size());
    setImagePath(mImages[mIndex]);
    if (mOnChange)
        mOnChange(mIndex);
}

void CycleImageToggleButton::initializeOnClick()
{
    mClickInitialized = true;
    // The step happens at the press, so a press that turns into a drag still toggles.
    setOnClick([this] { setIndex((mIndex + 1) % getImageCount()); });
}
