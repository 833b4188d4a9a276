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

} // namespace leak_check
