#pragma once

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

// A thread with its own Qt event loop for the length of one test; the thread
// takes the event dispatcher given.
class WorkerThread
{
public:
    explicit WorkerThread(QAbstractEventDispatcher* dispatcher = nullptr)
    {
        if (dispatcher)
            mThread.setEventDispatcher(dispatcher);
        mThread.start();
    }
    ~WorkerThread()
    {
        mThread.quit();
        mThread.wait();
    }

    QThread* thread() { return &mThread; }

    void stop()
    {
        mThread.quit();
        mThread.wait();
    }

private:
    QThread mThread;
};

// Delivers the main thread's events until the condition holds; false when it
// still does not hold after a generous limit (so a fault fails the test
// instead of hanging it).
inline bool process_events_until(const std::function<bool()>& condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > 20000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::yieldCurrentThread();
    }
    return true;
}
