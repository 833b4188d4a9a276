#pragma once
// The processor's vector extensions, asked once. Kernels with an AVX2 form
// choose it per call; every other x86_64 processor runs the SSE2 form.

namespace detail {

inline bool has_avx2()
{
    static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return avx2;
}

} // namespace detail
