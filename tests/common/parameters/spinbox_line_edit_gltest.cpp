// Dragging in a spin box's editor on a real display: the pointer is hidden
// and held by the X server, so these run under Xvfb.
#include "common/parameters/spinbox_line_edit.h"

#include "common/qt/dpi_manager.h"
#include "common/qt/test_data_folder.h"
#include "test_spinboxes.h"

#include <QApplication>
#include <QCursor>
#include <QTabletEvent>
#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

namespace {

// A shown spin box whose editor receives hand-made pointer events at global
// positions. The mouse needs 9 px per step at 96 DPI, a pen 2.
template <typename Box> class EditorDrag : public ::testing::Test
{
protected:
    using Editor =
        SpinboxLineEdit<std::conditional_t<std::is_base_of<Spinbox, Box>::value, Spinbox, DoubleSpinbox>>;

    // Settings are reloaded at 96 DPI with a multiplier of 1, so the 9 and 2 px per step of the
    // class comment hold; the box is placed, shown and given a pass of pending events before its
    // editor is looked up.
    EditorDrag()
    {
        DpiManager::Instance().SetMultiplier(1.0f);
        DpiManager::Instance().SetSystemDpi(96.0f);
        PointerSensitivity::ReloadSettings();
        spinbox.setRange(0, 100);
        spinbox.move(100, 100);
        spinbox.show();
        QApplication::processEvents();
        // Editor follows whether Box derives from Spinbox; if the line edit is of another type the
        // cast gives nullptr, which ClickWithoutDragEditsWithTheTextSelected checks for.
        editor = dynamic_cast<Editor*>(spinbox.template findChild<QLineEdit*>());
    }

    ~EditorDrag() override
    {
        // Override cursors stack, so each one is popped; a test that ends while the pointer is
        // hidden would otherwise leave it hidden for the next.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    void send(QEvent::Type type, QPoint global, Qt::MouseEventSource source, Qt::MouseButton button,
              Qt::MouseButtons buttons)
    {
        // The local positions are mapped from the global point, and sendEvent hands the event to
        // the editor at once, without the real pointer or the event queue.
        QMouseEvent event(type, editor->mapFromGlobal(global), editor->mapFromGlobal(global), global, button,
                          buttons, Qt::NoModifier, source);
        QApplication::sendEvent(editor, &event);
    }

    void press(QPoint p, Qt::MouseEventSource source = Qt::MouseEventNotSynthesized,
               Qt::MouseButton button = Qt::LeftButton)
    {
        send(QEvent::MouseButtonPress, p, source, button, button);
    }
    void move(QPoint p, Qt::MouseEventSource source = Qt::MouseEventNotSynthesized)
    {
        // A move event names no button of its own and lists the left button as held.
        send(QEvent::MouseMove, p, source, Qt::NoButton, Qt::LeftButton);
    }
    void release(QPoint p, Qt::MouseEventSource source = Qt::MouseEventNotSynthesized)
    {
        // The release names the left button and lists none as still held.
        send(QEvent::MouseButtonRelease, p, source, Qt::LeftButton, Qt::NoButton);
    }

    // Presses, leaves the dead zone to the right and moves on by dx from the
    // point where the zone was left.
    void drag(int dx, int dy = 0)
    {
        // 10 px to the right leaves the dead zone and puts the anchor at (310, 300), so dx counts
        // from there; drag(18) is two mouse steps.
        const QPoint start(300, 300);
        press(start);
        move(start + QPoint(10, 0));
        move(start + QPoint(10 + dx, dy));
    }

    static bool cursorHidden()
    {
        return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BlankCursor;
    }

    ScopedDataFolder folder;
    Box spinbox;
    Editor* editor = nullptr;
};

using IntegerDrag = EditorDrag<OpenSpinbox>;
using DoubleDrag = EditorDrag<OpenDoubleSpinbox>;

} // namespace

