// "stats.txt", the rating rule and the new-version test.
#include "test_artwork_support.h"
#include "test_locale_guard.h"
#include "verandel/artwork/UsageStats.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <sstream>
#include <utility>

using namespace artwork_test;

namespace {

// 10 December 2026, 17:25:59 UTC.
constexpr std::time_t GOLDEN_START = 1796923559;
// Used both to offset "now" from the golden start and to set the rating thresholds in seconds.
constexpr std::time_t DAY = 24 * 3600;

// Returns the stored reference file as text, compared byte for byte with what stats_to_text
// produces.
std::string golden()
{
    const std::vector<char> bytes = readFile(VERANDEL_TEST_DATA_DIR "/stats.txt");
    return std::string(bytes.begin(), bytes.end());
}

std::string text(const std::string& path)
{
    const std::vector<char> bytes = readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

TEST(UsageStats, WritesTheGoldenLinesInEveryLocale)
{
    // Running in the C and German locales checks that number formatting does not follow the
    // locale. A locale that is not installed skips its round without failing.
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        const ScopedLocaleAndZone zone(locale, "UTC");
        if (!zone.available())
            continue;
        EXPECT_EQ(stats_to_text({42, GOLDEN_START}), golden()) << locale;
        std::istringstream in(golden());
        const StatsItems items = stats_from_text(in);
        EXPECT_EQ(items.startTime, GOLDEN_START) << locale;
        EXPECT_EQ(items.counter, 42) << locale;
    }
}

TEST(UsageStats, TheStartSurvivesInLocalTimeAcrossDaylightSaving)
{
    const ScopedLocaleAndZone berlin("", "Europe/Berlin");
    // Winter, summer, and the hour after the spring change.
    for (const std::time_t start : {GOLDEN_START, std::time_t(1782000000), std::time_t(1774749600)}) {
        // Each start is written as text and read back. An equal result shows the written fields
        // convert back to the same instant on both sides of a daylight-saving change.
        std::istringstream in(stats_to_text({3, start}));
        EXPECT_EQ(stats_from_text(in).startTime, start) << start;
    }
}

TEST(UsageStats, ReadsOnlyDatesAndCountersThatMakeSense)
{
    // The date line's six numbers are range-checked one by one: day 32, field 12, hour 24, minute
    // 60, second 61 and a negative third field each drop the date. A negative or non-numeric
    // counter drops only the counter. An oversized third field spoils both values, as does
    // unreadable text or an empty file.
    const struct
    {
        const char* text;
        bool date;
        bool counter;
    } cases[] = {
        {"10 11 126 17 25 59\n42\n", true, true},
        {"10 11 126 17 25 59\n", true, false},
        {"10 11 126 17 25 59\n-3\n", true, false},
        {"10 11 126 17 25 59\nmany\n", true, false},
        {"32 11 126 17 25 59\n42\n", false, true},
        {"10 12 126 17 25 59\n42\n", false, true},
        {"10 11 126 24 25 59\n42\n", false, true},
        {"10 11 126 17 60 59\n42\n", false, true},
        {"10 11 126 17 25 61\n42\n", false, true},
        {"10 11 -5 17 25 59\n42\n", false, true},
        {"10 11 99999999999 17 25 59\n42\n", false, false},
        {"yesterday\n42\n", false, false},
        {"", false, false},
    };
    // Fixes the zone to UTC so that reading dates does not depend on the machine running the test.
    const ScopedLocaleAndZone zone("", "UTC");
    for (const auto& c : cases) {
        std::istringstream in(c.text);
        const StatsItems items = stats_from_text(in);
        EXPECT_EQ(items.startTime.has_value(), c.date) << c.text;
        EXPECT_EQ(items.counter.has_value(), c.counter) << c.text;
    }
}

TEST(UsageStats, TheCounterStopsAtTheLargestIntInsteadOfOverflowing)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    // At kMax the counter stays at kMax instead of wrapping to a negative value.
    const std::pair<int, int> uses[] = {{0, 1}, {9, 10}, {kMax - 1, kMax}, {kMax, kMax}};
    for (const auto& [before, after] : uses)
        EXPECT_EQ(stats_counter_after_use(before), after) << before;

    // The largest counter is read back as written; a larger one does not read.
    const ScopedLocaleAndZone zone("", "UTC");
    // One past the int maximum, or a far longer number, yields no counter rather than a clipped
    // one.
    for (const auto& [text, counter] : {std::pair<const char*, std::optional<int>>{"2147483647", kMax},
                                        {"2147483648", std::nullopt},
                                        {"99999999999999999999", std::nullopt}}) {
        std::istringstream in(std::string("10 11 126 17 25 59\n") + text + "\n");
        EXPECT_EQ(stats_from_text(in).counter, counter) << text;
    }
    std::istringstream written(stats_to_text({kMax, GOLDEN_START}));
    EXPECT_EQ(stats_from_text(written).counter, kMax);
}

