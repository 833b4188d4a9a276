/*
 * Tests the Parameter family: snapping and range mapping of numeric values, change notification
 * through the untyped and typed callback lists, callback handles, and delivery across threads. It
 * also covers equality, debug printing and the base class's throwing defaults. Parameters are
 * built over a local target variable and a RangeMap held by pointer. SetValue takes a value in the
 * input range, stores the mapped output value in mValue and notifies. GetValue maps mValue back to
 * the input range and snaps it to the step.
 */
#include "common/parameters/parameter.h"

#include "common/qt/test_threads.h"

#include <QThread>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Equal input and output ranges, so mValue and GetValue differ only by snapping.
RangeMap identity_map(float min, float max, float step)
{
    return RangeMap(min, max, min, max, step);
}

// Goes through operator<<, which prints nothing for an unknown type, unlike Print.
std::string printed(const Parameter& parameter)
{
    std::ostringstream out;
    out << parameter;
    return out.str();
}

// Counts the calls of both callback lists of one parameter.
template <typename P> struct CallCounter
{
    explicit CallCounter(P& parameter)
    {
        // mCallbacks takes untyped callbacks that receive a Parameter*, and AddCallback adds typed
        // ones that receive P*. The false argument keeps the new callback from running at once.
        // Both lambdas capture this, so the counter must outlive any notification.
        parameter.mCallbacks.Add(any_thread(), [this](Parameter*) { ++untyped; });
        parameter.AddCallback(
            any_thread(), [this](P*) { ++typed; }, false);
    }
    int untyped = 0;
    int typed = 0;
};

// A parameter of a type the family does not know.
class UnknownParameter : public Parameter
{
public:
    // The type value lies outside the ones the family handles, so the base-class defaults and
    // unknown-type branches run.
    UnknownParameter() : Parameter(9, static_cast<ParameterType::Enum>(42), "odd") {}
};

} // namespace

struct SnapCase
{
    // step is the map's step, stored is the target variable's starting value, and expected is what
    // GetValue must read.
    float step;
    float stored;
    float expected;
};

class ParameterSnapping : public ::testing::TestWithParam<SnapCase>
{
};

// Reading snaps the input value to the nearest multiple of the step counted
// from zero, halves away from zero; nothing clamps.
TEST_P(ParameterSnapping, FloatAndIntReadTheNearestStep)
{
    const SnapCase c = GetParam();
    RangeMap map = identity_map(-100, 100, c.step);
    float floatTarget = c.stored;
    ParameterFloat floatParameter(1, "f", floatTarget, map);
    EXPECT_FLOAT_EQ(floatParameter.GetValue(), c.expected) << "step " << c.step << " stored " << c.stored;

    // The integer parameter is checked only where both the stored value and the step are whole,
    // since ParameterInt holds an int.
    if (c.stored == std::trunc(c.stored) && c.step == std::trunc(c.step)) {
        int intTarget = static_cast<int>(c.stored);
        ParameterInt intParameter(2, "i", intTarget, map);
        EXPECT_EQ(intParameter.GetValue(), static_cast<int>(c.expected))
            << "step " << c.step << " stored " << c.stored;
    }
}

// 12.5 and -12.5 with step 5 read 15 and -15, because halves go away from zero. 250 lies beyond
// the map's 100 and still reads 250, because nothing clamps. 0.33 with step 0.1 reads 0.3.
INSTANTIATE_TEST_SUITE_P(Table, ParameterSnapping,
                         ::testing::Values(SnapCase{1, 7, 7}, SnapCase{5, 12, 10}, SnapCase{5, 13, 15},
                                           SnapCase{5, -12.5f, -15}, SnapCase{5, 12.5f, 15},
                                           SnapCase{5, 250, 250}, SnapCase{0.5f, 0.25f, 0.5f},
                                           SnapCase{0.5f, -0.25f, -0.5f}, SnapCase{0.1f, 0.33f, 0.3f}));

TEST(Parameter, SnappingCountsFromZeroNotFromTheInputMinimum)
{
    // With step 0.5, 0.25 is half a step from zero and rounds away to one step, giving 0.5.
    // Counting from the input minimum 0.25 would have kept 0.25.
    RangeMap map = identity_map(0.25f, 10, 0.5f);
    float target = 0.25f;
    ParameterFloat parameter(1, "f", target, map);
    EXPECT_FLOAT_EQ(parameter.GetValue(), 0.5f);
}

