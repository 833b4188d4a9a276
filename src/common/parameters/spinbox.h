#pragma once

#include "common/parameters/spinbox_mode.h"

#include <QSpinBox>

class QIntValidator;

// An integer spin box edited by dragging the pointer across it as well as by
// typing (see SpinboxLineEdit), with a fixed SpinboxMode, an optional value bar
// (a background filled up to the value's place in the range) and signals that
// repeat its pointer, key, focus and step events. Text is read and written in
// the C locale, whatever the user's number format. No context menu.
class Spinbox : public QSpinBox
{
    Q_OBJECT

public:
    Spinbox(QWidget* parent, int mode);
    ~Spinbox() override;

    void SetValueBarVisible(bool visible);
    void UpdateValueBar();
    void SetAlwaysEditable(bool on);
    void SetStyleProperty(const char* name, const QVariant& value);
    void SetHorizontalPolicyFixed();
    void SetHorizontalPolicyMinimumExpanding();
    bool IsSpecialValueShown() const;
    void EmitMousePressed();
    // min + ((v - min) mod (max - min)), the remainder taken non-negative.
    int WrapValue(int v) const;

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
    void StepBy(Spinbox* pSpinbox, int steps);

public slots:
    void setValue(int value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void stepBy(int steps) override;
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;

private slots:
    void OnValueChanged(int val);

private:
    const int mMode;
    QIntValidator* const mValidator;
    const double mDragFactor = 1.1; // exponential drags multiply by this per step
    bool mValueBarVisible = false;
};
