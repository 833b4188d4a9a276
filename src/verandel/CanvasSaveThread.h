#pragma once

#include "kit/ofPixels.h"
#include "kit/ofThread.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

// Writes canvas pixels to image files away from the main thread, one request after the
// other in the order they came. The worker sleeps until a request or a stop wakes it.
class CanvasSaveThread : public ofThread
{
public:
    CanvasSaveThread() = default;
    ~CanvasSaveThread() override;

    // Queues a save of pixels to path (its extension chooses the format). The pixels are
    // shared, not copied: the requester must leave them unchanged until they are written.
    void requestSave(std::shared_ptr<ofPixels> pixels, const std::string& path);

    void stopThread() override;

protected:
    void threadedFunction() override;

private:
    struct Request
    {
        std::shared_ptr<ofPixels> pixels;
        std::string path;
    };

    std::mutex mRequestMutex;
    std::condition_variable mWake;
    std::deque<Request> mRequests;
};
