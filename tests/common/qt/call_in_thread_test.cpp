#include "common/qt/call_in_thread.h"

#include "test_threads.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QPointer>
#include <QSemaphore>
#include <QThread>
#include <QThreadStorage>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

TEST(CallInThread, DirectCallToOwnThreadHasRunOnReturn)
{
    bool ran = false;
    call_in_thread(
        QThread::currentThread(), [&ran] { ran = true; }, true, "");
    EXPECT_TRUE(ran);
}

TEST(CallInThread, PostedCallToOwnThreadWaitsForItsEventLoop)
{
    bool ran = false;
    call_in_thread(
        QThread::currentThread(), [&ran] { ran = true; }, false, "");
    EXPECT_FALSE(ran) << "a call posted without direct execution ran inside call_in_thread";
    EXPECT_TRUE(process_events_until([&ran] { return ran; }));
}

TEST(CallInThread, CallsPostedToWorkerRunThereInOrder)
{
    WorkerThread worker;
    std::vector<int> order; // touched only by the worker until `done` is released
    std::vector<QThread*> threads;
    QSemaphore done;
    constexpr int count = 200;
    for (int i = 0; i < count; ++i)
        call_in_thread(
            worker.thread(),
            [&, i] {
                order.push_back(i);
                threads.push_back(QThread::currentThread());
            },
            true, "");
    call_in_thread(
        worker.thread(), [&done] { done.release(); }, true, "");
    ASSERT_TRUE(done.tryAcquire(1, 20000));

    ASSERT_EQ(order.size(), std::size_t(count));
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(order[i], i) << "call " << i << " ran out of order";
        EXPECT_EQ(threads[i], worker.thread()) << "call " << i << " ran outside the worker";
    }
}

TEST(CallInThread, FirstPostsRacingFromTwoThreadsShareOneConsumer)
{
    for (int round = 0; round < 20; ++round) {
        WorkerThread target;
        std::atomic<bool> go{false};
        FunctorCallConsumer* seen[2] = {nullptr, nullptr};
        std::vector<std::thread> posters;
        for (int p = 0; p < 2; ++p)
            posters.emplace_back([&, p] {
                while (!go)
                    std::this_thread::yield();
                seen[p] = consumer_for_thread(target.thread());
            });
        go = true;
        for (auto& poster : posters)
            poster.join();

        ASSERT_NE(seen[0], nullptr);
        EXPECT_EQ(seen[0], seen[1]) << "round " << round;
        EXPECT_EQ(consumer_for_thread(target.thread()), seen[0]) << "round " << round;
    }
}

TEST(CallInThread, WorkerConsumerGoesWhenItsThreadEnds)
{
    WorkerThread worker;
    QPointer<FunctorCallConsumer> consumer = consumer_for_thread(worker.thread());
    ASSERT_FALSE(consumer.isNull());
    worker.stop();
    EXPECT_TRUE(consumer.isNull());
}

TEST(CallInThread, MainThreadConsumerIsKept)
{
    FunctorCallConsumer* first = consumer_for_thread(QThread::currentThread());
    EXPECT_EQ(consumer_for_thread(QThread::currentThread()), first);
}

TEST(CallInThread, ConsumerHandsOtherEventsToQObject)
{
    FunctorCallConsumer* consumer = consumer_for_thread(QThread::currentThread());
    QEvent other(QEvent::Show); // QObject::event leaves this type unhandled
    EXPECT_FALSE(consumer->event(&other));

    bool ran = false;
    FunctorCallEvent call(
        functor_call_event_type(), [&ran] { ran = true; }, "");
    EXPECT_TRUE(consumer->event(&call));
    EXPECT_TRUE(ran);
}

// Calls posted while their target thread finishes. The consumer goes in the
// finishing thread; a poster must never reach it after that. A fault shows as
// a crash here and as a read of freed memory under AddressSanitizer.
TEST(CallInThreadConcurrent, PostingWhileTheTargetFinishes)
{
    for (int round = 0; round < 40; ++round) {
        auto worker = std::make_unique<WorkerThread>();
        QThread* target = worker->thread();
        std::atomic<bool> finished{false};
        std::atomic<int> posted{0};
        std::thread poster([&] {
            while (!finished) {
                call_in_thread(
                    target, [] {}, false, "");
                ++posted;
            }
        });
        while (posted < 50)
            std::this_thread::yield();
        worker->stop();
        finished = true;
        poster.join();
        worker.reset();
    }
}

namespace {

// Runs a function in the worker as the worker finishes: Qt deletes the thread's
// local data after its "finished" and before its event dispatcher.
class FinishHook
{
public:
    explicit FinishHook(std::function<void()> onFinish) : mOnFinish(std::move(onFinish)) {}
    ~FinishHook() { mOnFinish(); }

private:
    std::function<void()> mOnFinish;
};

// Installs the hook in the worker and waits until it is there.
void hook_finish_of(WorkerThread& worker, std::function<void()> onFinish)
{
    static QThreadStorage<FinishHook*> hooks;
    QSemaphore installed;
    call_in_thread(
        worker.thread(),
        [&installed, onFinish] {
            hooks.setLocalData(new FinishHook(onFinish));
            installed.release();
        },
        false, "");
    ASSERT_TRUE(installed.tryAcquire(1, 20000));
}

// The event dispatcher of a worker that runs posted events only. Once told to,
// it holds a wake-up from another thread until the dispatcher closes down, so
// a poster that wakes it at the wrong moment stands still in the very place
// where it would touch the deleted dispatcher, and is seen there.
class WatchedDispatcher : public QAbstractEventDispatcher
{
public:
    explicit WatchedDispatcher(std::atomic<bool>& wokenWhileClosing) : mWokenWhileClosing(wokenWhileClosing)
    {}

