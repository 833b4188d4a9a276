#pragma once

#include <ostream>
#include <sstream>
#include <string>

enum ofLogLevel
{
    OF_LOG_VERBOSE,
    OF_LOG_NOTICE,
    OF_LOG_WARNING,
    OF_LOG_ERROR,
    OF_LOG_FATAL_ERROR,
    OF_LOG_SILENT
};

// Messages below this level are dropped; the default is OF_LOG_NOTICE.
void ofSetLogLevel(ofLogLevel level);
ofLogLevel ofGetLogLevel();

// One log line, collected with << and written whole to standard error when the object
// goes away, so that standard output carries only the program's own lines. Numbers are
// written independently of the process locale. Lines from several threads never mix.
//     ofLog() << "text";  ofLog(OF_LOG_ERROR, "text");  ofLogNotice("module") << "text";
class ofLog
{
public:
    ofLog() : ofLog(OF_LOG_NOTICE) {}
    explicit ofLog(ofLogLevel level);
    ofLog(ofLogLevel level, const std::string& message);
    ofLog(const ofLog&) = delete;
    ofLog& operator=(const ofLog&) = delete;
    ~ofLog();

    template <typename T> ofLog& operator<<(const T& value)
    {
        mMessage << value;
        return *this;
    }
    ofLog& operator<<(std::ostream& (*manipulator)(std::ostream&))
    {
        mMessage << manipulator;
        return *this;
    }

protected:
    ofLog(ofLogLevel level, const std::string& module, const std::string& message);

private:
    ofLogLevel mLevel;
    std::string mModule;
    std::ostringstream mMessage;
};

class ofLogVerbose : public ofLog
{
public:
    explicit ofLogVerbose(const std::string& module = "", const std::string& message = "")
        : ofLog(OF_LOG_VERBOSE, module, message)
    {}
};

class ofLogNotice : public ofLog
{
public:
    explicit ofLogNotice(const std::string& module = "", const std::string& message = "")
        : ofLog(OF_LOG_NOTICE, module, message)
    {}
};

class ofLogWarning : public ofLog
{
public:
    explicit ofLogWarning(const std::string& module = "", const std::string& message = "")
        : ofLog(OF_LOG_WARNING, module, message)
    {}
};

class ofLogError : public ofLog
{
public:
    explicit ofLogError(const std::string& module = "", const std::string& message = "")
        : ofLog(OF_LOG_ERROR, module, message)
    {}
};
