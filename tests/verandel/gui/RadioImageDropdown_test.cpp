/*
 * Drives a RadioImageDropdown through a GUIManager with real press and release events. It checks
 * where the options hang, how they fade in one after another, which presses open, select and fold
 * the column, and what each selection reports. The Dropdown fixture builds the scene fresh for
 * every test. Its tap helper sends a press and a release and then settles the fade, so after each
 * tap the open amount sits at exactly 0 or 1. Presses the column does not take fall through to a
 * wide widget in the lower layer, whose clicks land in the same event log as the selections.
 */
#include "test_event_log.h"
#include "verandel/gui/GUIManager.h"
#include "verandel/gui/RadioImageDropdown.h"
#include "verandel/gui/WidgetLayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using guitest::press;
using guitest::release;

namespace {

// A face at (0, 0, 40, 40) with options hanging below it every 50 px (spacing
// 10), a wide "below" widget under everything in a lower layer, and the
// callbacks recorded.
struct Dropdown
{
    GUIManager manager;
    std::shared_ptr<WidgetLayer> lower = manager.createLayer();
    std::shared_ptr<WidgetLayer> layer = manager.createLayer();
    // Covers every point the tests press, so any press the dropdown lets through is logged as
    // below.click.
    std::shared_ptr<Widget> below = std::make_shared<Widget>();
    std::shared_ptr<RadioImageDropdown> dropdown;
    guitest::EventLog log;

    explicit Dropdown(int options, bool noAutoSelect = false)
        : dropdown(std::make_shared<RadioImageDropdown>(noAutoSelect))
    {
        lower->addWidget(below);
        below->setRect({-1000, -1000, 3000, 3000});
        below->setOnClick([this] { log.add("below.click"); });
        layer->addWidget(dropdown);
        dropdown->setRect({0, 0, 40, 40});
        dropdown->setOnSelect([this](int i) { log.add("select" + std::to_string(i)); });
        dropdown->setOnChange([this](int i) { log.add("change" + std::to_string(i)); });
        // Without noAutoSelect the first option added is selected at once, so a fresh fixture's
        // log already holds change0 select0; tests that care call log.take() first.
        for (int i = 0; i < options; ++i) {
            const int index = dropdown->addOption(std::make_shared<ImageButton>());
            EXPECT_EQ(index, i) << "addOption returns the new option's index";
        }
        // With the 40 px face and spacing 10, option i spans y 50(i+1) to 50(i+1)+40; option 2,
        // for example, spans 150 to 190, and optionY gives its centre 170.
        dropdown->setOptionSpacing(10);
    }

    // Presses and releases at a point, then lets the fade run to its end.
    void tap(float x, float y)
    {
        MouseEvent down = press(x, y);
        manager.dispatch(down);
        MouseEvent up = release(x, y);
        manager.dispatch(up);
        settle();
    }

    // Ten steps of 0.05 s give the animation 0.5 s, more than the 0.3 s a full fold or unfold
    // takes at the rate ReversingMidwayTurnsBackFromWhereItStands measures; the last call hands
    // the settled amount to applyOpenAmountIfChanged.
    void settle()
    {
        for (int i = 0; i < 10; ++i)
            manager.updateAnimations(0.05);
        dropdown->applyOpenAmountIfChanged(dropdown->getOpenAmount());
    }

    // The centre of option i.
    static float optionY(int i) { return 50.0f * (i + 1) + 20.0f; }
};

} // namespace

