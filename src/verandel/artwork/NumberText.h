#pragma once

#include <cmath>
#include <string>

// Numbers in the program's text files, the same under every locale.

// printf's "%g": six significant digits, trailing zeros dropped, exponent form outside
// 1e-4 to 1e6 (0.25, 12345.7, 1e+06, 1e-05). A value that is not finite is written as
// the fallback instead, so no file ever holds "nan" or "inf".
std::string finite_number_text(double value, double fallback);

// The value when it is finite, otherwise the fallback.
inline double finite_or(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}
