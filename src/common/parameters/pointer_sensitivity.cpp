/*
 * Press sets the anchor. AddMotion ignores motion until the pointer leaves a DPI-scaled dead zone,
 * then picks the axis, re-anchors, and adds each later move's two-sample average to mAccumulated.
 * TakeSteps and TakeFractionalSteps divide that total by GetPixelsPerStep. The two sensitivity
 * settings are read once into a function-local static, and only ReloadSettings reads them again.
 */
#include "common/parameters/pointer_sensitivity.h"

#include "common/qt/dpi_manager.h"
#include "common/qt/settings.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>

namespace {

const int default_mouse_sensitivity = 82;
const int default_tablet_sensitivity = 89;
// The dead zone's radius at the reference 96 DPI.
const int dead_zone_pixels = 3;
const double reference_dpi = 96.0;

int read_sensitivity(const Settings& settings, const char* key, int fallback)
{
    bool isNumber = false;
    // A stored value that does not convert to an integer leaves isNumber false.
    const int value = settings.Value(key, fallback).toInt(&isNumber);
    // A hand-edited file may hold anything; keep the default then.
    return isNumber ? value : fallback;
}

class SensitivitySettings
{
public:
    SensitivitySettings() { Reload(); }

    void Reload()
    {
        Settings settings;
        settings.BeginGroup("general");
        mMouse = read_sensitivity(settings, "spinbox_mouse_sensitivity", default_mouse_sensitivity);
        mTablet = read_sensitivity(settings, "spinbox_tablet_sensitivity", default_tablet_sensitivity);
        settings.endGroup();
    }

    int Mouse() const { return mMouse; }
    int Tablet() const { return mTablet; }

private:
    std::atomic<int> mMouse{default_mouse_sensitivity};
    std::atomic<int> mTablet{default_tablet_sensitivity};
};

SensitivitySettings& sensitivity_settings()
{
    // A function-local static is built once, on first use, so the settings are first read at the
    // first GetPixelsPerStep or ReloadSettings call.
    static SensitivitySettings settings;
    return settings;
}

int scaled_dpi()
{
    return DpiManager::Instance().GetScaledDpi();
}

// Rounds halves away from zero.
int round_to_int(double value)
{
    return static_cast<int>(std::round(value));
}

} // namespace

void PointerSensitivity::ReloadSettings()
{
    sensitivity_settings().Reload();
}

void PointerSensitivity::Press(int x, int y)
{
    // Clears the axis, the sum and the active state of any earlier drag. mTablet is kept, since
    // the caller may already have set it for this press.
    Reset();
    mAnchorX = x;
    mAnchorY = y;
}

void PointerSensitivity::AddMotion(int x, int y)
{
    const int dx = x - mAnchorX;
    const int dy = y - mAnchorY;
    if (dx == 0 && dy == 0)
        return;

    if (!mActive) {
        const float distance = std::sqrt(static_cast<float>(dx) * dx + static_cast<float>(dy) * dy);
        // threshold = max(1, round(dpi * 3 / 96)): 96 DPI gives 3, 144 gives round(4.5) = 5, and
        // 20 gives round(0.625) = 0, lifted to 1.
        const int threshold = std::max(1, round_to_int(scaled_dpi() * dead_zone_pixels / reference_dpi));
        // A distance equal to the threshold still counts as inside the dead zone.
        if (distance <= threshold)
            return;
        mActive = true;
        // The larger of |dx| and |dy| picks the axis, and a tie goes horizontal: dx = 4 with dy =
        // -4 is horizontal.
        if (mAxis == Axis::NONE)
            mAxis = std::abs(dx) >= std::abs(dy) ? Axis::HORIZONTAL : Axis::VERTICAL;
        // Re-anchoring where the pointer leaves the zone keeps the dead-zone distance itself from
        // ever counting toward steps.
        mAnchorX = x;
        mAnchorY = y;
        mSampleCount = 0;
        mNextSample = 0;
        return;
    }

    mSamples[mNextSample][0] = dx;
    mSamples[mNextSample][1] = dy;
    mNextSample = 1 - mNextSample;
    // The count caps at 2. The first move after activation is averaged with itself, and each later
    // move with the one before it.
    mSampleCount = std::min(mSampleCount + 1, 2);
    int sumX = 0;
    int sumY = 0;
    for (int i = 0; i < mSampleCount; ++i) {
        sumX += mSamples[i][0];
        sumY += mSamples[i][1];
    }
    // Screen y grows downward; upward motion counts positive.
    if (mAxis == Axis::HORIZONTAL)
        mAccumulated += sumX / mSampleCount;
    else
        mAccumulated -= sumY / mSampleCount;
}

PointerSensitivity::StepCount PointerSensitivity::TakeSteps(bool consume)
{
    // An inactive drag counts as 0 pixels per step, so nothing is reported before the dead zone is
    // left.
    const int pixelsPerStep = mActive ? GetPixelsPerStep() : 0;
    if (pixelsPerStep == 0)
        return {};
    // Truncation toward zero works for either sign: 25 accumulated at 10 px per step gives 2 steps
    // and leaves 5 when consuming; at -10 px it gives -2 steps and also leaves 5.
    const int steps = mAccumulated / pixelsPerStep;
    if (steps == 0)
        return {};
    if (consume)
        mAccumulated -= steps * pixelsPerStep;
    return {true, steps};
}

PointerSensitivity::StepFraction PointerSensitivity::TakeFractionalSteps() const
{
    const int pixelsPerStep = mActive ? GetPixelsPerStep() : 0;
    if (pixelsPerStep == 0)
        return {};
    // Nothing is consumed: 25 accumulated at 10 px per step gives 2.5.
    return {true, static_cast<double>(mAccumulated) / pixelsPerStep};
}

void PointerSensitivity::Release(int, int)
{
    Reset();
    mTablet = false;
}

void PointerSensitivity::Reset()
{
    mActive = false;
    mSampleCount = 0;
    mNextSample = 0;
    mAccumulated = 0;
    mAxis = Axis::NONE;
}

// base = trunc((4999 - 49 s) / 99) for the mouse, trunc((999 - 9 s) / 99) for a
// tablet (50 and 10 pixels at s = 0, 1 at s = 100); the result is
// round(dpi * base / 96), kept at least 1 pixel away from zero.
int PointerSensitivity::GetPixelsPerStep() const
{
    SensitivitySettings& settings = sensitivity_settings();
    const double s = mTablet ? settings.Tablet() : settings.Mouse();
    // Worked values: a mouse setting of 82 gives 981 / 99 = 9.9, base 9; a tablet setting of 89
    // gives 198 / 99 = 2; a mouse setting of 200 gives -48.5, base -48.
    const double quotient = mTablet ? (999.0 - 9.0 * s) / 99.0 : (4999.0 - 49.0 * s) / 99.0;
    const int base = static_cast<int>(std::trunc(quotient));
    // A mouse setting of 101 gives 50 / 99, which truncates to 0. The step functions then report
    // nothing valid.
    if (base == 0)
        return 0;
    const int pixels = round_to_int(scaled_dpi() * static_cast<double>(base) / reference_dpi);
    // Keeps at least one pixel in the base's direction: base 1 at 40 DPI rounds 0.42 to 0, which
    // is lifted to 1.
    return base > 0 ? std::max(pixels, 1) : std::min(pixels, -1);
}