TEST(RadioImageDropdown, OptionsHangBelowTheFaceAndFadeInStaggered)
{
    Dropdown d(4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(d.dropdown->getOption(i)->getRect(), ofRectangle(0, 50.0f * (i + 1), 40, 40))
            << "option " << i;
    // The expected alphas follow (0.5 − 0.15·i) / 0.55: option 0 gets 0.5/0.55 ≈ 0.909 and option
    // 3 gets 0.05/0.55 ≈ 0.091. Option 3 reaches 1 only at amount 1, since (1 − 0.45)/0.55 = 1.
    d.dropdown->applyOpenAmountIfChanged(0.5);
    // step 0.15, k = 1 / 0.55
    const double expected[] = {0.909, 0.636, 0.364, 0.091};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(d.dropdown->getOption(i)->getAlpha(), expected[i], 0.0005) << "option " << i;
    d.dropdown->applyOpenAmountIfChanged(1.0);
    EXPECT_DOUBLE_EQ(d.dropdown->getOption(3)->getAlpha(), 1.0) << "the last option is full exactly at 1";
}

TEST(RadioImageDropdown, FoldedOptionsAreInertFromTheStart)
{
    Dropdown d(3);
    d.log.take();
    // Only the press is sent: the lower widget reports its click on the press itself, and folded
    // option 1 lets the press go past it.
    MouseEvent down = press(20, Dropdown::optionY(1));
    d.manager.dispatch(down);
    EXPECT_EQ(d.log.take(), "below.click") << "an invisible option must not catch the press";
    EXPECT_EQ(d.dropdown->getSelectedIndex(), 0);
}

// A double click on an option: the first click selects it and the column folds; the second,
// while the options still fade out, belongs to it: it selects nothing more, nor does it reach
// what lies below the column.
TEST(RadioImageDropdown, FoldingOptionsTakeNoMorePresses)
{
    Dropdown d(3);
    d.tap(20, 20);
    d.log.take();
    // Each click is followed by one 0.05 s step only, so the fold is still under way: about 1 −
    // 0.05/0.3 ≈ 0.83 open after the first click and ≈ 0.67 after the second.
    for (const char* click : {"first", "second"}) {
        MouseEvent down = press(20, Dropdown::optionY(2));
        d.manager.dispatch(down);
        MouseEvent up = release(20, Dropdown::optionY(2));
        d.manager.dispatch(up);
        d.manager.updateAnimations(0.05);
        EXPECT_GT(d.dropdown->getOpenAmount(), 0.0) << click << ": still fading out";
    }
    // One selection and no below.click: the second click selected nothing and did not reach the
    // lower widget.
    EXPECT_EQ(d.log.take(), "change2 select2");
    EXPECT_FALSE(d.dropdown->isOpen());
}

// An action that opens the column and takes its click whole: the second click of its double
// click, swallowed, leaves the column open, as it leaves every panel an action brings in.
TEST(RadioImageDropdown, ASwallowedPressFoldsNothing)
{
    Dropdown d(3);
    std::shared_ptr<WidgetLayer> top = d.manager.createLayer();
    auto opener = std::make_shared<Widget>();
    top->addWidget(opener);
    opener->setRect({500, 500, 40, 40});
    opener->setOnTap([&d] {
        d.dropdown->open();
        // Marks the rest of this double click as swallowed, so the next tap at the same spot does
        // not fold the column just opened.
        d.manager.swallowRestOfDoubleClick();
    });
    d.tap(520, 520);
    ASSERT_TRUE(d.dropdown->isOpen());
    d.tap(520, 520);
    EXPECT_TRUE(d.dropdown->isOpen()) << "the second click of the double click";
    // (600, 600) lies outside the opener, so this press is not swallowed and folds the column.
    d.tap(600, 600);
    EXPECT_FALSE(d.dropdown->isOpen()) << "a click of its own folds it";
}

TEST(RadioImageDropdown, PressesOpenSelectAndFold)
{
    Dropdown d(3);
    EXPECT_EQ(d.log.take(), "change0 select0") << "the first option is selected when added";
    d.tap(20, 20);
    EXPECT_TRUE(d.dropdown->isOpen());
    EXPECT_DOUBLE_EQ(d.dropdown->getOpenAmount(), 1.0);
    EXPECT_EQ(d.log.take(), "");
    d.tap(20, Dropdown::optionY(2));
    EXPECT_EQ(d.log.take(), "change2 select2");
    EXPECT_FALSE(d.dropdown->isOpen());
    EXPECT_DOUBLE_EQ(d.dropdown->getOpenAmount(), 0.0);
    // The first tap opens the column and the second, on the face, folds it; neither selects, so
    // the log stays empty.
    d.tap(20, 20);
    d.tap(20, 20);
    EXPECT_FALSE(d.dropdown->isOpen()) << "a second press on the face folds the column";
    EXPECT_EQ(d.log.take(), "");
}

TEST(RadioImageDropdown, PressOnTheEmptyScreenFoldsAndGoesOn)
{
    Dropdown d(2);
    d.tap(20, 20);
    d.log.take();
    MouseEvent down = press(500, 500);
    // dispatch reports the press as handled even though the column folded on it, and the lower
    // widget still gets its click.
    EXPECT_TRUE(d.manager.dispatch(down));
    EXPECT_EQ(d.log.take(), "below.click");
    EXPECT_FALSE(d.dropdown->isOpen());
}

TEST(RadioImageDropdown, KeepOpenOptionPressedStillFolds)
{
    Dropdown d(3);
    d.dropdown->addKeepOpenIndex(1);
    d.tap(20, 20);
    d.log.take();
    d.tap(20, Dropdown::optionY(1));
    EXPECT_EQ(d.log.take(), "change1 select1");
    EXPECT_FALSE(d.dropdown->isOpen());
    // Selected by code while open, the keep-open option spares the column.
    d.tap(20, 20);
    // Selecting keep-open index 1 by code leaves the column open; selecting 0, which is not marked
    // keep-open, folds it.
    d.dropdown->selectOption(1, false);
    EXPECT_TRUE(d.dropdown->isOpen());
    d.dropdown->selectOption(0, false);
    EXPECT_FALSE(d.dropdown->isOpen());
}

TEST(RadioImageDropdown, SelectionCallbacks)
{
    struct Case
    {
        const char* name;
        int index;
        bool force;
        const char* expectedLog;
        int expectedSelected;
    };
    const Case cases[] = {
        {"the selected index again reports only the selection", 0, false, "select0", 0},
        {"forced, it reports the change too", 0, true, "change0 select0", 0},
        {"another index reports both", 2, false, "change2 select2", 2},
        {"an index past the end is ignored", 3, false, "", 0},
        {"a negative index is ignored", -1, true, "", 0},
    };
    // A fresh fixture per case, so every case starts from index 0 with three options; index 3 is
    // then the first past the end.
    for (const Case& c : cases) {
        Dropdown d(3);
        d.log.take();
        d.dropdown->selectOption(c.index, c.force);
        EXPECT_EQ(d.log.take(), c.expectedLog) << c.name;
        EXPECT_EQ(d.dropdown->getSelectedIndex(), c.expectedSelected) << c.name;
    }
}

TEST(RadioImageDropdown, NoAutoSelectReportsNothingWhenTheFirstOptionArrives)
{
    Dropdown d(2, true);
    EXPECT_EQ(d.log.take(), "");
}

TEST(RadioImageDropdown, ReversingMidwayTurnsBackFromWhereItStands)
{
    Dropdown d(2);
    // Only the press: it opens the column, and 0.15 s later the open amount is 0.5, so a full
    // unfold takes 0.3 s.
    MouseEvent down = press(20, 20);
    d.manager.dispatch(down);
    d.manager.updateAnimations(0.15);
    EXPECT_NEAR(d.dropdown->getOpenAmount(), 0.5, 1e-6);
    // Closing from 0.5 and stepping 0.075 s lowers the amount by 0.25: the same rate downward,
    // starting from where the unfold stood rather than from 1.
    d.dropdown->close();
    d.manager.updateAnimations(0.075);
    EXPECT_NEAR(d.dropdown->getOpenAmount(), 0.25, 1e-6);
}
