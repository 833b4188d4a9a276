/*
 * Tests of Callbacks<int>, a list of functions each bound to a thread, and of CallbackConnection
 * handles to its entries. The fixture's entries append a name to calls, so the order of a pass
 * shows as a string list. Process runs entries of the notifying thread or any_thread() before it
 * returns and queues the others to their thread's event loop; the tests pin down blocking,
 * disabling, disconnecting, clearing and adding during a pass, exceptions, copies that share
 * records, and swaps. The last tests race copies, passes, adds and disconnects across threads for
 * the sanitizer builds.
 */
#include "common/qt/callbacks.h"

#include "support/qt_printers.h"
#include "test_threads.h"

#include <QSemaphore>
#include <QString>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using List = Callbacks<int>;
using Connection = CallbackConnection<List>;

// A list whose callbacks write their name into `calls`.
class CallbackList : public ::testing::Test
{
protected:
    std::unique_ptr<Connection> add(const QString& name, QThread* thread = QThread::currentThread())
    {
        // The name is captured by value, so the callback does not refer to the caller's string.
        return connect(thread, [this, name](int) { calls.push_back(name); });
    }

    std::unique_ptr<Connection> connect(QThread* thread, const List::Function& function)
    {
        // The handle is given the list so that Disconnect can remove the entry from it.
        return std::make_unique<Connection>(list.Add(thread, function), &list);
    }

    // Declared before list, so it is destroyed after the list whose functions write to it.
    QStringList calls;
    List list;
};

} // namespace

TEST_F(CallbackList, EmptyOrBlockedListCallsNothing)
{
    // A pass over an empty list leaves the processing flag unset.
    list.Process("", 1);
    EXPECT_FALSE(list.IsProcessing());

    // The handle is dropped at once; the entry stays in the list.
    add("a");
    list.SetBlocked(true);
    list.Process("", 1);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_FALSE(list.IsProcessing());

    list.SetBlocked(false);
    list.Process("", 1);
    EXPECT_EQ(calls, QStringList{"a"});
}

TEST_F(CallbackList, CallbacksOfTheNotifyingThreadRunInOrderBeforeProcessReturns)
{
    std::vector<int> arguments;
    connect(QThread::currentThread(), [&](int value) { arguments.push_back(value); });
    connect(QThread::currentThread(), [&](int value) { arguments.push_back(value * 10); });
    bool processingSeen = false;
    // Bound to any_thread(), this entry runs inside the pass, so it sees IsProcessing true.
    connect(any_thread(), [&](int) { processingSeen = list.IsProcessing(); });

    list.Process("", 7);
    // Entries run in the order they were added: 7 passes through, then 7 times 10 gives 70.
    EXPECT_EQ(arguments, (std::vector<int>{7, 70}));
    EXPECT_TRUE(processingSeen);
    EXPECT_FALSE(list.IsProcessing());
}

TEST_F(CallbackList, AnyThreadCallbackRunsInTheNotifyingThread)
{
    QThread* ranIn = nullptr;
    connect(any_thread(), [&](int) { ranIn = QThread::currentThread(); });
    QThread* notifier = nullptr;
    // QThread::currentThread() in a plain std::thread gives that thread's own QThread object,
    // distinct from the test's.
    std::thread([&] {
        notifier = QThread::currentThread();
        list.Process("", 1);
    }).join();
    EXPECT_NE(notifier, QThread::currentThread());
    EXPECT_EQ(ranIn, notifier);
}

