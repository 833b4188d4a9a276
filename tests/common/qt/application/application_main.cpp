// The tests of Application run inside an Application.
#include "common/qt/application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests happens at build time, where there may be no display.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    Application app(argc, argv);
    return RUN_ALL_TESTS();
}
