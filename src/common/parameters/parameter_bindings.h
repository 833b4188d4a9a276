#pragma once
// Two-way bindings of spin boxes, and of sliders paired with spin boxes, to
// numeric parameters, recorded in a ParametersPtrMap. The widget writes the
// parameter through its valueChanged signal with its own parameter callback
// silenced; the parameter writes the widget from a main-thread callback while
// the binding's updating flag makes the widget's echo be ignored. GUI thread only.

class Parameter;
class ParametersPtrMap;
class QAbstractSpinBox;
class QSlider;

// Binds a Spinbox or DoubleSpinbox to a ParameterInt or ParameterFloat over
// min..max (truncated for an integer parameter, whose step is 1). Without
// connect the spin box is set up and listed but neither direction is live.
// Throws std::runtime_error for a parameter of another type, after unbinding.
void setup_spinbox_param(QAbstractSpinBox* spinbox, Parameter* param, float min, float max, float step,
                         ParametersPtrMap* map, bool connect);

// Couples the pair over min..max and binds both; the slider follows the spin box.
void setup_slider_spinbox_param(QSlider* slider, QAbstractSpinBox* spinbox, Parameter* param, float min,
                                float max, ParametersPtrMap* map);

// The same over the parameter's own input range and step, with the widget
// writing the parameter only: later parameter changes reach the widgets
// through update_widgets_from_param. Either widget may be null.
void setup_slider_spinbox_param(QSlider* slider, QAbstractSpinBox* spinbox, Parameter* param,
                                ParametersPtrMap* map);

// Pushes the parameter's value into every widget bound to it: sliders, spin
// boxes, check boxes, push buttons and colour buttons. Does nothing off the
// main thread; throws std::runtime_error for a string, enumeration or
// coordinate parameter.
void update_widgets_from_param(Parameter* param, ParametersPtrMap* map);
