#pragma once
// Four lanes of integers, floats or doubles as GCC vectors: their operators,
// comparisons and conditional work lane by lane, so one formula written for
// double also serves four pixels at a time.

namespace detail {

using Int32x4 = int __attribute__((vector_size(16)));
using Uint32x4 = unsigned __attribute__((vector_size(16)));
using Float32x4 = float __attribute__((vector_size(16)));
using Double4 = double __attribute__((vector_size(32)));

// v rounded to single precision.
constexpr double single(double v)
{
    return static_cast<float>(v);
}

[[gnu::always_inline]] inline Double4 single(Double4 v)
{
    return __builtin_convertvector(__builtin_convertvector(v, Float32x4), Double4);
}

} // namespace detail
