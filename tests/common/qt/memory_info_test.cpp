#include "common/qt/memory_info.h"

#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <string>

// Checked against the kernel's other report of the same figure: MemTotal of
// /proc/meminfo, in KiB. Past 4 GiB a 32-bit or mis-scaled result differs.
TEST(MemoryInfo, TotalMemoryKeepsAllSixtyFourBits)
{
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::uint64_t kib = 0;
    while (meminfo >> key && key != "MemTotal:")
        meminfo.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    ASSERT_TRUE(meminfo >> kib) << "no MemTotal in /proc/meminfo";
    if (kib < (std::uint64_t(4) << 20))
        GTEST_SKIP() << "below 4 GiB a 32-bit result looks the same";
    EXPECT_EQ(get_total_physical_memory(), kib * 1024);
}

TEST(MemoryInfo, AvailableAndWorkingSetLieWithinTheInstalledMemory)
{
    const std::uint64_t total = get_total_physical_memory();
    const std::uint64_t available = get_available_physical_memory();
    const std::uint64_t workingSet = get_process_working_set();
    EXPECT_GT(available, 0u);
    EXPECT_LE(available, total);
    EXPECT_NE(available, 200000000u) << "the query of /proc/meminfo failed";
    EXPECT_GT(workingSet, 0u);
    EXPECT_LT(workingSet, total);
}
