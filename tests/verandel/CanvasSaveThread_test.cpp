// The canvas-saving worker: saves, dropped requests, an idle worker, prompt stopping.
#include "verandel/CanvasSaveThread.h"

#include "kit/ofImage.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

namespace {

// Needs w and h of at least 2, since it divides by w − 1 and h − 1. The corners then differ in red
// and green, while blue stays 77.
std::shared_ptr<ofPixels> gradientPixels(int w, int h)
{
    auto pixels = std::make_shared<ofPixels>();
    pixels->allocate(w, h, OF_IMAGE_COLOR);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            pixels->setColor(x, y, ofColor(x * 255 / (w - 1), y * 255 / (h - 1), 77));
        }
    }
    return pixels;
}

// Polls every 10 ms for about 5 s. It waits for a successful decode rather than for the file to
// exist, so a partly written file does not count.
bool waitForFile(const std::string& path)
{
    for (int i = 0; i < 500; ++i) {
        ofPixels decoded;
        if (ofLoadImage(decoded, path) && decoded.isAllocated()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// CPU time of the whole process, across all its threads, from the POSIX process clock.
double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

TEST(CanvasSaveThreadTest, EveryRequestIsWrittenAndDecodes)
{
    QTemporaryDir folder;
    CanvasSaveThread worker;
    worker.startThread();
    const auto pixels = gradientPixels(64, 32);
    // Requests arriving back to back, while the first is being written, all land.
    const std::string paths[] = {folder.filePath("a.png").toStdString(),
                                 folder.filePath("b.png").toStdString(),
                                 folder.filePath("c.png").toStdString()};
    for (const std::string& path : paths) {
        worker.requestSave(pixels, path);
    }
    for (const std::string& path : paths) {
        ASSERT_TRUE(waitForFile(path)) << path;
        ofPixels decoded;
        ASSERT_TRUE(ofLoadImage(decoded, path));
        EXPECT_EQ(decoded.getWidth(), 64);
        EXPECT_EQ(decoded.getHeight(), 32);
        // Exact equality holds because PNG is lossless. Three pixels cover both corners and one
        // interior point.
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{63, 31}, std::pair{20, 10}}) {
            EXPECT_EQ(decoded.getColor(x, y), pixels->getColor(x, y)) << path << " at " << x << ", " << y;
        }
    }
    EXPECT_TRUE(worker.waitForThread(true, 5000));
}

// Both an unallocated buffer and a null pointer must produce no file. The test treats the marker's
// arrival as the point by which the two earlier requests would have been handled.
TEST(CanvasSaveThreadTest, RequestWithoutPixelsIsDropped)
{
    QTemporaryDir folder;
    CanvasSaveThread worker;
    worker.startThread();
    worker.requestSave(std::make_shared<ofPixels>(), folder.filePath("empty.png").toStdString());
    worker.requestSave(nullptr, folder.filePath("null.png").toStdString());
    const std::string marker = folder.filePath("after.png").toStdString();
    worker.requestSave(gradientPixels(4, 4), marker);
    ASSERT_TRUE(waitForFile(marker));
    EXPECT_FALSE(QFile::exists(folder.filePath("empty.png")));
    EXPECT_FALSE(QFile::exists(folder.filePath("null.png")));
}

// Uses process CPU time rather than wall time, so a worker that sleeps uses almost none during the
// 300 ms wait.
TEST(CanvasSaveThreadTest, IdleWorkerSleepsAndStopsPromptly)
{
    CanvasSaveThread worker;
    worker.startThread();
    const double before = processCpuSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double used = processCpuSeconds() - before;
    // A worker that polled would burn most of the 0.3 s.
    EXPECT_LT(used, 0.05) << "CPU seconds used while idle";

    // stopThread must wake the sleeping worker, so that the wait returns within 2 s and the thread
    // no longer runs.
    worker.stopThread();
    EXPECT_TRUE(worker.waitForThread(true, 2000)) << "the stop must wake the sleeping worker";
    EXPECT_FALSE(worker.isThreadRunning());
}

} // namespace
