/*
 * Supplies the base Parameter's default behaviour and the value and debug-print code of the typed
 * parameters. Each base extension point throws a runtime_error naming the operation, so a class
 * that needs one must override it. IsEqual checks the type tag, casts both objects to the class
 * that tag names and compares their GetValue results. ParameterInt and ParameterFloat convert
 * between the stored output value and the input value through the RangeMap. Each Print override
 * calls Parameter::Print for the id, name and type, then appends its value and target variable.
 */
#include "common/parameters/parameter.h"

#include <cmath>
#include <iomanip>
#include <stdexcept>

namespace {

// Being [[noreturn]] lets the non-void defaults, such as Changed and ValueToString, end with this
// call and no return statement.
[[noreturn]] void throw_not_overridden(const char* operation)
{
    throw std::runtime_error(std::string("Parameter::") + operation +
                             "() should be overriden by a derived class!");
}

// Relies on the enumerators running without gaps from INT (0) to COORD2F (7); parameter_type_name
// uses the same check as a bound on its names array.
bool is_known_type(ParameterType::Enum type)
{
    return type >= ParameterType::INT && type <= ParameterType::COORD2F;
}

// Both parameters are of class P and GetValue gives equal values.
template <typename P> bool same_value(const Parameter& a, const Parameter& b)
{
    // If either object's class is not P despite its tag, the cast yields null and the result is
    // false.
    const auto* first = dynamic_cast<const P*>(&a);
    const auto* second = dynamic_cast<const P*>(&b);
    return first && second && first->GetValue() == second->GetValue();
}

void print_color(std::ostream& out, const StraightColorA& color)
{
    // The int casts print each channel as a number rather than as a character, and setw(3) pads
    // every channel to three columns.
    out << '(' << std::setw(3) << int(color.r) << ',' << std::setw(3) << int(color.g) << ',' << std::setw(3)
        << int(color.b) << ',' << std::setw(3) << int(color.a) << ')';
}

template <typename T> void print_coord(std::ostream& out, const Coord2d<T>& coord)
{
    using Printed = std::conditional_t<std::is_floating_point<T>::value, double, T>;
    // Float coordinates widen to double, so they print in the stream's double format; int
    // coordinates print unchanged.
    out << '[' << Printed(coord.x) << ", " << Printed(coord.y) << ']';
}

} // namespace

const char* parameter_type_name(ParameterType::Enum type)
{
    static const char* const names[] = {"INT",    "FLOAT", "BOOL",    "ENUM",
                                        "STRING", "COLOR", "COORD2I", "COORD2F"};
    // The names are indexed by enumerator value, so their order must match the enumeration.
    return is_known_type(type) ? names[type] : "!!!UNKNOWN_TYPE!!!";
}

bool Parameter::Changed() const
{
    throw_not_overridden("Changed");
}

void Parameter::UpdateTargetVar()
{
    throw_not_overridden("UpdateTargetVar");
}

void Parameter::CopyValueFrom(const Parameter&)
{
    throw_not_overridden("CopyValueFrom");
}

void Parameter::ClearCallbacks()
{
    mCallbacks.Clear();
}

void Parameter::NotifyChanged()
{
    // Passes this to mCallbacks with no repeat check; Parameter_Impl overrides this with the block
    // and repeat checks and also calls its typed list.
    mCallbacks.Process("", this);
}

void Parameter::ResetOnChange()
{
    throw_not_overridden("ResetOnChange");
}

void Parameter::SetValueFrom(const Parameter&)
{
    throw_not_overridden("SetValueFrom");
}

bool Parameter::HasSameValueAs(const Parameter&) const
{
    throw_not_overridden("HasSameValueAs");
}

