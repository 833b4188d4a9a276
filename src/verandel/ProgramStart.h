#pragma once

#include <string>

// Whether the command line asks for the projects-folder dialog: some argument, the
// program's own path included, is "--reset-path" in any mix of cases.
bool reset_path_requested(int argc, const char* const* argv);
