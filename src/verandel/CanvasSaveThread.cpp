#include "verandel/CanvasSaveThread.h"

#include "kit/ofImage.h"
#include "kit/ofLog.h"

#include <utility>

namespace {

// The thread's own lock, held for the length of one save.
class ThreadLockGuard
{
public:
    explicit ThreadLockGuard(ofThread& thread) : mThread(thread) { mThread.lock(); }
    ~ThreadLockGuard() { mThread.unlock(); }
    ThreadLockGuard(const ThreadLockGuard&) = delete;
    ThreadLockGuard& operator=(const ThreadLockGuard&) = delete;

private:
    ofThread& mThread;
};

} // namespace

CanvasSaveThread::~CanvasSaveThread()
{
    // Here, not in the base: the worker uses this object's members.
    waitForThread(true, -1);
}

void CanvasSaveThread::requestSave(std::shared_ptr<ofPixels> pixels, const std::string& path)
{
    {
        const std::lock_guard<std::mutex> guard(mRequestMutex);
        mRequests.push_back({std::move(pixels), path});
    }
    mWake.notify_one();
}

void CanvasSaveThread::stopThread()
{
    ofThread::stopThread();
    // Taking the mutex orders the stop after a worker's check of it, so the wake-up
    // cannot slip in between its check and its wait.
    {
        const std::lock_guard<std::mutex> guard(mRequestMutex);
    }
    mWake.notify_all();
}

void CanvasSaveThread::threadedFunction()
{
    while (isThreadRunning()) {
        Request request;
        {
            std::unique_lock<std::mutex> guard(mRequestMutex);
            mWake.wait(guard, [this] { return !mRequests.empty() || !isThreadRunning(); });
            if (mRequests.empty()) {
                continue;
            }
            request = std::move(mRequests.front());
            mRequests.pop_front();
        }
        // A request without pixels is dropped.
        if (request.pixels && request.pixels->isAllocated()) {
            const ThreadLockGuard guard(*this);
            if (!ofSaveImage(*request.pixels, request.path, OF_IMAGE_QUALITY_BEST)) {
                ofLogError("CanvasSaveThread") << "cannot save " << request.path;
            }
        }
    }
}