TEST(Parameter, SetValueMapsTheInputIntoTheOutputRange)
{
    // Input 0..100 maps to output 0..1: SetValue(25) stores 0.25 in mValue, and GetValue maps it
    // back to 25.
    RangeMap map(0, 100, 0, 1, 1);
    float floatTarget = 0;
    ParameterFloat floatParameter(1, "f", floatTarget, map);
    floatParameter.SetValue(25);
    EXPECT_FLOAT_EQ(floatParameter.mValue, 0.25f);
    EXPECT_FLOAT_EQ(floatParameter.GetValue(), 25);
    EXPECT_FLOAT_EQ(floatTarget, 0) << "SetValue leaves the target variable alone";

    RangeMap intMap(0, 10, 0, 1000, 1);
    int intTarget = 0;
    ParameterInt intParameter(2, "i", intTarget, intMap);
    intParameter.SetValue(3);
    EXPECT_EQ(intParameter.mValue, 300);
    EXPECT_EQ(intParameter.GetValue(), 3);
    // Output values are rounded halves away from zero: -0.25 of 0..10 is -2.5 -> -3.
    RangeMap narrow(0, 100, 0, 10, 1);
    // Replacing the pointer reroutes all later mapping without rebuilding the parameter.
    intParameter.mRangeMap = &narrow;
    intParameter.SetValue(-25);
    EXPECT_EQ(intParameter.mValue, -3);
}

TEST(Parameter, NotifiesOncePerChangeAndNeverWhileBlocked)
{
    RangeMap map = identity_map(0, 100, 1);
    int target = 0;
    ParameterInt parameter(1, "i", target, map);
    CallCounter<ParameterInt> counter(parameter);

    parameter.SetValue(7);
    // The repeated 7 is no change, so nobody is notified again; mValueOnChange keeps the value of
    // the last notification.
    parameter.SetValue(7);
    EXPECT_EQ(counter.untyped, 1);
    EXPECT_EQ(counter.typed, 1);
    EXPECT_EQ(parameter.mValueOnChange, 7);

    parameter.SetCallbacksBlocked(true);
    // While callbacks are blocked, mValue still changes, but callbacks and mValueOnChange do not.
    parameter.SetValue(9);
    EXPECT_EQ(counter.untyped, 1);
    EXPECT_EQ(counter.typed, 1);
    EXPECT_EQ(parameter.mValue, 9);
    EXPECT_EQ(parameter.mValueOnChange, 7) << "a blocked notification freezes the last notified value";

    parameter.SetCallbacksBlocked(false);
    EXPECT_EQ(counter.untyped, 1) << "unblocking notifies nothing by itself";
    // mValue is already 9, yet this call notifies, so the change check compares against
    // mValueOnChange (still 7), not against mValue.
    parameter.SetValue(9);
    EXPECT_EQ(counter.untyped, 2);
    EXPECT_EQ(counter.typed, 2);
    EXPECT_EQ(parameter.mValueOnChange, 9);
}

TEST(Parameter, NanAlwaysNotifies)
{
    RangeMap map = identity_map(0, 1, 0.1f);
    float target = 0;
    ParameterFloat parameter(1, "f", target, map);
    CallCounter<ParameterFloat> counter(parameter);
    parameter.SetValue(std::numeric_limits<float>::quiet_NaN());
    // NaN compares unequal to itself, so every NaN counts as a change.
    parameter.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(counter.typed, 2);
}

TEST(Parameter, ClearCallbacksKeepsTheTypedCallbacks)
{
    bool flag = false;
    ParameterBool parameter(1, "b", flag);
    CallCounter<ParameterBool> counter(parameter);
    // Only the untyped list is emptied; the typed callback added through AddCallback survives.
    parameter.ClearCallbacks();
    parameter.SetValue(true);
    EXPECT_EQ(counter.untyped, 0);
    EXPECT_EQ(counter.typed, 1);
}

TEST(Parameter, InputRangeChangeReachesTheTypedCallbacksEvenWhileBlocked)
{
    RangeMap map = identity_map(0, 100, 1);
    int target = 5;
    ParameterInt parameter(1, "i", target, map);
    CallCounter<ParameterInt> counter(parameter);

    // Bounds equal to the current ones cause no notification at all.
    parameter.SetInputRange(0, 100);
    EXPECT_EQ(counter.untyped + counter.typed, 0) << "unchanged bounds notify nobody";

    parameter.SetCallbacksBlocked(true);
    // Narrowing the range while blocked updates the shared map and still calls the typed
    // callbacks; untyped ones stay silent, and mValue and mValueOnChange remain 5.
    parameter.SetInputRange(0, 50);
    EXPECT_EQ(counter.untyped, 0);
    EXPECT_EQ(counter.typed, 1);
    EXPECT_EQ(map.mInMax, 50);
    EXPECT_EQ(parameter.mValue, 5);
    EXPECT_EQ(parameter.mValueOnChange, 5);

    parameter.SetCallbacksBlocked(false);
    // Once unblocked, a range change reaches both lists.
    parameter.SetInputRange(-10, 50);
    EXPECT_EQ(counter.untyped, 1);
    EXPECT_EQ(counter.typed, 2);
}

