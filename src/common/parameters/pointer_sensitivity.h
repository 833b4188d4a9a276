#pragma once

#include <QObject>

// Turns pointer motion during a spin-box drag into value steps: motion inside
// a small dead zone around the press is ignored, then one axis is fixed for
// the drag, the motion is smoothed over the last two samples, added up in
// pixels and divided by the pixels per step of the user's mouse or tablet
// setting, scaled by the display's DPI. Positions are global screen pixels;
// rightward and upward motion count positive. GUI thread only.
//
// One drag: Press, then per move AddMotion followed by TakeSteps or
// TakeFractionalSteps, then Release. The owning editor reads mActive, moves the
// pointer back to the anchor (or the anchor to the pointer) after each move,
// sets mTablet on a tablet press and clears mAccumulated after an exponential step.
class PointerSensitivity : public QObject
{
    Q_OBJECT

public:
    enum class Axis
    {
        NONE,
        HORIZONTAL,
        VERTICAL,
    };

    struct StepCount
    {
        bool valid = false;
        int steps = 0;
    };

    struct StepFraction
    {
        bool valid = false;
        double steps = 0.0;
    };

    PointerSensitivity() = default;

    void Press(int x, int y);
    void AddMotion(int x, int y);
    // Whole steps of the accumulated motion; consuming keeps only the remainder.
    StepCount TakeSteps(bool consume);
    StepFraction TakeFractionalSteps() const;
    // Ends the drag; the next one uses the mouse setting unless a tablet press comes first.
    void Release(int x, int y);
    // Ends the drag but keeps the device.
    void Reset();

    // Negative reverses the stepping; 0 (a setting between the useful ranges)
    // gives no steps at all.
    int GetPixelsPerStep() const;

    // The sensitivity settings are read from the settings store once and kept,
    // so pointer moves never touch the settings file; whoever changes them
    // calls this to apply the new values.
    static void ReloadSettings();

    int mAccumulated = 0;
    Axis mAxis = Axis::NONE;
    bool mTablet = false;
    bool mActive = false;
    int mAnchorX = 0;
    int mAnchorY = 0;
    int mSamples[2][2] = {{0, 0}, {0, 0}}; // latest motions as (dx, dy)
    int mSampleCount = 0;
    int mNextSample = 0;
};
