#pragma once
// Typed, observable parameters. Every parameter carries an id, a type tag, a
// name and a list of change callbacks; the typed layer adds the value, the
// value of the last notification and a list of callbacks that receive the
// concrete class. The numeric parameters store an output value and show an
// input value through a RangeMap, snapped to the map's step when read.

#include "common/image/pixel_types.h"
#include "common/parameters/range_map.h"
#include "common/qt/callbacks.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

class QThread;

struct ParameterType
{
    enum Enum : std::int32_t
    {
        INT = 0,
        FLOAT = 1,
        BOOL = 2,
        ENUM = 3,
        STRING = 4,
        COLOR = 5,
        COORD2I = 6,
        COORD2F = 7,
    };
};

// "INT", "FLOAT", ...; "!!!UNKNOWN_TYPE!!!" for a value outside the enumeration.
const char* parameter_type_name(ParameterType::Enum type);

template <typename T> struct Coord2d
{
    T x{};
    T y{};

    friend bool operator==(const Coord2d& a, const Coord2d& b) { return a.x == b.x && a.y == b.y; }
    friend bool operator!=(const Coord2d& a, const Coord2d& b) { return !(a == b); }
};

class Parameter
{
public:
    virtual ~Parameter() = default;
    Parameter(const Parameter&) = delete;
    Parameter& operator=(const Parameter&) = delete;

    // Extension points for parameter classes that track more than a value;
    // the classes here do not implement them and these versions throw.
    virtual bool Changed() const;
    virtual void UpdateTargetVar();
    virtual void CopyValueFrom(const Parameter& other);

    // Drops the callbacks of mCallbacks; the typed callbacks stay.
    virtual void ClearCallbacks();
    virtual void NotifyChanged();

    virtual void ResetOnChange();
    virtual void SetValueFrom(const Parameter& other);
    virtual bool HasSameValueAs(const Parameter& other) const;

    // Same type and same value; numeric parameters compare their snapped input values.
    virtual bool IsEqual(const Parameter& other) const;

    virtual std::string ValueToString() const;
    virtual void ValueFromString(const std::string& text);

    // Silences notification and freezes the value of the last notification.
    // Only mCallbacks carries the flag, so a range change still reaches the
    // typed callbacks.
    virtual void SetCallbacksBlocked(bool blocked);

    // The debug text: "id:3 name:size type:INT" and what the class adds.
    virtual std::ostream& Print(std::ostream& out) const;

    const std::int32_t mId;
    const ParameterType::Enum mType;
    std::string mName;
    Callbacks<Parameter*> mCallbacks;

protected:
    Parameter(std::int32_t id, ParameterType::Enum type, std::string name)
        : mId(id), mType(type), mName(std::move(name))
    {}
};

// The parameter's debug text; nothing for a type outside the enumeration.
std::ostream& operator<<(std::ostream& out, const Parameter& parameter);

template <typename Derived, typename T, ParameterType::Enum E> class Parameter_Impl : public Parameter
{
public:
    using Value = T;

    // Notifies both lists, unless mCallbacks is blocked or the value is the
    // one of the last notification (a NaN always notifies).
    void NotifyChanged() override
    {
        if (mCallbacks.IsBlocked() || mValue == mValueOnChange)
            return;
        mValueOnChange = mValue;
        mCallbacks.Process("", this);
        mTypedCallbacks.Process("", Self());
    }

    virtual T GetValue() const { return mValue; }
    virtual void SetValue(const T& value)
    {
        mValue = value;
        NotifyChanged();
    }

    // Registers a typed callback for the thread (any_thread() for whichever
    // thread notifies) and, with callNow, runs it once at once or posted to
    // that thread. Dropping the returned handle leaves the callback registered.
    std::unique_ptr<CallbackConnectionInterface>
    AddCallback(QThread* thread, const std::function<void(Derived*)>& function, bool callNow)
    {
        auto record = mTypedCallbacks.Add(thread, function);
        if (callNow)
            mTypedCallbacks.Execute("", thread, function, Self());
        return std::make_unique<CallbackConnection<Callbacks<Derived*>>>(std::move(record), &mTypedCallbacks);
    }

    T mValue;
    T mValueOnChange;
    Callbacks<Derived*> mTypedCallbacks;

protected:
    Parameter_Impl(std::int32_t id, std::string name, const T& value)
        : Parameter(id, E, std::move(name)), mValue(value), mValueOnChange(value)
    {}

    Derived* Self() { return static_cast<Derived*>(this); }
};

// A parameter bound to an outside variable it does not own. It starts with the
// variable's value; SetValue does not write the variable.
template <typename Derived, typename T, ParameterType::Enum E>
class Parameter_Impl_Target : public Parameter_Impl<Derived, T, E>
{
public:
    T* mTargetVar;

protected:
    Parameter_Impl_Target(std::int32_t id, std::string name, T& targetVar)
        : Parameter_Impl<Derived, T, E>(id, std::move(name), targetVar), mTargetVar(&targetVar)
    {}
};