TEST_F(IntegerDrag, ClickWithoutDragEditsWithTheTextSelected)
{
    ASSERT_NE(editor, nullptr);
    spinbox.setValue(42);
    EXPECT_FALSE(editor->IsEditMode());
    EXPECT_TRUE(editor->isReadOnly());
    press({300, 300});
    // A move of 2 px and 1 px stays inside the dead zone, so the release counts as a click.
    move({302, 301});
    release({302, 301});
    EXPECT_TRUE(editor->IsEditMode());
    EXPECT_FALSE(editor->isReadOnly());
    EXPECT_EQ(editor->selectedText(), "42");
    EXPECT_EQ(editor->cursor().shape(), Qt::IBeamCursor);

    // A press in edit mode goes back to drag mode; its release does not edit.
    press({300, 300});
    EXPECT_FALSE(editor->IsEditMode());
    release({300, 300});
    EXPECT_FALSE(editor->IsEditMode());
}

TEST_F(IntegerDrag, PressInEditModeStartsADrag)
{
    spinbox.setValue(40);
    press({300, 300});
    release({300, 300});
    ASSERT_TRUE(editor->IsEditMode());

    // The drag starts with a new press, which leaves edit mode; 18 px is two steps, from 40 to 42.
    drag(18);
    EXPECT_FALSE(editor->IsEditMode());
    EXPECT_EQ(spinbox.value(), 42) << "two steps of a drag that began in edit mode";
    release({310, 300});
    EXPECT_FALSE(editor->IsEditMode()) << "a drag does not end in edit mode";
}

TEST_F(IntegerDrag, ClickOnTheSpecialValueEditsWithoutSelecting)
{
    // The special value text is shown at the minimum 0, and a click on it enters edit mode with
    // nothing selected.
    spinbox.setSpecialValueText("auto");
    spinbox.setValue(0);
    press({300, 300});
    release({300, 300});
    EXPECT_TRUE(editor->IsEditMode());
    EXPECT_EQ(editor->selectedText(), "");
}

TEST_F(IntegerDrag, MouseIsHiddenAndHeldOnceItLeavesTheDeadZone)
{
    spinbox.setValue(50);
    const QPoint start(400, 400);
    press(start);
    move(start + QPoint(3, 0));
    EXPECT_FALSE(cursorHidden()) << "3 px stays in the dead zone";
    EXPECT_FALSE(editor->Pointer().mActive);
    move(start + QPoint(4, 0));
    EXPECT_TRUE(cursorHidden());
    // The real pointer is put back at the point where it left the zone, which is why these tests
    // need an X server.
    EXPECT_EQ(QCursor::pos(), start + QPoint(4, 0)) << "the pointer is held where it left the zone";
    EXPECT_EQ(spinbox.value(), 50) << "leaving the zone adds nothing";

    // 20 px past the anchor gives two 9 px steps, and the pointer is put back again after the
    // move.
    move(start + QPoint(4 + 20, 0));
    EXPECT_EQ(spinbox.value(), 52);
    EXPECT_EQ(QCursor::pos(), start + QPoint(4, 0));
    release(start + QPoint(4, 0));
    EXPECT_FALSE(cursorHidden());
    EXPECT_FALSE(editor->IsEditMode()) << "a drag does not end in edit mode";
}

TEST_F(IntegerDrag, LinearDragClampsAndWrapDragJumpsToTheOtherEnd)
{
    spinbox.setValue(98);
    // 45 px is five steps from 98 and linear mode stops at 100; the accumulated pixels are still
    // cleared although only two steps fitted, so motion past the limit is not kept.
    drag(45);
    EXPECT_EQ(spinbox.value(), 100);
    EXPECT_EQ(editor->Pointer().mAccumulated, 0) << "all five steps are consumed";
    release({310, 300});

    OpenSpinbox wrap(SpinboxMode::WRAP);
    wrap.setRange(0, 100);
    wrap.setValue(98);
    auto* wrapEditor = dynamic_cast<SpinboxLineEdit<Spinbox>*>(wrap.findChild<QLineEdit*>());
    // The fixture's editor pointer now names the wrap box's editor, so drag and release go to it.
    editor = wrapEditor;
    drag(45);
    // In wrap mode the same five steps do not stop at 100 but end at 0, the other end of the
    // range.
    EXPECT_EQ(wrap.value(), 0);
    release({310, 300});
}

