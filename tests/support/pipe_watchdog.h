#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// Frees a reader that waits in its open of a named pipe for a writer. Once the patience has
// passed, the pipe's other end is opened and closed again each poll until finish(): an open that
// would wait for good returns, and its test fails on what it read instead of hanging the suite.
class PipeWatchdog
{
public:
    explicit PipeWatchdog(std::string pipe) : mPipe(std::move(pipe)), mThread([this] { watch(); }) {}
    ~PipeWatchdog() { finish(); }
    PipeWatchdog(const PipeWatchdog&) = delete;
    PipeWatchdog& operator=(const PipeWatchdog&) = delete;

    // Whether a reader had to be freed.
    bool finish()
    {
        {
            const std::lock_guard<std::mutex> guard(mMutex);
            mFinished = true;
        }
        mWake.notify_one();
        if (mThread.joinable()) {
            mThread.join();
        }
        return mFreedAReader;
    }

private:
    // An open that does not wait takes microseconds, even on a loaded machine.
    static constexpr std::chrono::seconds kPatience{5};
    static constexpr std::chrono::milliseconds kPoll{100};

    void watch()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(kPatience);
        while (!mWake.wait_for(lock, wait, [this] { return mFinished; })) {
            // Opening the write end without waiting succeeds only while a reader has the pipe open.
            const int writer = ::open(mPipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) {
                mFreedAReader = true;
                ::close(writer);
            }
            wait = kPoll;
        }
    }

    const std::string mPipe;
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mFinished = false;
    bool mFreedAReader = false;
    std::thread mThread;
};
