/*
 * Exercises ofThread through three workers: one counts loops under the object's lock, one blocks
 * until it is released, and one throws. Each test starts a worker, observes it through atomics or
 * the lock, then stops it and joins it with waitForThread. The timed form of waitForThread returns
 * false while the worker is still running. The first two workers join in their destructors, so the
 * worker is joined before the members it reads are destroyed.
 */
#include "kit/ofThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace {

// Counts its loops; each loop takes the object's lock, as a saving worker would.
class CountingThread : public ofThread
{
public:
    ~CountingThread() override { waitForThread(true); }

    std::atomic<int> mLoops{0};
    // Changed only while the lock is held, so the test can read it under lock() and see it stay
    // the same.
    int mGuarded = 0;

protected:
    void threadedFunction() override
    {
        while (isThreadRunning()) {
            lock();
            ++mGuarded;
            unlock();
            ++mLoops;
            sleep(1);
        }
    }
};

// Stays in its function until released, whatever stopThread says.
class BlockedThread : public ofThread
{
public:
    ~BlockedThread() override
    {
        // Setting the release flag first lets the join finish, because the loop does not check
        // whether the thread is running.
        mRelease = true;
        waitForThread(true);
    }

    std::atomic<bool> mRelease{false};

protected:
    void threadedFunction() override
    {
        while (!mRelease) {
            sleep(1);
        }
    }
};

class ThrowingThread : public ofThread
{
protected:
    void threadedFunction() override { throw std::runtime_error("disk full"); }
};

} // namespace

TEST(ofThreadTest, RunsUntilStoppedAndJoins)
{
    CountingThread thread;
    EXPECT_FALSE(thread.isThreadRunning());
    thread.startThread();
    EXPECT_TRUE(thread.isThreadRunning());
    // Three loops show that the worker is really running before the lock is taken.
    while (thread.mLoops < 3) {
        thread.sleep(1);
    }
    thread.lock();
    const int seen = thread.mGuarded;
    // Holds the lock for 5 ms, several of the worker's 1 ms loops, so any increment made meanwhile
    // would show.
    thread.sleep(5);
    EXPECT_EQ(seen, thread.mGuarded) << "the worker waits while the lock is held";
    thread.unlock();

    thread.stopThread();
    EXPECT_FALSE(thread.isThreadRunning());
    EXPECT_TRUE(thread.waitForThread(true, -1));

    const int loops = thread.mLoops;
    // Restarting after a join must run the function again, and a rising loop count shows that it
    // did.
    thread.startThread();
    while (thread.mLoops <= loops) {
        thread.sleep(1);
    }
    EXPECT_TRUE(thread.waitForThread());
}

TEST(ofThreadTest, WaitWithATimeLimitReportsAWorkerThatHasNotEnded)
{
    BlockedThread thread;
    thread.startThread();
    // The worker is still blocked, so a 5 ms wait must return false instead of hanging.
    EXPECT_FALSE(thread.waitForThread(true, 5));
    thread.mRelease = true;
    EXPECT_TRUE(thread.waitForThread(true, -1));
}

TEST(ofThreadTest, AWorkerThatThrowsEndsAndIsLogged)
{
    ThrowingThread thread;
    testing::internal::CaptureStderr();
    thread.startThread();
    // Waits without stopping the worker. The exception ends the function, and the join succeeds.
    EXPECT_TRUE(thread.waitForThread(false, -1));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("disk full"));
    EXPECT_FALSE(thread.isThreadRunning());
}