TEST_F(IntegerDrag, UpwardDragCountsOnTheVerticalAxis)
{
    spinbox.setValue(10);
    const QPoint start(300, 300);
    press(start);
    // Moving 10 px up leaves the zone on the vertical axis; the next 27 px up are three steps,
    // from 10 to 13.
    move(start + QPoint(0, -10));
    move(start + QPoint(0, -10 - 27));
    EXPECT_EQ(spinbox.value(), 13);
    release(start);
}

TEST_F(IntegerDrag, SynthesizedEventsMoveTheAnchorToThePointer)
{
    spinbox.setValue(10);
    const QPoint pointer(700, 500);
    // The real pointer is put at (700, 500), away from the events at (300, 300), and events are
    // processed so it is there before the press.
    QCursor::setPos(pointer);
    QApplication::processEvents();
    const auto pen = Qt::MouseEventSynthesizedBySystem;
    press({300, 300}, pen);
    move({310, 300}, pen);
    EXPECT_TRUE(editor->Pointer().mActive);
    EXPECT_FALSE(cursorHidden()) << "a synthesized drag leaves the pointer alone";
    const QPoint anchor(editor->Pointer().mAnchorX, editor->Pointer().mAnchorY);
    // For synthesized events the anchor is taken from QCursor::pos() when the zone is left, so
    // later moves are placed relative to it.
    EXPECT_EQ(anchor, QCursor::pos()) << "the anchor is the pointer, not the event";
    move(anchor + QPoint(18, 0), pen);
    // 18 px past the anchor is two steps, from 10 to 12.
    EXPECT_EQ(spinbox.value(), 12);
    release(pointer, pen);
}

TEST_F(IntegerDrag, TabletPressMakesTheFollowingDragUseThePenSetting)
{
    spinbox.setValue(10);
    const QPoint pointer(700, 500);
    QCursor::setPos(pointer);
    QApplication::processEvents();
    // A tablet press comes before the mouse events made from it; here it only marks the next drag
    // as a pen drag.
    QTabletEvent tablet(QEvent::TabletPress, editor->mapFromGlobal(QPoint(300, 300)), QPointF(300, 300),
                        QTabletEvent::Stylus, QTabletEvent::Pen, 0.5, 0, 0, 0, 0, 0, Qt::NoModifier, 1,
                        Qt::LeftButton, Qt::LeftButton);
    QApplication::sendEvent(editor, &tablet);
    EXPECT_FALSE(tablet.isAccepted()) << "the pen's events come again as mouse events";
    EXPECT_TRUE(editor->Pointer().mTablet);

    const auto pen = Qt::MouseEventSynthesizedBySystem;
    press({300, 300}, pen);
    move({310, 300}, pen);
    // The third move is 6 px past the anchor taken from the pointer.
    move(QPoint(editor->Pointer().mAnchorX, editor->Pointer().mAnchorY) + QPoint(6, 0), pen);
    EXPECT_EQ(spinbox.value(), 13) << "6 px at the pen's 2 px per step";
    release(pointer, pen);
    // The release clears the pen mark, so a later mouse drag uses 9 px per step again.
    EXPECT_FALSE(editor->Pointer().mTablet);
}

TEST_F(IntegerDrag, ReadOnlySpinboxIgnoresThePointer)
{
    spinbox.setValue(10);
    spinbox.setReadOnly(true);
    int pressed = 0;
    QObject::connect(&spinbox, &Spinbox::MousePressed, [&] { ++pressed; });
    // A 90 px drag and release on a read-only box change nothing: no steps, no hidden pointer, no
    // MousePressed and no selected text.
    drag(90);
    release({300, 300});
    EXPECT_EQ(spinbox.value(), 10);
    EXPECT_FALSE(cursorHidden());
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(editor->selectedText(), "");
}

