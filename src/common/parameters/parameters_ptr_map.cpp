/*
 * Keeps two indexes in step: mBindings maps each widget to its binding, and mWidgetsOfParameter
 * lists each parameter's widgets in the order they were bound. Bind first unbinds the widget, so a
 * widget appears once in each index. Unbind and Clear disconnect both the Qt connection and the
 * parameter callback before they drop the record. The SetValue overloads look up the bound
 * parameter, check its class with dynamic_cast, and write it, which notifies every callback of
 * that parameter.
 */
#include "common/parameters/parameters_ptr_map.h"

#include "common/parameters/parameter.h"

#include <QObject>

#include <algorithm>
#include <stdexcept>
#include <string>

ParametersPtrMap::~ParametersPtrMap()
{
    Clear();
}

void ParametersPtrMap::Disconnect(WidgetBinding& binding)
{
    // Disconnecting an invalid or already broken QMetaObject::Connection does nothing and returns
    // false, so a binding made with an empty connection passes through here.
    QObject::disconnect(binding.mConnection);
    // The callback connection is null for a binding made without one.
    if (binding.mCallbackConnection)
        binding.mCallbackConnection->Disconnect();
}

WidgetBinding* ParametersPtrMap::Find(QObject* widget)
{
    const auto found = mBindings.find(widget);
    // Pointers to unordered_map elements survive rehashing, so this one stays valid until the
    // widget's entry is erased.
    return found == mBindings.end() ? nullptr : &found->second;
}

const WidgetBinding* ParametersPtrMap::Find(QObject* widget) const
{
    const auto found = mBindings.find(widget);
    return found == mBindings.end() ? nullptr : &found->second;
}

void ParametersPtrMap::Clear()
{
    // Every binding is disconnected before the records go; clearing first would leave their
    // callbacks live with nothing left to reach them.
    for (auto& entry : mBindings)
        Disconnect(entry.second);
    mBindings.clear();
    mWidgetsOfParameter.clear();
}

bool ParametersPtrMap::Contains(QObject* widget) const
{
    return Find(widget) != nullptr;
}

Parameter* ParametersPtrMap::GetParameter(QObject* widget) const
{
    const WidgetBinding* binding = Find(widget);
    return binding ? binding->mParameter : nullptr;
}

void ParametersPtrMap::BlockCallback(QObject* widget)
{
    WidgetBinding* binding = Find(widget);
    // An unbound widget, or one bound without a callback, is ignored.
    if (binding && binding->mCallbackConnection)
        binding->mCallbackConnection->Disable();
}

void ParametersPtrMap::UnblockCallback(QObject* widget)
{
    WidgetBinding* binding = Find(widget);
    if (binding && binding->mCallbackConnection)
        binding->mCallbackConnection->Enable();
}

bool ParametersPtrMap::GetFlag(QObject* widget) const
{
    const WidgetBinding* binding = Find(widget);
    // An unbound widget reads as false.
    return binding && binding->mFlag;
}

void ParametersPtrMap::SetFlag(QObject* widget, bool flag)
{
    if (WidgetBinding* binding = Find(widget))
        binding->mFlag = flag;
}

bool ParametersPtrMap::IsUpdating(QObject* widget) const
{
    const WidgetBinding* binding = Find(widget);
    return binding && binding->mUpdating;
}

void ParametersPtrMap::SetUpdating(QObject* widget, bool updating)
{
    if (WidgetBinding* binding = Find(widget))
        binding->mUpdating = updating;
}

std::vector<QObject*> ParametersPtrMap::GetWidgets(Parameter* parameter) const
{
    const auto found = mWidgetsOfParameter.find(parameter);
    if (found == mWidgetsOfParameter.end())
        return {};
    // Returns the list reversed: widgets bound A then B give {B, A}. An unknown parameter gives an
    // empty vector.
    return std::vector<QObject*>(found->second.rbegin(), found->second.rend());
}

void ParametersPtrMap::Unbind(QObject* widget)
{
    const auto found = mBindings.find(widget);
    if (found == mBindings.end())
        return;
    // Disconnect before erasing, since erasing destroys the unique_ptr that holds the callback
    // connection.
    Disconnect(found->second);
    // Read before the erase, which invalidates found.
    Parameter* parameter = found->second.mParameter;
    mBindings.erase(found);

    auto widgets = mWidgetsOfParameter.find(parameter);
    if (widgets == mWidgetsOfParameter.end())
        return;
    auto& list = widgets->second;
    list.erase(std::find(list.begin(), list.end(), widget));
    // A parameter whose last widget is gone is dropped, so mWidgetsOfParameter never holds an
    // empty list.
    if (list.empty())
        mWidgetsOfParameter.erase(widgets);
}

template <typename P> P& ParametersPtrMap::BoundParameter(QObject* widget, const char* operation) const
{
    // dynamic_cast gives null both for an unbound widget, where GetParameter returns null, and for
    // a parameter of another class, so one check covers both.
    auto* parameter = dynamic_cast<P*>(GetParameter(widget));
    if (!parameter)
        throw std::runtime_error(std::string("ParametersPtrMap::SetValue(") + operation +
                                 "): the widget is not bound to a parameter of that type!");
    return *parameter;
}

void ParametersPtrMap::SetValue(QObject* widget, int value)
{
    BoundParameter<ParameterInt>(widget, "int").SetValue(value);
}

void ParametersPtrMap::SetValue(QObject* widget, bool value)
{
    ParameterBool& parameter = BoundParameter<ParameterBool>(widget, "bool");
    // Unlike the int and float overloads, this one writes mValue directly and then calls
    // NotifyChanged itself.
    parameter.mValue = value;
    parameter.NotifyChanged();
}

void ParametersPtrMap::SetValue(QObject* widget, float value)
{
    BoundParameter<ParameterFloat>(widget, "float").SetValue(value);
}

void ParametersPtrMap::Bind(QObject* widget, Parameter* parameter, const QMetaObject::Connection& connection,
                            std::unique_ptr<CallbackConnectionInterface> callbackConnection)
{
    // Replacing a binding without disconnecting it would leave its widget
    // signal and its parameter callback live and unreachable.
    Unbind(widget);
    // operator[] default-constructs a fresh binding, because Unbind has just erased any earlier
    // one.
    WidgetBinding& binding = mBindings[widget];
    binding.mParameter = parameter;
    binding.mConnection = connection;
    binding.mCallbackConnection = std::move(callbackConnection);
    // Appending keeps the bind order; GetWidgets reverses it.
    mWidgetsOfParameter[parameter].push_back(widget);
}

void ParametersPtrMap::Rebind(QObject* widget, Parameter* parameter,
                              const QMetaObject::Connection& connection,
                              std::unique_ptr<CallbackConnectionInterface> callbackConnection)
{
    // Identical to Bind, which already ends the earlier binding.
    Bind(widget, parameter, connection, std::move(callbackConnection));
}
