#pragma once

#include "common/qt/callbacks.h"

#include <QMetaObject>

#include <memory>
#include <unordered_map>
#include <vector>

class Parameter;
class QObject;

// One widget's binding to a parameter: the Qt connection from the widget to
// the parameter and the callback from the parameter to the widget. Destroying
// a binding disconnects neither; the map's Unbind, Rebind and Clear do.
struct WidgetBinding
{
    Parameter* mParameter = nullptr;
    QMetaObject::Connection mConnection;
    std::unique_ptr<CallbackConnectionInterface> mCallbackConnection;
    bool mFlag = false;     // kept for callers
    bool mUpdating = false; // the widget is being written from its parameter
};

// Which widget is bound to which parameter, with the connections that make up
// each binding. Used on the GUI thread only. Neither widgets nor parameters are
// watched: unbind a widget before destroying it or its parameter.
class ParametersPtrMap
{
public:
    ParametersPtrMap() = default;
    ParametersPtrMap(const ParametersPtrMap&) = delete;
    ParametersPtrMap& operator=(const ParametersPtrMap&) = delete;
    // Ends every binding, since the bound functions refer to this map.
    ~ParametersPtrMap();

    void Clear();
    bool Contains(QObject* widget) const;
    // Null for a widget without a binding.
    Parameter* GetParameter(QObject* widget) const;

    // Skip, or stop skipping, the parameter's callback to this widget.
    void BlockCallback(QObject* widget);
    void UnblockCallback(QObject* widget);

    bool GetFlag(QObject* widget) const;
    void SetFlag(QObject* widget, bool flag);
    bool IsUpdating(QObject* widget) const;
    void SetUpdating(QObject* widget, bool updating);

    // Most recently bound first.
    std::vector<QObject*> GetWidgets(Parameter* parameter) const;

    void Unbind(QObject* widget);

    // Expires with the map, for bound functions that may run after it is gone.
    std::weak_ptr<void> Lifetime() const { return mLifetime; }

    // Write the bound parameter, which must be of the matching class, and
    // notify every callback (the widget's own included). An unbound widget or
    // a parameter of another class is a caller error: std::runtime_error.
    void SetValue(QObject* widget, int value);
    void SetValue(QObject* widget, bool value);
    void SetValue(QObject* widget, float value);

    // Records a binding; an earlier binding of the widget is ended first.
    void Bind(QObject* widget, Parameter* parameter, const QMetaObject::Connection& connection,
              std::unique_ptr<CallbackConnectionInterface> callbackConnection);
    void Rebind(QObject* widget, Parameter* parameter, const QMetaObject::Connection& connection,
                std::unique_ptr<CallbackConnectionInterface> callbackConnection);

private:
    static void Disconnect(WidgetBinding& binding);
    WidgetBinding* Find(QObject* widget);
    const WidgetBinding* Find(QObject* widget) const;
    template <typename P> P& BoundParameter(QObject* widget, const char* operation) const;

    std::unordered_map<QObject*, WidgetBinding> mBindings;
    // The widgets of each parameter in the order they were bound; kept here
    // rather than left to where a hash map puts equal keys.
    std::unordered_map<Parameter*, std::vector<QObject*>> mWidgetsOfParameter;
    std::shared_ptr<int> mLifetime = std::make_shared<int>(0);
};
