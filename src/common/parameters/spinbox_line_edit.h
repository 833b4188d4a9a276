#pragma once

#include "common/parameters/pointer_sensitivity.h"
#include "common/parameters/spinbox_mode.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabletEvent>

#include <algorithm>
#include <cmath>
#include <type_traits>

// The editor of Spinbox and DoubleSpinbox (T). It rests in drag mode: read-only
// with an arrow cursor; pressing and dragging steps the value, and a click
// without a drag switches to edit mode (editable, I-beam) with the text
// selected. The spin box repeats its own pointer events to the editor, so a
// drag anywhere on the control behaves the same.
//
// With a real mouse the pointer is hidden once the drag leaves the dead zone
// and held there; with synthesized events (pen, touch) the anchor follows it.
template <typename T> class SpinboxLineEdit : public QLineEdit
{
public:
    using Value = decltype(std::declval<T>().value());

    explicit SpinboxLineEdit(T* spinbox) : QLineEdit(spinbox), mSpinbox(spinbox)
    {
        SetDragMode();
        connect(
            mSpinbox, &T::MousePress, mSpinbox, [this](QMouseEvent* e) { HandlePress(e); },
            Qt::DirectConnection);
        connect(
            mSpinbox, &T::MouseMove, mSpinbox, [this](QMouseEvent* e) { HandleMove(e); },
            Qt::DirectConnection);
        connect(
            mSpinbox, &T::MouseRelease, mSpinbox, [this](QMouseEvent* e) { HandleRelease(e); },
            Qt::DirectConnection);
        connect(
            mSpinbox, &T::StepBy, mSpinbox,
            [this] {
                if (!mSpinbox->IsSpecialValueShown())
                    SetEditMode();
            },
            Qt::DirectConnection);
        connect(
            this, &QLineEdit::returnPressed, this, [this] { mSpinbox->clearFocus(); }, Qt::DirectConnection);
    }

    // An editor destroyed in the middle of a drag gives the pointer back.
    ~SpinboxLineEdit() override { ShowCursor(); }

    void SetEditMode()
    {
        setReadOnly(false);
        setCursor(Qt::IBeamCursor);
        mEditMode = true;
    }

    void SetDragMode()
    {
        deselect();
        setReadOnly(true);
        setCursor(Qt::ArrowCursor);
        mEditMode = false;
    }

    // Always editable keeps edit mode through focus changes and presses.
    void SetAlwaysEditable(bool on)
    {
        mAlwaysEditable = on;
        if (on)
            SetEditMode();
    }

    bool IsEditMode() const { return mEditMode; }
    const PointerSensitivity& Pointer() const { return mPointer; }

    void StepLinear() { StepWhole(false); }
    void StepWrap() { StepWhole(true); }

    // The value times the drag factor to the power of the fractional steps,
    // applied once it moved by at least the current single step. Multiplying
    // never leaves 0, so from 0 the first whole step moves one single step.
    void StepExponential()
    {
        const auto fraction = mPointer.TakeFractionalSteps();
        if (!fraction.valid)
            return;
        const double value = mSpinbox->value();
        const double singleStep = mSpinbox->singleStep();
        double next = value * std::pow(mSpinbox->DragFactor(), fraction.steps);
        if (value == 0.0) {
            const double wholeSteps = std::trunc(fraction.steps);
            if (wholeSteps == 0.0)
                return;
            next = wholeSteps > 0.0 ? singleStep : -singleStep;
        }
        if (std::is_integral<Value>::value)
            next = std::trunc(next);
        // Compared before clamping: a drag past a limit still restarts the
        // accumulation there, so the drag back moves the value at once.
        if (std::abs(value - next) < singleStep)
            return;
        mSpinbox->setValue(static_cast<Value>(Clamped(next)));
        mPointer.mAccumulated = 0;
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { HandlePress(event); }
    void mouseMoveEvent(QMouseEvent* event) override { HandleMove(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { HandleRelease(event); }

    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        const Qt::FocusReason reason = event->reason();
        if (reason == Qt::MouseFocusReason && !mAlwaysEditable)
            SetDragMode();
        else if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            SetEditMode();
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        if (!mAlwaysEditable)
            SetDragMode();
    }

    // The pen's press, motion and release come again as synthesized mouse
    // events; the flag makes that drag use the tablet setting.
    void tabletEvent(QTabletEvent* event) override
    {
        if (event->type() == QEvent::TabletPress)
            mPointer.mTablet = true;
        QWidget::tabletEvent(event);
    }

private:
    // Global position, halves rounded toward positive infinity.
    static QPoint GlobalPosition(const QMouseEvent* event)
    {
        const QPointF p = event->screenPos();
        return QPoint(static_cast<int>(std::floor(p.x() + 0.5)), static_cast<int>(std::floor(p.y() + 0.5)));
    }

    void HandlePress(QMouseEvent* event)
    {
        if (mSpinbox->isReadOnly())
            return;
        if (mEditMode && !mAlwaysEditable) {
            // Back to drag mode, and this press may start a drag.
            SetDragMode();
            mEditOnRelease = false;
        }
        if (!mEditMode && event->button() == Qt::LeftButton) {
            const QPoint p = GlobalPosition(event);
            mPointer.Press(p.x(), p.y());
            mPressed = true;
        }
        QLineEdit::mousePressEvent(event);
        mSpinbox->EmitMousePressed();
    }

    void HandleMove(QMouseEvent* event)
    {
        if (mSpinbox->isReadOnly())
            return;
        if (mEditMode) {
            setReadOnly(false);
            setCursor(Qt::IBeamCursor);
            ShowCursor();
            QLineEdit::mouseMoveEvent(event);
            return;
        }
        setReadOnly(true);
        if (!(event->buttons() & Qt::LeftButton) || !mPressed) {
            setCursor(Qt::ArrowCursor);
            ShowCursor();
            return;
        }
        const QPoint p = GlobalPosition(event);
        mPointer.AddMotion(p.x(), p.y());
        if (!mPointer.mActive)
            return;
        if (event->source() == Qt::MouseEventNotSynthesized) {
            if (!mCursorHidden) {
                QApplication::setOverrideCursor(Qt::BlankCursor);
                mCursorHidden = true;
            }
            QCursor::setPos(mPointer.mAnchorX, mPointer.mAnchorY);
        } else {
            const QPoint pointer = QCursor::pos();
            mPointer.mAnchorX = pointer.x();
            mPointer.mAnchorY = pointer.y();
        }
        switch (mSpinbox->Mode()) {
        case SpinboxMode::EXPONENTIAL:
            StepExponential();
            break;
        case SpinboxMode::WRAP:
            StepWrap();
            break;
        default:
            StepLinear();
            break;
        }
    }

    void HandleRelease(QMouseEvent* event)
    {
        if (mSpinbox->isReadOnly())
            return;
        if (!mEditMode && event->button() == Qt::LeftButton) {
            ShowCursor();
            if (!mEditOnRelease || mPointer.mActive) {
                mSpinbox->clearFocus();
            } else {
                SetEditMode();
                if (!mSpinbox->IsSpecialValueShown())
                    mSpinbox->selectAll();
            }
        }
        const QPoint p = GlobalPosition(event);
        mPointer.Release(p.x(), p.y());
        mPressed = false;
        mEditOnRelease = true;
        QLineEdit::mouseReleaseEvent(event);
    }

    void ShowCursor()
    {
        if (!mCursorHidden)
            return;
        QApplication::restoreOverrideCursor();
        mCursorHidden = false;
    }

    double Clamped(double value) const
    {
        const double low = std::min<double>(mSpinbox->minimum(), mSpinbox->maximum());
        const double high = std::max<double>(mSpinbox->minimum(), mSpinbox->maximum());
        return std::clamp(value, low, high);
    }

    // Whole steps of the drag; while the special-value text is shown they are
    // reported through the spin box's StepBy and the value stays.
    void StepWhole(bool wrap)
    {
        const auto taken = mPointer.TakeSteps(true);
        if (!taken.valid)
            return;
        if (mSpinbox->IsSpecialValueShown()) {
            emit mSpinbox->StepBy(mSpinbox, taken.steps);
            return;
        }
        const double next = static_cast<double>(mSpinbox->value()) +
                            static_cast<double>(taken.steps) * mSpinbox->singleStep();
        if (!wrap)
            mSpinbox->setValue(static_cast<Value>(Clamped(next)));
        else if (next > mSpinbox->maximum())
            mSpinbox->setValue(mSpinbox->minimum());
        else if (next < mSpinbox->minimum())
            mSpinbox->setValue(mSpinbox->maximum());
        else
            mSpinbox->setValue(static_cast<Value>(next));
    }

    T* const mSpinbox;
    bool mEditMode = false;
    bool mAlwaysEditable = false;
    bool mPressed = false;      // a left press in drag mode is being tracked
    bool mCursorHidden = false; // this editor installed the blank override cursor
    bool mEditOnRelease = true; // a release without a drag may switch to edit mode
    PointerSensitivity mPointer;
};
