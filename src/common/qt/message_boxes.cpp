/*
 * Shows Qt's static message boxes from any thread by running each request on the application
 * object's thread, with the registered widget as parent. The three box functions differ only in
 * the QMessageBox function they pass on. The exception helpers only build the text for the error
 * box.
 */
#include "common/qt/message_boxes.h"

#include "common/qt/application_info.h"
#include "common/qt/call_in_thread.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <new>

namespace {

// Guarded so that a destroyed main widget leaves boxes without a parent
// instead of with a dangling one.
QPointer<QWidget> main_widget;

using BoxFunction = QMessageBox::StandardButton (*)(QWidget*, const QString&, const QString&,
                                                    QMessageBox::StandardButtons,
                                                    QMessageBox::StandardButton);

void show_in_main_thread(BoxFunction showBox, const QString& text)
{
    // The lambda holds its own copies of the function pointer and the text, so the request does
    // not depend on the caller's arguments once this call returns.
    call_in_thread(
        QCoreApplication::instance()->thread(),
        [showBox, text] {
            // main_widget is read when the box opens, not when it is requested, so a widget
            // destroyed in between gives a null parent.
            showBox(main_widget, application_info().GetDisplayName(), text, QMessageBox::Ok,
                    QMessageBox::NoButton);
        },
        true, "");
}

} // namespace

QWidget* set_main_widget(QWidget* widget)
{
    if (widget)
        main_widget = widget;
    return main_widget;
}

void show_error(const QString& text)
{
    show_in_main_thread(&QMessageBox::critical, text);
}

void show_warning(const QString& text)
{
    show_in_main_thread(&QMessageBox::warning, text);
}

void show_info(const QString& text)
{
    show_in_main_thread(&QMessageBox::information, text);
}

QString get_exception_text(const std::exception& exception)
{
    if (dynamic_cast<const std::bad_alloc*>(&exception))
        return QObject::tr("Not enough memory");
    return QString::fromUtf8(exception.what());
}

void show_exception_error(const std::exception& exception, const QString& message)
{
    show_error(QObject::tr("%1\n\nError: %2").arg(message, get_exception_text(exception)));
}
