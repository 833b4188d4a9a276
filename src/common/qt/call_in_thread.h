#pragma once

#include "common/qt/thread_annotations.h"

#include <QEvent>
#include <QObject>

#include <functional>
#include <string>

class QThread;

// A function travelling to another thread as a posted Qt event.
class FunctorCallEvent : public QEvent
{
public:
    FunctorCallEvent(QEvent::Type type, const std::function<void()>& function, const char* name);

    void Run() const { mFunction(); }

private:
    std::function<void()> mFunction;
    std::string mName; // identifies the call in a debugger; nothing reads it
};

// Lives in its target thread and runs the functor events posted to it there.
class FunctorCallConsumer : public QObject
{
public:
    FunctorCallConsumer() = default;
    ~FunctorCallConsumer() override;

    bool event(QEvent* event) override;
};

// The one event type of every functor call, registered with Qt on first use.
QEvent::Type functor_call_event_type();

// Runs the function in the thread: at once when allowDirect is set and the
// caller is that thread, otherwise posted to the thread's event loop (the call
// never waits). Calls posted to one thread run in the order of posting. A call
// posted to a thread that is finishing or has finished is dropped.
void call_in_thread(QThread* thread, const std::function<void()>& function, bool allowDirect,
                    const char* name);

// The receiver of the thread's posted calls, created on first use; null for a
// worker that is finishing or has finished. A worker's receiver goes as the
// thread finishes, the main thread's when the application object is destroyed.
FunctorCallConsumer* consumer_for_thread(QThread* thread);
