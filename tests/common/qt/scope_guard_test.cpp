/*
 * Checks that a ScopeGuard runs its action exactly once when its scope ends, including while an
 * exception unwinds the stack, and accepts an empty action. Also checks that a recursive
 * NamedMutex stays held until each lock by its owner has been matched by an unlock.
 */
#include "common/qt/named_mutex.h"
#include "common/qt/scope_guard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

TEST(ScopeGuard, RunsOnceWhenScopeEndsNormally)
{
    int runs = 0;
    {
        ScopeGuard guard([&runs] { ++runs; });
        EXPECT_EQ(runs, 0);
    }
    EXPECT_EQ(runs, 1);
}

TEST(ScopeGuard, RunsBeforeAnExceptionReachesTheCaller)
{
    int runs = 0;
    int runsSeenByCaller = -1;
    try {
        ScopeGuard guard([&runs] { ++runs; });
        throw std::runtime_error("leaving");
    } catch (const std::runtime_error&) {
        // The handler runs only after the try block's scope has unwound, so reading 1 here shows
        // that the action ran before the exception reached the caller.
        runsSeenByCaller = runs;
    }
    EXPECT_EQ(runsSeenByCaller, 1);
}

TEST(ScopeGuard, EmptyActionDoesNothing)
{
    EXPECT_NO_THROW({ ScopeGuard guard{std::function<void()>()}; });
}

TEST(NamedMutex, RecursiveMutexIsFreeOnlyAfterLastUnlock)
{
    NamedMutex mutex("test", QMutex::Recursive);
    mutex.lock();
    mutex.lock();
    mutex.unlock();

    // Starts true so the check below fails if the thread never stores a result.
    std::atomic<bool> otherGotIt{true};
    // The lock is tried from another thread because a recursive mutex always lets its owner lock
    // it again.
    std::thread([&] {
        otherGotIt = mutex.try_lock();
        // Unlocks only what it took, so a finished thread never leaves the mutex held.
        if (otherGotIt)
            mutex.unlock();
    }).join();
    EXPECT_FALSE(otherGotIt) << "another thread locked the mutex after one of two unlocks";

    mutex.unlock();
    std::thread([&] {
        otherGotIt = mutex.try_lock();
        if (otherGotIt)
            mutex.unlock();
    }).join();
    EXPECT_TRUE(otherGotIt);
}
