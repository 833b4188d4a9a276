#pragma once

#include "common/parameters/spinbox_mode.h"

#include <QDoubleSpinBox>

class QDoubleValidator;

// The floating-point sibling of Spinbox: the same modes, drag editing and
// signals, without the value bar. Commas are group separators ("1,234.5"),
// never decimal points.
class DoubleSpinbox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    DoubleSpinbox(QWidget* parent, int mode);
    ~DoubleSpinbox() override;

    void SetAlwaysEditable(bool on);
    bool IsSpecialValueShown() const;
    void EmitMousePressed();
    // min + ((v - min) mod (max - min)), the remainder taken non-negative.
    double WrapValue(double v) const;

    int Mode() const { return mMode; }
    double DragFactor() const { return mDragFactor; }

signals:
    void MousePress(QMouseEvent* event);
    void MouseMove(QMouseEvent* event);
    void MouseRelease(QMouseEvent* event);
    void MousePressed();
    void KeyPressed(int key);
    void FocusedIn();
    void FocusedOut();
    void StepBy(DoubleSpinbox* pSpinbox, int steps);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void stepBy(int steps) override;
    double valueFromText(const QString& text) const override;
    QString textFromValue(double value) const override;

private:
    const int mMode;
    QDoubleValidator* const mValidator;
    const double mDragFactor = 1.1; // exponential drags multiply by this per step
};
