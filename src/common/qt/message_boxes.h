#pragma once

#include <QString>

#include <exception>

class QWidget;

// Registers the parent of every message box and returns it; with null it only
// returns the registered widget (null if none). Meant for the main thread.
QWidget* set_main_widget(QWidget* widget);

// Modal message boxes titled with the application's display name. They are
// always shown by the main thread: called there, they return when the user
// closes the box; called elsewhere, they return at once and the box follows
// when the main thread next delivers posted events.
void show_error(const QString& text);
void show_warning(const QString& text);
void show_info(const QString& text);

// The user-facing text of an exception.
QString get_exception_text(const std::exception& exception);

// An error box with the message, an empty line and the exception's text.
void show_exception_error(const std::exception& exception, const QString& message);
