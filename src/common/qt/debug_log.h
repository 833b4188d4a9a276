#pragma once
// The process-wide debug log. Every line carries the seconds since the log was
// created, the number of the writing thread, the source position and a message:
//
//     DBG("blurX ok:" << ok);    // a whole line on standard error
//     QDBG("ERROR: " << text);   // the same line through Qt's message logger

#include <QDebug>
#include <QString>
#include <atomic>
#include <chrono>
#include <iostream>
#include <mutex>

class Dbg
{
public:
    static Dbg& Instance();

    // Threads are numbered 0, 1, 2, ... in the order of their first line; a number
    // is never handed out twice, even after its thread has ended.
    int ThreadNumber();
    double ElapsedSeconds() const;
    // The elapsed seconds padded with zeros to six characters: 3.25 s gives "003.25".
    QString ElapsedText() const;
    bool ShowsThreadNumbers() const { return mShowThreadNumbers; }

    Dbg(const Dbg&) = delete;
    Dbg& operator=(const Dbg&) = delete;

private:
    Dbg();
    ~Dbg();

    bool mShowThreadNumbers = true;
    // Steady, so that changing the wall clock never makes the log run backwards.
    std::chrono::steady_clock::time_point mStartTime;
    int mNextThreadNumber = 0;
    std::mutex mMutex;
};

// Held while one line is written, so the lines of several threads never interleave.
// Recursive: a value whose output writes a debug line itself does not block its thread.
extern std::recursive_mutex dbg_output_mutex;
// Set once the log has been destroyed at process exit; later lines skip the log.
extern std::atomic<bool> dbg_destroyed;

// One line of the statement form: the constructor writes the head of the line,
// the caller streams the message to std::cerr, the destructor ends the line.
class DbgLine
{
public:
    DbgLine(const char* file, int line);
    ~DbgLine();

    DbgLine(const DbgLine&) = delete;
    DbgLine& operator=(const DbgLine&) = delete;

private:
    std::unique_lock<std::recursive_mutex> mLock;
};

// Writes the time as one Qt debug message and returns the stream of the second
// message, which already holds the thread, file and line part.
QDebug begin_qt_debug_line(const char* file, int line);

#define DBG(message)                                                                                         \
    do {                                                                                                     \
        const DbgLine dbgLine(__FILE__, __LINE__);                                                           \
        std::cerr << message;                                                                                \
    } while (false)

#define QDBG(message)                                                                                        \
    do {                                                                                                     \
        begin_qt_debug_line(__FILE__, __LINE__) << message;                                                  \
    } while (false)
