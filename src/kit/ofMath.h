#pragma once

#include <cstdint>

// Uniform random numbers from one process-wide generator, seeded from the system at
// start; tests seed it to repeat a sequence. Main thread only.
void ofSeedRandom(std::uint32_t seed);
// Uniform in [0, max).
float ofRandom(float max);
// Uniform between min and max, in either order.
float ofRandom(float min, float max);
// Uniform in [-1, 1).
float ofRandomf();

// The cubic Bezier curve from a through the controls b and c to d, at t in 0 to 1;
// T is a float or a vector type.
template <typename T> T ofBezierPoint(const T& a, const T& b, const T& c, const T& d, float t)
{
    const float u = 1.0f - t;
    return a * (u * u * u) + b * (3.0f * u * u * t) + c * (3.0f * u * t * t) + d * (t * t * t);
}
