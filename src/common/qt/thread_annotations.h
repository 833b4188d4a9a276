#pragma once
// Hand-overs that ThreadSanitizer cannot see by itself: Qt's mutexes and event
// queues live in a library that is not instrumented. A release on an address
// happens before every later acquire on the same address. Nothing without
// ThreadSanitizer.

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VERANDEL_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define VERANDEL_THREAD_SANITIZER 1
#endif

#ifdef VERANDEL_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>

inline void annotate_acquire(const void* address)
{
    __tsan_acquire(const_cast<void*>(address));
}

inline void annotate_release(const void* address)
{
    __tsan_release(const_cast<void*>(address));
}
#else
inline void annotate_acquire(const void*) {}
inline void annotate_release(const void*) {}
#endif
