#include "common/qt/application.h"

#include "common/qt/call_in_thread.h"
#include "common/qt/debug_log.h"
#include "common/qt/message_boxes.h"
#include "common/qt/qt_helpers.h"
#include "common/qt/settings.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFileOpenEvent>
#include <QLineEdit>
#include <QMutexLocker>
#include <QTimer>
#include <QWidget>

#include <memory>

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::TabletEnterProximity: {
        Settings settings;
        settings.BeginGroup("tablet");
        QWidget* mainWidget = set_main_widget(nullptr);
        if (settings.Value("use_ink", true).toBool() && mainWidget)
            mainWidget->activateWindow();
        return true;
    }
    case QEvent::FileOpen:
        mPendingFile = static_cast<QFileOpenEvent*>(event)->file();
        if (!mFileOpenTarget)
            QTimer::singleShot(0, this, &Application::OpenFile);
        return true;
    default:
        return QApplication::event(event);
    }
}

// Nothing opens files yet, so the request only waits in mPendingFile. It is
// not rescheduled: a retry on every pass of the event loop would keep the
// program busy for as long as it runs.
void Application::OpenFile() {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        const bool result = QApplication::notify(receiver, event);
        if (event->type() == QEvent::MouseButtonPress)
            MoveFocusAfterPress(receiver);
        return result;
    } catch (const critical_error& error) {
        ReportCriticalError(error);
    } catch (const std::exception& exception) {
        ReportException(exception);
    }
    return false;
}

void Application::MoveFocusAfterPress(QObject* receiver)
{
    if (mSkipNextFocusCheck) {
        mSkipNextFocusCheck = false;
        return;
    }
    QWidget* focus = focusWidget();
    if (qobject_cast<QAbstractSpinBox*>(focus)) {
        // The spin box's own text field counts as the spin box.
        const bool onSpinBox =
            receiver == focus || (qobject_cast<QLineEdit*>(receiver) && receiver->parent() == focus);
        if (onSpinBox)
            mSkipNextFocusCheck = true;
        else
            focus->clearFocus();
    }
    if (qobject_cast<QComboBox*>(focus)) {
        if (receiver == focus)
            mSkipNextFocusCheck = true;
        else
            focus->clearFocus();
    }
}

void Application::ReportCriticalError(const critical_error& error)
{
    QDBG("ERROR: " << get_exception_text(error));
    const QString text = QString::fromUtf8(error.what());
    call_in_main_thread(
        [text] {
            show_error(text);
            QCoreApplication::exit(1);
        },
        "");
}

void Application::ReportException(const std::exception& exception)
{
    QDBG("ERROR: " << get_exception_text(exception));
    // Copied now: the box may show after this handler has returned.
    const QString text = get_exception_text(exception);
    if (is_main_thread()) {
        show_error(text);
        emit UnhandledException();
        return;
    }

    // The worker waits until the user has seen its message. The flag, not the
    // wake-up alone, ends the wait, so a spurious wake-up cannot end it early.
    QMutexLocker locker(&mExceptionMutex);
    auto shown = std::make_shared<bool>(false);
    call_in_main_thread(
        [this, text, shown] {
            show_error(text);
            {
                QMutexLocker mainLocker(&mExceptionMutex);
                *shown = true;
                mExceptionCondition.wakeAll();
            }
            emit UnhandledException();
        },
        "");
    while (!*shown)
        mExceptionCondition.wait(&mExceptionMutex);
}

void call_in_main_thread(const std::function<void()>& function, const char* name)
{
    call_in_thread(QCoreApplication::instance()->thread(), function, true, name);
}
