/*
 * Tests AnimatedDouble as a time-driven tween over 0 to 1 by default: update advances the elapsed
 * time and reports the value, and reaching the duration reports a finish. setValue, setRange and
 * restart move the elapsed time rather than just the value. Recorder collects every value passed
 * to the update and finish callbacks, so each test compares whole sequences. The cases cover a
 * reversal midway, zero duration, equal ends, negative elapsed time, rounding at the end and a
 * callback that moves the tween.
 */
#include "verandel/gui/AnimatedDouble.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Every value reported and every finished report of a tween.
struct Recorder
{
    std::vector<double> updates;
    std::vector<double> finishes;

    // Both callbacks capture this, so the Recorder has to outlive the tween's last update.
    void attach(AnimatedDouble& tween)
    {
        tween.setOnUpdate([this](double v) { updates.push_back(v); });
        tween.setOnFinished([this](double v) { finishes.push_back(v); });
    }
};

// Durations in double: the float constructor would round 0.2 up to 0.2000000029.
AnimatedDouble lasting(double seconds)
{
    AnimatedDouble tween;
    tween.setDuration(seconds);
    return tween;
}

} // namespace

TEST(AnimatedDouble, AdvancesLinearlyAndFinishesOnItsEnd)
{
    AnimatedDouble tween(0.5f);
    Recorder r;
    r.attach(tween);
    // Half of the 0.5 s duration gives 0.5 on the default 0-to-1 range.
    tween.update(0.25);
    EXPECT_DOUBLE_EQ(tween.getValue(), 0.5);
    EXPECT_TRUE(r.finishes.empty());
    tween.update(0.25);
    EXPECT_EQ(r.updates, (std::vector<double>{0.5, 1.0}));
    EXPECT_EQ(r.finishes, (std::vector<double>{1.0}));
    EXPECT_TRUE(tween.isFinished());
}

TEST(AnimatedDouble, ReversingMidwayTakesTheSameShareBack)
{
    AnimatedDouble tween = lasting(0.2);
    // setValue moves the elapsed time: 0.25 of 0.2 s is 0.05 s.
    tween.setValue(0.25);
    EXPECT_NEAR(tween.getElapsed(), 0.05, 1e-9);
    // Reversing keeps the value by taking the matching share of the new range: 0.25 on the way
    // from 1 down to 0 is 0.75 of it, so 0.15 s.
    tween.setRange(1, 0);
    EXPECT_NEAR(tween.getElapsed(), 0.15, 1e-9);
    EXPECT_DOUBLE_EQ(tween.getValue(), 0.25);
    Recorder r;
    r.attach(tween);
    // The remaining 0.05 s reaches 0.0, reported once as an update and once as a finish.
    tween.update(0.05);
    EXPECT_EQ(r.updates, (std::vector<double>{0.0}));
    EXPECT_EQ(r.finishes, (std::vector<double>{0.0}));
}

TEST(AnimatedDouble, SwappedRangeOnAFreshTweenEndsAtTheNextUpdate)
{
    AnimatedDouble tween(0.3f);
    // A fresh tween stands at 0, which is the end of a 1-to-0 range, so the elapsed time jumps to
    // the full 0.3 s and any positive step finishes it.
    tween.setRange(1, 0);
    EXPECT_FLOAT_EQ(static_cast<float>(tween.getElapsed()), 0.3f);
    Recorder r;
    r.attach(tween);
    tween.update(1.0 / 60);
    EXPECT_EQ(r.finishes, (std::vector<double>{0.0}));
}

TEST(AnimatedDouble, ValueStaysZeroUntilTheFirstUpdate)
{
    AnimatedDouble tween(0.5f, 1.0f, 0.0f);
    EXPECT_EQ(tween.getValue(), 0.0);
    // A quarter of 0.5 s over 1 to 0 gives 0.75, although getValue read 0 before this update.
    tween.update(0.125);
    EXPECT_DOUBLE_EQ(tween.getValue(), 0.75);
}

