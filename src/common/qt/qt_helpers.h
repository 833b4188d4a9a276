#pragma once
// Small helpers for work with Qt objects.

#include <QString>

// Whether the caller runs in the thread of the application object; throws
// std::runtime_error when there is no application object.
bool is_main_thread();

// Removes a spin box's prefix and suffix from its text and trims it. The
// cursor, when given, moves left by the characters removed before it.
void strip_prefix_suffix(const QString& prefix, const QString& suffix, QString& text, int* cursor);
