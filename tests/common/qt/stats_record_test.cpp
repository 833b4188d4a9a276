/*
 * Checks how StatsRecord and MeanRecord are written to a stream. StatsRecord writes labelled
 * fields, each twelve characters wide, on one line. The tests cover float, integer and unsigned
 * values, left alignment, and the precision the stream is left with. MeanRecord writes its average
 * directly after the colon.
 */
#include "common/qt/stats_record.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <sstream>

TEST(StatsRecord, IntegerRecordOnOneLineInFieldsOfTwelve)
{
    std::ostringstream out;
    // The fields go in the order min, max, sum, avg, count, while the output starts with avg.
    out << StatsRecord<int>{1, 9, 20, 5.0f, 4};
    EXPECT_EQ(out.str(),
              "avg:            5 min:            1 max:            9 sum:           20 count:            4");
}

TEST(StatsRecord, FloatsKeepSixSignificantDigitsAndThePrecisionStays)
{
    std::ostringstream out;
    out.precision(2);
    // With six significant digits the sum 1234567 is written as 1.23457e+06. The precision of 2
    // set above has no effect, and the stream is left at 6.
    out << StatsRecord<float>{0.5f, 2.25f, 1234567.0f, 1.0f / 3.0f, 3};
    EXPECT_EQ(out.str(),
              "avg:     0.333333 min:          0.5 max:         2.25 sum:  1.23457e+06 count:            3");
    EXPECT_EQ(out.precision(), 6);
}

TEST(StatsRecord, UnsignedRecordWritesIntegersAboveTheSignedRange)
{
    std::ostringstream out;
    // A sum of 4000000007 is above the signed 32-bit maximum but is still written as an exact
    // integer. The float average 2e9 is written as 2e+09.
    out << StatsRecord<std::uint32_t>{7u, 4000000000u, 4000000007u, 2.0e9f, 2};
    EXPECT_EQ(out.str(),
              "avg:        2e+09 min:            7 max:   4000000000 sum:   4000000007 count:            2");
}

TEST(StatsRecord, LeftAdjustedStreamPadsOnTheRight)
{
    std::ostringstream out;
    // std::left applies to every field, so each value is padded after itself to twelve characters.
    out << std::left << StatsRecord<int>{1, 9, 20, 5.0f, 4};
    EXPECT_EQ(out.str(),
              "avg: 5            min: 1            max: 9            sum: 20           count: 4           ");
}

TEST(MeanRecord, MeanFollowsTheColonDirectly)
{
    const struct
    {
        MeanRecord record;
        const char* expected;
    } cases[] = {
        {{7.5, 3}, "avg:2.5 sum: 7.5 count: 3"},
        {{0.0, 0}, "avg:0 sum: 0 count: 0"},
        {{10.0, 4}, "avg:2.5 sum: 10 count: 4"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        // The average is sum divided by count, for example 7.5 / 3 = 2.5. An empty record with
        // count 0 is written as avg:0.
        out << c.record;
        EXPECT_EQ(out.str(), c.expected) << "sum " << c.record.sum << " count " << c.record.count;
    }
}
