// Every test binary runs inside a QApplication, so Qt-based code finds the
// application object, its event loop and (under Xvfb) a real display.
#include "support/leak_check.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    leak_check::keep_the_gl_driver_loaded();
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests happens at build time, where there may be no display.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    leak_check::ignore_platform_screens();
    return RUN_ALL_TESTS();
}