TEST_F(CallbackList, WorkerBoundCallbackRunsThereAfterItsEventLoopTurns)
{
    WorkerThread worker;
    QSemaphore workerBusy;
    QSemaphore releaseWorker;
    // The worker is held inside this call until releaseWorker, so its event loop cannot turn while
    // Process runs.
    call_in_thread(
        worker.thread(),
        [&] {
            workerBusy.release();
            releaseWorker.acquire();
        },
        false, "");
    ASSERT_TRUE(workerBusy.tryAcquire(1, 20000));

    std::atomic<int> received{-1};
    std::atomic<QThread*> ranIn{nullptr};
    QSemaphore ran;
    connect(worker.thread(), [&](int value) {
        received = value;
        ranIn = QThread::currentThread();
        ran.release();
    });

    list.Process("", 42);
    // -1 is a sentinel; still seeing it shows Process queued the call instead of running it
    // directly.
    EXPECT_EQ(received, -1) << "the callback ran before the worker's event loop turned";
    releaseWorker.release();
    ASSERT_TRUE(ran.tryAcquire(1, 20000));
    EXPECT_EQ(received, 42);
    EXPECT_EQ(ranIn, worker.thread());
}

TEST_F(CallbackList, DisabledEntryIsSkippedUntilEnabled)
{
    auto a = add("a");
    add("b");
    a->Disable();
    list.Process("", 1);
    EXPECT_EQ(calls, QStringList{"b"});

    a->Enable();
    list.Process("", 1);
    // The first pass gave "b"; the second runs both in adding order, giving "a", "b".
    EXPECT_EQ(calls, (QStringList{"b", "a", "b"}));
}

TEST_F(CallbackList, DisconnectRemovesOnceAndDeletingAHandleKeepsTheCallback)
{
    auto a = add("a");
    // Only the handle is destroyed; the callback stays connected.
    add("b").reset(); // the handle goes, the callback stays
    EXPECT_FALSE(a->IsExpired());

    EXPECT_TRUE(a->Disconnect());
    EXPECT_TRUE(a->IsExpired());
    // A second Disconnect reports false, and Disable and Enable on the expired handle change
    // nothing, as the missing "a" below shows.
    EXPECT_FALSE(a->Disconnect());
    a->Disable(); // on an expired handle: nothing happens
    a->Enable();

    list.Process("", 1);
    EXPECT_EQ(calls, QStringList{"b"});
}

TEST_F(CallbackList, CallbackDisconnectedDuringAPassIsNotCalled)
{
    std::unique_ptr<Connection> b;
    std::unique_ptr<Connection> self;
    bool selfAliveWhileRunning = false;
    // The entry disconnects itself and the later b during the pass; b is then skipped, while c
    // still runs.
    self = connect(QThread::currentThread(), [&](int) {
        EXPECT_TRUE(self->Disconnect());
        selfAliveWhileRunning = !self->IsExpired();
        EXPECT_TRUE(b->Disconnect());
        calls.push_back("self");
    });
    b = add("b");
    add("c");

    list.Process("", 1);
    EXPECT_EQ(calls, (QStringList{"self", "c"}));
    EXPECT_TRUE(selfAliveWhileRunning) << "the pass should keep a running record alive";
    EXPECT_TRUE(self->IsExpired());
    // Only c is left in the list.
    EXPECT_EQ(list.Size(), 1u);
}

TEST_F(CallbackList, ClearingTheListDuringAPassStopsIt)
{
    connect(QThread::currentThread(), [&](int) {
        calls.push_back("clear");
        // Clearing inside a callback means none of the 20 entries added after it is called.
        list.Clear();
    });
    for (int i = 0; i < 20; ++i)
        add(QString::number(i));

    list.Process("", 1);
    EXPECT_EQ(calls, QStringList{"clear"});
    EXPECT_EQ(list.Size(), 0u);
}

TEST_F(CallbackList, BlockingDuringAPassStopsTheRestOfIt)
{
    add("a");
    connect(QThread::currentThread(), [&](int) {
        calls.push_back("block");
        // Blocking inside a callback skips c, which comes after it.
        list.SetBlocked(true);
    });
    add("c");

    list.Process("", 1);
    EXPECT_EQ(calls, (QStringList{"a", "block"}));
}

