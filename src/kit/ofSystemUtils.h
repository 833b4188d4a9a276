#pragma once
#include <string>

// Writes the text to standard error and, when a QApplication exists, shows
// it in a modal message box titled with the application's name. With the
// environment variable VERANDEL_NONMODAL_ALERTS set, the box is shown
// without waiting for it to close (for tests).
void ofSystemAlertDialog(const std::string& text);