TEST(UsageStats, LoadingStartsAfreshFromMissingOrDamagedFiles)
{
    const ScopedLocaleAndZone zone("", "UTC");
    // "now" is five days after the golden start. Cases without a usable date fall back to it, and
    // their printed line then shows now's time.
    const std::time_t now = GOLDEN_START + 5 * DAY;
    // rewrite is expected whenever something was missing or replaced: no file, unreadable text, no
    // counter (counter 0, date kept), or a bad date (counter 8 kept, date replaced by now).
    const struct
    {
        const char* what;
        std::optional<std::string> file;
        int counter;
        std::time_t start;
        bool rewrite;
        const char* printed;
    } cases[] = {
        {"missing", std::nullopt, 0, now, true, ""},
        {"valid", golden(), 42, GOLDEN_START, false, "Loaded start date isThu Dec 10 17:25:59 2026\n\n"},
        {"text", std::string("text\ninstead\n"), 0, now, true,
         "Loaded start date isTue Dec 15 17:25:59 2026\n\n"},
        {"no counter", std::string("10 11 126 17 25 59\n"), 0, GOLDEN_START, true,
         "Loaded start date isThu Dec 10 17:25:59 2026\n\n"},
        {"bad date", std::string("40 11 126 17 25 59\n8\n"), 8, now, true,
         "Loaded start date isTue Dec 15 17:25:59 2026\n\n"},
    };
    for (const auto& c : cases) {
        Folder folder;
        const std::string path = folder.path("stats.txt");
        if (c.file)
            writeFile(path, std::vector<char>(c.file->begin(), c.file->end()));
        std::ostringstream out;
        // out collects what the load prints; a missing file prints nothing.
        const LoadedStats loaded = load_stats_file(path, now, out);
        EXPECT_EQ(loaded.stats.counter, c.counter) << c.what;
        EXPECT_EQ(loaded.stats.startTime, c.start) << c.what;
        EXPECT_EQ(loaded.rewrite, c.rewrite) << c.what;
        EXPECT_EQ(out.str(), c.printed) << c.what;
    }
}

TEST(UsageStats, WritesThroughATemporaryFile)
{
    const ScopedLocaleAndZone zone("", "UTC");
    Folder folder;
    const std::string path = folder.path("stats.txt");
    ASSERT_TRUE(write_stats_file(path, {42, GOLDEN_START}));
    EXPECT_EQ(text(path), golden());
    // After writing, only stats.txt is left, with no temporary file beside it. Writing into a
    // missing folder returns false.
    EXPECT_EQ(folder.names(), std::vector<std::string>{"stats.txt"});
    EXPECT_FALSE(write_stats_file(folder.path("gone/stats.txt"), {1, GOLDEN_START}));
}

TEST(UsageStats, RatingRequestNeedsTenUsesAndThreeDays)
{
    const struct
    {
        int counter;
        std::time_t elapsed;
        bool due;
    } cases[] = {{9, 10 * DAY, false}, {10, 3 * DAY + 1, true}, {10, 3 * DAY, false}, {50, 2 * DAY, false},
                 {10, 30 * DAY, true}, {0, 30 * DAY, false},    {11, -DAY, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(is_rating_request_due({c.counter, GOLDEN_START}, GOLDEN_START + c.elapsed), c.due)
            << c.counter << " uses, " << c.elapsed << " s";
    }
}

TEST(UsageStats, TheVersionIsTheFirstWordOfTheLastLineWithText)
{
    const struct
    {
        std::optional<std::string> file;
        const char* word;
    } cases[] = {
        {std::string("1\n2\n1.1.0\n"), "1.1.0"},
        {std::string("1\n2\n1.1.0\n\n\n"), "1.1.0"},
        {std::string("1\r\n2\r\n1.1.0\r\n\r\n"), "1.1.0"},
        {std::string("1\n2\n  1.0.9 extra\n"), "1.0.9"},
        {std::string("1.1.0"), "1.1.0"},
        {std::string("1\n2 3 \n"), "2"},
        {std::string(""), ""},
        {std::string("\n\r\n\n"), ""},
        {std::nullopt, ""},
        {std::string(200000, 'x') + "\n1.1.0\n", "1.1.0"},
    };
    for (const auto& c : cases) {
        Folder folder;
        const std::string path = folder.path("preferences.txt");
        if (c.file)
            writeFile(path, std::vector<char>(c.file->begin(), c.file->end()));
        EXPECT_EQ(last_line_word(path), c.word) << (c.file ? c.file->substr(0, 40) : "(no file)");
    }
}

} // namespace