TEST_F(CallbackList, CallbackAddedDuringAPassWaitsForTheNextPass)
{
    bool added = false;
    connect(QThread::currentThread(), [&](int) {
        calls.push_back("adder");
        if (!added) {
            added = true;
            // Enough entries to move the list's storage under a pass that
            // walked the live vector.
            for (int i = 0; i < 64; ++i)
                add("new" + QString::number(i)).reset();
        }
    });
    add("b");

    list.Process("", 1);
    EXPECT_EQ(calls, (QStringList{"adder", "b"}));

    calls.clear();
    list.Process("", 1);
    // The second pass runs adder, b and the 64 entries added during the first pass: 2 + 64 = 66.
    ASSERT_EQ(calls.size(), 66);
    EXPECT_EQ(calls.mid(0, 3), (QStringList{"adder", "b", "new0"}));
    EXPECT_EQ(calls.last(), "new63");
}

TEST_F(CallbackList, ExceptionInACallbackEndsThePassAndReachesTheCaller)
{
    add("a");
    connect(QThread::currentThread(), [](int) { throw std::runtime_error("callback failed"); });
    add("c");

    // The exception leaves Process, the pass stops after a, and the processing flag is still
    // reset.
    EXPECT_THROW(list.Process("", 1), std::runtime_error);
    EXPECT_EQ(calls, QStringList{"a"});
    EXPECT_FALSE(list.IsProcessing());

    // The lock is free: another thread can still add.
    std::thread([&] { list.Add(any_thread(), [](int) {}); }).join();
    // a, the throwing entry, c and the one added from the other thread give 4.
    EXPECT_EQ(list.Size(), 4u);
}

TEST_F(CallbackList, EmptyFunctionThrowsWhenDue)
{
    list.Add(QThread::currentThread(), List::Function());
    // Adding an empty function succeeds; calling it in the pass throws std::bad_function_call.
    EXPECT_THROW(list.Process("", 1), std::bad_function_call);
}

TEST_F(CallbackList, ExecuteCallsOneFunctionUnlessBlocked)
{
    int received = 0;
    const List::Function record = [&](int value) { received = value; };
    // Execute runs the given function on its own, and a blocked list skips it even for
    // any_thread().
    list.Execute("", QThread::currentThread(), record, 5);
    EXPECT_EQ(received, 5);

    list.SetBlocked(true);
    list.Execute("", any_thread(), record, 6);
    EXPECT_EQ(received, 5);
}

TEST_F(CallbackList, CopiedListSharesTheRecords)
{
    auto a = add("a");
    list.SetBlocked(true);
    List copy;
    copy = list;
    // Assignment copies the entries but not the blocked flag.
    EXPECT_FALSE(copy.IsBlocked());

    a->Disable();
    copy.Process("", 1);
    EXPECT_TRUE(calls.isEmpty()) << "disabling through the handle should disable the shared record";

    a->Enable();
    copy.Process("", 1);
    EXPECT_EQ(calls, QStringList{"a"});

    // Removed from the first list, the record lives on in the copy.
    EXPECT_TRUE(a->Disconnect());
    // The copy still holds the record, so the handle has not expired; clearing the copy removes
    // its last holder.
    EXPECT_FALSE(a->IsExpired());
    copy.Clear();
    EXPECT_TRUE(a->IsExpired());
}

TEST_F(CallbackList, SwapExchangesEntriesButNotFlags)
{
    add("a");
    List other;
    other.Add(QThread::currentThread(), [this](int) { calls.push_back("other"); });
    other.SetBlocked(true);

    // Entries change places but each list keeps its own blocked flag, so list now holds "other"
    // unblocked and other holds "a" blocked.
    list.Swap(other);
    EXPECT_TRUE(other.IsBlocked());
    EXPECT_FALSE(list.IsBlocked());
    list.Process("", 1);
    other.SetBlocked(false);
    other.Process("", 1);
    EXPECT_EQ(calls, (QStringList{"other", "a"}));
}

