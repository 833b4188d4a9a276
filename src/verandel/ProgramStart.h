#pragma once

#include <string>

// Whether the command line asks for the projects-folder dialog: some argument, the
// program's own path included, is "--reset-path" in any mix of cases.
bool reset_path_requested(int argc, const char* const* argv);

// The one way out for start-up failures the program cannot go on from: an alert with the
// message and whom to contact, then exit status 1.
[[noreturn]] void exit_with_alert(const std::string& message);
