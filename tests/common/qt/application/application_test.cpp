/*
 * Tests of the running Application, driven from the main thread. Mouse presses go through the
 * window handle so that Qt's own routing decides the focus. File-open events check that the last
 * path stays pending without queued calls piling up, and a tablet proximity event checks
 * main-window activation against the stored ink setting. Exceptions thrown in event handlers, on
 * the main thread or on a worker, are checked through the message boxes a watcher records, the
 * UnhandledException signal and, for a critical error, the exit code of the event loop.
 */
#include "common/qt/application.h"

#include "common/qt/call_in_thread.h"
#include "common/qt/message_boxes.h"
#include "common/qt/settings.h"
#include "common/qt/test_data_folder.h"
#include "common/qt/test_message_box_watcher.h"
#include "common/qt/test_threads.h"
#include "support/qt_printers.h"

#include <QComboBox>
#include <QFileOpenEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSemaphore>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace {

Application& application()
{
    // The cast is unchecked, so it holds only while the process's core application object really
    // is an Application.
    return *static_cast<Application*>(QCoreApplication::instance());
}

// Presses the mouse on a widget the way the window system does: through its
// window, which hands the press on to the widget under the pointer.
void press_on(QWidget* widget)
{
    QWidget* window = widget->window();
    const QPoint inWindow = widget->mapTo(window, widget->rect().center());
    // The local position is in window coordinates and the global one is derived from it, as a real
    // press carries both.
    QMouseEvent press(QEvent::MouseButtonPress, inWindow, window->mapToGlobal(inWindow), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // windowHandle() exists only once the window has been shown, which FocusWindow does in its
    // constructor.
    QCoreApplication::sendEvent(window->windowHandle(), &press);
    // The release carries Qt::NoButton as the button state, because no button is held any more
    // once it is let go.
    QMouseEvent release(QEvent::MouseButtonRelease, inWindow, window->mapToGlobal(inWindow), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window->windowHandle(), &release);
}

// A window with an editor that takes the focus and a label that does not.
template <typename Editor> class FocusWindow
{
public:
    FocusWindow()
    {
        // The layout reparents editor and label into window, so window deletes them and the raw
        // pointer members own nothing.
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(editor);
        layout->addWidget(label);
        window.show();
        // Focus only takes effect in the active window, and without a window manager the window is
        // not activated by showing it; waiting for hasFocus covers the asynchronous part.
        QApplication::setActiveWindow(&window);
        editor->setFocus();
        process_events_until([this] { return editor->hasFocus(); });
    }

    QWidget window;
    Editor* editor = new Editor;
    QLabel* label = new QLabel("elsewhere");
};

// An object whose event handler throws the exception it was given.
template <typename Exception> class ThrowingObject : public QObject
{
public:
    explicit ThrowingObject(const char* text) : mText(text) {}
    // Any event at all throws, so a single sendEvent is enough to reach the application's
    // exception handling. The text pointer is stored, not copied, so it must outlive the object.
    bool event(QEvent*) override { throw Exception(mText); }

private:
    const char* mText;
};

} // namespace

TEST(Application, PressInsideTheFocusedSpinBoxKeepsTheFocusPressElsewhereTakesIt)
{
    FocusWindow<QSpinBox> w;
    ASSERT_TRUE(w.editor->hasFocus());

    // The press lands on the line edit inside the spin box rather than on the spin box itself.
    press_on(w.editor->findChild<QLineEdit*>());
    EXPECT_TRUE(w.editor->hasFocus()) << "a press on the spin box's own text field took its focus";

    press_on(w.label);
    EXPECT_FALSE(w.editor->hasFocus()) << "a press elsewhere left the focus in the spin box";
}

TEST(Application, PressOnTheFocusedComboBoxKeepsTheFocusPressElsewhereTakesIt)
{
    FocusWindow<QComboBox> w;
    ASSERT_TRUE(w.editor->hasFocus());

    press_on(w.editor);
    // The press opens the combo box's popup; closing it first means the check looks at the
    // window's own focus.
    w.editor->hidePopup();
    EXPECT_TRUE(w.editor->hasFocus());

    press_on(w.label);
    EXPECT_FALSE(w.editor->hasFocus());
}

namespace {

// Counts the queued calls the application object receives.
class QueuedCallCounter : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // MetaCall events on the application are its queued invocations; returning false lets them
        // through unchanged.
        if (watched == &application() && event->type() == QEvent::MetaCall)
            ++count;
        return false;
    }
    int count = 0;
};

} // namespace

TEST(Application, FileOpenRequestsKeepTheLastPathAndDoNotRetryForever)
{
    QueuedCallCounter counter;
    // Installed before the events are sent, so the first queued call is counted too.
    application().installEventFilter(&counter);

    QFileOpenEvent first("/tmp/first.vrd");
    QFileOpenEvent second("/tmp/second.vrd");
    QCoreApplication::sendEvent(&application(), &first);
    QCoreApplication::sendEvent(&application(), &second);
    EXPECT_EQ(application().PendingFile(), "/tmp/second.vrd");

    for (int pass = 0; pass < 10; ++pass)
        QCoreApplication::processEvents();
    // The first ten passes let any scheduled work run; if a pending open rescheduled itself once
    // per pass, the second ten would add ten more to this count.
    const int afterFirstPasses = counter.count;
    for (int pass = 0; pass < 10; ++pass)
        QCoreApplication::processEvents();
    EXPECT_EQ(counter.count, afterFirstPasses) << "the pending file open keeps rescheduling itself";
    EXPECT_EQ(application().PendingFile(), "/tmp/second.vrd");
    application().removeEventFilter(&counter);
}

