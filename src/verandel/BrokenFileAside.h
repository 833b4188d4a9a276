#pragma once

#include <string>

// Renames a file of the program's that exists but cannot be used to "<path>.broken" (then
// "<path>.broken-2", ... while those are taken) before defaults replace it, so that no later save
// writes over what the user may still want. Returns the new path; empty, logged, when the rename
// failed. `what` names the file and its fault in the log ("unreadable settings file").
std::string keep_broken_file_aside(const std::string& path, const std::string& what);
