#include "verandel/ProgramStart.h"

#include <QString>

bool reset_path_requested(int argc, const char* const* argv)
{
    for (int i = 0; i < argc; ++i) {
        if (QString::fromLocal8Bit(argv[i]).compare("--reset-path", Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}
