/*
 * Stores the usage counter and the start of its period as two lines of plain integers under the
 * classic locale, and reads the first word of another file's last line from its tail.
 * load_stats_file starts from counter 0 and the given time and reads at most the file's head.
 * stats_from_text then replaces each value that parses within range, and the file is marked for
 * rewriting when either value fails. write_stats_file replaces the whole file with stats_to_text's
 * form, which stats_from_text reads back.
 */
#include "verandel/artwork/UsageStats.h"

#include "kit/ofFileUtils.h"

#include <unistd.h>

#include <algorithm>
#include <limits>
#include <locale>
#include <sstream>

namespace {

constexpr int RATING_MIN_USES = 10;
// 3 * 24 * 3600 seconds.
constexpr double RATING_MIN_SECONDS = 259200.0; // three days
// The version line is at the end of a small file; a huge one is read from its tail only.
constexpr off_t LAST_LINE_TAIL_BYTES = 64 * 1024;
// The values are two short lines at the start; a huge file is read from its head only.
constexpr std::size_t STATS_HEAD_BYTES = 64 * 1024;

bool inRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

} // namespace

std::string stats_to_text(const UsageStats& stats)
{
    std::tm local{};
    localtime_r(&stats.startTime, &local);
    std::ostringstream out;
    // The classic locale keeps digit grouping out, so a counter of 12345 is written as "12345"
    // whatever the global locale is.
    out.imbue(std::locale::classic());
    out << local.tm_mday << ' ' << local.tm_mon << ' ' << local.tm_year << ' ' << local.tm_hour << ' '
        << local.tm_min << ' ' << local.tm_sec << '\n'
        << stats.counter << '\n';
    return out.str();
}

int stats_counter_after_use(int counter)
{
    return counter < std::numeric_limits<int>::max() ? counter + 1 : counter;
}

StatsItems stats_from_text(std::istream& in)
{
    in.imbue(std::locale::classic());
    StatsItems items;
    std::tm local{};
    in >> local.tm_mday >> local.tm_mon >> local.tm_year >> local.tm_hour >> local.tm_min >> local.tm_sec;
    // Years 1970 to 9999; a second of 60 is a leap second.
    const bool dateValid = in && inRange(local.tm_mday, 1, 31) && inRange(local.tm_mon, 0, 11) &&
                           inRange(local.tm_year, 70, 8099) && inRange(local.tm_hour, 0, 23) &&
                           inRange(local.tm_min, 0, 59) && inRange(local.tm_sec, 0, 60);
    if (dateValid) {
        // With -1, mktime decides whether daylight saving was in force, so a start written in
        // summer reads back at the same hour.
        local.tm_isdst = -1;
        const std::time_t start = std::mktime(&local);
        if (start != std::time_t(-1)) {
            items.startTime = start;
        }
    }
    int counter = 0;
    // If the date failed to parse, the stream is already failed, so the counter is left absent as
    // well.
    if (in >> counter && counter >= 0) {
        items.counter = counter;
    }
    return items;
}

LoadedStats load_stats_file(const std::string& path, std::time_t now, std::ostream& out)
{
    LoadedStats loaded;
    loaded.stats.startTime = now;
    ofRegularFile file(path);
    std::string text(STATS_HEAD_BYTES, '\0');
    const long got = file.readUpTo(text.data(), text.size());
    // A negative count means nothing could be read; the result keeps counter 0 and the time `now`,
    // and asks for a rewrite.
    if (got < 0) {
        loaded.rewrite = true;
        return loaded;
    }
    text.resize(static_cast<std::size_t>(got));
    std::istringstream in(text);
    const StatsItems items = stats_from_text(in);
    loaded.stats.startTime = items.startTime.value_or(now);
    char date[32] = {};
    out << "Loaded start date is" << ctime_r(&loaded.stats.startTime, date) << std::endl;
    loaded.stats.counter = items.counter.value_or(0);
    // A rewrite is asked for when either value fell back to its default.
    loaded.rewrite = !items.startTime || !items.counter;
    return loaded;
}

bool write_stats_file(const std::string& path, const UsageStats& stats)
{
    return ofWriteFileReplacing(path, stats_to_text(stats));
}

bool is_rating_request_due(const UsageStats& stats, std::time_t now)
{
    return stats.counter >= RATING_MIN_USES && std::difftime(now, stats.startTime) > RATING_MIN_SECONDS;
}

std::string last_line_word(const std::string& path)
{
    ofRegularFile file(path);
    const off_t size = file.status().st_size;
    // Only the tail is read. A file of 100000 bytes is read from offset 34464 for 65536 bytes.
    const off_t tail = std::min(size, LAST_LINE_TAIL_BYTES);
    std::string bytes(static_cast<std::size_t>(tail), '\0');
    const long got = file.isOpen() && ::lseek(file.descriptor(), size - tail, SEEK_SET) >= 0
                         ? file.readUpTo(bytes.data(), bytes.size())
                         : -1;
    if (got < 0) {
        return {};
    }
    bytes.resize(static_cast<std::size_t>(got));
    // Trailing line breaks are skipped. For "a\nv2 x\n\n", last is 5 ('x'), the break before it is
    // at 1, and the word read is "v2".
    const std::size_t last = bytes.find_last_not_of("\r\n");
    if (last == std::string::npos) {
        return {};
    }
    const std::size_t lineStart = bytes.find_last_of("\r\n", last);
    std::istringstream line(bytes.substr(lineStart == std::string::npos ? 0 : lineStart + 1));
    std::string word;
    line >> word;
    return word;
}