TEST(Parameter, AddCallbackRunsAtOnceWithCallNowAndItsHandleControlsIt)
{
    RangeMap map = identity_map(0, 100, 1);
    float target = 3;
    ParameterFloat parameter(1, "f", target, map);
    std::vector<float> seen;
    // The true argument runs the callback at once with the current 3. Registered for the current
    // thread, later calls also run directly inside SetValue.
    auto connection = parameter.AddCallback(
        QThread::currentThread(), [&](ParameterFloat* p) { seen.push_back(p->mValue); }, true);
    EXPECT_EQ(seen, std::vector<float>{3});

    // Disable skips the 4 without removing the callback and Enable restores it. Disconnect removes
    // it for good, returns true, and leaves the handle expired.
    connection->Disable();
    parameter.SetValue(4);
    connection->Enable();
    parameter.SetValue(5);
    EXPECT_EQ(seen, (std::vector<float>{3, 5}));

    EXPECT_TRUE(connection->Disconnect());
    parameter.SetValue(6);
    EXPECT_EQ(seen, (std::vector<float>{3, 5}));
    EXPECT_TRUE(connection->IsExpired());
}

TEST(Parameter, HandleOutlivingItsParameterDoesNothing)
{
    std::unique_ptr<CallbackConnectionInterface> connection;
    {
        bool flag = false;
        ParameterBool parameter(1, "b", flag);
        // The handle outlives its parameter: it reports expired, Disable does nothing, and
        // Disconnect returns false.
        connection = parameter.AddCallback(
            any_thread(), [](ParameterBool*) {}, false);
    }
    EXPECT_TRUE(connection->IsExpired());
    connection->Disable();
    EXPECT_FALSE(connection->Disconnect());
}

TEST(Parameter, ChangeOnAWorkerReachesAMainThreadCallbackWhenTheEventLoopTurns)
{
    RangeMap map = identity_map(0, 100, 1);
    int target = 0;
    ParameterInt parameter(1, "i", target, map);
    std::vector<int> seen;
    QThread* ranIn = nullptr;
    // Registered for the main thread, so a change made on a std::thread is queued to it instead of
    // being called on the worker.
    parameter.AddCallback(
        QThread::currentThread(),
        [&](ParameterInt* p) {
            ranIn = QThread::currentThread();
            seen.push_back(p->GetValue());
        },
        false);

    std::thread([&] { parameter.SetValue(42); }).join();
    EXPECT_TRUE(seen.empty()) << "the call waits for the main thread's event loop";
    // process_events_until turns the event loop until the predicate holds. The callback then runs
    // on the main thread and reads 42.
    ASSERT_TRUE(process_events_until([&] { return !seen.empty(); }));
    EXPECT_EQ(seen, std::vector<int>{42});
    EXPECT_EQ(ranIn, QThread::currentThread());
}

TEST(Parameter, IsEqualComparesSnappedInputValuesOfTheSameType)
{
    // Step 5 makes 12 and 9 read 10, while 13 reads 15.
    RangeMap map = identity_map(0, 100, 5);
    int a = 12, b = 9, c = 13;
    ParameterInt first(1, "a", a, map), second(2, "b", b, map), third(3, "c", c, map);
    EXPECT_TRUE(first.IsEqual(second)) << "12 and 9 both read as 10";
    EXPECT_FALSE(first.IsEqual(third));

    float f = 10;
    ParameterFloat floating(4, "f", f, map);
    EXPECT_FALSE(first.IsEqual(floating)) << "INT and FLOAT never compare equal";

    std::string s1 = "abc", s2 = "abc", s3 = "abd";
    ParameterString t1(5, "s", s1), t2(6, "s", s2), t3(7, "s", s3);
    EXPECT_TRUE(t1.IsEqual(t2));
    EXPECT_FALSE(t1.IsEqual(t3));

    StraightColorA red{0, 0, 255, 255}, translucentRed{0, 0, 255, 128};
    ParameterColor c1(8, "c", red), c2(9, "c", translucentRed);
    EXPECT_FALSE(c1.IsEqual(c2)) << "all four channels count";

    // Both parameters see the same NaN in their second coordinate, and NaN never equals itself.
    Coord2d<float> p{1, std::numeric_limits<float>::quiet_NaN()};
    ParameterCoord2f k1(10, "k", p), k2(11, "k", p);
    EXPECT_FALSE(k1.IsEqual(k2)) << "NaN is unequal";

    UnknownParameter u1, u2;
    EXPECT_FALSE(u1.IsEqual(u2));
}

