/*
 * Checks the change tracking of images: a mark is clamped to the image, widens the changed rect as
 * a union and is passed, clamped, to each registered callback, while a reset returns to an empty
 * rect without calling anyone. It also checks the whole-image call on registration, how callback
 * lists follow swaps, copies, assignment and moves, delivery on a bound worker thread in posting
 * order, and that a throwing callback stops the walk once the mark is kept. BoxRecorder collects
 * what callbacks receive under a mutex, since those calls can come from another thread.
 */
#include "common/image/image.h"
#include "common/qt/test_threads.h"
#include "test_image_support.h"

#include <gtest/gtest.h>

#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <climits>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// Collects the boxes a callback receives, from any thread.
class BoxRecorder
{
public:
    // The lambda captures this, so the recorder must outlive every image that can still call it;
    // each call records the box and the calling thread under one lock so the two lists stay
    // paired.
    std::function<void(BoundingBox<int>)> Callback()
    {
        return [this](BoundingBox<int> box) {
            QMutexLocker locker(&mMutex);
            mBoxes.push_back(box);
            mThreads.push_back(QThread::currentThread());
        };
    }
    std::vector<BoundingBox<int>> Boxes() const
    {
        QMutexLocker locker(&mMutex);
        return mBoxes;
    }
    std::vector<QThread*> Threads() const
    {
        QMutexLocker locker(&mMutex);
        return mThreads;
    }

private:
    // Mutable so the const getters can lock it; they return copies taken under the lock.
    mutable QMutex mMutex;
    std::vector<BoundingBox<int>> mBoxes;
    std::vector<QThread*> mThreads;
};

using Boxes = std::vector<BoundingBox<int>>;

TEST(ImageChanges, MarksAreClampedRecordedAndReported)
{
    struct Case
    {
        const char* name;
        Boxes marks;
        BoundingBox<int> expectedRect;
        Boxes expectedReports;
    };
    const BoundingBox<int> empty = BoundingBox<int>::Empty();
    // Boxes are inclusive corners on a 10 × 10 image. The rect is the union of the clamped marks
    // while each non-empty mark is reported on its own; wholly outside or inverted marks change
    // nothing and report nothing, and INT_MIN..INT_MAX clamps to 0..9.
    const Case cases[] = {
        {"clamped to the image", {{-5, -5, 3, 3}}, {0, 0, 3, 3}, {{0, 0, 3, 3}}},
        {"wholly outside", {{12, 0, 20, 5}}, empty, {}},
        {"inverted", {{5, 5, 4, 4}}, empty, {}},
        {"union of two", {{0, 0, 1, 1}, {5, 5, 6, 6}}, {0, 0, 6, 6}, {{0, 0, 1, 1}, {5, 5, 6, 6}}},
        {"extreme corners", {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}}, {0, 0, 9, 9}, {{0, 0, 9, 9}}},
        {"grows in every direction",
         {{4, 4, 4, 4}, {2, 6, 3, 7}, {8, 1, 9, 1}},
         {2, 1, 9, 7},
         {{4, 4, 4, 4}, {2, 6, 3, 7}, {8, 1, 9, 1}}},
    };
    for (const Case& c : cases) {
        Image image(10, 10);
        // Reset, and register without an immediate call, so the rect and the reports reflect only
        // this case's marks.
        image.ResetChangedRect();
        BoxRecorder recorder;
        image.AddChangeCallback(any_thread(), recorder.Callback(), false);
        for (const BoundingBox<int>& mark : c.marks)
            image.MarkChanged(mark.x0, mark.y0, mark.x1, mark.y1);
        EXPECT_EQ(image.GetChangedRect(), c.expectedRect) << c.name;
        EXPECT_EQ(image.IsChanged(), !c.expectedRect.IsEmpty()) << c.name;
        EXPECT_EQ(recorder.Boxes(), c.expectedReports) << c.name;
    }
}

