/*
 * Subclasses of Spinbox and DoubleSpinbox that make their protected stepping, text conversion,
 * validation and parsing members public, so tests can call them on a parentless instance built in
 * a chosen mode.
 */
#pragma once
// Spin boxes whose protected conversions the tests call directly.

#include "common/parameters/double_spinbox.h"
#include "common/parameters/spinbox.h"

class OpenSpinbox : public Spinbox
{
public:
    explicit OpenSpinbox(int mode = SpinboxMode::LINEAR) : Spinbox(nullptr, mode) {}
    using Spinbox::stepBy;
    using Spinbox::textFromValue;
    using Spinbox::validate;
    using Spinbox::valueFromText;
};

class OpenDoubleSpinbox : public DoubleSpinbox
{
public:
    explicit OpenDoubleSpinbox(int mode = SpinboxMode::LINEAR) : DoubleSpinbox(nullptr, mode) {}
    using DoubleSpinbox::stepBy;
    using DoubleSpinbox::textFromValue;
    using DoubleSpinbox::validate;
    using DoubleSpinbox::valueFromText;
};
