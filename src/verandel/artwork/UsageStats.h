#pragma once
// "stats.txt": a usage counter and the start of its counting period; and the test for the
// first start of a new version, from the last line of the application state file.
#include <ctime>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

struct UsageStats
{
    int counter = 0;
    std::time_t startTime = 0;
};

// Line 1: the start in local time as "day month-from-0 years-since-1900 hour minute
// second"; line 2: the counter.
std::string stats_to_text(const UsageStats& stats);

// The counter after one more counted use: at the largest int it stays there rather than
// overflow. Such a counter is written and read back as it is.
int stats_counter_after_use(int counter);

struct StatsItems
{
    // Absent when the date or the counter did not read or lies outside its range (the
    // counter: 0 to the largest int).
    std::optional<std::time_t> startTime;
    std::optional<int> counter;
};
StatsItems stats_from_text(std::istream& in);

struct LoadedStats
{
    UsageStats stats;
    // The file was missing or a value did not read: it is to be written anew.
    bool rewrite = false;
};
// Counter 0 and start `now`, then the values the file gives. Writes "Loaded start date is"
// and the start's date to `out` when the file exists.
LoadedStats load_stats_file(const std::string& path, std::time_t now, std::ostream& out);
// Replaces the file whole (temporary file renamed into place); false when it could not.
bool write_stats_file(const std::string& path, const UsageStats& stats);

// Ten uses or more and more than three days since the period began.
bool is_rating_request_due(const UsageStats& stats, std::time_t now);

// The first word of the last line that holds more than line breaks; empty for a missing
// file or one of line breaks only.
std::string last_line_word(const std::string& path);