TEST(ImageChanges, ResetReturnsToTheCleanState)
{
    ImageOneChannel image(4, 4);
    BoxRecorder recorder;
    image.AddChangeCallback(any_thread(), recorder.Callback(), false);
    image.ResetChangedRect();
    // The empty rect is stored as {INT_MAX, INT_MAX, INT_MIN, INT_MIN}, so the first union takes
    // the marked box's corners unchanged; resetting calls no callback.
    EXPECT_EQ(image.GetChangedRect(), (BoundingBox<int>{INT_MAX, INT_MAX, INT_MIN, INT_MIN}));
    EXPECT_FALSE(image.IsChanged());
    EXPECT_TRUE(recorder.Boxes().empty());

    // With no arguments the whole 4 × 4 image is marked.
    image.MarkChanged();
    EXPECT_EQ(image.GetChangedRect(), (BoundingBox<int>{0, 0, 3, 3}));
}

TEST(ImageChanges, CallNowTellsOnlyTheNewCallbackTheWholeImage)
{
    StraightImage image(640, 480);
    BoxRecorder first;
    BoxRecorder second;
    BoxRecorder third;
    image.AddChangeCallback(any_thread(), first.Callback(), false);
    // Passing true calls just the callback being added, with the whole 640 × 480 image as {0, 0,
    // 639, 479}; callbacks already registered, or added later with false, hear nothing.
    image.AddChangeCallback(QThread::currentThread(), second.Callback(), true);
    image.AddChangeCallback(any_thread(), third.Callback(), false);
    EXPECT_TRUE(first.Boxes().empty());
    EXPECT_EQ(second.Boxes(), (Boxes{{0, 0, 639, 479}}));
    EXPECT_TRUE(third.Boxes().empty());

    // A default image is 0 × 0, so its whole-image box is {0, 0, -1, -1}, reported as is although
    // it is empty.
    StraightImage empty;
    BoxRecorder unclamped;
    empty.AddChangeCallback(any_thread(), unclamped.Callback(), true);
    EXPECT_EQ(unclamped.Boxes(), (Boxes{{0, 0, -1, -1}})) << "the whole-image box is passed unclamped";
}

TEST(ImageChanges, AllocateTellsTheRegisteredCallbacks)
{
    Image image;
    BoxRecorder recorder;
    image.AddChangeCallback(any_thread(), recorder.Callback(), false);
    // Allocate reports its new size as the whole-image box; the 0 × 5 allocation has no pixels and
    // reports nothing.
    image.Allocate(8, 3);
    image.Allocate(0, 5);
    EXPECT_EQ(recorder.Boxes(), (Boxes{{0, 0, 7, 2}}));
}

TEST(ImageChanges, CopiedAndSwappedCallbacks)
{
    Image a(5, 5);
    Image b(5, 5);
    BoxRecorder ofA;
    BoxRecorder ofB;
    a.AddChangeCallback(any_thread(), ofA.Callback(), false);
    b.AddChangeCallback(any_thread(), ofB.Callback(), false);

    // SwapCallbacks exchanges the two lists; CopyCallbacksTo replaces the target's list with a
    // copy of the source's, copying to itself keeps it, and copy construction shares it.
    a.SwapCallbacks(b);
    a.MarkChanged(0, 0, 0, 0);
    b.MarkChanged(1, 1, 1, 1);
    EXPECT_EQ(ofB.Boxes(), (Boxes{{0, 0, 0, 0}})) << "a notifies b's former callbacks";
    EXPECT_EQ(ofA.Boxes(), (Boxes{{1, 1, 1, 1}})) << "b notifies a's former callbacks";

    a.CopyCallbacksTo(b);
    a.MarkChanged(2, 2, 2, 2);
    b.MarkChanged(3, 3, 3, 3);
    EXPECT_EQ(ofB.Boxes(), (Boxes{{0, 0, 0, 0}, {2, 2, 2, 2}, {3, 3, 3, 3}}));
    EXPECT_EQ(ofA.Boxes(), (Boxes{{1, 1, 1, 1}})) << "b's previous callbacks are released";

    a.CopyCallbacksTo(a);
    a.MarkChanged(4, 4, 4, 4);
    // ofB has now seen the marks at 0, 2, 3 and 4.
    EXPECT_EQ(ofB.Boxes().size(), 4u) << "copying to itself keeps the list";

    const Image copy(a);
    Image copied(copy);
    copied.MarkChanged(0, 1, 0, 1);
    EXPECT_EQ(ofB.Boxes().back(), (BoundingBox<int>{0, 1, 0, 1})) << "a copy shares the callbacks";
}

