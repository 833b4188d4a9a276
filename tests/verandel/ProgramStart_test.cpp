// The command line's request for the projects-folder dialog.
#include "verandel/ProgramStart.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks that reset_path_requested finds the reset-path option in any letter case, only with
// exactly two leading dashes and nothing after the name, at any place in argv including the first
// entry, which normally holds the program's path.
struct ArgumentCase
{
    std::vector<const char*> argv;
    bool requested;
};

TEST(ProgramStartTest, ResetPathArgumentInAnyCase)
{
    const ArgumentCase cases[] = {
        {{"verandel"}, false},
        {{"verandel", "--reset-path"}, true},
        {{"verandel", "--RESET-PATH"}, true},
        {{"verandel", "--Reset-Path"}, true},
        {{"verandel", "--reset-pathX"}, false},
        {{"verandel", "-reset-path"}, false},
        {{"verandel", "reset-path"}, false},
        {{"verandel", "--other", "--reset-path"}, true},
        // The program's own path counts too.
        {{"--reset-path"}, true},
    };
    for (const ArgumentCase& c : cases) {
        // The arguments joined with spaces label the failing case in the test output.
        std::string line;
        for (const char* a : c.argv) {
            line += std::string(a) + " ";
        }
        // The count is passed as int, as main receives it, and data() gives the char-pointer array
        // that argv would be.
        EXPECT_EQ(reset_path_requested(int(c.argv.size()), c.argv.data()), c.requested) << line;
    }
}

} // namespace
