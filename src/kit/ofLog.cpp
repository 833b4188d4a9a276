/*
 * Builds each log line inside its ofLog object and writes it from the destructor. Lines are
 * filtered against a process-wide minimum level, held in an atomic so that it can be set and read
 * without a lock. The mutex only serialises the final write to standard error.
 */
#include "kit/ofLog.h"

#include <atomic>
#include <iostream>
#include <locale>
#include <mutex>

namespace {

// A function-local static, so it is initialised on first use whatever the order of static
// initialisation.
std::atomic<ofLogLevel>& minimumLevel()
{
    static std::atomic<ofLogLevel> level{OF_LOG_NOTICE};
    return level;
}

const char* levelName(ofLogLevel level)
{
    switch (level) {
    case OF_LOG_VERBOSE:
        return "verbose";
    case OF_LOG_NOTICE:
        return "notice";
    case OF_LOG_WARNING:
        return "warning";
    case OF_LOG_ERROR:
        return "error";
    case OF_LOG_FATAL_ERROR:
        return "fatal";
    case OF_LOG_SILENT:
        break;
    }
    return "silent";
}

} // namespace

void ofSetLogLevel(ofLogLevel level)
{
    minimumLevel() = level;
}

ofLogLevel ofGetLogLevel()
{
    return minimumLevel();
}

ofLog::ofLog(ofLogLevel level) : ofLog(level, std::string(), std::string()) {}

ofLog::ofLog(ofLogLevel level, const std::string& message) : ofLog(level, std::string(), message) {}

ofLog::ofLog(ofLogLevel level, const std::string& module, const std::string& message)
    : mLevel(level), mModule(module)
{
    mMessage.imbue(std::locale::classic());
    mMessage << message;
}

ofLog::~ofLog()
{
    // A message at OF_LOG_SILENT is never printed, even when the minimum is also silent. The <
    // test relies on the enum's order, with VERBOSE lowest.
    if (mLevel == OF_LOG_SILENT || mLevel < minimumLevel()) {
        return;
    }
    // The whole line is assembled before locking, so the lock covers a single write such as
    // "[warning] net: timed out\n".
    std::string line = std::string("[") + levelName(mLevel) + "] ";
    if (!mModule.empty()) {
        line += mModule + ": ";
    }
    line += mMessage.str() + "\n";

    static std::mutex outputMutex;
    const std::lock_guard<std::mutex> guard(outputMutex);
    std::cerr << line << std::flush;
}
