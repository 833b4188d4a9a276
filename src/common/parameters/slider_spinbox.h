#pragma once
// A QSlider and a spin box given one value range and kept in step, without a
// parameter behind them. A slider paired with a DoubleSpinbox works on a scale
// of 0 to N notches, one per step.

#include <QObject>
#include <QString>

#include <functional>

class QAbstractSpinBox;
class QSlider;

// Connect an old-style signal signature ("2valueChanged(int)") to a function.
// The connector is a child of the sender when made in the sender's thread.
class LambdaConnectorHelper : public QObject
{
    Q_OBJECT

public:
    LambdaConnectorHelper(QObject* sender, const char* signal, std::function<void()> function);

    bool mConnected;
    QString mSignal;
    std::function<void()> mFunction;

public slots:
    void trigger();
};

class LambdaConnectorHelperInt : public QObject
{
    Q_OBJECT

public:
    LambdaConnectorHelperInt(QObject* sender, const char* signal, std::function<void(int)> function);

    bool mConnected;
    QString mSignal;
    std::function<void(int)> mFunction;

public slots:
    void trigger(int i);
};

class LambdaConnectorHelperDouble : public QObject
{
    Q_OBJECT

public:
    LambdaConnectorHelperDouble(QObject* sender, const char* signal, std::function<void(double)> function);

    bool mConnected;
    QString mSignal;
    std::function<void(double)> mFunction;

public slots:
    void trigger(double d);
};

class LambdaConnectorHelperBool : public QObject
{
    Q_OBJECT

public:
    LambdaConnectorHelperBool(QObject* sender, const char* signal, std::function<void(bool)> function);

    bool mConnected;
    QString mSignal;
    std::function<void(bool)> mFunction;

public slots:
    void trigger(bool b);
};

// The notch scale of a slider paired with a DoubleSpinbox: N = |max - min| /
// step notches. Positions and step comparisons allow for the float rounding
// of the step (0.29 is notch 29 of 0..1 in steps of 0.01, not 28).
class NotchScale
{
public:
    NotchScale(float min, float max, float step);

    int Count() const { return mCount; }
    // The notch at or below the value, clamped to 0..N; 0 for an empty scale.
    int PositionOf(double value) const;
    // min + pos / N * (max - min), clamped between min and max.
    float ValueAt(int position) const;

private:
    float mMin;
    float mMax;
    int mCount;
};

// Whether two values lie at least one step apart, measured in steps.
bool at_least_one_step_apart(double a, double b, double step);

void setup_slider(QSlider* slider, int min, int max, int value);
// Range, decimals (enough to show the step) and value; a Spinbox or a
// DoubleSpinbox emits nothing while it is set up.
void setup_spinbox(QAbstractSpinBox* spinbox, float min, float max, float value, float step);
// Both widgets set up and coupled in both directions; either may be null.
void setup_slider_spinbox(QSlider* slider, QAbstractSpinBox* spinbox, float min, float max, float value,
                          float step);
