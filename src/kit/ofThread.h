#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// A worker thread: derive, override threadedFunction and loop while isThreadRunning().
// The object's own lock guards data shared with the worker.
class ofThread
{
public:
    ofThread() = default;
    // Stops and joins a worker that is still there. A derived class whose
    // threadedFunction uses its own members must join in its own destructor.
    virtual ~ofThread();
    ofThread(const ofThread&) = delete;
    ofThread& operator=(const ofThread&) = delete;

    // Starts the worker; nothing happens while one is already running.
    void startThread();
    // Asks the worker to stop: isThreadRunning() turns false; the loop ends at its next check.
    // A worker that blocks between checks overrides this to wake itself, calling the base.
    virtual void stopThread();
    // Waits for the worker to end, at most the given milliseconds (-1: no limit); with
    // callStopThread it asks it to stop first. True when the worker has ended.
    bool waitForThread(bool callStopThread = true, long milliseconds = -1);
    bool isThreadRunning() const { return mRunning; }

    // Waits for the object's lock; returns true once it is held.
    bool lock();
    void unlock();

    // Sleeps the calling thread.
    void sleep(long milliseconds) const;

protected:
    virtual void threadedFunction() = 0;

private:
    void run();
    void join();

    std::thread mThread;
    std::atomic<bool> mRunning{false};
    std::mutex mLock;

    std::mutex mStateMutex;
    std::condition_variable mFinishedChanged;
    bool mFinished = true;
};
