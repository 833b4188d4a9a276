/*
 * Runs threadedFunction on a std::thread and tracks its life with two flags: the atomic mRunning,
 * which stopThread clears and the worker polls, and mFinished, which is guarded by mStateMutex and
 * signalled through mFinishedChanged when run returns. startThread clears mFinished before
 * launching. waitForThread waits on that condition and then joins, and the destructor does both
 * with no time limit. mLock is separate and serves only lock and unlock.
 */
#include "kit/ofThread.h"

#include "kit/ofLog.h"

#include <chrono>
#include <exception>

ofThread::~ofThread()
{
    waitForThread(true, -1);
}

void ofThread::startThread()
{
    {
        const std::lock_guard<std::mutex> guard(mStateMutex);
        if (!mFinished) {
            ofLogWarning("ofThread") << "startThread: the thread is already running";
            return;
        }
        mFinished = false;
    }
    // mFinished was true, so any earlier std::thread has left run; it must be joined because
    // assigning to a joinable std::thread calls std::terminate.
    join(); // the previous run, which has ended
    mRunning = true;
    mThread = std::thread(&ofThread::run, this);
}

void ofThread::stopThread()
{
    mRunning = false;
}

bool ofThread::waitForThread(bool callStopThread, long milliseconds)
{
    if (callStopThread) {
        stopThread();
    }
    // Joining its own thread would deadlock, so a worker asking to wait for itself only gets
    // false.
    if (mThread.get_id() == std::this_thread::get_id()) {
        ofLogError("ofThread") << "waitForThread: a thread cannot wait for itself";
        return false;
    }
    {
        std::unique_lock<std::mutex> guard(mStateMutex);
        const auto finished = [this] { return mFinished; };
        if (milliseconds < 0) {
            mFinishedChanged.wait(guard, finished);
        } else if (!mFinishedChanged.wait_for(guard, std::chrono::milliseconds(milliseconds), finished)) {
            return false;
        }
    }
    join();
    return true;
}

bool ofThread::lock()
{
    mLock.lock();
    return true;
}

void ofThread::unlock()
{
    mLock.unlock();
}

void ofThread::sleep(long milliseconds) const
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void ofThread::run()
{
    try {
        threadedFunction();
    } catch (const std::exception& e) {
        ofLogError("ofThread") << "the thread ended with an exception: " << e.what();
    }
    // Also cleared here, so isThreadRunning turns false when threadedFunction returns on its own
    // or throws.
    mRunning = false;
    {
        const std::lock_guard<std::mutex> guard(mStateMutex);
        mFinished = true;
    }
    mFinishedChanged.notify_all();
}

void ofThread::join()
{
    if (mThread.joinable()) {
        mThread.join();
    }
}
