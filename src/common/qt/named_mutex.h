#pragma once

#include <QMutex>
#include <QString>

// A Qt mutex that carries a name, so that a lock seen in a debugger or a
// deadlock report tells which shared object it guards.
class NamedMutex : public QMutex
{
public:
    NamedMutex(const QString& name, QMutex::RecursionMode mode) : QMutex(mode), mName(name) {}

    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

private:
    QString mName;
};
