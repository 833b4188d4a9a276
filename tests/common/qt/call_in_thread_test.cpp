#include "common/qt/call_in_thread.h"

#include "test_threads.h"

#include <QPointer>
#include <QSemaphore>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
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