    ~WatchedDispatcher() override
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mChanged.wait(lock, [this] { return mWakeUpsInside == 0; });
    }

    void holdWakeUpsFromOtherThreads()
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mHold = true;
    }

    bool wakeUpInside()
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        return mWakeUpsInside > 0;
    }

    bool processEvents(QEventLoop::ProcessEventsFlags flags) override
    {
        QCoreApplication::sendPostedEvents();
        if (!flags.testFlag(QEventLoop::WaitForMoreEvents))
            return false;
        std::unique_lock<std::mutex> lock(mMutex);
        mChanged.wait(lock, [this] { return mWoken || mInterrupted; });
        mWoken = false;
        mInterrupted = false;
        return true;
    }

    void wakeUp() override
    {
        std::unique_lock<std::mutex> lock(mMutex);
        ++mWakeUpsInside;
        mChanged.notify_all();
        if (mHold && QThread::currentThread() != thread())
            mChanged.wait_for(lock, std::chrono::seconds(20), [this] { return mClosing; });
        if (mClosing)
            mWokenWhileClosing = true;
        mWoken = true;
        --mWakeUpsInside;
        mChanged.notify_all();
    }

    void interrupt() override
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mInterrupted = true;
        mChanged.notify_all();
    }

    void closingDown() override
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mClosing = true;
        mChanged.notify_all();
    }

    bool hasPendingEvents() override { return false; }
    void registerSocketNotifier(QSocketNotifier*) override {}
    void unregisterSocketNotifier(QSocketNotifier*) override {}
    void registerTimer(int, int, Qt::TimerType, QObject*) override {}
    bool unregisterTimer(int) override { return false; }
    bool unregisterTimers(QObject*) override { return false; }
    QList<TimerInfo> registeredTimers(QObject*) const override { return {}; }
    int remainingTime(int) override { return -1; }
    void flush() override {}

private:
    std::atomic<bool>& mWokenWhileClosing;
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mWoken = false;
    bool mInterrupted = false;
    bool mHold = false;
    bool mClosing = false;
    int mWakeUpsInside = 0;
};

} // namespace

// A call posted from another thread while the target finishes, after its
// receiver has gone and before its dispatcher goes, is dropped: it makes no
// receiver there and wakes no dispatcher that is on its way out.
TEST(CallInThreadConcurrent, CallsPostedAsTheTargetFinishesAreDropped)
{
    std::atomic<bool> wokenWhileClosing{false};
    auto* dispatcher = new WatchedDispatcher(wokenWhileClosing); // the thread's from here
    WorkerThread worker(dispatcher);
    QThread* target = worker.thread();
    std::atomic<bool> ran{false};
    std::atomic<bool> postReturned{false};
    std::mutex posterMutex; // hands the poster over to this thread, where Qt's wait does not show
    std::thread poster;
    hook_finish_of(worker, [&] {
        dispatcher->holdWakeUpsFromOtherThreads();
        const std::lock_guard<std::mutex> lock(posterMutex);
        poster = std::thread([&] {
            call_in_thread(
                target, [&ran] { ran = true; }, false, "");
            postReturned = true;
        });
        QElapsedTimer clock;
        clock.start();
        while (!postReturned && !dispatcher->wakeUpInside() && clock.elapsed() < 20000)
            std::this_thread::yield();
    });
    worker.stop();
    {
        const std::lock_guard<std::mutex> lock(posterMutex);
        poster.join();
    }

    EXPECT_FALSE(wokenWhileClosing) << "a poster woke the dispatcher of a thread closing down";
    EXPECT_FALSE(ran);
    EXPECT_EQ(consumer_for_thread(target), nullptr) << "a finished thread kept a receiver for its calls";
}

// A post to a thread that has finished makes a consumer that no "finished"
// removes. A thread created later at the same address must not inherit it,
// or its calls would go to the old thread's queue and never run.
TEST(CallInThreadConcurrent, ThreadAtTheAddressOfAFinishedOneGetsItsCalls)
{
    alignas(QThread) unsigned char storage[sizeof(QThread)];
    auto* first = new (storage) QThread;
    first->start();
    first->quit();
    first->wait();
    call_in_thread(
        first, [] {}, false, "");
    first->~QThread();

    auto* second = new (storage) QThread;
    second->start();
    QSemaphore ran;
    call_in_thread(
        second, [&ran] { ran.release(); }, false, "");
    EXPECT_TRUE(ran.tryAcquire(1, 5000)) << "the call to the new thread never ran";
    second->quit();
    second->wait();
    second->~QThread();
}

// Several threads post to one worker at once: every call runs there, and the
// calls of each poster keep their order.
TEST(CallInThreadConcurrent, PostersToOneWorkerKeepTheirOrder)
{
    WorkerThread worker;
    constexpr int posters = 4;
    constexpr int calls = 500;
    std::vector<std::vector<int>> seen(posters); // touched only by the worker
    QSemaphore done;
    std::vector<std::thread> threads;
    for (int p = 0; p < posters; ++p)
        threads.emplace_back([&, p] {
            for (int i = 0; i < calls; ++i)
                call_in_thread(
                    worker.thread(), [&seen, p, i] { seen[p].push_back(i); }, false, "");
            call_in_thread(
                worker.thread(), [&done] { done.release(); }, false, "");
        });
    for (auto& thread : threads)
        thread.join();
    ASSERT_TRUE(done.tryAcquire(posters, 20000));
    for (int p = 0; p < posters; ++p) {
        ASSERT_EQ(seen[p].size(), std::size_t(calls)) << "poster " << p;
        for (int i = 0; i < calls; ++i)
            ASSERT_EQ(seen[p][i], i) << "poster " << p;
    }
}