bool Parameter::IsEqual(const Parameter& other) const
{
    // Different tags are unequal before any cast is tried.
    if (mType != other.mType)
        return false;
    switch (mType) {
    case ParameterType::INT:
        return same_value<ParameterInt>(*this, other);
    case ParameterType::FLOAT:
        return same_value<ParameterFloat>(*this, other);
    case ParameterType::BOOL:
        return same_value<ParameterBool>(*this, other);
    case ParameterType::ENUM:
        return same_value<ParameterEnum>(*this, other);
    case ParameterType::STRING:
        return same_value<ParameterString>(*this, other);
    case ParameterType::COLOR:
        return same_value<ParameterColor>(*this, other);
    case ParameterType::COORD2I:
        return same_value<ParameterCoord2i>(*this, other);
    case ParameterType::COORD2F:
        return same_value<ParameterCoord2f>(*this, other);
    }
    // Reached only by a tag outside the enumeration.
    return false;
}

std::string Parameter::ValueToString() const
{
    throw_not_overridden("ValueToString");
}

void Parameter::ValueFromString(const std::string&)
{
    throw_not_overridden("ValueFromString");
}

void Parameter::SetCallbacksBlocked(bool blocked)
{
    mCallbacks.SetBlocked(blocked);
}

std::ostream& Parameter::Print(std::ostream& out) const
{
    return out << "id:" << mId << " name:" << mName << " type:" << parameter_type_name(mType);
}

std::ostream& operator<<(std::ostream& out, const Parameter& parameter)
{
    // A type outside the enumeration prints nothing.
    if (is_known_type(parameter.mType))
        parameter.Print(out);
    return out;
}

// in = OutToIn(out); k = round(in / step) in single precision; the result is
// k * step, formed in double and rounded to a whole number.
int ParameterInt::GetValue() const
{
    const float in = mRangeMap->OutToIn(static_cast<float>(mValue));
    // With in = 12.4 and step 5, steps = round(2.48) = 2.
    const float steps = std::round(in / mRangeMap->mStep);
    // The product is rounded again, so a fractional step can give a value that is not a multiple
    // of it: steps 3 with step 0.5 gives 1.5, which rounds to 2.
    return static_cast<int>(std::round(static_cast<double>(steps) * mRangeMap->mStep));
}

void ParameterInt::SetValue(const int& value)
{
    // Rounding is half away from zero. NotifyChanged skips the callbacks when the stored value
    // equals the one last notified, so setting the same value twice notifies once.
    mValue = static_cast<int>(std::round(static_cast<double>(mRangeMap->InToOut(static_cast<float>(value)))));
    NotifyChanged();
}

float ParameterFloat::GetValue() const
{
    const float in = mRangeMap->OutToIn(mValue);
    // Unlike ParameterInt, the snapped value is not rounded: in = 0.37 with step 0.25 gives
    // round(1.48) = 1, so 0.25.
    return std::round(in / mRangeMap->mStep) * mRangeMap->mStep;
}

void ParameterFloat::SetValue(const float& value)
{
    // The output value is stored unsnapped; snapping happens only in GetValue.
    mValue = mRangeMap->InToOut(value);
    NotifyChanged();
}

std::ostream& ParameterBool::Print(std::ostream& out) const
{
    Parameter::Print(out);
    // Dereferences the target pointer, so the bound variable must still exist whenever this
    // prints.
    return out << " val:" << mValue << " target_var:" << *mTargetVar;
}

std::ostream& ParameterEnum::Print(std::ostream& out) const
{
    Parameter::Print(out);
    return out << " val:" << mValue << " val:" << mValue << " mValueOnChange:" << mValueOnChange;
}

std::ostream& ParameterString::Print(std::ostream& out) const
{
    Parameter::Print(out);
    return out << " val:" << mValue << " target_var:" << *mTargetVar;
}

std::ostream& ParameterColor::Print(std::ostream& out) const
{
    Parameter::Print(out);
    out << " val:";
    print_color(out, mValue);
    out << " target_var:";
    print_color(out, *mTargetVar);
    return out;
}

std::ostream& ParameterCoord2i::Print(std::ostream& out) const
{
    Parameter::Print(out);
    out << " val:";
    print_coord(out, mValue);
    out << " target_var:";
    print_coord(out, *mTargetVar);
    return out;
}

std::ostream& ParameterCoord2f::Print(std::ostream& out) const
{
    Parameter::Print(out);
    out << " val:";
    print_coord(out, mValue);
    out << " target_var:";
    print_coord(out, *mTargetVar);
    return out;
}
