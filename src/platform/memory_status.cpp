/*
 * Reads the machine's installed and available physical memory and this process's resident memory
 * on Linux. Each result is an optional byte count, empty when its source cannot be read or parsed.
 * The installed figure comes from sysinfo. The other two come from text read whole from /proc and
 * handed to the parse functions, which accept any string.
 */
#include "platform/memory_status.h"

#include <fstream>
#include <sstream>
#include <sys/sysinfo.h>
#include <unistd.h>

namespace {

std::optional<std::string> read_text_file(const char* path)
{
    // A file that cannot be opened gives nullopt.
    std::ifstream file(path);
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    // Copies the whole stream buffer at once, so a file that opens but is empty gives an empty
    // string, not nullopt.
    text << file.rdbuf();
    return text.str();
}

} // namespace

std::optional<std::uint64_t> installed_physical_memory()
{
    struct sysinfo info = {};
    if (sysinfo(&info) != 0)
        return std::nullopt;
    // totalram counts units of mem_unit bytes, and the product is taken in 64 bits. E.g. 2,000,000
    // units of 4096 bytes give 8,192,000,000.
    return static_cast<std::uint64_t>(info.totalram) * info.mem_unit;
}

std::optional<std::uint64_t> available_physical_memory()
{
    const std::optional<std::string> meminfo = read_text_file("/proc/meminfo");
    return meminfo ? parse_meminfo_available(*meminfo) : std::nullopt;
}

std::optional<std::uint64_t> process_resident_memory()
{
    const std::optional<std::string> statm = read_text_file("/proc/self/statm");
    const std::optional<std::uint64_t> pages = statm ? parse_statm_resident_pages(*statm) : std::nullopt;
    // sysconf gives -1 on failure, and a non-positive page size gives nullopt just like an
    // unreadable statm.
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (!pages || pageSize <= 0)
        return std::nullopt;
    return *pages * static_cast<std::uint64_t>(pageSize);
}

std::optional<std::uint64_t> parse_meminfo_available(const std::string& meminfo)
{
    // A line reads "MemAvailable:   12345678 kB".
    std::istringstream lines(meminfo);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string key;
        std::uint64_t value = 0;
        std::string unit;
        // Lines whose first word is not exactly the key are skipped, so only the first
        // MemAvailable line counts.
        if (!(fields >> key) || key != "MemAvailable:")
            continue;
        if (!(fields >> value))
            return std::nullopt;
        // A value with no unit is taken as bytes, and "kB" multiplies by 1024, e.g. 12345678 kB
        // gives 12641974272. Any other unit gives nullopt.
        fields >> unit;
        if (unit.empty())
            return value;
        if (unit == "kB")
            return value * 1024;
        return std::nullopt;
    }
    // Text without a MemAvailable line gives nullopt.
    return std::nullopt;
}

std::optional<std::uint64_t> parse_statm_resident_pages(const std::string& statm)
{
    // Fields: size resident shared text lib data dt, all in pages.
    std::istringstream fields(statm);
    std::uint64_t size = 0;
    std::uint64_t resident = 0;
    // Only the first two numbers are read, and text with fewer gives nullopt.
    if (!(fields >> size >> resident))
        return std::nullopt;
    return resident;
}