TEST(Application, TabletPenActivatesTheMainWindowUnlessInkIsOff)
{
    const ScopedDataFolder folder;
    QWidget mainWindow;
    QWidget otherWindow;
    // mainWindow is the window the pen is expected to activate when ink is on.
    set_main_widget(&mainWindow);
    mainWindow.show();
    otherWindow.show();

    // otherWindow is made active first and waited for, so any later activation of mainWindow can
    // only come from the proximity event.
    const auto penComesNear = [&] {
        otherWindow.activateWindow();
        ASSERT_TRUE(process_events_until([&] { return QApplication::activeWindow() == &otherWindow; }));
        QEvent proximity(QEvent::TabletEnterProximity);
        EXPECT_TRUE(QCoreApplication::sendEvent(&application(), &proximity));
        for (int pass = 0; pass < 10; ++pass)
            QCoreApplication::processEvents();
    };

    {
        // Each Settings object lives in its own block, so it has ended before the pen event reads
        // the value.
        Settings settings;
        settings.BeginGroup("tablet");
        settings.setValue("use_ink", false);
    }
    penComesNear();
    EXPECT_EQ(QApplication::activeWindow(), &otherWindow)
        << "use_ink false should leave the main window alone";

    {
        Settings settings;
        settings.BeginGroup("tablet");
        settings.setValue("use_ink", true);
    }
    penComesNear();
    // Activation goes through the window system and arrives late, hence the wait rather than a
    // single check.
    EXPECT_TRUE(process_events_until([&] { return QApplication::activeWindow() == &mainWindow; }));
}

TEST(Application, ExceptionOnTheMainThreadIsShownAndReported)
{
    int reports = 0;
    const auto connection =
        QObject::connect(&application(), &Application::UnhandledException, [&reports] { ++reports; });
    MessageBoxWatcher watcher;

    // The non-ASCII text checks that the exception's UTF-8 message reaches the box intact.
    ThrowingObject<std::runtime_error> thrower("Pinsel fehlt ✓");
    QEvent event(QEvent::User);
    // sendEvent reports false because the exception is handled and the event counts as not
    // handled.
    EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &event));

    ASSERT_EQ(watcher.boxes().size(), 1u);
    EXPECT_EQ(watcher.boxes()[0].text, QString::fromUtf8("Pinsel fehlt ✓"));
    EXPECT_EQ(watcher.boxes()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(reports, 1);
    QObject::disconnect(connection);
}

TEST(Application, WorkerWithAnExceptionWaitsUntilTheUserHasSeenIt)
{
    std::atomic<bool> workerResumed{false};
    bool resumedWhileBoxOpen = true;
    // The watcher's function runs while the box is open; it waits up to about 50 ms for the
    // worker, so a worker that did not block on the box would have set the flag by then.
    MessageBoxWatcher watcher([&](const QMessageBox&) {
        // Give a worker that does not wait every chance to run on.
        for (int i = 0; i < 50 && !workerResumed; ++i)
            QThread::msleep(1);
        resumedWhileBoxOpen = workerResumed;
    });
    int reports = 0;
    const auto connection =
        QObject::connect(&application(), &Application::UnhandledException, [&reports] { ++reports; });

    WorkerThread worker;
    // Both calls are queued to the worker in order, so the flag can only be set after the throwing
    // call has returned from the exception handling.
    call_in_thread(
        worker.thread(), [] { throw std::runtime_error("worker failed"); }, false, "");
    call_in_thread(
        worker.thread(), [&workerResumed] { workerResumed = true; }, false, "");

    ASSERT_TRUE(process_events_until([&] { return workerResumed.load(); }));
    ASSERT_EQ(watcher.boxes().size(), 1u);
    EXPECT_EQ(watcher.boxes()[0].text, "worker failed");
    // The box is shown on the main thread even though the exception was thrown on the worker.
    EXPECT_EQ(watcher.boxes()[0].thread, application().thread());
    EXPECT_FALSE(resumedWhileBoxOpen) << "the worker went on before its message was closed";
    // The signal may be seen later than the box, so the count is awaited rather than checked at
    // once.
    EXPECT_TRUE(process_events_until([&] { return reports == 1; }));
    QObject::disconnect(connection);
}

TEST(Application, CriticalErrorEndsTheEventLoopWithExitCodeOne)
{
    MessageBoxWatcher watcher;
    // Posted without direct execution, the call runs only once exec() below starts the event loop.
    call_in_thread(
        application().thread(), [] { throw critical_error("Datei beschädigt ✓"); }, false, "");

    // exec() returning at all shows that the critical error ended the loop; 1 is the code it must
    // end with.
    EXPECT_EQ(QCoreApplication::exec(), 1);
    ASSERT_EQ(watcher.boxes().size(), 1u);
    EXPECT_EQ(watcher.boxes()[0].text, QString::fromUtf8("Datei beschädigt ✓"));
}