TEST(ImageChanges, AssignmentAndMoveKeepTheCallbacksInPlace)
{
    Image target(2, 2);
    Image source(3, 3);
    BoxRecorder ofTarget;
    target.AddChangeCallback(any_thread(), ofTarget.Callback(), false);
    // Assignment takes the 3 × 3 size from source but keeps target's callbacks, so the whole-image
    // mark reports {0, 0, 2, 2}.
    target = source;
    target.MarkChanged();
    EXPECT_EQ(ofTarget.Boxes(), (Boxes{{0, 0, 2, 2}})) << "the callbacks stay with the target";

    // The move constructor leaves the callbacks behind: moved reports nothing, and the moved-from
    // target's Allocate(1, 1) reports {0, 0, 0, 0}.
    Image moved(std::move(target));
    moved.MarkChanged();
    target.Allocate(1, 1);
    EXPECT_EQ(ofTarget.Boxes(), (Boxes{{0, 0, 2, 2}, {0, 0, 0, 0}})) << "the callbacks stay with the source";
}

TEST(ImageChanges, CallbacksBoundToAWorkerRunThere)
{
    WorkerThread worker;
    Image image(16, 16);
    BoxRecorder recorder;
    image.AddChangeCallback(worker.thread(), recorder.Callback(), true);
    image.MarkChanged(1, 2, 3, 4);
    image.MarkChanged(-1, -1, 100, 0);

    // Calls are posted to the worker, so events are pumped until all three arrive: the
    // registration's whole-image box, then both marks, the second clamped from {-1, -1, 100, 0} to
    // {0, 0, 15, 0}.
    ASSERT_TRUE(process_events_until([&] { return recorder.Boxes().size() == 3; }))
        << "received " << recorder.Boxes().size() << " of 3 calls";
    EXPECT_EQ(recorder.Boxes(), (Boxes{{0, 0, 15, 15}, {1, 2, 3, 4}, {0, 0, 15, 0}}))
        << "in the order of posting";
    for (QThread* thread : recorder.Threads())
        EXPECT_EQ(thread, worker.thread());
}

TEST(ImageChanges, AThrowingCallbackEndsTheWalkButKeepsTheMark)
{
    Image image(4, 4);
    image.ResetChangedRect();
    BoxRecorder later;
    image.AddChangeCallback(
        any_thread(), [](BoundingBox<int>) { throw std::runtime_error("listener failed"); }, false);
    image.AddChangeCallback(any_thread(), later.Callback(), false);
    // The exception leaves MarkChanged after the rect is updated but before the later callback
    // runs.
    EXPECT_THROW(image.MarkChanged(1, 1, 2, 2), std::runtime_error);
    EXPECT_EQ(image.GetChangedRect(), (BoundingBox<int>{1, 1, 2, 2}));
    EXPECT_TRUE(image.IsChanged());
    EXPECT_TRUE(later.Boxes().empty());

    Image withEmpty(2, 2);
    withEmpty.AddChangeCallback(any_thread(), std::function<void(BoundingBox<int>)>(), false);
    // An empty std::function is invoked like any other, so std::bad_function_call comes out of
    // MarkChanged.
    EXPECT_THROW(withEmpty.MarkChanged(), std::bad_function_call);
}

} // namespace
