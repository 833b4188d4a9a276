/*
 * Exercises the message box helpers through MessageBoxWatcher, which records each box that is
 * shown with its text, icon, title, parent and thread. A registered main widget becomes the parent
 * of later boxes. Calls from the main thread show their box at once, and calls from a worker
 * thread return at once and appear later, in order, when the main thread delivers events.
 */
#include "common/qt/message_boxes.h"

#include "common/qt/application_info.h"
#include "support/qt_printers.h"
#include "test_message_box_watcher.h"
#include "test_threads.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <thread>

TEST(MessageBoxes, MainWidgetIsRegisteredOnlyWhenGiven)
{
    // set_main_widget returns the widget registered so far, and passing nullptr only queries it;
    // nothing is registered at the start.
    EXPECT_EQ(set_main_widget(nullptr), nullptr);
    {
        QWidget mainWidget;
        EXPECT_EQ(set_main_widget(&mainWidget), &mainWidget);
        // Passing nullptr leaves the registration in place, which is why the box below is still
        // parented to mainWidget.
        EXPECT_EQ(set_main_widget(nullptr), &mainWidget);

        MessageBoxWatcher watcher;
        show_info("parented");
        ASSERT_EQ(watcher.boxes().size(), 1u);
        EXPECT_EQ(watcher.boxes()[0].parent, &mainWidget);
    }
    EXPECT_EQ(set_main_widget(nullptr), nullptr) << "a destroyed main widget must not stay registered";
}

TEST(MessageBoxes, ExceptionTextIsUserFacing)
{
    // The what() text is treated as UTF-8, so non-ASCII characters survive unchanged into the
    // QString.
    EXPECT_EQ(get_exception_text(std::runtime_error("Größe überschritten ✓")),
              QString::fromUtf8("Größe überschritten ✓"));
    EXPECT_EQ(get_exception_text(std::bad_alloc()), "Not enough memory");
}

TEST(MessageBoxes, BoxesOnTheMainThreadShowAtOnceWithTitleAndIcon)
{
    MessageBoxWatcher watcher;
    show_error("an error");
    show_warning("a warning");
    show_info("a notice");
    show_exception_error(std::bad_alloc(), "Could not grow the canvas.");

    // Every box takes the application's display name as its title.
    const QString title = application_info().GetDisplayName();
    const struct
    {
        QString text;
        QMessageBox::Icon icon;
    } expected[] = {
        {"an error", QMessageBox::Critical},
        {"a warning", QMessageBox::Warning},
        {"a notice", QMessageBox::Information},
        {"Could not grow the canvas.\n\nError: Not enough memory", QMessageBox::Critical},
    };
    ASSERT_EQ(watcher.boxes().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto& box = watcher.boxes()[i];
        EXPECT_EQ(box.text, expected[i].text) << "box " << i;
        EXPECT_EQ(box.icon, expected[i].icon) << "box " << i;
        EXPECT_EQ(box.title, title) << "box " << i;
    }
}

TEST(MessageBoxes, BoxesFromAWorkerReturnAtOnceAndShowInOrderOnTheMainThread)
{
    MessageBoxWatcher watcher;
    // The main thread delivers no events while the worker runs, so a show
    // function that waited for its box would never return.
    std::thread([] {
        show_error("first");
        show_info("second");
    }).join();
    // Nothing has been shown yet even though the worker has finished, because its boxes wait for
    // the main thread's event loop.
    EXPECT_TRUE(watcher.boxes().empty());

    // process_events_until delivers the queued events until both boxes have appeared.
    ASSERT_TRUE(process_events_until([&] { return watcher.boxes().size() == 2; }));
    EXPECT_EQ(watcher.boxes()[0].text, "first");
    EXPECT_EQ(watcher.boxes()[1].text, "second");
    // Each box is shown on the application's thread, not on the worker's.
    for (const auto& box : watcher.boxes())
        EXPECT_EQ(box.thread, QCoreApplication::instance()->thread());
}
