#pragma once

#include "common/qt/thread_annotations.h"

#include <QMutex>
#include <QString>

// A Qt mutex that carries a name, so that a lock seen in a debugger or a
// deadlock report tells which shared object it guards. Taken through
// std::lock_guard or std::unique_lock, its lock and unlock also tell
// ThreadSanitizer about the hand-over, which it cannot see inside Qt.
class NamedMutex : public QMutex
{
public:
    NamedMutex(const QString& name, QMutex::RecursionMode mode) : QMutex(mode), mName(name) {}

    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    void lock()
    {
        QMutex::lock();
        annotate_acquire(this);
    }

    bool try_lock()
    {
        if (!QMutex::tryLock())
            return false;
        annotate_acquire(this);
        return true;
    }

    void unlock()
    {
        annotate_release(this);
        QMutex::unlock();
    }

private:
    QString mName;
};
