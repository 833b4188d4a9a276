/*
 * Tests the memory figures: table-driven cases check the parsing of meminfo-style text into
 * available bytes and of statm-style text into resident pages, and a live test reads the machine's
 * own figures and checks them against each other.
 */
#include "platform/memory_status.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// Used only in failure messages; an empty optional prints "nothing", so a missing result is never
// confused with zero.
std::string describe(const std::optional<std::uint64_t>& value)
{
    return value ? std::to_string(*value) : "nothing";
}

} // namespace

TEST(MemoryStatus, AvailableMemoryFromMeminfo)
{
    const struct
    {
        const char* text;
        // Bytes, the kB figure times 1024. A missing field, a non-number, a unit other than kB or
        // empty text gives no value.
        std::optional<std::uint64_t> expected;
    } cases[] = {
        {"MemTotal:       16303964 kB\nMemFree:          811928 kB\nMemAvailable:   10120788 kB\nBuffers: 1 "
         "kB\n",
         10120788ull * 1024},
        // 16 GiB available must not wrap at 32 bits.
        {"MemAvailable:   16777216 kB\n", 17179869184ull},
        {"MemAvailable: 0 kB", 0ull},
        {"MemTotal:       16303964 kB\nMemFree:          811928 kB\n", std::nullopt},
        {"MemAvailable:   lots kB\n", std::nullopt},
        {"MemAvailable:   12 MB\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_meminfo_available(c.text), c.expected)
            << "text \"" << c.text << "\" gave " << describe(parse_meminfo_available(c.text));
}

TEST(MemoryStatus, ResidentPagesFromStatm)
{
    const struct
    {
        const char* text;
        // The second field as a page count, not bytes; text with fewer than two fields gives no
        // value.
        std::optional<std::uint64_t> expected;
    } cases[] = {
        {"61525 7403 5571 1 0 5624 0\n", 7403ull},
        {"61525 5000000000 5571 1 0 5624 0\n", 5000000000ull},
        {"61525\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_statm_resident_pages(c.text), c.expected)
            << "text \"" << c.text << "\" gave " << describe(parse_statm_resident_pages(c.text));
}

TEST(MemoryStatus, LiveFiguresAreConsistent)
{
    const std::optional<std::uint64_t> installed = installed_physical_memory();
    const std::optional<std::uint64_t> available = available_physical_memory();
    const std::optional<std::uint64_t> resident = process_resident_memory();
    // An assertion, not an expectation, since the checks below dereference all three optionals.
    ASSERT_TRUE(installed && available && resident);
    EXPECT_LE(*available, *installed);
    EXPECT_GT(*resident, 0u);
    EXPECT_LT(*resident, *installed);
}
