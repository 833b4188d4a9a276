#pragma once

#include <functional>

// A value tweened linearly from one end to the other over a duration in seconds.
// The value and the elapsed time stay tied:
//   value = from + (to - from) * min(elapsed / duration, 1)
// and the setters keep that tie by recomputing the elapsed time from the value,
// so changing the range of a running tween turns it back from where it stands.
class AnimatedDouble
{
public:
    AnimatedDouble() = default;
    explicit AnimatedDouble(float duration) : mDuration(duration) {}
    // The value stays 0 until the first update or setValue.
    AnimatedDouble(float duration, float from, float to) : mDuration(duration), mFrom(from), mTo(to) {}

    void setValue(double value);
    double getValue() const { return mValue; }
    // Keeps the value; the elapsed time follows it.
    void setRange(double from, double to);
    // The elapsed time is not rescaled.
    void setDuration(double duration) { mDuration = duration; }
    // The value changes at the next update.
    void restart() { mElapsed = 0.0; }
    bool isFinished() const { return mElapsed >= mDuration; }

    void setOnUpdate(std::function<void(double)> callback) { mOnUpdate = std::move(callback); }
    void setOnFinished(std::function<void(double)> callback) { mOnFinished = std::move(callback); }

    // Advances by dt seconds, reports the value and, when the time is up, the end.
    void update(double dt);

    double getElapsed() const { return mElapsed; }
    double getDuration() const { return mDuration; }

private:
    void tieElapsedToValue();

    double mValue = 0.0;
    // May lie outside 0 to the duration after the range or the value moved.
    double mElapsed = 0.0;
    double mDuration = 0.0;
    double mFrom = 0.0;
    double mTo = 1.0;
    std::function<void(double)> mOnUpdate;
    std::function<void(double)> mOnFinished;
};