// A handle outlives its list while a copied list keeps the record alive. The
// second list is built where the first one was, so a handle that still used
// its old list pointer would remove the record from a list it never knew.
TEST(CallbackConnectionLifetime, DisconnectAfterItsListIsGoneTouchesNoList)
{
    alignas(List) unsigned char storage[sizeof(List)];
    // Placement new into the same storage gives the second list the first one's address.
    auto* first = new (storage) List;
    Connection handle(first->Add(any_thread(), [](int) {}), first);
    List copy(*first);
    first->~List();

    auto* second = new (storage) List(copy);
    EXPECT_FALSE(handle.IsExpired()) << "the copy keeps the record";
    // The handle's list is gone, so Disconnect reports false and the second list keeps its one
    // entry.
    EXPECT_FALSE(handle.Disconnect());
    EXPECT_EQ(second->Size(), 1u) << "the handle removed its record from a list built after its own";
    EXPECT_EQ(copy.Size(), 1u);
    EXPECT_FALSE(handle.Disconnect());
    second->~List();
}

// Copies, assignments and swaps read a list that another thread is changing.
// The counts are small enough for the sanitizer builds; a fault shows there as
// a read of freed memory or a data race, and often here as a crash.
TEST(CallbacksConcurrent, CopyAssignAndSwapWhileAnotherThreadAdds)
{
    constexpr int added = 3000;
    List source;
    std::atomic<bool> done{false};
    std::thread adder([&] {
        for (int i = 0; i < added; ++i)
            source.Add(any_thread(), [](int) {});
        done = true;
    });
    std::size_t previous = 0;
    List assigned;
    List swapped;
    while (!done) {
        const List copy(source);
        assigned = source;
        // The adder only adds, so each copy is at least as large as the one before, and assigned,
        // taken after copy, at least as large as copy.
        EXPECT_GE(copy.Size(), previous);
        EXPECT_GE(assigned.Size(), copy.Size());
        previous = copy.Size();
        // Swapping moves the freshly assigned entries into swapped, so Swap also runs on lists
        // just assigned from a changing source.
        swapped.Swap(assigned);
    }
    adder.join();
    // After the join all 3000 additions are in the list.
    EXPECT_EQ(List(source).Size(), std::size_t(added));
}

// Threads notify, add, disable and disconnect on one list at once. Every
// callback counts its calls; entries that stay connected and enabled are called
// by every pass that began after they were added.
TEST(CallbacksConcurrent, PassesAddsAndDisconnectsFromSeveralThreads)
{
    List list;
    std::atomic<int> stayingCalls{0};
    std::atomic<int> passes{0};
    // Bound to any_thread(), this entry runs inside each worker's own pass, so it is called once
    // per pass: 4 workers times 300 rounds gives 1200.
    auto staying = std::make_unique<Connection>(list.Add(any_thread(), [&](int) { ++stayingCalls; }), &list);

    constexpr int workers = 4;
    constexpr int rounds = 300;
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w)
        threads.emplace_back([&, w] {
            for (int i = 0; i < rounds; ++i) {
                Connection passing(list.Add(any_thread(), [](int) {}), &list);
                // Every third round is disabled, offset by worker, so enabled and disabled entries
                // are added side by side.
                if (i % 3 == w % 3)
                    passing.Disable();
                list.Process("", i);
                ++passes;
                const List copy(list);
                // The first Disconnect succeeds and the second reports false; Enable between them
                // acts on an expired handle.
                EXPECT_TRUE(passing.Disconnect());
                passing.Enable();
                EXPECT_FALSE(passing.Disconnect());
                // The staying entry is always in the list, so a copy holds at least one entry.
                EXPECT_GE(copy.Size(), 1u);
            }
        });
    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ(passes.load(), workers * rounds);
    EXPECT_EQ(stayingCalls.load(), workers * rounds);
    // Every passing entry has been disconnected, so only the staying one remains.
    EXPECT_EQ(list.Size(), 1u);
    EXPECT_TRUE(staying->Disconnect());
    EXPECT_EQ(list.Size(), 0u);
}
