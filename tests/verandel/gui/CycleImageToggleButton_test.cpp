/*
 * Tests the picture toggle through a wrapper that adds a number of pictures, records each index
 * its change callback reports and clicks with a press and a release inside its 20 x 20 hit box. A
 * click steps to the next picture and wraps to the first. setIndex wraps by the count and reports
 * even when the index stays the same. The first picture added is shown and reported as 0.
 */
#include "test_event_log.h"
#include "verandel/gui/CycleImageToggleButton.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
struct Toggle
{
    CycleImageToggleButton button;
    std::vector<int> reports;

    explicit Toggle(int pictures)
    {
        for (int i = 0; i < pictures; ++i)
            button.addImage(i % 2 ? ":/icons/play.png" : ":/icons/pause.png");
        button.setOnChange([this](int index) { reports.push_back(index); });
        button.setHitRect({0, 0, 20, 20});
    }

    void click()
    {
        MouseEvent down = guitest::press(10, 10);
        button.onMouse(down);
        MouseEvent up = guitest::release(10, 10);
        button.onMouse(up);
    }
};
} // namespace

TEST(CycleImageToggleButton, ClicksStepThroughThePicturesAndWrap)
{
    Toggle two(2);
    for (int i = 0; i < 3; ++i)
        two.click();
    // From index 0, three clicks on two pictures go 1, 0, 1, so the play picture is left showing.
    EXPECT_EQ(two.reports, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(two.button.getImagePath(), ":/icons/play.png");
    Toggle one(1);
    one.click();
    one.click();
    // With a single picture each click wraps straight back to 0 and is still reported.
    EXPECT_EQ(one.reports, (std::vector<int>{0, 0}));
}

TEST(CycleImageToggleButton, SetIndexWrapsAndReportsEvenWithoutChange)
{
    Toggle two(2);
    // 5 wraps to 5 modulo 2 = 1, the same index the next call sets.
    two.button.setIndex(5);
    two.button.setIndex(1);
    two.button.setIndex(-1);
    EXPECT_EQ(two.reports, (std::vector<int>{1, 1, 1})) << "-1 taken as unsigned is odd";
}

TEST(CycleImageToggleButton, FirstPictureIsShownAndLaterOnesChangeNothing)
{
    CycleImageToggleButton button;
    std::vector<int> reports;
    button.setOnChange([&](int index) { reports.push_back(index); });
    EXPECT_EQ(button.addImage(":/icons/pause.png"), 0);
    EXPECT_EQ(button.addImage(":/icons/play.png"), 1);
    EXPECT_EQ(reports, (std::vector<int>{0}));
    EXPECT_EQ(button.getIndex(), 0);
    EXPECT_EQ(button.getImagePath(), ":/icons/pause.png");
    EXPECT_EQ(button.getImageCount(), 2);
}

TEST(CycleImageToggleButton, EmptyToggleIgnoresSetIndex)
{
    CycleImageToggleButton button;
    int reports = 0;
    button.setOnChange([&](int) { ++reports; });
    // With no pictures there is nothing to wrap into, so the call reports nothing and the index
    // stays 0.
    button.setIndex(3);
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(button.getIndex(), 0);
}
