#include "common/qt/call_in_thread.h"

#include "test_threads.h"

#include <QPointer>
#include <QSemaphore>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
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
