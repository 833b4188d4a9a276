#pragma once

#include "common/qt/named_mutex.h"

#include <QApplication>
#include <QString>
#include <QWaitCondition>

#include <functional>
#include <stdexcept>

// An error after which the program cannot go on: the application shows it and
// ends its event loop with exit code 1.
class critical_error : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The Qt application object of the maker's Qt-hosted programs. It turns
// exceptions thrown out of event handlers into error messages, takes the focus
// from a spin box or combo box when the user presses the mouse elsewhere,
// keeps file-open requests of the system, and brings the main window forward
// when a tablet pen comes near.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The path of the last file-open request; it waits here until a target
    // that opens files is set.
    const QString& PendingFile() const { return mPendingFile; }

signals:
    // Emitted on the main thread after the message of an unhandled exception has been shown.
    void UnhandledException();

public slots:
    void OpenFile();

protected:
    bool event(QEvent* event) override;

private:
    void MoveFocusAfterPress(QObject* receiver);
    void ReportException(const std::exception& exception);
    void ReportCriticalError(const critical_error& error);

    QObject* mFileOpenTarget = nullptr;
    QString mPendingFile;
    bool mSkipNextFocusCheck = false;
    QWaitCondition mExceptionCondition;
    NamedMutex mExceptionMutex{"Exception_mutex", QMutex::NonRecursive};
};

// Runs the function in the thread of the application object: at once when
// called there, posted otherwise.
void call_in_main_thread(const std::function<void()>& function, const char* name);
