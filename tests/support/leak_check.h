#pragma once
// What a test program's main does so that LeakSanitizer reports our leaks and not those
// that Qt and Mesa keep until exit. Nothing without AddressSanitizer.
#include <QGuiApplication>
#include <QScreen>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace leak_check {

// Before the application object. Mesa unloads its software driver when the last display
// connection closes; LeakSanitizer would then meet the driver's memory with no names to
// match. Loaded once more for good, the driver stays and its memory stays reachable.
inline void keep_the_gl_driver_loaded()
{
#if defined(__SANITIZE_ADDRESS__)
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE);
#endif
}

// After the application object. Qt's offscreen platform never deletes its screens, and
// their objects come from functions of the plugin that have no names to suppress.
inline void ignore_platform_screens()
{
#if defined(__SANITIZE_ADDRESS__)
    for (QScreen* screen : QGuiApplication::screens())
        __lsan_ignore_object(screen->handle());
#endif
}

// After the tests of a program on an X display, with the application object still there. At
// exit the X connection's and the GL driver's threads are ending, and LeakSanitizer's thread
// tracer can crash on one that is half gone; here every thread stands still. What the tests
// leaked is unreachable already, and the check at exit does not run again. Programs without a
// display keep the check at exit, after Qt has let go of what it keeps until then.
inline void check_display_program_after_the_tests()
{
#if defined(__SANITIZE_ADDRESS__)
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        __lsan_do_leak_check();
#endif
}

} // namespace leak_check
