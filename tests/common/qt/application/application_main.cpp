// The tests of Application run inside an Application.
#include "common/qt/application.h"
#include "support/leak_check.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    leak_check::keep_the_gl_driver_loaded();
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests happens at build time, where there may be no display.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    Application app(argc, argv);
    leak_check::ignore_platform_screens();
    return RUN_ALL_TESTS();
}