TEST_F(IntegerDrag, RightPressIsNoDrag)
{
    spinbox.setValue(10);
    int pressed = 0;
    QObject::connect(&spinbox, &Spinbox::MousePressed, [&] { ++pressed; });
    // A right press is still reported through MousePressed once, but the later 100 px move steps
    // nothing.
    press({300, 300}, Qt::MouseEventNotSynthesized, Qt::RightButton);
    EXPECT_EQ(pressed, 1);
    move({400, 300});
    EXPECT_EQ(spinbox.value(), 10);
}

TEST_F(IntegerDrag, SpecialValueDragReportsStepsAndKeepsTheValue)
{
    spinbox.setSpecialValueText("auto");
    spinbox.setValue(0);
    std::vector<int> steps;
    QObject::connect(&spinbox, &Spinbox::StepBy, [&](Spinbox*, int n) { steps.push_back(n); });
    // 27 px is three steps; StepBy reports them in one signal while the special value keeps the
    // box at 0.
    drag(27);
    EXPECT_EQ(spinbox.value(), 0);
    EXPECT_EQ(steps, std::vector<int>{3});
    release({300, 300});
}

// The exponential drag multiplies by 1.1 per step of 9 px and applies a
// change of at least the current single step.
TEST(ExponentialDrag, IntegerLeavesOneAndZero)
{
    struct Case
    {
        int start, dx, expected;
    };
    const Case cases[] = {
        {1, 63, 1},  // 1.1^7 = 1.95 truncates to 1
        {1, 66, 2},  // 1.1^7.33 = 2.01
        {1, -2, 0},  // any shrinking truncates to 0
        {0, 8, 0},   // less than a whole step from 0
        {0, 9, 1},   // 0 is left by one single step
        {0, -9, -1}, //  in either direction
        {10, 9, 11},
    };
    for (const Case& c : cases) {
        // Each case gets a new settings folder, a reload and a new spin box, so the default 9 px
        // per step applies and no drag state is shared between cases.
        ScopedDataFolder folder;
        PointerSensitivity::ReloadSettings();
        OpenSpinbox spinbox(SpinboxMode::EXPONENTIAL);
        spinbox.setRange(-100, 100);
        spinbox.setValue(c.start);
        auto* editor = dynamic_cast<SpinboxLineEdit<Spinbox>*>(spinbox.findChild<QLineEdit*>());
        const auto send = [&](QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent event(type, editor->mapFromGlobal(p), editor->mapFromGlobal(p), p, button, buttons,
                              Qt::NoModifier, Qt::MouseEventSynthesizedBySystem);
            QApplication::sendEvent(editor, &event);
        };
        // Events are synthesized, so the pointer is neither hidden nor held and the anchor comes
        // from this position, not from the event at (310, 300).
        QCursor::setPos(500, 500);
        QApplication::processEvents();
        send(QEvent::MouseButtonPress, {300, 300}, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, {310, 300}, Qt::NoButton, Qt::LeftButton);
        const QPoint anchor(editor->Pointer().mAnchorX, editor->Pointer().mAnchorY);
        // dx counts from the anchor read just before, so each 9 px of it is one whole step.
        send(QEvent::MouseMove, anchor + QPoint(c.dx, 0), Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(spinbox.value(), c.expected) << "from " << c.start << " by " << c.dx << " px";
        // The release ends the drag before the spin box and folder go out of scope.
        send(QEvent::MouseButtonRelease, {500, 500}, Qt::LeftButton, Qt::NoButton);
    }
}

// Motion past a limit is not kept: the first step back leaves the limit.
TEST(ExponentialDrag, FirstStepBackFromBeyondALimitMovesTheValue)
{
    struct Case
    {
        int start, beyond, back, expected;
    };
    const Case cases[] = {
        {50, 270, -9, 90},   // 100 / 1.1 truncates to 90
        {-50, 270, -9, -90}, // from a negative value the same drag runs to the minimum
    };
    for (const Case& c : cases) {
        ScopedDataFolder folder;
        PointerSensitivity::ReloadSettings();
        OpenSpinbox spinbox(SpinboxMode::EXPONENTIAL);
        spinbox.setRange(-100, 100);
        spinbox.setValue(c.start);
        auto* editor = dynamic_cast<SpinboxLineEdit<Spinbox>*>(spinbox.findChild<QLineEdit*>());
        const auto send = [&](QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent event(type, editor->mapFromGlobal(p), editor->mapFromGlobal(p), p, button, buttons,
                              Qt::NoModifier, Qt::MouseEventSynthesizedBySystem);
            QApplication::sendEvent(editor, &event);
        };
        const auto moveBy = [&](int dx) {
            const QPoint anchor(editor->Pointer().mAnchorX, editor->Pointer().mAnchorY);
            send(QEvent::MouseMove, anchor + QPoint(dx, 0), Qt::NoButton, Qt::LeftButton);
        };
        QCursor::setPos(500, 500);
        QApplication::processEvents();
        send(QEvent::MouseButtonPress, {300, 300}, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, {310, 300}, Qt::NoButton, Qt::LeftButton);
        // Each moveBy is a 90 px sample from the anchor, 30 steps in all, which from 50 overshoot
        // 100 and clamp there while the motion beyond the limit is dropped.
        for (int i = 0; i < 3; ++i)
            moveBy(c.beyond / 3);
        // Motion is the mean of the last two samples: the second one back is a step back.
        moveBy(c.back);
        // The first sample back averages (90 - 9) / 2 = 40 px and still pushes at the limit; this
        // one averages -9 px, one step back, 100 / 1.1.
        moveBy(c.back);
        EXPECT_EQ(spinbox.value(), c.expected)
            << "from " << c.start << " by " << c.beyond << " then " << c.back;
        send(QEvent::MouseButtonRelease, {500, 500}, Qt::LeftButton, Qt::NoButton);
    }
}

TEST_F(DoubleDrag, ExponentialUsesTheCurrentSingleStep)
{
    // A local spin box is used in place of the fixture's, and editor is repointed to its line
    // edit.
    OpenDoubleSpinbox spinbox(SpinboxMode::EXPONENTIAL);
    spinbox.setRange(0, 1);
    spinbox.setDecimals(3);
    spinbox.setSingleStep(0.01);
    spinbox.setValue(0.5);
    editor = dynamic_cast<SpinboxLineEdit<DoubleSpinbox>*>(spinbox.findChild<QLineEdit*>());
    const auto pen = Qt::MouseEventSynthesizedBySystem;
    QCursor::setPos(500, 500);
    QApplication::processEvents();
    press({300, 300}, pen);
    move({310, 300}, pen);
    // 9 px is one step; 0.5 times 1.1 is 0.55, a change of 0.05, more than the 0.01 single step.
    move(QPoint(editor->Pointer().mAnchorX + 9, editor->Pointer().mAnchorY), pen);
    EXPECT_NEAR(spinbox.value(), 0.55, 1e-9) << "one step of 1.1 moves 0.5 by more than the 0.01 step";
    release({500, 500}, pen);

    OpenDoubleSpinbox unit(SpinboxMode::EXPONENTIAL);
    unit.setRange(0, 10);
    unit.setValue(1.0);
    unit.setSingleStep(1.0);
    editor = dynamic_cast<SpinboxLineEdit<DoubleSpinbox>*>(unit.findChild<QLineEdit*>());
    press({300, 300}, pen);
    move({310, 300}, pen);
    // -90 px is ten 9 px steps in the shrinking direction.
    move(QPoint(editor->Pointer().mAnchorX - 90, editor->Pointer().mAnchorY), pen);
    EXPECT_DOUBLE_EQ(unit.value(), 1.0) << "shrinking stays less than a step of 1 away";
    release({500, 500}, pen);
}
