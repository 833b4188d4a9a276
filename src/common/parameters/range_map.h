#pragma once

// Translates between the value a control shows (the input range) and the value
// a numeric parameter stores (the output range). mStep is the step of the input
// value. The map is linear and neither clamps nor snaps; when both ranges are
// equal it is the exact identity.
class RangeMap
{
public:
    RangeMap() = default;
    RangeMap(float inMin, float inMax, float outMin, float outMax, float step)
        : mInMin(inMin), mInMax(inMax), mOutMin(outMin), mOutMax(outMax), mStep(step)
    {}
    virtual ~RangeMap() = default;

    virtual float OutToIn(float out) const;
    virtual float InToOut(float in) const;

    float mInMin = 0.0f;
    float mInMax = 1.0f;
    float mOutMin = 0.0f;
    float mOutMax = 1.0f;
    float mStep = 1.0f;
};
