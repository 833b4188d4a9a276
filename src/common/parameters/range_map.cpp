#include "common/parameters/range_map.h"

namespace {

// value mapped from [fromMin, fromMax] onto [toMin, toMax], in double so that a
// round trip gives the value back up to float rounding. An empty source range
// maps everything onto toMin.
float map_linear(float value, float fromMin, float fromMax, float toMin, float toMax)
{
    if (fromMin == toMin && fromMax == toMax)
        return value;
    const double width = static_cast<double>(fromMax) - fromMin;
    if (width == 0.0)
        return toMin;
    const double t = (static_cast<double>(value) - fromMin) / width;
    return static_cast<float>(toMin + t * (static_cast<double>(toMax) - toMin));
}

} // namespace

float RangeMap::OutToIn(float out) const
{
    return map_linear(out, mOutMin, mOutMax, mInMin, mInMax);
}

float RangeMap::InToOut(float in) const
{
    return map_linear(in, mInMin, mInMax, mOutMin, mOutMax);
}
