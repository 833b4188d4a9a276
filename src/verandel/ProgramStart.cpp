/*
 * Holds start-up helpers: one scans the command line for the reset flag, decoding each argument
 * with the local 8-bit encoding, and the other shows a fatal alert and ends the process.
 */
#include "verandel/ProgramStart.h"

#include "kit/ofSystemUtils.h"

#include <QString>

#include <cstdlib>

namespace {

constexpr const char* CONTACT_ADDRESS = "support@brimwell.example";

} // namespace

bool reset_path_requested(int argc, const char* const* argv)
{
    for (int i = 0; i < argc; ++i) {
        if (QString::fromLocal8Bit(argv[i]).compare("--reset-path", Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

void exit_with_alert(const std::string& message)
{
    ofSystemAlertDialog(message + "\n\nFor more info, please contact us at " + CONTACT_ADDRESS);
    std::exit(1);
}