TEST(Parameter, PrintWritesTheDebugTextOfEachClass)
{
    RangeMap map = identity_map(0, 100, 1);
    int size = 10;
    ParameterInt intParameter(3, "size", size, map);
    float opacity = 0.5f;
    RangeMap floatMap(0, 100, 0, 1, 0.25f);
    ParameterFloat floatParameter(4, "opacity", opacity, floatMap);
    bool visible = true;
    ParameterBool boolParameter(5, "visible", visible);
    ParameterEnum enumParameter(6, "mode", 2);
    std::string title = "sky";
    ParameterString stringParameter(7, "title", title);
    StraightColorA color{12, 0, 255, 255};
    ParameterColor colorParameter(8, "tint", color);
    Coord2d<int> corner{3, -4};
    ParameterCoord2i cornerParameter(9, "corner", corner);
    Coord2d<float> centre{0.5f, 2};
    ParameterCoord2f centreParameter(10, "centre", centre);

    // Numeric types print the value, target, input value, output value, range map and
    // mValueOnChange; an opacity of 0.5 through 0..100->0..1 gives val_in 50. The colour prints
    // its first three channels in reverse order, padded to width three, followed by alpha.
    const std::pair<const Parameter*, std::string> cases[] = {
        {&intParameter, "id:3 name:size type:INT val:10 target_var:10 val_in:10 val_out:10 "
                        "RangeMap:in[0..100]->out[0..100] target_var:10 mValueOnChange:10"},
        {&floatParameter, "id:4 name:opacity type:FLOAT val:0.5 target_var:0.5 val_in:50 val_out:0.5 "
                          "RangeMap:in[0..100]->out[0..1] target_var:0.5 mValueOnChange:0.5"},
        {&boolParameter, "id:5 name:visible type:BOOL val:1 target_var:1"},
        {&enumParameter, "id:6 name:mode type:ENUM val:2 val:2 mValueOnChange:2"},
        {&stringParameter, "id:7 name:title type:STRING val:sky target_var:sky"},
        {&colorParameter, "id:8 name:tint type:COLOR val:(255,  0, 12,255) target_var:(255,  0, 12,255)"},
        {&cornerParameter, "id:9 name:corner type:COORD2I val:[3, -4] target_var:[3, -4]"},
        {&centreParameter, "id:10 name:centre type:COORD2F val:[0.5, 2] target_var:[0.5, 2]"},
    };
    for (const auto& [parameter, expected] : cases)
        EXPECT_EQ(printed(*parameter), expected);

    std::ostringstream boolAlpha;
    // Stream flags carry through, so boolalpha turns 1 into true.
    boolAlpha << std::boolalpha << boolParameter;
    EXPECT_EQ(boolAlpha.str(), "id:5 name:visible type:BOOL val:true target_var:true");
}

TEST(Parameter, UnknownTypePrintsNothingThroughTheOperatorAndTheUnknownNameThroughPrint)
{
    UnknownParameter parameter;
    EXPECT_EQ(printed(parameter), "");
    std::ostringstream out;
    // Print still writes the id, the name and an unknown-type marker where operator<< wrote
    // nothing.
    parameter.Print(out);
    EXPECT_EQ(out.str(), "id:9 name:odd type:!!!UNKNOWN_TYPE!!!");
}

TEST(Parameter, OperationsWithoutImplementationThrowNamingThemselves)
{
    UnknownParameter parameter;
    UnknownParameter other;
    // Each default in the base class throws runtime_error naming the operation; the message is
    // matched character for character.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { parameter.Changed(); }, "Changed"},
        {[&] { parameter.UpdateTargetVar(); }, "UpdateTargetVar"},
        {[&] { parameter.CopyValueFrom(other); }, "CopyValueFrom"},
        {[&] { parameter.ResetOnChange(); }, "ResetOnChange"},
        {[&] { parameter.SetValueFrom(other); }, "SetValueFrom"},
        {[&] { parameter.HasSameValueAs(other); }, "HasSameValueAs"},
        {[&] { parameter.ValueToString(); }, "ValueToString"},
        {[&] { parameter.ValueFromString("1"); }, "ValueFromString"},
    };
    for (const auto& [call, operation] : cases) {
        try {
            call();
            ADD_FAILURE() << operation << " did not throw";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Parameter::" + operation + "() should be overriden by a derived class!");
        }
    }
}