// A numeric parameter: mValue is the output value; GetValue gives the input
// value snapped to the nearest multiple of the map's step counted from zero.
// Nothing is clamped. The range map must outlive the parameter.
template <typename Derived, typename T, ParameterType::Enum E>
class Parameter_Impl_Target_Number : public Parameter_Impl_Target<Derived, T, E>
{
public:
    // Stores new input bounds and, when either changed, notifies both lists
    // (each unless its own list is blocked); the value stays as it is.
    void SetInputRange(T min, T max)
    {
        const float newMin = static_cast<float>(min);
        const float newMax = static_cast<float>(max);
        if (newMin == mRangeMap->mInMin && newMax == mRangeMap->mInMax)
            return;
        mRangeMap->mInMin = newMin;
        mRangeMap->mInMax = newMax;
        this->mCallbacks.Process("", this);
        this->mTypedCallbacks.Process("", this->Self());
    }

    std::ostream& Print(std::ostream& out) const override
    {
        const RangeMap& map = *mRangeMap;
        Parameter::Print(out);
        out << " val:" << AsPrinted(this->mValue) << " target_var:" << AsPrinted(*this->mTargetVar)
            << " val_in:" << AsPrinted(this->GetValue()) << " val_out:" << AsPrinted(this->mValue)
            << " RangeMap:in[" << double(map.mInMin) << ".." << double(map.mInMax) << "]->out["
            << double(map.mOutMin) << ".." << double(map.mOutMax) << "]"
            << " target_var:" << AsPrinted(*this->mTargetVar)
            << " mValueOnChange:" << AsPrinted(this->mValueOnChange);
        return out;
    }

    RangeMap* mRangeMap;

protected:
    Parameter_Impl_Target_Number(std::int32_t id, std::string name, T& targetVar, RangeMap& rangeMap)
        : Parameter_Impl_Target<Derived, T, E>(id, std::move(name), targetVar), mRangeMap(&rangeMap)
    {}

private:
    // Floats print as doubles in the stream's floating-point format.
    static auto AsPrinted(T value)
    {
        return std::conditional_t<std::is_floating_point<T>::value, double, T>(value);
    }
};

class ParameterInt : public Parameter_Impl_Target_Number<ParameterInt, int, ParameterType::INT>
{
public:
    ParameterInt(std::int32_t id, std::string name, int& targetVar, RangeMap& rangeMap)
        : Parameter_Impl_Target_Number(id, std::move(name), targetVar, rangeMap)
    {}

    int GetValue() const override;
    // Stores the input value mapped to the output range, rounded to a whole number.
    void SetValue(const int& value) override;
};

class ParameterFloat : public Parameter_Impl_Target_Number<ParameterFloat, float, ParameterType::FLOAT>
{
public:
    ParameterFloat(std::int32_t id, std::string name, float& targetVar, RangeMap& rangeMap)
        : Parameter_Impl_Target_Number(id, std::move(name), targetVar, rangeMap)
    {}

    float GetValue() const override;
    void SetValue(const float& value) override;
};

class ParameterBool : public Parameter_Impl_Target<ParameterBool, bool, ParameterType::BOOL>
{
public:
    ParameterBool(std::int32_t id, std::string name, bool& targetVar)
        : Parameter_Impl_Target(id, std::move(name), targetVar)
    {}

    std::ostream& Print(std::ostream& out) const override;
};

// An index into a list of choices; it has no outside variable.
class ParameterEnum : public Parameter_Impl<ParameterEnum, int, ParameterType::ENUM>
{
public:
    ParameterEnum(std::int32_t id, std::string name, int value) : Parameter_Impl(id, std::move(name), value)
    {}

    std::ostream& Print(std::ostream& out) const override;
};

class ParameterString : public Parameter_Impl_Target<ParameterString, std::string, ParameterType::STRING>
{
public:
    ParameterString(std::int32_t id, std::string name, std::string& targetVar)
        : Parameter_Impl_Target(id, std::move(name), targetVar)
    {}

    std::ostream& Print(std::ostream& out) const override;
};

class ParameterColor : public Parameter_Impl_Target<ParameterColor, StraightColorA, ParameterType::COLOR>
{
public:
    ParameterColor(std::int32_t id, std::string name, StraightColorA& targetVar)
        : Parameter_Impl_Target(id, std::move(name), targetVar)
    {}

    // Colours print red first: "(255,  0, 12,255)".
    std::ostream& Print(std::ostream& out) const override;
};

class ParameterCoord2i : public Parameter_Impl_Target<ParameterCoord2i, Coord2d<int>, ParameterType::COORD2I>
{
public:
    ParameterCoord2i(std::int32_t id, std::string name, Coord2d<int>& targetVar)
        : Parameter_Impl_Target(id, std::move(name), targetVar)
    {}

    std::ostream& Print(std::ostream& out) const override;
};

class ParameterCoord2f
    : public Parameter_Impl_Target<ParameterCoord2f, Coord2d<float>, ParameterType::COORD2F>
{
public:
    ParameterCoord2f(std::int32_t id, std::string name, Coord2d<float>& targetVar)
        : Parameter_Impl_Target(id, std::move(name), targetVar)
    {}

    std::ostream& Print(std::ostream& out) const override;
};