// The end value must be met exactly: 0.3 + (0.9 - 0.3) x 1 is 0.9000000000000001
// in doubles, and a tween that waits for the value to equal its end never finishes.
TEST(AnimatedDouble, FinishesWhenTheTimeIsUpWhateverTheRounding)
{
    struct Case
    {
        double from, to, duration, step;
        int stepsToEnd;
    };
    // The last case takes 31 steps of 1/60 s, one more than the exact 30, so the summed time is
    // past 0.5 s whichever way it rounds.
    const std::vector<Case> cases = {
        {0.3, 0.9, 0.5, 0.25, 2},
        {1.0, 0.3, 0.4, 0.1, 4},
        {0.7, 0.1, 1.0, 0.5, 2},
        {0.0, 1.0, 0.5, 1.0 / 60, 31},
    };
    for (const Case& c : cases) {
        AnimatedDouble tween = lasting(c.duration);
        tween.setRange(c.from, c.to);
        tween.setValue(c.from);
        Recorder r;
        r.attach(tween);
        for (int i = 0; i < c.stepsToEnd; ++i)
            tween.update(c.step);
        ASSERT_EQ(r.finishes.size(), 1u) << "from " << c.from << " to " << c.to << " over " << c.duration
                                         << " s in steps of " << c.step << ": value " << tween.getValue();
        // Compared exactly, not within a tolerance, because the finish must report the end value
        // itself.
        EXPECT_EQ(r.finishes[0], c.to) << "from " << c.from << " to " << c.to;
        EXPECT_EQ(r.updates.back(), c.to) << "from " << c.from << " to " << c.to;
    }
}

TEST(AnimatedDouble, ZeroDurationEndsAtOnce)
{
    // A zero step and a one-frame step must both jump straight to 1 and finish.
    for (double dt : {0.0, 1.0 / 60}) {
        AnimatedDouble tween(0.0f);
        Recorder r;
        r.attach(tween);
        tween.update(dt);
        EXPECT_EQ(r.updates, (std::vector<double>{1.0})) << "dt " << dt;
        EXPECT_EQ(r.finishes, (std::vector<double>{1.0})) << "dt " << dt;
        EXPECT_TRUE(tween.isFinished()) << "dt " << dt;
    }
}

TEST(AnimatedDouble, NegativeElapsedTimeExtrapolatesBelowTheStart)
{
    AnimatedDouble tween(1.0f);
    // A value below the start maps to negative elapsed time, -0.5 s for -0.5 over 1 s, so 0.25 s
    // later the value is -0.25.
    tween.setValue(-0.5);
    EXPECT_DOUBLE_EQ(tween.getElapsed(), -0.5);
    tween.update(0.25);
    EXPECT_DOUBLE_EQ(tween.getValue(), -0.25);
}

TEST(AnimatedDouble, UpdateCallbackThatMovesTheTweenDecidesTheFinish)
{
    AnimatedDouble tween = lasting(0.2);
    int finishes = 0;
    tween.setOnFinished([&](double) { ++finishes; });
    // Moving the tween back from inside the update that reached 1 cancels the finish that update
    // would have reported.
    tween.setOnUpdate([&](double v) {
        if (v == 1.0)
            tween.setValue(0.5);
    });
    tween.update(0.2);
    EXPECT_EQ(finishes, 0);
    EXPECT_DOUBLE_EQ(tween.getValue(), 0.5);
    EXPECT_FALSE(tween.isFinished());
}

TEST(AnimatedDouble, EqualEndsStandAtTheEnd)
{
    AnimatedDouble tween(0.5f);
    // With equal ends there is no distance to travel, so the tween counts as finished at once and
    // its next update reports 0.4.
    tween.setRange(0.4, 0.4);
    EXPECT_TRUE(tween.isFinished());
    Recorder r;
    r.attach(tween);
    tween.update(0.1);
    EXPECT_EQ(r.finishes, (std::vector<double>{0.4}));
}

TEST(AnimatedDouble, FinishedTweenUpdatedByHandReportsItsEndEachTime)
{
    AnimatedDouble tween = lasting(0.1);
    Recorder r;
    r.attach(tween);
    tween.update(0.1);
    // A second update past the end reports the finish again instead of staying silent.
    tween.update(0.1);
    EXPECT_EQ(r.finishes, (std::vector<double>{1.0, 1.0}));
    // restart sets the elapsed time back to zero, so half of 0.1 s gives 0.5.
    tween.restart();
    tween.update(0.05);
    EXPECT_DOUBLE_EQ(tween.getValue(), 0.5);
}
