#pragma once

// What keys, stepping, typed values and pointer drags do at and beyond a spin
// box's range.
struct SpinboxMode
{
    enum Enum
    {
        LINEAR = 0,      // stop at the limits
        EXPONENTIAL = 1, // drags multiply the value
        WRAP = 2,        // past one limit the value comes back from the other
    };
};
